/*
 * Looks up the stored key in the shared localization table and writes the result into the
 * TextLabel on the same scene object, when the binding is enabled or its key changes while active.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/LocalizationTable.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Engine {

LocalizedText::LocalizedText() = default;
LocalizedText::LocalizedText(std::string key) : mKey(std::move(key)) {}
LocalizedText::~LocalizedText() = default;

void LocalizedText::SetKey(std::string key)
{
    mKey = std::move(key);
    // An inactive binding only stores the key; OnEnable applies it later.
    if (IsActiveAndEnabled())
    {
        Apply();
    }
}

void LocalizedText::Apply()
{
    TextLabel* label = GetComponent<TextLabel>();
    if (label == nullptr || mKey.empty())
    {
        return;
    }
    std::optional<std::string> text = LocalizationTable::Shared().GetText(mKey);
    if (!text)
    {
        Log::Warning("[LocalizedText] Missing key = " + mKey + " in culture " +
                     LocalizationTable::Shared().GetCurrentCulture());
        return;
    }
    label->SetText(*text);
}

}  // namespace Quorvane::Engine

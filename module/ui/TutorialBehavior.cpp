/*
 * Sets the hint root's visibility on the first enable from a stored flag; ExeTutorialEvent writes
 * that flag and hides the root. Both take the key from TypeName, so changing its strings would
 * make hints already seen appear again.
 */
#include "module/ui/TutorialBehavior.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/runtime/StoredSettings.h"

namespace Quorvane::Module::UI {

using Engine::StoredSettings;

void TutorialBehavior::OnEnable()
{
    if (mShownOnce)
    {
        return;
    }
    mShownOnce = true;
    std::string key = TypeName(TutorialFlag);
    // A missing setting, or one that does not read as true, counts as not seen.
    bool seen = StoredSettings::HasKey(key) && ReadsAsTrue(StoredSettings::GetString(key));
    if (Engine::SceneObject* root = mDiaglogRoot.Get())
    {
        root->SetActive(!seen);
    }
}

void TutorialBehavior::ExeTutorialEvent()
{
    StoredSettings::SetString(TypeName(TutorialFlag), "True");
    if (Engine::SceneObject* root = mDiaglogRoot.Get())
    {
        root->SetActive(false);
    }
}

const char* TutorialBehavior::TypeName(TutorialType type)
{
    return type == TutorialType::EditImage ? "EditImage" : "EditMarker";
}

bool TutorialBehavior::ReadsAsTrue(const std::string& text)
{
    auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) {
                    return std::isspace(c) != 0;
                }).base();
    // Blank text leaves first at the end and last at the beginning, an inverted range that must
    // not reach the string constructor. Otherwise " True " is cut to "True" and compared as
    // "true".
    if (first >= last)
    {
        return false;
    }
    std::string word(first, last);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    return word == "true";
}

}  // namespace Quorvane::Module::UI

/*
 * Binds labels to keys of the shared localization table and checks which texts reach them. A
 * binding pushes its text through the label's virtual setter when it is added, given another key
 * or enabled again.
 */
#include "engine/ui/LocalizedText.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/text/LocalizationTable.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class LocalizedTextTest : public Testing::PlayerFixture
{
protected:
    // The table is shared between tests, so reloading it before and after each one keeps a chosen
    // culture from leaking into the next.
    LocalizedTextTest() { LocalizationTable::Shared().Reload(); }
    ~LocalizedTextTest() override { LocalizationTable::Shared().Reload(); }
};

// A label kind that records what its setter was given.
class RecordingLabel : public TextLabel
{
public:
    // The added brackets show up in GetText only if the text came through this override.
    void SetText(std::string text) override
    {
        mGiven.push_back(text);
        TextLabel::SetText("<" + text + ">");
    }
    std::vector<std::string> mGiven;
};

TEST_F(LocalizedTextTest, TheKeysTextGoesThroughTheLabelsSetterWheneverEnabled)
{
    LocalizationTable::Shared().SetCurrentCulture("fr-FR");
    SceneObject* object = GetScene().CreateObject("Button");
    auto* label = object->AddComponent<RecordingLabel>();
    auto* binding = object->AddComponent<LocalizedText>("Cancel");
    EXPECT_EQ(label->GetText(), "<Annuler>");
    binding->SetKey("Confirm");
    EXPECT_EQ(label->GetText(), "<Confirmer>");
    object->SetActive(false);
    object->SetActive(true);
    // The third entry comes from switching the object off and on.
    EXPECT_EQ(label->mGiven, (std::vector<std::string>{"Annuler", "Confirmer", "Confirmer"}));
}

TEST_F(LocalizedTextTest, AMissingKeyLeavesTheTextAndLogs)
{
    SceneObject* object = GetScene().CreateObject("Button");
    auto* label = object->AddComponent<TextLabel>();
    label->SetText("as authored");
    object->AddComponent<LocalizedText>("NoSuchKey");
    // A missing key must not blank the authored text.
    EXPECT_EQ(label->GetText(), "as authored");
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "[LocalizedText] Missing key = NoSuchKey in culture en-US"));
}

}  // namespace
}  // namespace Quorvane::Engine

/*
 * Checks a hint that hides itself once a stored setting under its type's name reads as true. The
 * fixture points the settings at a temporary folder and reloads them, then does the reverse at the
 * end. Each hint reads the setting when its button is activated, so a test stores its value first
 * and builds the button afterwards.
 */
#include "module/ui/TutorialBehavior.h"

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/StoredSettings.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

using Quorvane::Engine::StoredSettings;
using Quorvane::Module::UI::TutorialBehavior;
using Type = TutorialBehavior::TutorialType;

namespace {

class TutorialBehaviorTest : public Quorvane::Testing::PlayerFixture
{
protected:
    TutorialBehaviorTest() : mOldPath(Quorvane::Engine::Application::GetPersistentDataPath())
    {
        Quorvane::Engine::Application::SetPersistentDataPath(mFolder.Path().string());
        // Must follow the change of path, or the settings held in memory would still be those of
        // the old folder.
        StoredSettings::Reload();
    }
    ~TutorialBehaviorTest() override
    {
        // The folder is a member and outlives this body, so the settings have left it before it is
        // removed.
        Quorvane::Engine::Application::SetPersistentDataPath(mOldPath);
        StoredSettings::Reload();
    }
    // A button with its hint below it, as the scene builds them.
    std::pair<TutorialBehavior*, Quorvane::Engine::SceneObject*> Hint(Type type)
    {
        auto* button = GetScene().CreateObject("Button");
        // The button stays off until the component is added, so the reading happens on activation,
        // with the hint already given.
        button->SetActive(false);
        auto* hint = GetScene().CreateObject("Tutorial", button);
        auto* tutorial = button->AddComponent<TutorialBehavior>(type, hint);
        button->SetActive(true);
        return {tutorial, hint};
    }

    Quorvane::Tests::TempFolder mFolder;
    std::string mOldPath;
};

}  // namespace

TEST_F(TutorialBehaviorTest, AHintShowsUnlessItsKeyReadsAsTrue)
{
    struct Case
    {
        const char* stored;  // none: the key is missing
        bool shown;
    };
    // Case and surrounding blanks do not matter: " TRUE " hides the hint. Other words, an empty
    // value and a missing key let it show.
    const Case cases[] = {{nullptr, true}, {"True", false}, {"true", false}, {" TRUE ", false},
                          {"False", true}, {"", true},      {"yes", true}};
    for (const Case& c : cases)
    {
        // Without this the value of the case before would still be there, and a missing key could
        // not be tested.
        StoredSettings::DeleteAll();
        if (c.stored != nullptr)
        {
            StoredSettings::SetString("EditImage", c.stored);
        }
        auto [tutorial, hint] = Hint(Type::EditImage);
        EXPECT_EQ(hint->IsActiveSelf(), c.shown) << (c.stored != nullptr ? c.stored : "(missing)");
    }
}

TEST_F(TutorialBehaviorTest, MarkingAHintStoresTrueUnderItsNameAndOutlivesTheRun)
{
    auto [marker, markerHint] = Hint(Type::EditMarker);
    auto [image, imageHint] = Hint(Type::EditImage);
    EXPECT_TRUE(markerHint->IsActiveSelf());
    marker->ExeTutorialEvent();
    EXPECT_FALSE(markerHint->IsActiveSelf());
    EXPECT_TRUE(imageHint->IsActiveSelf());
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
    // Marking one hint must not write a key for another.
    EXPECT_FALSE(StoredSettings::HasKey("EditImage"));

    // A later run reads the file afresh.
    StoredSettings::Reload();
    // The reload drops what was in memory, so the mark can only come from the file.
    EXPECT_FALSE(Hint(Type::EditMarker).second->IsActiveSelf());
    StoredSettings::DeleteAll();
    EXPECT_TRUE(Hint(Type::EditMarker).second->IsActiveSelf());
}

/*
 * Checks a back button that exists as a left and a right copy, of which at most one is shown,
 * chosen by the reading direction of the current language. The fixture wires both copies and their
 * icons by hand. One test walks through languages and visibility; the other clicks both copies to
 * show that they share one action and switches both icons together.
 */
#include "module/ui/BackButtonUIController.h"

#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "tests/module/ui/LocalizationFixture.h"

using Quorvane::Engine::Button;
using Quorvane::Engine::Image;
using Quorvane::Engine::Sprite;
using Quorvane::Module::UI::BackButtonUIController;

namespace {

class BackButtonUIControllerTest : public Quorvane::Module::i18n::LocalizationFixture
{
protected:
    BackButtonUIControllerTest()
    {
        auto* root = GetScene().CreateObject("BackButtons");
        back = root->AddComponent<BackButtonUIController>();
        left = GetScene().CreateObject("ButtonBackL", root)->AddComponent<Button>();
        right = GetScene().CreateObject("ButtonBackR", root)->AddComponent<Button>();
        back->mButtonL = left;
        back->mButtonR = right;
        back->mIconL = left->GetSceneObject().AddComponent<Image>();
        back->mIconR = right->GetSceneObject().AddComponent<Image>();
        // The two sprites are built from the same values, so the icon checks tell them apart by
        // identity, not by content.
        back->mIconPreview =
            std::make_shared<Sprite>(nullptr, Quorvane::Engine::Rect{}, Quorvane::Engine::Vector2{}, 100.0f);
        back->mIconVR =
            std::make_shared<Sprite>(nullptr, Quorvane::Engine::Rect{}, Quorvane::Engine::Vector2{}, 100.0f);
    }
    BackButtonUIController* back = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
};

}  // namespace

TEST_F(BackButtonUIControllerTest, OnlyTheCopyForTheReadingDirectionIsShown)
{
    struct Case
    {
        const char* language;
        bool value;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"English", true, true, false},
        {"Arabic", true, false, true},
        {"Arabic", false, false, false},
        {"ChineseTraditional", false, false, false},
    };
    for (const Case& c : cases)
    {
        // The language is set first so that SetActive runs with this row's reading direction. The
        // rows share one controller: the second must also hide the left copy that the first one
        // showed.
        UseLanguage(c.language);
        back->SetActive(c.value);
        EXPECT_EQ(left->GetSceneObject().IsActiveSelf(), c.left) << c.language << " " << c.value;
        EXPECT_EQ(right->GetSceneObject().IsActiveSelf(), c.right) << c.language << " " << c.value;
    }
}

TEST_F(BackButtonUIControllerTest, BothCopiesActAlikeAndShowTheIconOfTheMode)
{
    int presses = 0;
    back->Initialize([&] { ++presses; });
    // This action adds 10 instead of 1 so that the total tells which one ran: two clicks give 20
    // if it replaced the first, but 22 if both stayed attached.
    back->Initialize([&] { presses += 10; });
    left->Click();
    right->Click();
    EXPECT_EQ(presses, 20);
    back->Initialize(nullptr);
    EXPECT_TRUE(Logs().Has("[BackButtonUIController.Initialize] Button action can't be null."));
    // The rejected null leaves the earlier action in place, so this click takes the total from 20
    // to 30.
    left->Click();
    EXPECT_EQ(presses, 30);

    back->SetIcon(1);
    EXPECT_EQ(back->mIconL->GetSprite(), back->mIconVR);
    EXPECT_EQ(back->mIconR->GetSprite(), back->mIconVR);
    back->SetIcon(0);
    EXPECT_EQ(back->mIconL->GetSprite(), back->mIconPreview);
    EXPECT_EQ(back->mIconR->GetSprite(), back->mIconPreview);
}

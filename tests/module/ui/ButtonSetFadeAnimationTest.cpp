/*
 * Checks a fade over a set of buttons that moves the group's alpha and the root's scale together
 * over time. Pointer input is switched separately, at the call itself, before any frame runs. The
 * fixture builds two images and a label, one image on an inactive object, and the tests read the
 * shared group and the root's transform.
 */
#include "module/ui/ButtonSetFadeAnimation.h"

#include <gtest/gtest.h>

#include "tests/support/PlayerFixture.h"

namespace {

using namespace Quorvane::Engine;

class ButtonSetFadeAnimationTest : public Quorvane::Testing::PlayerFixture
{
protected:
    ButtonSetFadeAnimationTest()
    {
        mRoot = GetScene().CreateObject("Buttons");
        SceneObject* button = GetScene().CreateObject("Button", mRoot);
        mImage = button->AddComponent<Image>();
        SceneObject* hidden = GetScene().CreateObject("Hidden", mRoot);
        hidden->SetActive(false);
        mHiddenImage = hidden->AddComponent<Image>();
        mLabel = GetScene().CreateObject("Label", button)->AddComponent<TextLabel>();
        // Added last, because the component gathers its elements when first enabled, and on this
        // active root that happens right here.
        mFade = mRoot->AddComponent<ButtonSetFadeAnimation>();
    }

    SceneObject* mRoot;
    Image* mImage;
    Image* mHiddenImage;
    TextLabel* mLabel;
    ButtonSetFadeAnimation* mFade;
};

TEST_F(ButtonSetFadeAnimationTest, InitFindsTheGroupAndEveryElementInactiveOnesIncluded)
{
    EXPECT_TRUE(mFade->mIsInit);  // when first enabled
    EXPECT_EQ(mFade->mSelf.Get(), mRoot);
    ASSERT_TRUE(mFade->mCanvas);
    // The fixture adds no UiGroup itself, so this one comes from the component's own setup.
    EXPECT_EQ(mRoot->GetComponent<UiGroup>(), mFade->mCanvas.Get());
    EXPECT_EQ(mFade->mUIElementChilds.size(), 3u);
}

TEST_F(ButtonSetFadeAnimationTest, FadeOutRefusesTouchesAtOnceWhileStillVisible)
{
    mFade->FadeOut(0.3f);
    EXPECT_FALSE(mImage->IsPointerTarget());
    EXPECT_FALSE(mHiddenImage->IsPointerTarget());
    EXPECT_FALSE(mLabel->IsPointerTarget());
    EXPECT_FALSE(mFade->mCanvas->IsBlockingPointer());
    RunSeconds(0.1);
    EXPECT_GT(mFade->mCanvas->GetAlpha(), 0.0f);  // still visible
    EXPECT_LT(mFade->mCanvas->GetAlpha(), 1.0f);
    // Together with the 0.1 s above this makes 0.4 s, past the end of the 0.3 s fade, so the alpha
    // can be compared exactly.
    RunSeconds(0.3);
    EXPECT_EQ(mFade->mCanvas->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(mRoot->GetTransform().GetLocalScale().x, 0.8f);

    mFade->FadeIn(0.3f);
    EXPECT_TRUE(mImage->IsPointerTarget());
    EXPECT_TRUE(mFade->mCanvas->IsBlockingPointer());
    RunSeconds(0.4);
    EXPECT_EQ(mFade->mCanvas->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(mRoot->GetTransform().GetLocalScale().x, 1.0f);
}

TEST_F(ButtonSetFadeAnimationTest, ANewFadeStopsTheRunningOne)
{
    mFade->FadeOut(1.0f);
    RunSeconds(0.2);
    // The fade-out still has 0.8 s to go. The waits below add up to 1.3 s, so if it kept running
    // it would reach alpha 0 and scale 0.8 before the checks.
    mFade->FadeIn(0.2f);
    RunSeconds(0.3);
    RunSeconds(1.0);  // the stopped fade-out must not pull it back
    EXPECT_EQ(mFade->mCanvas->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(mRoot->GetTransform().GetLocalScale().x, 1.0f);
}

}  // namespace

/*
 * Checks a loading indicator that creates its spinner from a registered template, plays twelve
 * sprites in a loop and shows or hides picture, text and background together. The spinner is made
 * when the controller is enabled, so each test registers the template first and calls
 * MakeController after it. The last test leaves out the label and then the whole template, and
 * checks that errors are logged and later calls still run.
 */
#include "module/ui/LoadingCircleController.h"

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::UI {
namespace {

using namespace Engine;

class LoadingCircleControllerTest : public Testing::PlayerFixture
{
protected:
    LoadingCircleControllerTest()
    {
        auto texture = std::make_shared<Texture2D>(12, 1, TextureFormat::RGBA32, false);
        for (int i = 0; i < 12; ++i)
        {
            // Each sprite covers one pixel column of the 12 by 1 texture. They are separate
            // objects, so a frame can be recognised by its pointer.
            mSprites.push_back(
                Sprite::Create(texture, Rect(static_cast<float>(i), 0, 1, 1), Vector2(0.5f, 0.5f)));
        }
        mRoot = GetScene().CreateObject("Canvas");
        mRoot->GetTransform().SetLocalPosition({100, 50, 0});
    }
    // The prefab registry is static and outlives the player, so a template left in it would reach
    // the next test.
    ~LoadingCircleControllerTest() override { PackagedResources::ClearPrefabs(); }

    void RegisterTemplate(bool withText)
    {
        PackagedResources::RegisterPrefab(
            "Prefabs/UI/LoadingCircle", [withText](Scene& scene, Transform* parent) {
                SceneObject* circle = scene.CreateObject("LoadingCircle", parent);
                // An offset that differs from the expected zero, so that the position check passes
                // only if the controller resets it after creation.
                circle->GetTransform().SetLocalPosition({7, 7, 7});
                scene.CreateObject("LoadingCircle_Image", circle)->AddComponent<Image>();
                if (withText)
                {
                    scene.CreateObject("LoadingCircle_Text", circle)->AddComponent<TextLabel>();
                }
                return circle;
            });
    }

    LoadingCircleController& MakeController()
    {
        SceneObject* holder = GetScene().CreateObject("Loading");
        // Enabling creates the spinner under the root, so sprites, root and background are
        // assigned while the holder is still inactive.
        holder->SetActive(false);
        auto* controller = holder->AddComponent<LoadingCircleController>();
        controller->mCircleSprites = mSprites;
        controller->mCurrentUIRoot = mRoot;
        mBackground = GetScene().CreateObject("Dim", mRoot)->AddComponent<Image>();
        controller->mBackground = mBackground;
        holder->SetActive(true);
        return *controller;
    }

    std::vector<std::shared_ptr<Sprite>> mSprites;
    SceneObject* mRoot;
    Image* mBackground = nullptr;
};

TEST_F(LoadingCircleControllerTest, TheSpinnerIsMadeFromTheTemplateUnderTheInterfaceRoot)
{
    RegisterTemplate(true);
    LoadingCircleController& controller = MakeController();
    ASSERT_TRUE(controller.mLoadingCircle);
    Transform& spinner = controller.mLoadingCircle->GetTransform();
    EXPECT_EQ(spinner.GetParent(), &mRoot->GetTransform());
    EXPECT_EQ(spinner.GetLocalPosition(), Vector3::Zero());
    EXPECT_EQ(spinner.GetLocalScale(), Vector3::One());
    EXPECT_TRUE(controller.mImageObj);
    EXPECT_TRUE(controller.mText);
}

TEST_F(LoadingCircleControllerTest, TwelvePicturesASecondWhetherShownOrNot)
{
    RegisterTemplate(true);
    LoadingCircleController& controller = MakeController();
    // Hidden on purpose: the sprite must keep advancing while the image is disabled, so that the
    // loop does not depend on visibility.
    controller.SetLoadingCircle(false, "");
    // The frame fits time times 12, rounded down, modulo 12: 0.5 s gives 6, 1.04 s gives 12.48 and
    // wraps to 0, and 1.25 s gives 15 and so 3.
    const struct
    {
        double at;
        std::size_t frame;
    } cases[] = {{0.5, 6}, {1.04, 0}, {1.25, 3}};
    for (const auto& c : cases)
    {
        // The table holds absolute times, so only the remainder is run, for example about 0.54 s
        // between the first two rows.
        RunSeconds(c.at - GetPlayer().GetTime());
        EXPECT_EQ(controller.mImageObj->GetSprite(), mSprites[c.frame]) << c.at;
    }
}

TEST_F(LoadingCircleControllerTest, SetLoadingCircleShowsOrHidesAllPartsAndAlwaysSetsTheText)
{
    RegisterTemplate(true);
    LoadingCircleController& controller = MakeController();
    controller.SetLoadingCircle(true, "");
    EXPECT_TRUE(controller.mImageObj->IsEnabled());
    EXPECT_TRUE(mBackground->IsEnabled());
    EXPECT_TRUE(controller.mText->IsEnabled());
    // The text arrives with a call that hides everything, and must be stored although the label is
    // disabled.
    controller.SetLoadingCircle(false, "Saving");
    EXPECT_FALSE(controller.mImageObj->IsEnabled());
    EXPECT_FALSE(mBackground->IsEnabled());
    EXPECT_FALSE(controller.mText->IsEnabled());
    EXPECT_EQ(controller.mText->GetText(), "Saving");
}

TEST_F(LoadingCircleControllerTest, MissingPartsAreLoggedAndTheRestStillWorks)
{
    RegisterTemplate(false);
    LoadingCircleController& controller = MakeController();
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[LoadingCircleController.OnEnable] Child [LoadingCircle_Text] with "
                           "component [TextLabel] is missing"));
    EXPECT_FALSE(controller.mText);
    // With no label the text has nowhere to go, but the image must still be switched on.
    controller.SetLoadingCircle(true, "ignored");
    EXPECT_TRUE(controller.mImageObj->IsEnabled());

    PackagedResources::ClearPrefabs();
    // Cleared so that the error found below can only come from the second controller.
    Logs().Clear();
    SceneObject* holder = GetScene().CreateObject("Loading2");
    holder->SetActive(false);
    // This controller gets no sprites, root or background either. The call and the two frames
    // after it have no result to read; they only have to complete without a spinner.
    auto* bare = holder->AddComponent<LoadingCircleController>();
    holder->SetActive(true);
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[LoadingCircleController.OnEnable] Can not create the loading circle "
                           "from resource [Prefabs/UI/LoadingCircle]"));
    bare->SetLoadingCircle(true, "nothing to show");
    RunFrames(2);
}

}  // namespace
}  // namespace Quorvane::Module::UI

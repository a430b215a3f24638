/*
 * Checks which picture the module's sticker shows at the top and bottom of a panorama, at what
 * scale, and which way it faces. Each branding case edits the request JSON, opens the preview with
 * it and reads the two sprite renderers and the log. A building logo is loaded from a file URL, so
 * its test waits for the sprite to appear, while the default sticker is checked directly after
 * opening. The last test opens no preview; it only turns the cameras and runs a frame.
 */
#include "module/standpoint/StickerController.h"

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tests/module/standpoint/StandPointSceneFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;

namespace {

class StickerControllerTest : public Quorvane::Testing::StandPointSceneFixture
{
protected:
    StickerController* Sticker() { return StickerController::Instance(); }
    // The request with custom branding on or off and the building's logo URL replaced (none: removed).
    std::string Branded(bool custom, std::optional<std::string> logo)
    {
        // Without a logo the key is removed altogether, so the request has no logo entry instead
        // of an empty one.
        return Request("preview.json", [custom, logo](nlohmann::ordered_json& json) {
            json["profile"]["permission"]["customSetting"]["customBranding"] = custom;
            if (logo)
            {
                json["buildingsData"]["logo"] = *logo;
            }
            else
            {
                json["buildingsData"].erase("logo");
            }
        });
    }
    // The callers pass the logo factor divided by 3, so a factor of 0.5 means a scale of about
    // 0.1667. The y scale is not checked.
    void ExpectScale(SpriteRenderer* renderer, float scale)
    {
        EXPECT_NEAR(renderer->GetTransform().GetLocalScale().x, scale, 1e-5f);
        EXPECT_NEAR(renderer->GetTransform().GetLocalScale().z, scale, 1e-5f);
    }
};

}  // namespace

TEST_F(StickerControllerTest, WithoutCustomBrandingTheDefaultStickerShowsAtTheBottomAndWhereAskedAtTheTop)
{
    // Needed first: with a null default sticker the comparisons below would also pass on renderers
    // that show nothing.
    ASSERT_NE(Sticker()->mDefaultSticker, nullptr);
    // The request does carry a usable logo URL, so the default sticker shows because custom
    // branding is off and not because the logo is missing.
    OpenPreview(Branded(false, "file://" + mServer.Path().string() + "/branding/harbour-logo.png"));
    // PnLiving01 asks for the top logo.
    EXPECT_EQ(Sticker()->mStickerBottom->GetSprite(), Sticker()->mDefaultSticker);
    EXPECT_EQ(Sticker()->mStickerTop->GetSprite(), Sticker()->mDefaultSticker);
    ExpectScale(Sticker()->mStickerBottom.Get(), 0.5f / 3.0f);
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Is custom branding = False"));
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Logo url = "));
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Logo factor = 0.5"));
    EXPECT_TRUE(Logs().Has(
        "[StickerController.GetStickerSprite] Building doesn't have a logo url, use default sticker."));
    // PnCourt02 does not: the top stays empty.
    Sticker()->Initialize("PnCourt02");
    RunFrames(1);
    // The top renderer still held the default sticker from PnLiving01, so this also proves that
    // Initialize clears a sprite the new panorama does not ask for.
    EXPECT_EQ(Sticker()->mStickerTop->GetSprite(), nullptr);
    EXPECT_EQ(Sticker()->mStickerBottom->GetSprite(), Sticker()->mDefaultSticker);
}

TEST_F(StickerControllerTest, WithCustomBrandingTheBuildingLogoShowsAtItsStickerFactorOrNothingShows)
{
    std::string logo = "file://" + mServer.Path().string() + "/branding/harbour-logo.png";
    OpenPreview(Branded(true, logo));
    ASSERT_TRUE(RunUntil([this] { return Sticker()->mStickerBottom->GetSprite() != nullptr; }, 60));
    std::shared_ptr<Sprite> shown = Sticker()->mStickerBottom->GetSprite();
    EXPECT_NE(shown, Sticker()->mDefaultSticker);
    // 64 x 32 is the size of the harbour logo, which tells it from the fixture's other branding
    // picture of 32 x 32.
    EXPECT_EQ(shown->GetTexture()->GetWidth(), 64);
    EXPECT_EQ(shown->GetTexture()->GetHeight(), 32);
    // The fixture building's logo size is 35: a factor of 0.35.
    ExpectScale(Sticker()->mStickerBottom.Get(), 0.35f / 3.0f);
    // The sticker's choice is logged in this order, booleans as True or False.
    const std::vector<std::string> expected = {"[StickerController.Initialize] Is show building logo = True",
                                               "[StickerController.Initialize] Is custom branding = True",
                                               "[StickerController.Initialize] Logo url = " + logo,
                                               "[StickerController.Initialize] Logo factor = 0.35"};
    std::vector<std::string> logged;
    // Keeps the lines that start with the Initialize prefix, in logged order, and leaves out the
    // one naming the panorama. Comparing the whole list then catches a missing, extra or misplaced
    // line.
    for (const auto& line : Logs().Lines())
    {
        if (line.text.rfind("[StickerController.Initialize] ", 0) == 0 &&
            line.text.find("Sticker pano UID") == std::string::npos)
        {
            logged.push_back(line.text);
        }
    }
    EXPECT_EQ(logged, expected);

    // Neither case may fall back to the default sticker. Without a URL there is no error text to
    // look for, hence the null prefix; a URL to a file that does not exist must log a download
    // error.
    const struct
    {
        std::optional<std::string> logo;
        const char* errorPrefix;
    } missing[] = {{std::nullopt, nullptr},
                   {"file://" + mServer.Path().string() + "/branding/no-such.png",
                    "[StickerController.DownloadSticker] Download error = "}};
    for (const auto& c : missing)
    {
        Logs().Clear();
        // Opened on top of the logo shown before, so the old sprite has to go as well.
        OpenPreview(Branded(true, c.logo));
        RunFrames(5);
        EXPECT_EQ(Sticker()->mStickerBottom->GetSprite(), nullptr);
        EXPECT_EQ(Sticker()->mStickerTop->GetSprite(), nullptr);
        if (c.errorPrefix != nullptr)
        {
            // A single error, although both the bottom and the top stay empty.
            EXPECT_EQ(Logs().CountPrefix(c.errorPrefix), 1);
        }
    }
}

TEST_F(StickerControllerTest, TheStickerTurnsWithTheYawOfTheCameraInUse)
{
    SceneObject* rig = GetScene().Find(ModuleScene::PathCameraRigPreview);
    // Yaw sits on the rig and pitch on its child pivot. The sticker must take the 90 degrees of
    // yaw and none of the 30 degrees of pitch.
    rig->GetTransform().SetLocalEulerAngles({0, 90, 0});
    GetScene().Find("CameraRig/PitchPivot")->GetTransform().SetLocalEulerAngles({30, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(Sticker()->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(Sticker()->GetTransform().GetEulerAngles().x, 0.0f, 1e-3f);
    // With the flat camera's object inactive, the headset's yaw counts.
    rig->SetActive(false);
    // Looked up with inactive objects included, so the head is found whether or not it is active.
    // Its yaw of 200 differs from the rig's 90, so a sticker still following the flat camera would
    // fail.
    GetScene().FindIncludingInactive(ModuleScene::PathHead)->GetTransform().SetLocalEulerAngles({0, 200, 0});
    RunFrames(1);
    EXPECT_NEAR(Sticker()->GetTransform().GetEulerAngles().y, 200.0f, 1e-3f);
}

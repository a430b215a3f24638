/*
 * Puts a building's logo or a default picture on the top and bottom stickers of a panorama and
 * keeps them turned with the camera. Initialize reads the branding settings, empties both stickers
 * and starts a task that downloads the logo. The result, or the default sprite in its place, goes
 * through ApplySprite, which decides from the branding and the panorama what stays visible. Update
 * works apart from this and only sets the yaw.
 */
#include "module/standpoint/StickerController.h"

#include <sstream>

#include "engine/math/Quaternion.h"
#include "engine/net/WebDownload.h"
#include "engine/runtime/Log.h"
#include "module/core/MainModel.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Engine::Log;
using Quorvane::Engine::Sprite;
using Quorvane::Engine::SpriteRenderer;
using Quorvane::Engine::Texture2D;

namespace {

constexpr float kDefaultFactor = 0.5f;

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Stream output keeps the log short: 0.5 is written as "0.5", where std::to_string would give
// "0.500000".
std::string FloatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void StickerController::Initialize(const std::string& uidPano)
{
    Log::Info("[StickerController.Initialize] Sticker pano UID = " + uidPano);
    MainModel* model = MainModel::Instance();
    bool custom = model->IsCustomBranding();
    bool showLogo = model->IsShowBuildingLogo();
    std::string url;
    float factor = kDefaultFactor;
    // Both settings are needed for a logo; otherwise the address stays empty and the factor stays
    // at its default, which sends the task down its path without a download.
    if (custom && showLogo)
    {
        MainModel::BuildingPtr building = model->GetCurrentBuilding();
        url = building != nullptr ? building->LogoUrl().value_or("") : "";
        factor = building != nullptr ? building->StickerFactor() : kDefaultFactor;
    }
    Log::Info("[StickerController.Initialize] Is show building logo = " + BoolText(showLogo));
    Log::Info("[StickerController.Initialize] Is custom branding = " + BoolText(custom));
    Log::Info("[StickerController.Initialize] Logo url = " + url);
    Log::Info("[StickerController.Initialize] Logo factor = " + FloatText(factor));
    // Emptied before the download starts, so the previous panorama's stickers don't stay up during
    // the wait.
    Release();
    StartTask(DownloadSticker(uidPano, url, factor));
}

void StickerController::Release()
{
    for (const auto& pole : {mStickerTop, mStickerBottom})
    {
        if (SpriteRenderer* renderer = pole.Get())
        {
            renderer->SetSprite(nullptr);
        }
    }
}

// The strings are taken by value because they are still needed after the wait, when Initialize has
// long returned.
Quorvane::Engine::Task<> StickerController::DownloadSticker(std::string uidPanorama, std::string url,
                                                            float factor)
{
    if (url.empty())
    {
        ApplySprite(uidPanorama, GetStickerSprite(nullptr), factor, true);
        co_return;
    }
    std::shared_ptr<Quorvane::Engine::WebDownload> download = Quorvane::Engine::WebDownload::Start(url);
    Quorvane::Engine::WaitUntil done([download] { return download->IsDone(); });
    co_await done;
    std::string error = download->GetError();
    if (error.empty())
    {
        // A download that isn't a Texture2D gives null in the cast, and GetStickerSprite then
        // answers with the default sticker.
        ApplySprite(uidPanorama,
                    GetStickerSprite(std::dynamic_pointer_cast<Texture2D>(download->GetTexture(url))), factor,
                    false);
        co_await Quorvane::Engine::NextFrame{};
        co_return;
    }
    Log::Error("[StickerController.DownloadSticker] Download error = " + error);
    // A failed download is treated like an empty address.
    ApplySprite(uidPanorama, GetStickerSprite(nullptr), factor, true);
}

std::shared_ptr<Sprite> StickerController::GetStickerSprite(const std::shared_ptr<Texture2D>& texture)
{
    if (texture == nullptr)
    {
        Log::Info(
            "[StickerController.GetStickerSprite] Building doesn't have a logo url, use default sticker.");
        return mDefaultSticker;
    }
    return Quorvane::Module::Utility::UtilityCommon::ConvertTexture2DToSprite(texture);
}

// The top sticker depends on the panorama, and when it isn't wanted its old sprite is cleared; the
// bottom one is set in either case.
void StickerController::ApplySprite(const std::string& uidPanorama, std::shared_ptr<Sprite> sprite,
                                    float factor, bool isLogoMissing)
{
    MainModel* model = MainModel::Instance();
    if (model->IsShowTopLogo(uidPanorama))
    {
        UpdateSpriteAttribute(mStickerTop.Get(), sprite, factor);
    }
    else if (SpriteRenderer* top = mStickerTop.Get())
    {
        top->SetSprite(nullptr);
    }
    UpdateSpriteAttribute(mStickerBottom.Get(), sprite, factor);
    // Under custom branding the default sticker must not stand in for a missing logo, so both
    // stickers are emptied again. Without custom branding the default remains.
    if (model->IsCustomBranding() && isLogoMissing)
    {
        Release();
    }
}

void StickerController::UpdateSpriteAttribute(SpriteRenderer* sticker, std::shared_ptr<Sprite> newPhoto,
                                              float factor)
{
    if (sticker == nullptr)
    {
        return;
    }
    sticker->SetSprite(std::move(newPhoto));
    // The same scale on all axes keeps the picture's proportions: the default factor of 0.5 gives
    // about 0.167.
    float scale = factor * (1.0f / 3.0f);
    sticker->GetTransform().SetLocalScale({scale, scale, scale});
}

// The preview camera is followed while it is active in the scene, the VR camera otherwise. Pitch
// and roll are left out, so the stickers stay level when the view tilts.
void StickerController::Update()
{
    Quorvane::Engine::SceneObject* camera =
        mCameraPreview && mCameraPreview->IsActiveInHierarchy() ? mCameraPreview.Get() : mCameraVR.Get();
    if (camera == nullptr)
    {
        return;
    }
    float yaw = camera->GetTransform().GetEulerAngles().y;
    GetTransform().SetRotation(Quorvane::Engine::Quaternion::Euler({0.0f, yaw, 0.0f}));
}

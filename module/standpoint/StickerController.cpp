#include "module/standpoint/StickerController.h"

#include <sstream>

#include "engine/math/Quaternion.h"
#include "engine/runtime/Log.h"
#include "module/core/MainModel.h"

using Quorvane::Engine::Log;

namespace {

std::string BoolText(bool value) { return value ? "True" : "False"; }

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
    float factor = 0.5f;
    if (custom && showLogo)
    {
        MainModel::BuildingPtr building = model->GetCurrentBuilding();
        url = building != nullptr ? building->LogoUrl().value_or("") : "";
        factor = building != nullptr ? building->StickerFactor() : 0.5f;
    }
    Log::Info("[StickerController.Initialize] Is show building logo = " + BoolText(showLogo));
    Log::Info("[StickerController.Initialize] Is custom branding = " + BoolText(custom));
    Log::Info("[StickerController.Initialize] Logo url = " + url);
    Log::Info("[StickerController.Initialize] Logo factor = " + FloatText(factor));
    Release();
    // Downloading the logo and putting the sprite on the poles need the sprite renderers, which
    // are not built yet; nothing is drawn.
    mPanoramaUID = uidPano;
}

void StickerController::Release() { mPanoramaUID.clear(); }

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

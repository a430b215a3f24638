#pragma once
// Shows the branding sticker at the zenith and nadir of the panorama sphere: the building's
// logo or a default sticker, turned with the camera's yaw so it stays readable.
//
// Not built yet: the two sprite renderers, the logo download and the default sticker. The
// controller logs what it would show and turns its root with the camera.

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "module/core/Singleton.h"

class StickerController : public Singleton<StickerController>
{
public:
    // Scene references: the poles and the scene objects of the flat and headset cameras.
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mStickerTop;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mStickerBottom;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCameraPreview;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCameraVR;

    void Initialize(const std::string& uidPano);
    void Release();

    // The panorama whose sticker is meant to be shown; empty after Release.
    const std::string& GetStickerPanoramaUID() const { return mPanoramaUID; }

protected:
    void Update() override;

private:
    std::string mPanoramaUID;
};

#pragma once
// Shows the branding sticker at the zenith and nadir of the panorama sphere: the building's
// logo, downloaded from its URL when custom branding shows it, or the default sticker; the
// sticker root turns with the camera's yaw so the logo stays readable. With custom branding but
// no logo (no URL, or the download failed) no sticker shows at all.

#include <memory>
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "module/core/Singleton.h"

class StickerController : public Singleton<StickerController>
{
public:
    // Scene references: the two poles, the default sticker and the flat and headset cameras.
    Quorvane::Engine::Ref<Quorvane::Engine::SpriteRenderer> mStickerTop;
    Quorvane::Engine::Ref<Quorvane::Engine::SpriteRenderer> mStickerBottom;
    std::shared_ptr<Quorvane::Engine::Sprite> mDefaultSticker;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCameraPreview;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCameraVR;

    void Initialize(const std::string& uidPano);
    // Takes the sprite off both poles.
    void Release();
    Quorvane::Engine::Task<> DownloadSticker(std::string uidPanorama, std::string url, float factor);
    std::shared_ptr<Quorvane::Engine::Sprite> GetStickerSprite(
        const std::shared_ptr<Quorvane::Engine::Texture2D>& texture);
    static void UpdateSpriteAttribute(Quorvane::Engine::SpriteRenderer* sticker,
                                      std::shared_ptr<Quorvane::Engine::Sprite> newPhoto, float factor);

protected:
    void Update() override;

private:
    // Puts the sprite on the poles; `isLogoMissing` says the building's logo could not be had.
    void ApplySprite(const std::string& uidPanorama, std::shared_ptr<Quorvane::Engine::Sprite> sprite,
                     float factor, bool isLogoMissing);
};

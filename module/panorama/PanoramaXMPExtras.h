#pragma once
// What a panorama JPEG carries besides its picture, read once from the file's bytes when it is
// shown: the right-eye picture and ambient sound of a stereo panorama camera, and the GPano area of
// a partial panorama. Applied to the sky materials made for the picture: a stereo camera photo
// gives the left eye the main picture and the right eye its own; a partial panorama covers only
// its true angular size. The extras own the decoded right-eye picture until it is shown; from then
// on the right eye's material does, like the main picture.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "module/panorama/GPanoInfo.h"

namespace Quorvane::Module::Panorama {

class PanoramaXMPExtras
{
public:
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using ClipPtr = std::shared_ptr<Engine::AudioClip>;

    // Reads the file's XMP; `format` and `mipmaps` are those of the main picture, so both eyes are
    // stored alike. Nothing for a file without XMP; broken payloads are logged and left out.
    static PanoramaXMPExtras Read(std::span<const std::uint8_t> fileBytes, const std::string& path,
                                  Engine::TextureFormat format, bool mipmaps);

    const TexturePtr& GetRightEye() const { return mRightEye; }
    const ClipPtr& GetAudio() const { return mAudio; }
    const GPanoInfo& GetPanoInfo() const { return mPanoInfo; }

    // Called once the picture's materials are assigned: `shown` is the material of the
    // environment and left eye; `topAndBottom` says the picture already holds both eyes (then its
    // own right-eye material is kept and a right-eye payload is dropped). The right-eye picture
    // moves to a new copy of `skyTemplate` on `rightEye`; the sound plays on `soundHolder`.
    void ApplyTo(const std::shared_ptr<Engine::Material>& shown, bool topAndBottom,
                 const Engine::Material& skyTemplate, Engine::CameraSkybox* rightEye,
                 Engine::SceneObject& soundHolder);

    // Stops the ambient sound a shown picture started on the holder.
    static void StopSound(Engine::SceneObject& soundHolder);

private:
    TexturePtr mRightEye;
    ClipPtr mAudio;
    GPanoInfo mPanoInfo;
};

}  // namespace Quorvane::Module::Panorama

/*
 * Turns the bytes of a picture file into a right-eye picture, a sound and area values, then hands
 * them to the scene in a second step. Reading needs only the bytes and leaves the scene alone;
 * applying runs after the main picture's materials are assigned, because it writes into them.
 * Between the two steps the decoded right-eye picture belongs to the extras object, and applying
 * either passes it to a material or destroys it.
 */
#include "module/panorama/PanoramaXMPExtras.h"

#include <filesystem>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Log.h"
#include "module/panorama/XMPFormationParser.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

PanoramaXMPExtras PanoramaXMPExtras::Read(std::span<const std::uint8_t> fileBytes, const std::string& path,
                                          TextureFormat format, bool mipmaps)
{
    PanoramaXMPExtras extras;
    std::string_view text(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size());
    std::string_view main = XMPFormationParser::GetMainPacket(text);
    // A packet found inside the file is always shorter than the file, since markers and signature
    // are cut off, so equal sizes mean the search fell back to the whole text.
    if (main.size() == text.size())
    {
        return extras;  // no XMP packet in the file's segments
    }
    extras.mPanoInfo = GPanoInfo::Read(main);
    // The packet is joined once for both payloads; a broken one gives neither.
    std::string error;
    // The area values are already in the extras here, so a broken extended packet costs only the
    // picture and the sound.
    std::optional<std::string> packet = XMPFormationParser::JoinExtendedPacket(text, &error);
    if (!error.empty())
    {
        Log::Error("[XMPFormationParser.JoinExtendedPacket] " + path + ": " + error);
        return extras;
    }
    // The joined packet is searched first and the main packet second, so a payload is found in
    // either place.
    auto payload = [&](std::string_view name) {
        std::string value = packet ? XMPFormationParser::GetProperty(*packet, name) : std::string();
        return value.empty() ? XMPFormationParser::GetProperty(main, name) : value;
    };
    std::string image = payload(XMPFormationParser::mKeyImageData);
    if (!image.empty())
    {
        extras.mRightEye = XMPFormationParser::DecodeImage(image, path, format, mipmaps);
    }
    std::string audio = payload(XMPFormationParser::mKeyAudioData);
    if (!audio.empty())
    {
        std::string reason;
        std::string name = std::filesystem::path(path).filename().string();
        extras.mAudio = XMPFormationParser::DecodeAudio(audio, name, &reason);
        if (extras.mAudio == nullptr)
        {
            Log::Warning("[PanoramaXMPExtras.Read] " + path + ": the sound does not decode (" + reason +
                         "), the packaged sound plays instead");
            // This can yield null too; ApplyTo then treats the picture as silent.
            extras.mAudio = XMPFormationParser::LoadPackagedAudio();
        }
    }
    return extras;
}

void PanoramaXMPExtras::ApplyTo(const std::shared_ptr<Material>& shown, bool topAndBottom,
                                const Material& skyTemplate, CameraSkybox* rightEye, SceneObject& soundHolder)
{
    if (shown != nullptr)
    {
        mPanoInfo.SetOn(*shown);
    }
    // Ownership leaves the extras here, so a second call finds no right-eye picture to apply.
    TexturePtr right = std::move(mRightEye);
    mRightEye.reset();
    if (right != nullptr && (topAndBottom || rightEye == nullptr))
    {
        if (topAndBottom)
        {
            Log::Warning(
                "[PanoramaXMPExtras.ApplyTo] The picture holds both eyes; its right-eye payload is not "
                "shown");
        }
        // No material will take this picture over, so it has to be destroyed here.
        right->Destroy();
        right.reset();
    }
    if (rightEye != nullptr)
    {
        if (right != nullptr)
        {
            // The texture goes on a copy because setting it on the template would change the
            // template itself.
            std::shared_ptr<Material> material = skyTemplate.Copy();
            material->SetMainTexture(std::move(right));
            rightEye->SetMaterial(material);
        }
        // This covers both a material just made and one the right eye already had; the shown
        // material got its values above.
        if (std::shared_ptr<Material> material = rightEye->GetMaterial();
            material != nullptr && material != shown)
        {
            mPanoInfo.SetOn(*material);
        }
    }
    if (mAudio != nullptr)
    {
        AudioSource* source = soundHolder.GetComponent<AudioSource>();
        if (source == nullptr)
        {
            source = soundHolder.AddComponent<AudioSource>();
        }
        source->SetClip(mAudio);
        source->SetLoop(true);
        source->Play();
    }
    else
    {
        // Without this, the sound of the previously shown picture would go on under a silent one.
        StopSound(soundHolder);
    }
}

void PanoramaXMPExtras::StopSound(SceneObject& soundHolder)
{
    if (AudioSource* source = soundHolder.GetComponent<AudioSource>())
    {
        // The component stays on the holder, where the next picture with sound finds it again.
        source->SetClip(nullptr);
    }
}

}  // namespace Quorvane::Module::Panorama

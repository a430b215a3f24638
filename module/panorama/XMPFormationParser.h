#pragma once
// Reads the payloads a stereo panorama camera embeds in a JPEG's XMP: the right-eye picture
// ("GImage:Data") and the ambient sound ("GAudio:Data"), both Base64 text in the Extended XMP
// packet, which the camera splits over extra APP1 segments. The file is handled as bytes, every
// byte one character, and every lookup is a linear-time regular expression, so no file can make
// it hang. A component with static operations only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::Panorama {

class XMPFormationParser : public Engine::Behaviour
{
public:
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using ClipPtr = std::shared_ptr<Engine::AudioClip>;

    static constexpr std::string_view mExtensionSignature = "http://ns.adobe.com/xmp/extension/";
    static constexpr std::string_view mMainSignature = "http://ns.adobe.com/xap/1.0/";
    static constexpr std::string_view mKeyExtendedGuid = "xmpNote:HasExtendedXMP";
    static constexpr std::string_view mKeyImageData = "GImage:Data";
    static constexpr std::string_view mKeyAudioData = "GAudio:Data";
    // The sound shipped with the application, played when a photo's own sound cannot be decoded.
    static constexpr std::string_view mPackagedAudio = "/CardboardCamera4.wav";
    // Marker, length, signature with its NUL, GUID, full length and offset.
    static constexpr std::size_t mExtendedHeaderSize = 2 + 2 + 35 + 32 + 4 + 4;

    // The value between the quotes of `name="value"` (or `name='value'`), first match; empty when
    // missing or empty.
    static std::string GetAttribute(std::string_view text, std::string_view name);
    // The right-eye picture's Base64 text of the JPEG at the path, or empty.
    static std::string GetXMPDataString(const std::string& path);
    // Decodes the Base64 picture; none (with an error line) for a missing file or bad data.
    static TexturePtr ParsingRightEyeImage(const std::string& path, std::string_view base64Image);
    // The photo's sound; none (with an error line) for a missing file or a photo without sound.
    static ClipPtr ParsingAudioData(const std::string& path);
    // Big-endian 32-bit floats scaled by 2^-31; the input is left byte-swapped on little-endian
    // machines, and bytes past the last whole float are untouched.
    static std::vector<float> ConvertByteToFloat(std::span<std::uint8_t> bytes);

    // The same lookups on a file's bytes already in memory (`fileText`), for callers that read
    // the file anyway; `path` only names the file in log lines.
    //
    // An XMP property: the attribute form above, else the element form <name>value</name>.
    static std::string GetProperty(std::string_view text, std::string_view name);
    // The main XMP packet of a JPEG; the whole text when the file's segments do not show one.
    static std::string_view GetMainPacket(std::string_view fileText);
    // The extended packet joined from the segments of the main packet's GUID, in offset order.
    // None without a GUID; none and an error text when the segments do not make up the packet
    // exactly (a chunk missing or repeated, a segment or total length that does not fit).
    static std::optional<std::string> JoinExtendedPacket(std::string_view fileText, std::string* error);
    // A payload property: looked up in the extended packet, else in the main packet. Empty (with
    // an error line) when the extended packet is broken.
    static std::string FindPayload(std::string_view fileText, std::string_view name, const std::string& path);
    static TexturePtr DecodeImage(std::string_view base64Image, const std::string& path,
                                  Engine::TextureFormat format, bool mipmaps);
    // The sound a Base64 audio file holds, when it is a WAVE file this engine can read.
    static ClipPtr DecodeAudio(std::string_view base64Audio, const std::string& name, std::string* error);
    static ClipPtr LoadPackagedAudio();
};

}  // namespace Quorvane::Module::Panorama

/*
 * Finds XMP text in the bytes of a JPEG, pulls single property values out of it and decodes the
 * Base64 ones into a picture or a sound. A lookup first isolates the main packet; if that names an
 * extended packet by GUID, the pieces scattered over the file are joined and searched before the
 * main one. The text functions work on views of the caller's bytes, so those bytes must outlive
 * the views. Failures come back as empty or null results, with the reason logged or handed to the
 * caller.
 */
#include "module/panorama/XMPFormationParser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Log.h"
#include "engine/text/Base64.h"
#include "engine/text/Regex.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

namespace {

constexpr std::size_t kSignatureSize = 35;  // the URI and its NUL
constexpr std::size_t kGuidSize = 32;

// The whole file through the platform's reader, which refuses anything but a regular file (a
// FIFO would block an open) and files beyond its size limit.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    FileReadResult read = FileReader::ReadRegularFile(path, FileReader::kDefaultMaxFileBytes);
    bytes = std::move(read.bytes);
    return read.ok;
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Reads up to four bytes, most significant first: 0x01 0x02 gives 258. The cast to unsigned keeps
// bytes from 0x80 up from being sign-extended, and the caller makes sure that the range lies
// inside the text.
std::uint32_t BigEndian(std::string_view text, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        value = (value << 8) | static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The bytes are a view into the file's text, not a copy; the offset is the chunk's place in the
// joined packet, not in the file.
struct Chunk
{
    std::uint32_t offset;
    std::string_view bytes;
};

}  // namespace

std::string XMPFormationParser::GetAttribute(std::string_view text, std::string_view name)
{
    // The first `name="value"` (or `name='value'`) with a non-empty value. RE2 finds each
    // candidate's opening; the value, which can be megabytes of Base64, runs to the first
    // closing quote, found by a plain scan instead of a second pass of the expression both ways.
    Regex opening(Regex::Escape(name) + "=[\"']");
    std::size_t position = 0;
    while (std::optional<Regex::Match> match = opening.Find(text, position))
    {
        std::size_t start = match->offset + match->length;
        // The match ends with the opening quote, so the character before the value tells which
        // quote must close it. In a="x" the match covers three characters, the value starts at 3
        // and the quote is at 2.
        char quote = text[start - 1];
        std::size_t end = text.find(quote, start);
        if (end == std::string_view::npos)
        {
            position = start;  // unclosed: a later candidate with the other quote may still match
            continue;
        }
        if (end > start)
        {
            return std::string(text.substr(start, end - start));
        }
        position = end + 1;  // an empty value does not count
    }
    return {};
}

// The attribute form wins over the element form, and an empty value in either form counts as
// absent.
std::string XMPFormationParser::GetProperty(std::string_view text, std::string_view name)
{
    std::string value = GetAttribute(text, name);
    if (!value.empty())
    {
        return value;
    }
    // The element form <name>value</name>: the value runs to the first '<', which must close it.
    Regex opening("<" + Regex::Escape(name) + ">");
    const std::string closing = "</" + std::string(name) + ">";
    std::size_t position = 0;
    while (std::optional<Regex::Match> match = opening.Find(text, position))
    {
        std::size_t start = match->offset + match->length;
        std::size_t end = text.find('<', start);
        if (end == std::string_view::npos)
        {
            // With no '<' left in the text, no later opening tag can exist either.
            break;
        }
        if (end > start && text.substr(end).starts_with(closing))
        {
            return std::string(text.substr(start, end - start));
        }
        // The search resumes right behind the opening tag, so an element that is empty or holds
        // nested tags does not hide a later one with plain text.
        position = start;
    }
    return {};
}

// Walks the JPEG segments from the start marker and returns a view of the first XMP packet,
// without its signature. Text that is not a JPEG, or has no such packet, comes back whole, so
// callers can still search it for properties.
std::string_view XMPFormationParser::GetMainPacket(std::string_view fileText)
{
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(fileText[at]); };
    if (fileText.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
    {
        return fileText;
    }
    std::size_t at = 2;
    // Four bytes must remain, because the marker and its length field are read before the
    // segment's size is known.
    while (at + 4 <= fileText.size() && byte(at) == 0xFF)
    {
        unsigned char marker = byte(at + 1);
        if (marker == 0xFF)
        {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
        {
            break;  // the picture data starts: no more metadata segments
        }
        // These markers stand alone; reading a length after them would take the following bytes
        // for one.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            at += 2;
            continue;
        }
        std::size_t length = BigEndian(fileText, at + 2, 2);
        // The length counts its own two bytes, so a value below 2 would wrap around in the
        // subtraction below. A length of 16 means a body of 14 bytes and a next marker 18 bytes
        // further on.
        if (length < 2 || at + 2 + length > fileText.size())
        {
            break;
        }
        std::string_view body = fileText.substr(at + 4, length - 2);
        // The strict size comparison makes sure that the NUL behind the signature can be read.
        if (marker == 0xE1 && body.size() > mMainSignature.size() && body.starts_with(mMainSignature) &&
            body[mMainSignature.size()] == '\0')
        {
            return body.substr(mMainSignature.size() + 1);
        }
        at += 2 + length;
    }
    return fileText;
}

// There are three outcomes: the packet, null with no error when the main packet names no GUID, and
// null with an error when the packet is broken. The error text is written only on failure, so
// callers must pass it in empty to tell the last two apart.
std::optional<std::string> XMPFormationParser::JoinExtendedPacket(std::string_view fileText,
                                                                  std::string* error)
{
    std::string guid = GetProperty(GetMainPacket(fileText), mKeyExtendedGuid);
    if (guid.empty())
    {
        return std::nullopt;
    }
    auto fail = [error](std::string message) -> std::optional<std::string> {
        if (error != nullptr)
        {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    // The header layout has room for exactly 32 characters of GUID.
    if (guid.size() != kGuidSize)
    {
        return fail("the GUID " + guid + " is not " + std::to_string(kGuidSize) + " characters long");
    }
    // The segment header: marker and length before the signature, full length and offset after
    // the GUID. The GUID is matched literally, whatever characters the file gives it.
    Regex header(Regex::Escape(mExtensionSignature) + "\\x00" + Regex::Escape(guid));
    std::vector<Chunk> chunks;
    std::uint32_t fullLength = 0;
    std::size_t position = 0;
    while (std::optional<Regex::Match> match = header.Find(fileText, position))
    {
        std::size_t signature = match->offset;
        position = signature + match->length;
        // The signature must be at least four bytes into the text before the marker and length in
        // front of it can be read.
        if (signature < 4 || static_cast<unsigned char>(fileText[signature - 4]) != 0xFF ||
            static_cast<unsigned char>(fileText[signature - 3]) != 0xE1)
        {
            continue;  // the same bytes outside a segment header
        }
        std::size_t segmentStart = signature - 4;
        std::size_t headerEnd = segmentStart + mExtendedHeaderSize;
        // The length field sits two bytes into the segment and counts from there, hence the added
        // 2. The bounds are checked before the full length and offset are read from the header.
        std::size_t segmentEnd = segmentStart + 2 + BigEndian(fileText, segmentStart + 2, 2);
        if (headerEnd > fileText.size() || segmentEnd < headerEnd || segmentEnd > fileText.size())
        {
            return fail("the segment at byte " + std::to_string(segmentStart) +
                        " claims a length that does not fit its header or the file");
        }
        std::uint32_t full = BigEndian(fileText, signature + kSignatureSize + kGuidSize, 4);
        std::uint32_t offset = BigEndian(fileText, signature + kSignatureSize + kGuidSize + 4, 4);
        // The first segment sets the packet's length and each later one must repeat it.
        if (!chunks.empty() && full != fullLength)
        {
            return fail("the segments disagree on the packet's length");
        }
        fullLength = full;
        chunks.push_back({offset, fileText.substr(headerEnd, segmentEnd - headerEnd)});
        // Jumping over the whole segment keeps a copy of the header inside the chunk's own data
        // from being taken for another segment.
        position = segmentEnd;
    }
    if (chunks.empty())
    {
        return fail("no extended segment carries the GUID " + guid);
    }
    // Segments may stand in the file in any order; sorting by offset lets the loop below append
    // them one after the other.
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const Chunk& a, const Chunk& b) { return a.offset < b.offset; });
    std::string packet;
    // The claimed length is not trusted for the allocation: a packet is never larger than its file.
    packet.reserve(std::min<std::size_t>(fullLength, fileText.size()));
    for (const Chunk& chunk : chunks)
    {
        // Each chunk must start exactly where the packet ends so far. With a full length of 150,
        // chunks of 100 bytes at 0 and 50 bytes at 100 join; a second chunk at 90 overlaps, one at
        // 110 leaves a gap, and both fail. A repeated non-empty chunk fails the same way.
        if (chunk.offset != packet.size() || packet.size() + chunk.bytes.size() > fullLength)
        {
            return fail("the chunk at offset " + std::to_string(chunk.offset) +
                        " does not continue the packet at " + std::to_string(packet.size()));
        }
        packet.append(chunk.bytes);
    }
    // The loop catches gaps and overlaps but not a missing tail, which shows only in the final
    // size.
    if (packet.size() != fullLength)
    {
        if (fullLength > fileText.size())
        {
            return fail("the packet claims " + std::to_string(fullLength) +
                        " bytes, more than the file holds");
        }
        return fail("the chunks hold " + std::to_string(packet.size()) + " of the packet's " +
                    std::to_string(fullLength) + " bytes");
    }
    return packet;
}

// A broken extended packet ends the search with an empty result, even if the main packet holds the
// property; the main packet is asked only when there is no extended one or it lacks the value.
std::string XMPFormationParser::FindPayload(std::string_view fileText, std::string_view name,
                                            const std::string& path)
{
    std::string error;
    std::optional<std::string> packet = JoinExtendedPacket(fileText, &error);
    if (!error.empty())
    {
        Log::Error("[XMPFormationParser.JoinExtendedPacket] " + path + ": " + error);
        return {};
    }
    if (packet)
    {
        std::string value = GetProperty(*packet, name);
        if (!value.empty())
        {
            return value;
        }
    }
    return GetProperty(GetMainPacket(fileText), name);
}

// An empty result stands both for a file that can't be read and for one without a right-eye
// picture.
std::string XMPFormationParser::GetXMPDataString(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
    {
        return {};
    }
    return FindPayload(AsText(bytes), mKeyImageData, path);
}

XMPFormationParser::TexturePtr XMPFormationParser::DecodeImage(std::string_view base64Image,
                                                               const std::string& path, TextureFormat format,
                                                               bool mipmaps)
{
    std::string reason;
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(base64Image, &reason);
    if (!bytes)
    {
        Log::Error("[XMPFormationParser.ParsingRightEyeImage] " + path +
                   ": the right-eye picture is not Base64 (" + reason + ")");
        return nullptr;
    }
    auto picture = std::make_shared<Texture2D>(10, 10, format, mipmaps, path + " (right eye)");
    if (!picture->LoadImage(*bytes, &reason))
    {
        Log::Error("[XMPFormationParser.ParsingRightEyeImage] " + path +
                   ": the right-eye picture does not decode (" + reason + ")");
        // The caller gets null and could not release the texture, so it is destroyed here.
        picture->Destroy();
        return nullptr;
    }
    return picture;
}

// The picture comes entirely from the Base64 text; the path is checked for existence and then only
// names the texture and the log entries.
XMPFormationParser::TexturePtr XMPFormationParser::ParsingRightEyeImage(const std::string& path,
                                                                        std::string_view base64Image)
{
    if (!Exists(path))
    {
        Log::Error(path + " is not exist");
        return nullptr;
    }
    return DecodeImage(base64Image, path, TextureFormat::RGBA32, true);
}

XMPFormationParser::ClipPtr XMPFormationParser::DecodeAudio(std::string_view base64Audio,
                                                            const std::string& name, std::string* error)
{
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(base64Audio, error);
    if (!bytes)
    {
        return nullptr;
    }
    return WavReader::Read(*bytes, name, error);
}

XMPFormationParser::ClipPtr XMPFormationParser::LoadPackagedAudio()
{
    std::string path = Application::GetAssetsPath() + std::string(mPackagedAudio);
    std::vector<std::uint8_t> bytes;
    // This reason stands if the file can't be read; once it is read, the WAV reader is given the
    // text to fill in.
    std::string reason = "can not read the file";
    ClipPtr clip;
    if (ReadFileBytes(path, bytes))
    {
        clip = WavReader::Read(bytes, std::filesystem::path(path).stem().string(), &reason);
    }
    if (clip == nullptr)
    {
        Log::Error("[XMPFormationParser.LoadPackagedAudio] " + path + ": " + reason);
    }
    return clip;
}

// A missing file or payload gives null, while a payload that is present but does not decode gives
// the packaged sound. A broken extended packet counts as a missing payload here.
XMPFormationParser::ClipPtr XMPFormationParser::ParsingAudioData(const std::string& path)
{
    if (!Exists(path))
    {
        Log::Error(path + " is not exist");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::string payload;
    if (ReadFileBytes(path, bytes))
    {
        payload = FindPayload(AsText(bytes), mKeyAudioData, path);
    }
    if (payload.empty())
    {
        Log::Error(path + " is not google panorama audio");
        return nullptr;
    }
    std::string reason;
    ClipPtr clip = DecodeAudio(payload, std::filesystem::path(path).filename().string(), &reason);
    if (clip != nullptr)
    {
        return clip;
    }
    // A sound this engine cannot decode (the camera's own is compressed): the packaged one.
    Log::Warning("[XMPFormationParser.ParsingAudioData] " + path + ": the sound does not decode (" + reason +
                 "), the packaged sound plays instead");
    return LoadPackagedAudio();
}

// Takes each four bytes as a big-endian float and scales it by 2 to the power of -31: 4F 00 00 00
// is 2147483648 and becomes 1.0. Up to three bytes left over at the end are ignored, so 10 bytes
// give 2 samples.
std::vector<float> XMPFormationParser::ConvertByteToFloat(std::span<std::uint8_t> bytes)
{
    const float scale = std::ldexp(1.0f, -31);
    std::vector<float> samples(bytes.size() / 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        std::uint8_t* word = bytes.data() + 4 * i;
        if constexpr (std::endian::native == std::endian::little)
        {
            // The swap happens in the caller's buffer, so on a little-endian machine the input is
            // changed afterwards and a second call on it would give other values.
            std::reverse(word, word + 4);
        }
        float value = 0.0f;
        // Copying the bytes avoids reading a float through a pointer that may not be aligned for
        // one.
        std::memcpy(&value, word, sizeof(value));
        samples[i] = value * scale;
    }
    return samples;
}

}  // namespace Quorvane::Module::Panorama

#pragma once
// The stereo panorama camera fixtures (made by tests/fixtures/xmp/make-fixtures at build time) and
// byte edits that break their Extended XMP the ways a damaged file can be broken.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Quorvane::Module::Panorama::XMPFixture {

inline std::string PathOf(const std::string& name)
{
    return std::string(QUORVANE_XMP_FIXTURES_DIR) + "/" + name;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Offsets of the extended XMP segments (their 0xFF 0xE1 marker) in file order.
inline std::vector<std::size_t> ExtendedSegments(const std::string& text)
{
    std::vector<std::size_t> starts;
    const std::string signature = std::string("http://ns.adobe.com/xmp/extension/") + '\0';
    for (std::size_t at = text.find(signature); at != std::string::npos; at = text.find(signature, at + 1))
    {
        starts.push_back(at - 4);
    }
    return starts;
}

inline std::size_t SegmentLength(const std::string& text, std::size_t start)
{
    return (static_cast<unsigned char>(text[start + 2]) << 8) | static_cast<unsigned char>(text[start + 3]);
}

inline void SetBigEndian(std::string& text, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        text[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFFu);
        value >>= 8;
    }
}

// Where a segment's full-length field is: after marker, length, signature and GUID.
inline std::size_t FullLengthAt(std::size_t start) { return start + 4 + 35 + 32; }

}  // namespace Quorvane::Module::Panorama::XMPFixture

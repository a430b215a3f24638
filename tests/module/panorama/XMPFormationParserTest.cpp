/*
 * Feeds the XMP parser small strings, prepared photos and deliberately damaged copies, and checks
 * both what it returns and what it logs. The damaged copies are made in memory from one good
 * photo, written to a folder of the test's own and handed to the parser by path. Failures come
 * back as an empty string or a null pointer, so the captured log is what tells one cause from
 * another.
 */
#include "module/panorama/XMPFormationParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/text/Base64.h"
#include "tests/module/panorama/XMPFixture.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::Panorama {
namespace {

using namespace Engine;
namespace fixture = XMPFixture;

// Needs no player or graphics device: the parser's functions are static and work on text, bytes
// and file paths.
class XMPFormationParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the folder, so two different tests running at once do not
        // delete each other's files.
        mFolder = std::filesystem::temp_directory_path() / ("quorvane-xmp-" + std::string(info->name()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::string path = (mFolder / name).string();
        fixture::WriteText(path, text);
        return path;
    }

    // Counts log lines that hold the text anywhere, unlike CountPrefix, because the reason for a
    // failure comes after the file's path.
    int CountContaining(const std::string& part) const
    {
        auto texts = mLogs.Texts();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(part) != std::string::npos;
        }));
    }

    Testing::LogCapture mLogs;
    std::filesystem::path mFolder;
};

TEST_F(XMPFormationParserTest, AttributeLookupTakesTheFirstNonEmptyQuotedValue)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* value;
    };
    // An empty result stands for both a missing attribute and an empty one. In the unclosed case
    // the opening double quote finds no partner, so the search moves on to a='1'. A value ends at
    // the same kind of quote that opened it, so the other kind may appear inside.
    const Case cases[] = {
        {R"(<x GImage:Data="abc"/>)", "GImage:Data", "abc"},
        {R"(<x GImage:Data=""/>)", "GImage:Data", ""},  // an empty value does not match
        {R"(<x GImage:Data='abc'/>)", "GImage:Data", "abc"},
        {R"(<x GImage:Mime="image/jpeg"/>)", "GImage:Data", ""},
        {R"(a="1" a="2")", "a", "1"},
        {R"(GPano:X="1" x.y="2")", "x.y", "2"},
        {R"(xzy="1")", "x.y", ""},  // the name is matched literally
        {"GImage:Data=\"a\nb\"", "GImage:Data", "a\nb"},
        {R"(a="" a='2')", "a", "2"},  // past an empty value to the next one
        {R"(a="x a='1')", "a", "1"},  // an unclosed value gives way to a later one
        {R"(a="x 'y')", "a", ""},
        {R"(a='it"s')", "a", "it\"s"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(XMPFormationParser::GetAttribute(c.text, c.name), c.value) << c.text;
    }
    // The element form, as XMP editors write it, is found by the property lookup only.
    EXPECT_EQ(XMPFormationParser::GetAttribute("<GImage:Data>abc</GImage:Data>", "GImage:Data"), "");
    EXPECT_EQ(XMPFormationParser::GetProperty("<GImage:Data>abc</GImage:Data>", "GImage:Data"), "abc");
    // The first element is empty and the second holds a child element, so both are passed over and
    // the third gives the value.
    EXPECT_EQ(XMPFormationParser::GetProperty("<n></n><n>a<b/></n><n>v</n>", "n"), "v");
    // Without a closing tag there is no value.
    EXPECT_EQ(XMPFormationParser::GetProperty("<n>v", "n"), "");
}

TEST_F(XMPFormationParserTest, ThreeSegmentsJoinIntoTheWholeRightEyePicture)
{
    std::string path = fixture::PathOf("stereo.jpg");
    // Several segments are needed here, or the joining would not be exercised.
    ASSERT_EQ(fixture::ExtendedSegments(fixture::ReadText(path)).size(), 3u);
    std::string base64 = XMPFormationParser::GetXMPDataString(path);
    auto decoded = Base64::Decode(base64);
    ASSERT_TRUE(decoded.has_value());
    std::string right = fixture::ReadText(fixture::PathOf("stereo-right.jpg"));
    // Comparing every byte with the separate right-eye file catches chunks that are lost, doubled
    // or out of order.
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), right);
    EXPECT_EQ(mLogs.CountPrefix("[XMPFormationParser"), 0);
}

// Each copy breaks one thing, so each case reaches its own check in the parser. Nothing is
// returned in part: one fault empties the whole result.
TEST_F(XMPFormationParserTest, ABrokenExtendedPacketGivesNothingAndSaysWhy)
{
    std::string good = fixture::ReadText(fixture::PathOf("stereo.jpg"));
    std::vector<std::size_t> segments = fixture::ExtendedSegments(good);
    ASSERT_EQ(segments.size(), 3u);
    std::size_t middle = segments[1];
    // The 2 adds the marker bytes, which the length field leaves out.
    std::size_t middleSize = 2 + fixture::SegmentLength(good, middle);

    std::string missingChunk = good;
    missingChunk.erase(middle, middleSize);
    std::string wrongGuid = good;
    // Skips 4 bytes of marker and length and 35 of signature, then lands on the sixth GUID
    // character. Flipping its lowest bit is sure to change it.
    wrongGuid[middle + 4 + 35 + 5] ^= 0x01;
    std::string wrongMainGuid = good;
    // 24 is the length of the searched text, up to and including the opening quote, so this is the
    // first GUID character in the main packet.
    std::size_t guidAt = good.find("xmpNote:HasExtendedXMP='") + 24;
    // Swapping to B when it is already A guarantees a different GUID of the same length.
    wrongMainGuid[guidAt] = wrongMainGuid[guidAt] == 'A' ? 'B' : 'A';
    std::string shortMainGuid = good;
    // Leaves 31 characters.
    shortMainGuid.erase(guidAt, 1);
    std::string shorterSegment = good;
    // The length field sits 2 bytes after the segment's start, and middleSize - 2 is its old
    // value. It now claims ten bytes fewer while the data itself stays in place.
    fixture::SetBigEndian(shorterSegment, middle + 2, static_cast<std::uint32_t>(middleSize - 2 - 10), 2);
    // Cuts the file 200 bytes into the last segment, whose length field still states its full
    // size.
    std::string segmentPastTheEnd = good.substr(0, segments[2] + 200);
    std::string longerPacket = good;
    for (std::size_t start : segments)
    {
        std::uint32_t full = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Builds the 32-bit value from its highest byte down, the reverse of what SetBigEndian
            // writes.
            full = (full << 8) | static_cast<unsigned char>(
                                     good[fixture::FullLengthAt(start) + static_cast<std::size_t>(i)]);
        }
        // Every segment gets the same raised length, so they still agree with each other and the
        // joined packet ends one byte short.
        fixture::SetBigEndian(longerPacket, fixture::FullLengthAt(start), full + 1, 4);
    }
    std::string hugePacket = good;
    for (std::size_t start : segments)
    {
        // 0x7FFFFFFF is about 2 GB, far beyond the file's size, and again all segments agree on
        // it.
        fixture::SetBigEndian(hugePacket, fixture::FullLengthAt(start), 0x7FFFFFFFu, 4);
    }

    struct Case
    {
        const char* name;
        const std::string* text;
        const char* reason;
    };
    const Case cases[] = {
        {"missing-chunk.jpg", &missingChunk, "does not continue the packet"},
        {"wrong-guid.jpg", &wrongGuid, "does not continue the packet"},
        {"wrong-main-guid.jpg", &wrongMainGuid, "no extended segment carries the GUID"},
        {"short-main-guid.jpg", &shortMainGuid, "is not 32 characters long"},
        {"shorter-segment.jpg", &shorterSegment, "does not continue the packet"},
        {"segment-past-the-end.jpg", &segmentPastTheEnd, "claims a length that does not fit"},
        {"longer-packet.jpg", &longerPacket, "of the packet's"},
        {"huge-packet.jpg", &hugePacket, "more than the file holds"},
    };
    for (const Case& c : cases)
    {
        std::string path = Write(c.name, *c.text);
        // Clearing before each case keeps the counts below from including the lines of the case
        // before.
        mLogs.Clear();
        EXPECT_EQ(XMPFormationParser::GetXMPDataString(path), "") << c.name;
        EXPECT_EQ(mLogs.CountPrefix("[XMPFormationParser.JoinExtendedPacket] " + path + ": "), 1) << c.name;
        EXPECT_EQ(CountContaining(c.reason), 1) << c.name << ": " << ::testing::PrintToString(mLogs.Texts());
    }
}

TEST_F(XMPFormationParserTest, AFileWithoutExtendedXmpIsSearchedWhole)
{
    std::string path =
        Write("plain.xmp", R"(<x:xmpmeta><rdf:Description GImage:Data="aGVsbG8="/></x:xmpmeta>)");
    EXPECT_EQ(XMPFormationParser::GetXMPDataString(path), "aGVsbG8=");
    // Just the JPEG start and end markers, with no segment between them.
    EXPECT_EQ(XMPFormationParser::GetXMPDataString(Write("none.jpg", "\xFF\xD8\xFF\xD9")), "");
    EXPECT_EQ(XMPFormationParser::GetXMPDataString((mFolder / "missing.jpg").string()), "");
}

TEST_F(XMPFormationParserTest, AudioIsTheDecodedSoundOrThePackagedOneWhenItDoesNotDecode)
{
    auto clip = XMPFormationParser::ParsingAudioData(fixture::PathOf("stereo-audio.jpg"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetFrequency(), 8000);
    EXPECT_EQ(clip->GetChannels(), 1);
    // 2000 samples at 8000 Hz make the 0.25 s below.
    EXPECT_EQ(clip->GetSamples(), 2000);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.25f);

    std::string mp4 = fixture::PathOf("stereo-mp4.jpg");
    auto packaged = XMPFormationParser::ParsingAudioData(mp4);
    ASSERT_NE(packaged, nullptr);
    EXPECT_EQ(packaged->GetName(), "CardboardCamera4");
    EXPECT_FLOAT_EQ(packaged->GetLength(), 0.5f);
    EXPECT_EQ(
        mLogs.CountPrefix("[XMPFormationParser.ParsingAudioData] " + mp4 + ": the sound does not decode"), 1);

    std::string silent = fixture::PathOf("stereo.jpg");
    EXPECT_EQ(XMPFormationParser::ParsingAudioData(silent), nullptr);
    // A photo without sound gives null and a log line, not the packaged clip, which is kept for
    // sound that is present but does not decode.
    EXPECT_TRUE(mLogs.Has(silent + " is not google panorama audio"));
    std::string missing = (mFolder / "missing.jpg").string();
    EXPECT_EQ(XMPFormationParser::ParsingAudioData(missing), nullptr);
    EXPECT_EQ(XMPFormationParser::ParsingRightEyeImage(missing, "aGVsbG8="), nullptr);
    // Two lines, one from the audio call and one from the right-eye call.
    EXPECT_EQ(mLogs.Count(missing + " is not exist"), 2);
}

TEST_F(XMPFormationParserTest, BytesAreReadAsBigEndianFloatsScaledDown)
{
    // 1.0f big-endian, then three bytes that make no whole float.
    std::vector<std::uint8_t> bytes = {0x3F, 0x80, 0x00, 0x00, 0x01, 0x02, 0x03};
    std::vector<float> samples = XMPFormationParser::ConvertByteToFloat(bytes);
    ASSERT_EQ(samples.size(), 1u);
    // The four bytes read as 1.0, which is then divided by 2^31, or 2147483648, giving about
    // 4.66e-10.
    EXPECT_FLOAT_EQ(samples[0], 4.656613e-10f);
    // The conversion works in place: the caller's four bytes end up reversed, and the three left
    // over stay as they were.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3F, 0x01, 0x02, 0x03}));
    std::vector<std::uint8_t> none = {1, 2, 3};
    EXPECT_TRUE(XMPFormationParser::ConvertByteToFloat(none).empty());
}

}  // namespace
}  // namespace Quorvane::Module::Panorama

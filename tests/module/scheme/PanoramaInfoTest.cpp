/*
 * Pins how a panorama record is decoded, given defaults, changed and encoded again. Fixed samples
 * cover the exact rules for coordinates and vectors, and a seeded random test then checks that
 * encoded records decode to equal ones. Vectors are held as maps from axis name to number, which
 * is why missing axes show up as dictionary log lines when Rotation or Position is read. Item
 * paths need RetrieveItemPath first and the localization that SchemeFixture loads.
 */
#include "module/scheme/PanoramaInfo.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "module/scheme/PathUtility.h"
#include "tests/module/scheme/SchemeFixture.h"

namespace Quorvane::Module::Scheme {
namespace {

using Engine::Vector3;

constexpr const char* kPanorama =
    R"({"objectId":"P1","name":"Living","updatedAt":"2024-05-02 08:00:00","category":"LivingRoom","index":2,)"
    R"("coordinate":"LHS","poseHeadingDegrees":-45,"is720":false,"isTopLogo":true,)"
    R"("panoramaRotation":{"x":0.0,"y":147.7925,"z":0.0},"position":{"x":1.5,"y":0.0,"z":-2.25},)"
    R"("stereoUrl":"https://cdn.example.test/p1/stereo.jpg","rawUrl":"https://cdn.example.test/p1/raw.jpg",)"
    R"("thumbnail":"https://cdn.example.test/p1/thumb.jpg"})";

TEST(PanoramaInfoTest, DecodesTheListedValuesAndEncodesTheSameText)
{
    std::vector<PanoramaInfo::Ptr> list = PanoramaInfo::DecodeList(std::string("[") + kPanorama + "]");
    ASSERT_EQ(list.size(), 1u);
    const PanoramaInfo& panorama = *list[0];
    EXPECT_EQ(panorama.UID(), "P1");
    EXPECT_EQ(panorama.CategoryType(), "LivingRoom");
    EXPECT_EQ(panorama.Index(), 2);
    EXPECT_EQ(panorama.Coordinate(), PanoramaInfo::PanoramaCoordinate::LHS);
    EXPECT_EQ(panorama.PoseHeadingDegrees(), -45);
    EXPECT_FALSE(panorama.Is720());
    EXPECT_TRUE(panorama.IsTopLogo());
    EXPECT_EQ(panorama.Rotation(), Vector3(0.0f, 147.7925f, 0.0f));
    EXPECT_EQ(panorama.Position(), Vector3(1.5f, 0.0f, -2.25f));
    EXPECT_EQ(panorama.Thumbnail(), "https://cdn.example.test/p1/thumb.jpg");
    // The sample holds no marker data, and decoding leaves it unset instead of making an empty
    // value.
    EXPECT_EQ(panorama.MarkerData(), std::nullopt);
    EXPECT_EQ(panorama.Encode(), kPanorama);
}

TEST(PanoramaInfoTest, CoordinateIsLeftHandedOnlyWhenAbsentEmptyOrExactlyLHS)
{
    struct Case
    {
        const char* json;
        PanoramaInfo::PanoramaCoordinate coordinate;
    };
    // The comparison is case-sensitive, so lhs lands on RHS. Unknown text such as polar is not an
    // error and lands there too.
    const Case cases[] = {{R"({})", PanoramaInfo::PanoramaCoordinate::LHS},
                          {R"({"coordinate":null})", PanoramaInfo::PanoramaCoordinate::LHS},
                          {R"({"coordinate":""})", PanoramaInfo::PanoramaCoordinate::LHS},
                          {R"({"coordinate":"LHS"})", PanoramaInfo::PanoramaCoordinate::LHS},
                          {R"({"coordinate":"lhs"})", PanoramaInfo::PanoramaCoordinate::RHS},
                          {R"({"coordinate":"RHS"})", PanoramaInfo::PanoramaCoordinate::RHS},
                          {R"({"coordinate":"polar"})", PanoramaInfo::PanoramaCoordinate::RHS}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(PanoramaInfo::Decode(c.json)->Coordinate(), c.coordinate) << c.json;
    }
}

TEST(PanoramaInfoTest, MissingRotationEntriesReadZeroAndLogEach)
{
    Testing::LogCapture logs;
    PanoramaInfo::Ptr panorama = PanoramaInfo::Decode(R"({"panoramaRotation":{"y":30}})");
    EXPECT_EQ(panorama->Rotation(), Vector3(0.0f, 30.0f, 0.0f));
    // The map exists but lacks x and z, so each gives one line naming the axis.
    EXPECT_EQ(logs.Count("[CollectionUtility.GetValue] Dictionary not contain key = x"), 1);
    EXPECT_EQ(logs.Count("[CollectionUtility.GetValue] Dictionary not contain key = z"), 1);
    EXPECT_EQ(panorama->Position(), Vector3::Zero());
    // Without a position there is no map to look in, and the three axis lookups each report that,
    // hence 3.
    EXPECT_EQ(logs.Count("[CollectionUtility.GetValue] Dictionary is null"), 3);
}

TEST(PanoramaInfoTest, NonFiniteRotationAndPositionEntriesKeepTheirDefaultWithAWarning)
{
    Testing::LogCapture logs;
    // 1e308 is finite as a double but far above the largest float, about 3.4e38, so it counts as
    // not finite, and so does -1e39. That makes three bad entries in the rotation and two in the
    // position, while x = 2.5 is kept beside its bad neighbours.
    PanoramaInfo::Ptr panorama =
        PanoramaInfo::Decode(R"({"panoramaRotation":{"x":"NaN","y":1e308,"z":"-Infinity"},)"
                             R"("position":{"x":2.5,"y":"Infinity","z":-1e39}})");
    EXPECT_EQ(panorama->Rotation(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(panorama->Position(), Vector3(2.5f, 0.0f, 0.0f));
    EXPECT_EQ(logs.CountPrefix("[JsonRead] panoramaRotation.y is not a finite number (1e+308)"), 1);
    EXPECT_EQ(logs.CountPrefix("[JsonRead] panoramaRotation."), 3);
    EXPECT_EQ(logs.CountPrefix("[JsonRead] position."), 2);
}

TEST(PanoramaInfoTest, UpdateDefaultRotationCreatesAMapOfExactlyXYZ)
{
    PanoramaInfo::Ptr panorama = PanoramaInfo::Decode(R"({"objectId":"P2"})");
    EXPECT_FALSE(panorama->RotationDictionary().has_value());
    panorama->UpdateDefaultRotation({10.0f, 60.0f, 0.0f});
    ASSERT_TRUE(panorama->RotationDictionary().has_value());
    // Collecting the keys in iteration order shows both that the map holds nothing else and that
    // the axes come out as x, y, z.
    std::vector<std::string> keys;
    for (const auto& [key, value] : *panorama->RotationDictionary())
    {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(panorama->Rotation(), Vector3(10.0f, 60.0f, 0.0f));
    // Whole numbers keep a decimal point in the text: 10.0f is written as 10.0.
    EXPECT_NE(panorama->Encode().find(R"("panoramaRotation":{"x":10.0,"y":60.0,"z":0.0})"),
              std::string::npos);
}

TEST(PanoramaInfoTest, BadJsonAndWrongShapesFailInTheDecoder)
{
    // Near misses are refused too: true is not read as the index 1, and a three-element array is
    // not read as x, y, z.
    for (const char* bad : {"[{]", R"({"index":true})", R"({"panoramaRotation":[0,1,2]})",
                            R"({"panoramaRotation":{"x":{}}})", R"({"is720":"sometimes"})"})
    {
        EXPECT_THROW(PanoramaInfo::Decode(bad), Engine::JsonError) << bad;
    }
    EXPECT_THROW(PanoramaInfo::DecodeList(R"({"objectId":"P1"})"), Engine::JsonError);
    EXPECT_THROW(PanoramaInfo::DecodeList("[1]"), Engine::JsonError);
}

// One generator with a fixed seed serves all draws, so a failure comes back on the next run.
// Adding or removing a draw shifts the values that follow it.
std::mt19937& Random()
{
    static std::mt19937 random(7);
    return random;
}

// Gives a value of a type the key's field accepts, because a wrong type would make Decode throw
// and end the test. Numbers and flags are not given as null here, while maps and texts are null
// about one time in five.
Engine::Json RandomValueFor(const std::string& key)
{
    std::mt19937& random = Random();
    static const std::vector<std::string> texts = {"",     "P",     "Bedroom", "LHS", "RHS", "\u5ba2\u5385",
                                                   "a\"b", "x\\y\n"};
    if (key == "index" || key == "poseHeadingDegrees")
    {
        // The remainder lies in 0 to 2000, so the result lies in -1000 to 1000. The cast comes
        // before the subtraction because the generator returns an unsigned value, which would wrap
        // below zero.
        return static_cast<int>(random() % 2001) - 1000;
    }
    if (key == "is720" || key == "isTopLogo")
    {
        return random() % 2 == 0;
    }
    if (key == "panoramaRotation" || key == "position")
    {
        if (random() % 5 == 0)
        {
            return nullptr;
        }
        Engine::Json map = Engine::Json::object();
        std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
        for (const char* axis : {"x", "y", "z"})
        {
            // Each axis is left out about one time in four, so partial and even empty maps are
            // covered.
            if (random() % 4 != 0)
            {
                map[axis] = angle(random);
            }
        }
        return map;
    }
    if (random() % 5 == 0)
    {
        return nullptr;
    }
    // A number from 0 to 99 follows the text, so the empty entry gives bare digits. updatedAt gets
    // such text as well: decoding does not need it to be a date.
    return texts[random() % texts.size()] + std::to_string(random() % 100);
}

TEST(PanoramaInfoTest, RandomRecordsSurviveEncodeThenDecode)
{
    const char* keys[] = {"objectId",
                          "name",
                          "updatedAt",
                          "category",
                          "index",
                          "coordinate",
                          "poseHeadingDegrees",
                          "is720",
                          "isTopLogo",
                          "panoramaRotation",
                          "position",
                          "stereoUrl",
                          "rawUrl",
                          "thumbnail"};
    for (int i = 0; i < 200; ++i)
    {
        Engine::Json object = Engine::Json::object();
        for (const char* key : keys)
        {
            // Leaves out about one key in four, so defaults for absent keys mix with explicit
            // nulls.
            if (Random()() % 4 != 0)
            {
                object[key] = RandomValueFor(key);
            }
        }
        PanoramaInfo::Ptr record = PanoramaInfo::Decode(object.dump());
        ASSERT_NE(record, nullptr);
        // Changes about a third of the records after decoding, so a rotation set in code has to
        // survive as well as one read from JSON.
        if (Random()() % 3 == 0)
        {
            record->UpdateDefaultRotation({1.25f, -33.5f, 720.0f});
        }
        std::string text = record->Encode();
        PanoramaInfo::Ptr decoded = PanoramaInfo::Decode(text);
        ASSERT_NE(decoded, nullptr);
        // The record is compared with its second decoding, not with the input, because the first
        // Encode already fills in defaults for absent keys. Equal text in the next check shows
        // that encoding is stable from there on.
        EXPECT_EQ(*decoded, *record) << text;
        EXPECT_EQ(decoded->Encode(), text);
    }
}

class PanoramaInfoItemTest : public SchemeFixture
{
};

TEST_F(PanoramaInfoItemTest, ItemPathsUseTheStereoUrlAndTheCategory)
{
    PanoramaInfo::Ptr panorama = PanoramaInfo::Decode(kPanorama);
    panorama->RetrieveItemPath();
    const std::string root = SchemeBase::PathUtility::RootPanorama() + "P1/";
    EXPECT_EQ(panorama->RetrieveDirectoryRoot(), root);
    // Raw takes stereoUrl although the sample also has a rawUrl; the two differ so that a swap
    // would be noticed.
    EXPECT_EQ(panorama->GetItemUrl(PanoramaInfo::PhotoFormation::Raw),
              "https://cdn.example.test/p1/stereo.jpg");
    // The local name joins the item name and the category with a hyphen, here Raw and LivingRoom.
    EXPECT_EQ(panorama->GetItemLocalPath(PanoramaInfo::PhotoFormation::Raw), root + "Raw-LivingRoom");
    EXPECT_EQ(panorama->GetItemLocalPath(PanoramaInfo::PhotoFormation::Thumbnail),
              root + "Thumbnail-LivingRoom");
    EXPECT_EQ(panorama->ItemDownloadName()->at("raw"), "Panorama - LivingRoom");
    EXPECT_EQ(panorama->ItemDownloadName()->at("thumbnail"), "Panorama thumbnail - LivingRoom");
    EXPECT_EQ(panorama->GetCurrentNodeEnumList(), (std::vector<std::string>{"Raw", "Thumbnail"}));
    EXPECT_FALSE(panorama->GetChild().has_value());
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

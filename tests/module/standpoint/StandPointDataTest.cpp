/*
 * Checks that a marker record survives the way from JSON text to StandPointData and back, that
 * unusable input fails in a defined manner, and that each update call changes just its own part of
 * the record. The tests decode a literal, read it through the getters and encode it again, so an
 * error on either side shows as a differing value or text. kTagMarker is the fully filled record
 * shared by the decoding and the editing test. The last test repeats the round trip with 200
 * seeded random records.
 */
#include "module/standpoint/StandPointData.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::StandPoint {
namespace {

using Engine::JsonError;
using Engine::Vector3;

// The keys stand in the order Encode writes them and whole numbers carry ".0", because the first
// test compares this literal with the encoded text character by character. A change of spacing,
// order or number format breaks that test even if the JSON means the same.
constexpr const char* kTagMarker =
    R"({"objectId":"M1","currentPanoramaId":"P1","nextPanoramaId":null,)"
    R"("position":{"x":0.0,"y":0.0,"z":-209.0},"nextRotation":{"x":10.0,"y":30.0,"z":0.0},)"
    R"("price":"1200","photo":"https://example.test/sofa.jpg","name":"Sofa","type":"tag","title":"Living",)"
    R"("description":"Leather sofa","iconType":"tag","iconUrl":"https://example.test/icon.png","useCustomIcon":true})";

TEST(StandPointDataTest, DecodesEveryFieldAndEncodesTheSameTextBack)
{
    StandPointData::Ptr marker = StandPointData::Decode(kTagMarker);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->ObjectID(), "M1");
    EXPECT_EQ(marker->CurrentPanoID(), "P1");
    EXPECT_EQ(marker->NextPanoID(), std::nullopt);
    // Position and rotation come back with the very numbers of the text; decoding applies neither
    // the scaling of UpdatePosition nor a change of axes.
    EXPECT_EQ(marker->Position(), Vector3(0.0f, 0.0f, -209.0f));
    EXPECT_EQ(marker->NextPanoRotation(), Vector3(10.0f, 30.0f, 0.0f));
    EXPECT_EQ(marker->Price(), "1200");
    EXPECT_EQ(marker->Photo(), "https://example.test/sofa.jpg");
    EXPECT_EQ(marker->TagTitle(), "Sofa");
    EXPECT_EQ(marker->Type(), "tag");
    EXPECT_EQ(marker->Title(), "Living");
    EXPECT_EQ(marker->Description(), "Leather sofa");
    EXPECT_EQ(marker->IconType(), "tag");
    EXPECT_EQ(marker->MakrerIconUrl(), "https://example.test/icon.png");
    EXPECT_TRUE(marker->IsCustomIcon());
    EXPECT_EQ(marker->Encode(), kTagMarker);
}

TEST(StandPointDataTest, AMarkerWithOnlyIdAndTypeReadsZeroVectorsAndWritesNulls)
{
    // The unknown key "extra" must not make decoding fail, and it is dropped: the text expected
    // below has no trace of it.
    StandPointData::Ptr marker = StandPointData::Decode(R"({"objectId":"M2","type":"point","extra":[1,2]})");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Position(), Vector3::Zero());
    EXPECT_EQ(marker->NextPanoRotation(), Vector3::Zero());
    EXPECT_EQ(marker->PointTitle(), std::nullopt);
    // The encoded text below holds "Kitchen" nowhere, so the point title lives in the object only
    // and is lost when a record is encoded and decoded again.
    marker->UpdatePointTitle("Kitchen");
    // Missing texts are written as null, but missing vectors as a map of zeros and the missing
    // flag as false.
    EXPECT_EQ(marker->Encode(),
              R"({"objectId":"M2","currentPanoramaId":null,"nextPanoramaId":null,)"
              R"("position":{"x":0.0,"y":0.0,"z":0.0},"nextRotation":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("price":null,"photo":null,"name":null,"type":"point","title":null,"description":null,)"
              R"("iconType":null,"iconUrl":null,"useCustomIcon":false})");
}

TEST(StandPointDataTest, PartialMapsKeepZeroForMissingKeysAndTheXYZOrder)
{
    // The keys come as z before x, y is absent and the numbers are integers; the encoded text
    // still has x, y, z in that order, with y as 0.0 and 5 as 5.0.
    StandPointData::Ptr marker = StandPointData::Decode(R"({"position":{"z":5,"x":1},"nextRotation":null})");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Position(), Vector3(1.0f, 0.0f, 5.0f));
    EXPECT_EQ(marker->NextPanoRotation(), Vector3::Zero());
    std::string text = marker->Encode();
    EXPECT_NE(text.find(R"("position":{"x":1.0,"y":0.0,"z":5.0})"), std::string::npos) << text;
    // An explicit null reads as the zero vector but is written as null again, unlike a missing
    // key, which the test above shows turning into zeros. The record therefore has to remember
    // which of the two it was given.
    EXPECT_NE(text.find(R"("nextRotation":null)"), std::string::npos) << text;
}

TEST(StandPointDataTest, BadJsonAndWrongTypesFailInTheDecoder)
{
    // The list goes from cut-off text through roots that are not objects to single fields of the
    // wrong kind: an object as a text, an array or a word in a vector, a word as a flag.
    for (const char* bad : {"{", "[1]", "\"text\"", "42", R"({"objectId":{}})", R"({"position":[0,0,0]})",
                            R"({"position":{"x":"left"}})", R"({"useCustomIcon":"maybe"})"})
    {
        EXPECT_THROW(StandPointData::Decode(bad), JsonError) << bad;
    }
    EXPECT_THROW(StandPointData::DecodeList(R"({"objectId":"M1"})"), JsonError);
    // One unusable element fails the whole list instead of being left out.
    EXPECT_THROW(StandPointData::DecodeList("[{\"objectId\":1},5]"), JsonError);
    // The word null and an empty text are not errors: they give a null pointer, or an empty list
    // from DecodeList. A caller must therefore test the pointer as well as expect JsonError.
    EXPECT_EQ(StandPointData::Decode("null"), nullptr);
    EXPECT_EQ(StandPointData::Decode(""), nullptr);
    EXPECT_TRUE(StandPointData::DecodeList("").empty());
}

TEST(StandPointDataTest, MarkerMapKeepsTheFirstOfARepeatedIdAndSkipsMarkersWithoutId)
{
    Testing::LogCapture logs;
    // Of the five elements, A and B enter the map. The null element and the one without an id each
    // log a skip, which makes the count of 2 below, and the second A logs the single repeat.
    StandPointData::MarkerMap map = StandPointData::GetMarkerMap(
        R"([{"objectId":"A","type":"point"},{"objectId":"B"},null,{"type":"tag"},{"objectId":"A","type":"memo"}])");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "A");
    // The second A is a memo, so "point" proves that the first one was kept and not overwritten.
    EXPECT_EQ(map["A"]->Type(), "point");
    EXPECT_EQ(logs.Count("[StandPointData.GetMarkerMap] Repeated marker id = A"), 1);
    EXPECT_EQ(logs.Count("[StandPointData.GetMarkerMap] Marker without id is skipped"), 2);
}

TEST(StandPointDataTest, UpdatePositionStoresAPointOnTheSphereAndLogsIt)
{
    struct Case
    {
        Vector3 input;
        // The input keeps its direction and is scaled to length 209. For (1, 1, 0) the length is
        // about 1.41421, and 209 / 1.41421 gives 147.785 for x and y. The zero vector has no
        // direction and must stay zero rather than end up as NaN.
        Vector3 stored;
        const char* log;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, -5.0f},
         {0.0f, 0.0f, -209.0f},
         "[StandPointData.UpdatePosition] vector = (0.0, 0.0, -209.0)"},
        {{1.0f, 1.0f, 0.0f},
         {147.7853f, 147.7853f, 0.0f},
         "[StandPointData.UpdatePosition] vector = (147.8, 147.8, 0.0)"},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, "[StandPointData.UpdatePosition] vector = (0.0, 0.0, 0.0)"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps a line logged by an earlier case from satisfying the
        // check.
        Testing::LogCapture logs;
        StandPointData marker;
        marker.UpdatePosition(c.input);
        EXPECT_NEAR(marker.Position().x, c.stored.x, 1e-3f);
        EXPECT_NEAR(marker.Position().y, c.stored.y, 1e-3f);
        EXPECT_NEAR(marker.Position().z, c.stored.z, 1e-3f);
        EXPECT_TRUE(logs.Has(c.log)) << c.log;
    }
}

TEST(StandPointDataTest, EditorAttributesChangeOnlyWhatTheirActionNames)
{
    StandPointData::Ptr marker = StandPointData::Decode(kTagMarker);
    ASSERT_NE(marker, nullptr);
    // A copy by value, since marker points to the object that the calls below change.
    StandPointData original = *marker;
    Testing::LogCapture logs;

    // The number picks the attribute: 0 the icon, 1 the current panorama, 2 the next one, 3 the
    // arrival rotation and 4 the position. Action 0 also clears the custom icon flag, which
    // kTagMarker sets.
    marker->UpdateEditorAttribute(0, std::string("rightArrow"));
    EXPECT_EQ(marker->IconType(), "rightArrow");
    EXPECT_FALSE(marker->IsCustomIcon());
    marker->UpdateEditorAttribute(1, std::string("P7"));
    EXPECT_EQ(marker->CurrentPanoID(), "P7");
    marker->UpdateEditorAttribute(2, std::string("P8"));
    EXPECT_EQ(marker->NextPanoID(), "P8");
    marker->UpdateEditorAttribute(3, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(marker->NextPanoRotation(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(logs.Has("[StandPointData.UpdateRotation] vector = (1.0, 2.0, 3.0)"));
    // The position is scaled here as well: (0, 3, 0) has length 3 and is stored as (0, 209, 0).
    marker->UpdateEditorAttribute(4, Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(marker->Position(), Vector3(0.0f, 209.0f, 0.0f));

    StandPointData edited = *marker;
    for (int action : {5, 6, -1, 99})
    {
        marker->UpdateEditorAttribute(action, std::string("ignored"));
    }
    // Attributes of the wrong kind change nothing either.
    marker->UpdateEditorAttribute(1, Vector3(1.0f, 0.0f, 0.0f));
    marker->UpdateEditorAttribute(4, std::string("up"));
    EXPECT_EQ(*marker, edited);
    // Guards the line above: a comparison that calls any two records equal would pass there and
    // fail here.
    EXPECT_FALSE(*marker == original);
}

TEST(StandPointDataTest, SetBasicInformationAndTypeNames)
{
    StandPointData marker;
    marker.SetBasicInformation("N1", StandPointData::TypeName(StandPointData::MarkerType::Memo), "memo");
    EXPECT_EQ(marker.ObjectID(), "N1");
    EXPECT_EQ(marker.Type(), "memo");
    EXPECT_EQ(marker.IconType(), "memo");
    EXPECT_EQ(StandPointData::TypeName(StandPointData::MarkerType::Point), "point");
    EXPECT_EQ(StandPointData::TypeName(StandPointData::MarkerType::Tag), "tag");
    EXPECT_EQ(StandPointData::TypeName(StandPointData::MarkerType::Popup), "popup");
}

// Gives null about once in five draws, otherwise zero to two pieces joined together. Null and
// empty texts both turn up.
std::optional<std::string> RandomText(std::mt19937& random)
{
    // Quotes, backslashes, line breaks and tabs need escapes in JSON, and the non-Latin pieces
    // take several bytes per character.
    static const std::vector<std::string> pieces = {
        "", "a", "Sofa", "\"quoted\"", "back\\slash", "line\nbreak", "沙发", "أريكة", "€ 1,200.50", "\t"};
    if (random() % 5 == 0)
    {
        return std::nullopt;
    }
    std::string text;
    for (unsigned n = random() % 3; n > 0; --n)
    {
        text += pieces[random() % pieces.size()];
    }
    return text;
}

float RandomFloat(std::mt19937& random)
{
    std::uniform_real_distribution<float> range(-500.0f, 500.0f);
    float value = range(random);
    // About a quarter of the values lose their fraction, so whole numbers, which must be written
    // with ".0", are covered too.
    return random() % 4 == 0 ? static_cast<float>(static_cast<int>(value)) : value;
}

Engine::Json RandomMap(std::mt19937& random)
{
    Engine::Json map = Engine::Json::object();
    for (const char* key : {"x", "y", "z"})
    {
        // Each key is left out about once in six draws, so partial maps occur and now and then an
        // empty one.
        if (random() % 6 != 0)
        {
            map[key] = RandomFloat(random);
        }
    }
    return map;
}

TEST(StandPointDataTest, RandomRecordsSurviveEncodeThenDecode)
{
    // The fixed seed makes a failing record come up again on the next run.
    std::mt19937 random(20240501);
    const char* textKeys[] = {
        "objectId", "currentPanoramaId", "nextPanoramaId", "price",  "photo", "name", "type",
        "title",    "description",       "iconType",       "iconUrl"};
    for (int i = 0; i < 200; ++i)
    {
        Engine::Json object = Engine::Json::object();
        for (const char* key : textKeys)
        {
            // A key is absent about once in four draws; otherwise it holds a text or an explicit
            // null, so both ways of having no value are tried.
            if (random() % 4 != 0)
            {
                std::optional<std::string> text = RandomText(random);
                object[key] = text ? Engine::Json(*text) : Engine::Json(nullptr);
            }
        }
        object["position"] = RandomMap(random);
        object["nextRotation"] = random() % 8 == 0 ? Engine::Json(nullptr) : RandomMap(random);
        object["useCustomIcon"] = random() % 2 == 0;
        StandPointData::Ptr record = StandPointData::Decode(object.dump());
        ASSERT_NE(record, nullptr);
        if (random() % 2 == 0)
        {
            Testing::LogCapture quiet;
            // A braced list is evaluated from left to right, so the three draws keep their order.
            // The scaling yields long fractions, which the text must carry without loss.
            record->UpdatePosition({RandomFloat(random), RandomFloat(random), RandomFloat(random)});
        }
        std::string text = record->Encode();
        StandPointData::Ptr decoded = StandPointData::Decode(text);
        ASSERT_NE(decoded, nullptr) << text;
        EXPECT_EQ(*decoded, *record) << text;
        // Encoding the decoded record must give the same text again, which also catches a
        // difference that the equality operator does not look at.
        EXPECT_EQ(decoded->Encode(), text);
    }
}

}  // namespace
}  // namespace Quorvane::Module::StandPoint

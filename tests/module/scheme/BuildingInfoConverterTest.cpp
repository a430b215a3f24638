/*
 * Pins how BuildingInfoConverter maps between JSON and building records in both directions.
 * ReadJson gives a variant whose alternative follows the kind of the JSON value, and WriteJson
 * gives an optional that is empty when the argument is no building. A refusal on writing leaves a
 * log line, so the second test checks the empty results and the line count together.
 */
#include "module/scheme/BuildingInfoConverter.h"

#include <gtest/gtest.h>

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "module/scheme/PanoramaInfo.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::Scheme {
namespace {

TEST(BuildingInfoConverterTest, ReadsAnObjectAsOneBuildingAndAnArrayAsAList)
{
    auto one = BuildingInfoConverter::ReadJson(Engine::JsonRead::Parse(R"({"objectId":"B1"})"));
    ASSERT_TRUE(std::holds_alternative<BuildingInfo::Ptr>(one));
    EXPECT_EQ(std::get<BuildingInfo::Ptr>(one)->UID(), "B1");
    auto list =
        BuildingInfoConverter::ReadJson(Engine::JsonRead::Parse(R"([{"objectId":"B1"},{"objectId":"B2"}])"));
    ASSERT_TRUE(std::holds_alternative<std::vector<BuildingInfo::Ptr>>(list));
    EXPECT_EQ(std::get<std::vector<BuildingInfo::Ptr>>(list).size(), 2u);
    // Scalars and null are not errors when reading: they give monostate, so a caller has to test
    // the alternative before std::get, which throws on a mismatch.
    for (const char* other : {"\"B1\"", "3", "null", "true"})
    {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(
            BuildingInfoConverter::ReadJson(Engine::JsonRead::Parse(other))));
    }
}

TEST(BuildingInfoConverterTest, WritesBuildingsAndRefusesAnythingElse)
{
    BuildingInfo::Ptr building = BuildingInfo::Decode(R"({"objectId":"B1","index":4})");
    std::optional<Engine::Json> object = BuildingInfoConverter::WriteJson(building);
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ((*object)["index"], 4);
    std::optional<Engine::Json> array =
        BuildingInfoConverter::WriteJson(std::vector<BuildingInfo::Ptr>{building});
    ASSERT_TRUE(array.has_value());
    // The expected array is built from the element's own Encode, which ties the converter to the
    // record's key order and defaults.
    EXPECT_EQ(Engine::JsonWrite::Compact(*array), "[" + building->Encode() + "]");

    Testing::LogCapture logs;
    // A null pointer is refused like a foreign type, although its static type is right.
    EXPECT_FALSE(BuildingInfoConverter::WriteJson(BuildingInfo::Ptr()).has_value());
    EXPECT_FALSE(BuildingInfoConverter::WriteJson(BuildingInfoConverter::Value()).has_value());
    EXPECT_FALSE(BuildingInfoConverter::WriteJson(PanoramaInfo()).has_value());
    EXPECT_FALSE(BuildingInfoConverter::WriteJson(42).has_value());
    EXPECT_EQ(logs.Count("[BuildingInfoConverter.WriteJson] Invalid value type"), 4);
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

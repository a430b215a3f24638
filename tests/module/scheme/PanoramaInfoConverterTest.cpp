/*
 * Checks that panoramas pass through the converter singly or as a list, and that the variant
 * ReadJson returns can be handed to WriteJson as it is.
 */
#include "module/scheme/PanoramaInfoConverter.h"

#include <gtest/gtest.h>

#include "engine/json/JsonRead.h"
#include "module/scheme/BuildingInfo.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::Scheme {
namespace {

TEST(PanoramaInfoConverterTest, ReadsAndWritesPanoramasAndRefusesAnythingElse)
{
    auto list = PanoramaInfoConverter::ReadJson(Engine::JsonRead::Parse(R"([{"objectId":"P1"},null])"));
    ASSERT_TRUE(std::holds_alternative<std::vector<PanoramaInfo::Ptr>>(list));
    const auto& panoramas = std::get<std::vector<PanoramaInfo::Ptr>>(list);
    ASSERT_EQ(panoramas.size(), 2u);
    EXPECT_EQ(panoramas[0]->UID(), "P1");
    EXPECT_EQ(panoramas[1], nullptr);
    EXPECT_TRUE(std::holds_alternative<PanoramaInfo::Ptr>(
        PanoramaInfoConverter::ReadJson(Engine::JsonRead::Parse(R"({"objectId":"P1"})"))));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        PanoramaInfoConverter::ReadJson(Engine::JsonRead::Parse("1"))));

    std::optional<Engine::Json> written = PanoramaInfoConverter::WriteJson(list);
    ASSERT_TRUE(written.has_value());
    // The null entry survives both directions at index 1, so positions in the list stay the same.
    EXPECT_TRUE((*written)[1].is_null());
    Testing::LogCapture logs;
    // A building is a record of the same module, yet it is refused here with one log line, as
    // BuildingInfoConverter refuses a panorama.
    EXPECT_FALSE(PanoramaInfoConverter::WriteJson(BuildingInfo()).has_value());
    EXPECT_EQ(logs.Count("[PanoramaInfoConverter.WriteJson] Invalid value type"), 1);
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

/*
 * Pins how a building record turns JSON text into accessors, item maps and text again. Decode and
 * DecodeList throw JsonError on wrong shapes, whereas an unknown context type is tolerated and
 * becomes None with log lines. Item URLs, local paths and download names exist once
 * RetrieveItemPath has run, and the tests on them use SchemeFixture because the download names
 * come from the localization table. Encode writes a fixed key order, so the full-text comparisons
 * depend on how the sample is laid out.
 */
#include "module/scheme/BuildingInfo.h"

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "engine/json/JsonRead.h"
#include "module/scheme/PathUtility.h"
#include "tests/module/scheme/SchemeFixture.h"

namespace Quorvane::Module::Scheme {
namespace {

// The keys stand in the order Encode writes them, without spaces, because one test compares the
// encoded text with this literal as a whole. The context and floorplan URLs differ so that a test
// can tell which one was selected.
constexpr const char* kBuilding =
    R"({"objectId":"B1","name":"Sunrise Tower","updatedAt":"2024-05-01T10:20:30.123Z","shareCode":"SR-7Q",)"
    R"("contextType":"floorplan","space":"120","showPoweredBy":true,"index":3,"logoSize":35,"spaceUnit":"m2",)"
    R"("context":"https://cdn.example.test/b1/arch.jpg","floorplan":"https://cdn.example.test/b1/plan.jpg",)"
    R"("thumbnail":"https://cdn.example.test/b1/thumb.jpg","logo":"https://cdn.example.test/b1/logo.png"})";

TEST(BuildingInfoTest, DecodesTheAccessorsOfEveryKey)
{
    BuildingInfo::Ptr building = BuildingInfo::Decode(kBuilding);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->UID(), "B1");
    EXPECT_EQ(building->GetName(), "Sunrise Tower");
    EXPECT_EQ(building->ShareCode(), "SR-7Q");
    EXPECT_EQ(building->CurContextType(), BuildingInfo::ContextType::FloorPlan);
    EXPECT_EQ(building->Space(), "120");
    EXPECT_TRUE(building->IsShowPoweredBy());
    EXPECT_EQ(building->Index(), 3);
    EXPECT_FLOAT_EQ(building->StickerFactor(), 0.35f);
    EXPECT_EQ(building->SpaceUnit(), "m2");
    EXPECT_EQ(building->LogoUrl(), "https://cdn.example.test/b1/logo.png");
    auto time = building->UpdateTime();
    ASSERT_TRUE(time.has_value());
    // 2024-05-01 10:20:30 UTC is 1714558830 seconds after the epoch. The count is in whole
    // seconds, so the .123 of the sample is dropped.
    EXPECT_EQ(time->time_since_epoch().count(), 1714558830);
}

TEST(BuildingInfoTest, EncodingGivesBackEveryKeyWithTheValuesReceived)
{
    BuildingInfo::Ptr building = BuildingInfo::Decode(kBuilding);
    ASSERT_NE(building, nullptr);
    // contextType returns in lower case and updatedAt with its fraction: Encode gives back the
    // received strings, not the values the accessors parse from them.
    EXPECT_EQ(building->Encode(), kBuilding);
    // Keys the host adds that no field names are not carried; absent ones come back as defaults.
    BuildingInfo::Ptr sparse = BuildingInfo::Decode(R"({"objectId":"B2","unknown":1})");
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(
        sparse->Encode(),
        R"({"objectId":"B2","name":null,"updatedAt":null,"shareCode":null,"contextType":null,"space":null,)"
        R"("showPoweredBy":false,"index":0,"logoSize":0,"spaceUnit":null,"context":null,"floorplan":null,)"
        R"("thumbnail":null,"logo":null})");
}

TEST(BuildingInfoTest, StickerFactorIsTheLogoSizeInHundredths)
{
    // The result keeps its fraction and has no cap at 1: 35 gives 0.35 and 150 gives 1.5.
    for (auto [size, factor] : {std::pair{0, 0.0f}, {150, 1.5f}, {35, 0.35f}, {100, 1.0f}})
    {
        BuildingInfo::Ptr building = BuildingInfo::Decode(R"({"logoSize":)" + std::to_string(size) + "}");
        ASSERT_NE(building, nullptr);
        EXPECT_FLOAT_EQ(building->StickerFactor(), factor) << size;
    }
}

TEST(BuildingInfoTest, ContextTypeParsesNamesInAnyCaseAndNumbersAndElseFallsBackWithTwoLines)
{
    struct Case
    {
        const char* json;
        BuildingInfo::ContextType type;
        // Null means that the type has to parse without a log line; otherwise this is the message
        // expected in the second error line.
        const char* error;
    };
    // Spaces around a name are ignored, and numbers count as text or as a JSON number: "1" is
    // Architecture, 0 is FloorPlan. A number outside the enum, such as 7, is refused like an
    // unknown name. The fallback is also None, so the " None " row differs from the failures just
    // by having no error.
    const Case cases[] = {
        {R"({"contextType":"floorplan"})", BuildingInfo::ContextType::FloorPlan, nullptr},
        {R"({"contextType":"ARCHITECTURE"})", BuildingInfo::ContextType::Architecture, nullptr},
        {R"({"contextType":" None "})", BuildingInfo::ContextType::None, nullptr},
        {R"({"contextType":"1"})", BuildingInfo::ContextType::Architecture, nullptr},
        {R"({"contextType":0})", BuildingInfo::ContextType::FloorPlan, nullptr},
        {R"({"contextType":"roof"})", BuildingInfo::ContextType::None,
         "Requested value 'roof' was not found."},
        {R"({"contextType":"7"})", BuildingInfo::ContextType::None, "Requested value '7' was not found."},
        {R"({"contextType":""})", BuildingInfo::ContextType::None,
         "Must specify valid information for parsing in the string."},
        {R"({})", BuildingInfo::ContextType::None, "Value cannot be null. (Parameter 'value')"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row keeps the lines of one case from satisfying or spoiling the
        // next.
        Testing::LogCapture logs;
        BuildingInfo::Ptr building = BuildingInfo::Decode(c.json);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->CurContextType(), c.type) << c.json;
        if (c.error == nullptr)
        {
            EXPECT_EQ(logs.CountPrefix("[BuildingInfo.Property.CurContextType]"), 0) << c.json;
            continue;
        }
        // The first log line ends with the received text. An absent key has none, so value_or
        // leaves that tail empty, as it is for the row with an empty string.
        std::string text =
            Engine::JsonRead::MemberAsText(Engine::JsonRead::Parse(c.json), "contextType").value_or("");
        EXPECT_TRUE(logs.Has(Engine::LogLevel::Error,
                             "[BuildingInfo.Property.CurContextType] Invalid context type = " + text))
            << c.json;
        EXPECT_TRUE(
            logs.Has(Engine::LogLevel::Error,
                     std::string("[BuildingInfo.Property.CurContextType] Occur exception = ") + c.error))
            << c.json;
    }
}

TEST(BuildingInfoTest, BadJsonAndWrongShapesFailInTheDecoder)
{
    // Nothing is rounded or converted to fit: an integer field refuses 2.5 and "three", and name
    // refuses an object. The throw comes from Decode itself, before an accessor is called.
    for (const char* bad : {"{\"objectId\":", "[]", "3", R"({"index":"three"})", R"({"showPoweredBy":[]})",
                            R"({"logoSize":2.5})", R"({"name":{"first":"x"}})"})
    {
        EXPECT_THROW(BuildingInfo::Decode(bad), Engine::JsonError) << bad;
    }
    // A lone object is not taken as a list of one. Inside an array, a null element stays as a null
    // pointer, so list indices still match the JSON and callers have to check the entries.
    EXPECT_THROW(BuildingInfo::DecodeList(kBuilding), Engine::JsonError);
    std::vector<BuildingInfo::Ptr> list = BuildingInfo::DecodeList(std::string("[") + kBuilding + ",null]");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->UID(), "B1");
    EXPECT_EQ(list[1], nullptr);
}

class BuildingInfoItemTest : public SchemeFixture
{
};

TEST_F(BuildingInfoItemTest, ItemPathsFollowTheContextType)
{
    BuildingInfo::Ptr building = BuildingInfo::Decode(kBuilding);
    ASSERT_NE(building, nullptr);
    // Fills the maps that the lookups below read, so it has to come first.
    building->RetrieveItemPath();
    const std::string root = SchemeBase::PathUtility::RootBuilding() + "B1/";
    EXPECT_EQ(building->RetrieveDirectoryRoot(), root);
    // The sample's type is floorplan, so the Context item takes the floorplan URL and not the
    // context URL, and its local name is the enum name FloorPlan.
    EXPECT_EQ(building->GetItemUrl(BuildingInfo::ItemType::Context), "https://cdn.example.test/b1/plan.jpg");
    EXPECT_EQ(building->GetItemLocalPath(BuildingInfo::ItemType::Context), root + "FloorPlan");
    EXPECT_EQ(building->GetItemUrl(BuildingInfo::ItemType::Thumbnail),
              "https://cdn.example.test/b1/thumb.jpg");
    EXPECT_EQ(building->GetItemLocalPath("Thumbnail"), root + "Thumbnail");
    // Read directly, the map needs the lower-case item name; GetItemLocalPath above also takes the
    // name as Thumbnail.
    EXPECT_EQ(building->ItemDownloadName()->at("context"), "Floor plan");
    EXPECT_EQ(building->ItemDownloadName()->at("thumbnail"), "Building thumbnail");
    EXPECT_EQ(building->GetCurrentNodeEnumList(), (std::vector<std::string>{"Context", "Thumbnail"}));
    EXPECT_FALSE(building->GetChild().has_value());

    BuildingInfo::Ptr architecture = BuildingInfo::Decode(R"({"objectId":"B3","contextType":"Architecture",)"
                                                          R"("context":"arch.jpg","floorplan":"plan.jpg"})");
    architecture->RetrieveItemPath();
    EXPECT_EQ(architecture->GetItemUrl(BuildingInfo::ItemType::Context), "arch.jpg");
    EXPECT_EQ(architecture->ItemDownloadName()->at("context"), "Architecture");

    BuildingInfo::Ptr none =
        BuildingInfo::Decode(R"({"objectId":"B4","contextType":"None","floorplan":"plan.jpg"})");
    none->RetrieveItemPath();
    // With None no URL is chosen although floorplan is present. The result is an empty string, not
    // nullopt, and the local path still gets a name.
    EXPECT_EQ(none->GetItemUrl(BuildingInfo::ItemType::Context), "");
    EXPECT_EQ(none->GetItemLocalPath(BuildingInfo::ItemType::Context),
              SchemeBase::PathUtility::RootBuilding() + "B4/None");
}

TEST_F(BuildingInfoItemTest, LookupsBeforeTheMapsExistLogAndGiveNone)
{
    // A record without maps is told apart from a map that lacks the key: both lookups give nullopt
    // but log different lines. The second line also shows that the name is lower-cased before the
    // lookup, Video becoming video.
    BuildingInfo building;
    EXPECT_EQ(building.GetItemUrl(BuildingInfo::ItemType::Context), std::nullopt);
    EXPECT_TRUE(Logs().Has("[CollectionUtility.GetValue] Dictionary is null"));
    building.RetrieveItemPath();
    EXPECT_EQ(building.GetItemUrl("Video"), std::nullopt);
    EXPECT_TRUE(Logs().Has("[CollectionUtility.GetValue] Dictionary not contain key = video"));
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

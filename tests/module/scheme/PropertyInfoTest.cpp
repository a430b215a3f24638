/*
 * Pins how a listing decodes with its nested buildings, hands them out and turns back into text.
 * The building member goes through a converter that takes an object or an array, and
 * GetBuildingList, GetBuildingMap and GetChild are different views of the result. Item paths need
 * RetrieveItemPath first, and ClearUnnecessaryUrl later empties the maps and the URL fields. The
 * last test covers the folder helpers that those paths build on.
 */
#include "module/scheme/PropertyInfo.h"

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "module/scheme/PathUtility.h"
#include "tests/module/scheme/SchemeFixture.h"

namespace Quorvane::Module::Scheme {
namespace {

// The nested buildings spell out their null and zero members because Encode writes them; a shorter
// sample would decode as well but would not compare equal as text.
constexpr const char* kListing =
    R"({"objectId":"L1","name":"Harbour View","updatedAt":null,"building":[)"
    R"({"objectId":"B1","name":"North","updatedAt":null,"shareCode":null,"contextType":"FloorPlan","space":null,)"
    R"("showPoweredBy":false,"index":1,"logoSize":35,"spaceUnit":null,"context":null,"floorplan":"plan.jpg",)"
    R"("thumbnail":null,"logo":null},)"
    R"({"objectId":"B2","name":"South","updatedAt":null,"shareCode":null,"contextType":null,"space":null,)"
    R"("showPoweredBy":true,"index":2,"logoSize":0,"spaceUnit":null,"context":null,"floorplan":null,)"
    R"("thumbnail":null,"logo":null}],)"
    R"("thumbnailUrl":"thumb.jpg","introSlidesUrl":"intro.pdf","coverImgUrl":"cover.jpg","videoUrl":"tour.mp4",)"
    R"("logoImgUrl":"logo.png"})";

TEST(PropertyInfoTest, DecodesBuildingsThroughTheConverterAndEncodesTheSameText)
{
    PropertyInfo::Ptr listing = PropertyInfo::Decode(kListing);
    ASSERT_NE(listing, nullptr);
    std::vector<BuildingInfo::Ptr> buildings = listing->GetBuildingList();
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->GetName(), "North");
    EXPECT_EQ(buildings[1]->GetName(), "South");
    EXPECT_EQ(listing->UndownloadedUrl(), "thumb.jpg");
    EXPECT_EQ(listing->Encode(), kListing);

    PropertyInfo::BuildingMap map = listing->GetBuildingMap();
    ASSERT_EQ(map.size(), 2u);
    // Pointers are compared, so the map, keyed by building id, has to hold the same object as the
    // list and not a copy.
    EXPECT_EQ(map["B2"], buildings[1]);
    std::optional<std::vector<SchemeBase::Ptr>> children = listing->GetChild();
    ASSERT_TRUE(children.has_value());
    ASSERT_EQ(children->size(), 2u);
    EXPECT_EQ((*children)[0]->UID(), "B1");

    PropertyInfoDBWrapper stored = listing->EncodeDBFormation();
    EXPECT_EQ(stored.PropertyUID, "L1");
    // The stored content is the complete encoded listing, so decoding it alone gives an equal
    // record; the id is kept beside it.
    EXPECT_EQ(stored.PropertyInfoContent, kListing);
    EXPECT_EQ(*PropertyInfo::Decode(*stored.PropertyInfoContent), *listing);
}

TEST(PropertyInfoTest, BuildingTakesOneObjectOrAnArrayAndAnythingElseReadsAsNone)
{
    // A single object becomes a list of one, so code that walks the list need not know which form
    // arrived.
    PropertyInfo::Ptr single = PropertyInfo::Decode(R"({"objectId":"L2","building":{"objectId":"B9"}})");
    ASSERT_EQ(single->GetBuildingList().size(), 1u);
    EXPECT_EQ(single->GetBuildingList()[0]->UID(), "B9");
    // A text, a number, null and an absent key are treated alike: Buildings is empty, the list has
    // no entries and the member is encoded as null.
    for (const char* none : {R"({"building":"B9"})", R"({"building":null})", R"({"building":5})", R"({})"})
    {
        PropertyInfo::Ptr listing = PropertyInfo::Decode(none);
        EXPECT_FALSE(listing->Buildings().has_value()) << none;
        EXPECT_TRUE(listing->GetBuildingList().empty());
        EXPECT_FALSE(listing->GetChild().has_value());
        EXPECT_NE(listing->Encode().find(R"("building":null)"), std::string::npos);
    }
    // Inside an accepted array the record decoder applies, so a bad element throws, unlike the bad
    // value 5 in place of the array above.
    EXPECT_THROW(PropertyInfo::Decode(R"({"building":[{"index":"x"}]})"), Engine::JsonError);
    EXPECT_THROW(PropertyInfo::Decode(R"({"building":[3]})"), Engine::JsonError);
}

class PropertyInfoItemTest : public SchemeFixture
{
};

TEST_F(PropertyInfoItemTest, ItemPathsAndClearingTheUrls)
{
    PropertyInfo::Ptr listing = PropertyInfo::Decode(kListing);
    listing->RetrieveItemPath();
    const std::string root = SchemeBase::PathUtility::RootProperty() + "L1/";
    EXPECT_EQ(listing->GetItemUrl(PropertyInfo::Url::Cover), "cover.jpg");
    // IntroSlides and Video get a file extension in their local names; Logo stays bare although
    // its URL ends in .png.
    EXPECT_EQ(listing->GetItemLocalPath(PropertyInfo::Url::IntroSlides), root + "IntroSlides.pdf");
    EXPECT_EQ(listing->GetItemLocalPath(PropertyInfo::Url::Video), root + "Video.mp4");
    EXPECT_EQ(listing->GetItemLocalPath(PropertyInfo::Url::Logo), root + "Logo");
    EXPECT_EQ(listing->ItemDownloadName()->at("introslides"), "Introduction slides");
    // This order differs from that of the JSON keys, where introSlidesUrl stands before
    // coverImgUrl.
    EXPECT_EQ(listing->GetCurrentNodeEnumList(),
              (std::vector<std::string>{"Cover", "Logo", "IntroSlides", "Video"}));

    listing->ClearUnnecessaryUrl();
    // Both maps stay present but empty, so reading through the optional still works after
    // clearing. The URL fields become empty strings, not null, as the encoded text below shows.
    EXPECT_TRUE(listing->ItemUrl()->empty());
    EXPECT_TRUE(listing->ItemLocalPath()->empty());
    EXPECT_EQ(listing->UndownloadedUrl(), "");
    EXPECT_NE(
        listing->Encode().find(R"("thumbnailUrl":"","introSlidesUrl":"","coverImgUrl":"","videoUrl":"",)"
                               R"("logoImgUrl":"")"),
        std::string::npos);
}

TEST(PathUtilityTest, RootsLieBelowThePersistentFolderAndFailuresAreLogged)
{
    EXPECT_EQ(SchemeBase::PathUtility::RootBuilding(),
              Engine::Application::GetPersistentDataPath() + "/BuildingData/");
    Testing::LogCapture logs;
    // A plain file where a parent folder is needed makes the creation fail without relying on
    // access rights.
    std::string blocker = testing::TempDir() + "/quorvane-not-a-folder";
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(SchemeBase::PathUtility::CreateFolder(blocker + "/inside"));
    // The lines carry the MainController prefix although PathUtility is called, so that is the
    // text to search a log for.
    EXPECT_EQ(logs.CountPrefix("[MainController.CreateFolder] Occur exception = "), 1);
    EXPECT_EQ(logs.CountPrefix("[MainController.CreateFolder] Stack trace = "), 1);
    std::remove(blocker.c_str());
    std::string folder = testing::TempDir() + "/quorvane-folder/a/b";
    EXPECT_TRUE(SchemeBase::PathUtility::CreateFolder(folder));
    // The folder exists by now, and that still counts as success, so callers can repeat the call.
    EXPECT_TRUE(SchemeBase::PathUtility::CreateFolder(folder));
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

/*
 * Checks the table of texts by culture, first with the packaged files and then with small made-up
 * data. LoadFolder reads one JSON file per culture, named after it, and returns how many it took.
 * Lookups go to the current culture alone, so the tests set that before reading texts.
 */
#include "engine/text/LocalizationTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"

namespace Quorvane::Engine {
namespace {

std::string PackagedFolder() { return Application::GetAssetsPath() + "/i18n"; }

TEST(LocalizationTableTest, PackagedCulturesAllCarryTheSameNonEmptyKeys)
{
    LocalizationTable table;
    EXPECT_EQ(table.LoadFolder(PackagedFolder()), 8);
    const std::vector<std::string> cultures = {"ar",    "de",    "en-US", "fr-FR",
                                               "ja-JP", "nl-NL", "zh-CN", "zh-TW"};
    EXPECT_EQ(table.GetCultures(), cultures);
    // English serves as the reference. The lists must match exactly, so a key added to one culture
    // has to be added to all eight.
    std::vector<std::string> keys = table.GetKeys("en-US");
    for (const char* asked :
         {"DiscardChangeContent", "DiscardChangeButton", "ReversedHotspotTitle", "ReversedHotspotContent",
          "NetworkError", "Alert-DeleteMarker", "Confirm", "Cancel", "DownloadInfo-Building-FloorPlan",
          "DownloadInfo-Building-Architecture", "DownloadInfo-Building-None",
          "DownloadInfo-Building-Thumbnail", "DownloadInfo-Panorama-Raw", "DownloadInfo-Panorama-Thumbnail",
          "DownloadInfo-Cover", "DownloadInfo-IntroSlides", "DownloadInfo-Logo", "DownloadInfo-Video",
          "Bedroom"})
    {
        EXPECT_NE(std::find(keys.begin(), keys.end(), asked), keys.end()) << asked;
    }
    for (const std::string& culture : cultures)
    {
        EXPECT_EQ(table.GetKeys(culture), keys) << culture;
        // GetText has no culture argument, so going on after a failed switch would test the wrong
        // texts.
        ASSERT_TRUE(table.SetCurrentCulture(culture));
        for (const std::string& key : keys)
        {
            // value_or makes a missing text fail in the same way as an empty one.
            EXPECT_FALSE(table.GetText(key).value_or("").empty()) << culture << " " << key;
        }
    }
}

TEST(LocalizationTableTest, LookupsUseTheCurrentCultureOrElseTheDefault)
{
    LocalizationTable table;
    table.SetText("zh-TW", "Confirm", "確認");
    table.SetText("en-US", "Confirm", "Confirm");
    table.SetText("en-US", "OnlyEnglish", "English");
    table.SetDefaultCulture("zh-TW");
    // No culture was chosen yet, so the default becomes the current one.
    EXPECT_EQ(table.GetCurrentCulture(), "zh-TW");
    EXPECT_EQ(table.GetText("Confirm"), "確認");
    // The key exists in en-US only, and a lookup does not go on to other cultures.
    EXPECT_FALSE(table.ContainsKey("OnlyEnglish"));
    EXPECT_EQ(table.GetText("OnlyEnglish"), std::nullopt);

    // No text was set for "ar", so the switch is refused and the current culture stays.
    EXPECT_FALSE(table.SetCurrentCulture("ar"));
    EXPECT_EQ(table.GetCurrentCulture(), "zh-TW");
    EXPECT_TRUE(table.SetCurrentCulture("en-US"));
    EXPECT_TRUE(table.ContainsKey("OnlyEnglish"));
    EXPECT_EQ(table.GetText("Confirm"), "Confirm");
}

TEST(LocalizationTableTest, BrokenFilesAreSkippedAndNonTextValuesDropped)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane-i18n-test";
    // Clears what an interrupted run may have left, which would change the counts below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // LoadFolder reads it. The number under "Count" is dropped, yet the file still counts as
    // loaded.
    std::ofstream(folder / "en-US.json") << R"({"Confirm":"OK","Count":3})";
    // The JSON breaks off after the colon, so the culture is not listed at all.
    std::ofstream(folder / "fr-FR.json") << R"({"Confirm":)";
    std::ofstream(folder / "notes.txt") << "not a culture";
    LocalizationTable table;
    EXPECT_EQ(table.LoadFolder(folder.string()), 1);
    EXPECT_EQ(table.GetCultures(), std::vector<std::string>{"en-US"});
    EXPECT_EQ(table.GetKeys("en-US"), std::vector<std::string>{"Confirm"});
    EXPECT_EQ(table.LoadFolder((folder / "missing").string()), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorvane::Engine

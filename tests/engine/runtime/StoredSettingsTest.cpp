/*
 * Checks a string store kept as one JSON file in the persistent data path. Sets and deletes reach
 * the file without a separate save, and Reload drops the values in memory so that the next read
 * comes from the file. A file that cannot be read is moved aside and kept, and values of other
 * types survive writes. The fixture gives each test a folder of its own, since the data path is
 * shared by the whole process.
 */
#include "engine/runtime/StoredSettings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "tests/support/LogCapture.h"

using namespace Quorvane::Engine;

namespace {

class StoredSettingsTest : public ::testing::Test
{
protected:
    // Process id and test name keep parallel runs apart. The old path is read in the initialiser
    // list, before the body replaces it, and Reload then drops values cached from the old folder.
    StoredSettingsTest()
        : mFolder(std::filesystem::temp_directory_path() /
                  ("stored-settings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          mOldPath(Application::GetPersistentDataPath())
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        Application::SetPersistentDataPath(mFolder.string());
        StoredSettings::Reload();
    }
    ~StoredSettingsTest() override
    {
        // The path goes back before the reload, so nothing read later comes from the folder about
        // to be removed.
        Application::SetPersistentDataPath(mOldPath);
        StoredSettings::Reload();
        std::filesystem::remove_all(mFolder);
    }
    std::string FileText() const
    {
        std::stringstream text;
        text << std::ifstream(StoredSettings::GetFilePath()).rdbuf();
        return text.str();
    }

    std::filesystem::path mFolder;
    std::string mOldPath;
};

}  // namespace

TEST_F(StoredSettingsTest, ValuesSurviveAReloadFromTheFile)
{
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));
    EXPECT_EQ(StoredSettings::GetString("EditMarker", "fallback"), "fallback");
    StoredSettings::SetString("EditMarker", "True");
    StoredSettings::SetString("Other", "x \"quoted\"");
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
    EXPECT_EQ(StoredSettings::GetString("Other"), "x \"quoted\"");

    StoredSettings::DeleteKey("Other");
    StoredSettings::Reload();
    EXPECT_FALSE(StoredSettings::HasKey("Other"));
    EXPECT_TRUE(StoredSettings::HasKey("EditMarker"));

    StoredSettings::DeleteAll();
    StoredSettings::Reload();
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));
}

TEST_F(StoredSettingsTest, AWriteLeavesNoTemporaryFileBehind)
{
    StoredSettings::SetString("EditImage", "True");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder))
    {
        ++files;
        EXPECT_EQ(entry.path().filename(), StoredSettings::mFileName);
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(FileText(), "{\"EditImage\":\"True\"}");
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsMovedAsideNeverOverwritten)
{
    const std::string path = StoredSettings::GetFilePath();
    struct Case
    {
        const char* what;
        std::string content;  // written as the file; none: a folder stands in its place
        bool folder = false;
    };
    // An empty file counts as unreadable, not as having no settings. The byte E9 opens a
    // multi-byte sequence in UTF-8 but a quote follows it, and the 100 nested arrays are
    // well-formed yet still refused.
    const std::vector<Case> cases = {
        {"cut off", "{\"EditImage\": \"Tr"},
        {"empty", ""},
        {"invalid UTF-8", "{\"EditImage\":\"True\",\"Name\":\"caf\xE9\"}"},
        {"not an object", "[\"EditImage\"]"},
        {"too deep", std::string(100, '[') + std::string(100, ']')},
        {"a folder", "", true},
    };
    int asideCount = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The file is planted after this and read at HasKey below, once the capture is listening.
        StoredSettings::Reload();
        if (c.folder)
        {
            std::filesystem::create_directories(path);
        }
        else
        {
            std::ofstream(path, std::ios::binary) << c.content;
        }
        Quorvane::Testing::LogCapture logs;
        EXPECT_FALSE(StoredSettings::HasKey("EditImage"));
        // Earlier files moved aside stay, so the names count on: .unreadable, then .unreadable-1,
        // up to .unreadable-5 for the sixth case.
        const std::string aside =
            path + (asideCount == 0 ? ".unreadable" : ".unreadable-" + std::to_string(asideCount));
        ++asideCount;
        EXPECT_EQ(logs.CountPrefix("[StoredSettings] " + path + " could not be read ("), 1);
        bool named = false;
        for (const std::string& line : logs.Texts())
        {
            named = named || line.find("moved it to " + aside + " and") != std::string::npos;
        }
        EXPECT_TRUE(named);
        // What could not be read is there, untouched, under the name the log gave.
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (!c.folder)
        {
            std::stringstream kept;
            kept << std::ifstream(aside, std::ios::binary).rdbuf();
            EXPECT_EQ(kept.str(), c.content);
        }
        StoredSettings::SetString("EditMarker", "True");
        StoredSettings::Reload();
        EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
        // Clears the path for the next case; the folder of the last one could not be made over a
        // file.
        std::filesystem::remove(path);
    }
}

TEST_F(StoredSettingsTest, KeysAndValuesOfOtherOwnersAreKeptOnEveryWrite)
{
    std::ofstream(StoredSettings::GetFilePath())
        << R"({"Other":{"a":[1,2]},"Count":5,"Flag":true,"EditImage":"True"})";
    Quorvane::Testing::LogCapture logs;
    // A number is not turned into a string: the caller gets the fallback and the log gets a line
    // naming the key.
    EXPECT_EQ(StoredSettings::GetString("Count", "fallback"), "fallback");
    EXPECT_EQ(logs.CountPrefix("[StoredSettings] Count holds a number"), 1);
    StoredSettings::SetString("EditMarker", "False");
    StoredSettings::DeleteKey("EditImage");
    // Keys are written in sorted order, so the text can be compared whole.
    EXPECT_EQ(FileText(), R"({"Count":5,"EditMarker":"False","Flag":true,"Other":{"a":[1,2]}})");
    EXPECT_TRUE(StoredSettings::HasKey("Other"));
}

TEST_F(StoredSettingsTest, AChangedDataFolderIsReadAfresh)
{
    StoredSettings::SetString("EditMarker", "True");
    std::filesystem::path other = mFolder / "other";
    // No Reload is called: the changed path alone makes the store read from the new folder, which
    // does not exist until the next write creates it.
    Application::SetPersistentDataPath(other.string());
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));
    StoredSettings::SetString("EditMarker", "False");
    EXPECT_TRUE(std::filesystem::exists(other / StoredSettings::mFileName));
    Application::SetPersistentDataPath(mFolder.string());
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
}

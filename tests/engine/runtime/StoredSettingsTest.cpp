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

TEST_F(StoredSettingsTest, ACorruptFileIsReportedAndReplacedOnTheNextChange)
{
    std::ofstream(StoredSettings::GetFilePath()) << "{\"EditImage\": tru";
    Quorvane::Testing::LogCapture logs;
    EXPECT_FALSE(StoredSettings::HasKey("EditImage"));
    EXPECT_EQ(logs.CountPrefix("[StoredSettings] "), 1);
    StoredSettings::SetString("EditMarker", "True");
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
}

TEST_F(StoredSettingsTest, AChangedDataFolderIsReadAfresh)
{
    StoredSettings::SetString("EditMarker", "True");
    std::filesystem::path other = mFolder / "other";
    Application::SetPersistentDataPath(other.string());
    EXPECT_FALSE(StoredSettings::HasKey("EditMarker"));
    StoredSettings::SetString("EditMarker", "False");
    EXPECT_TRUE(std::filesystem::exists(other / StoredSettings::mFileName));
    Application::SetPersistentDataPath(mFolder.string());
    EXPECT_EQ(StoredSettings::GetString("EditMarker"), "True");
}

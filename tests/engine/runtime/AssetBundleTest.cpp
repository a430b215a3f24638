/*
 * Writes small asset bundles to a temp folder and loads them back, at once or over frames.
 * WriteBundle makes the good file that the other cases start from: the damage tests cut or extend
 * its bytes, the unload test compares what happens to assets already handed out, and the async
 * test needs RunFrames before a result appears. Failures show up as a null bundle with a reason,
 * either in the error string or in the log.
 */
#include "engine/runtime/AssetBundle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/runtime/TextAsset.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Engine {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class AssetBundleTest : public Testing::PlayerFixture
{
protected:
    // The three entries cover ordinary text, an entry of no bytes, and a name outside ASCII, which
    // is given in UTF-8. The bundle takes its name from the file name.
    std::string WriteBundle(const std::string& name)
    {
        std::string file = (mFolder.Path() / name).string();
        EXPECT_TRUE(
            AssetBundle::Write(file, {{"notes", Bytes("first")}, {"empty", {}}, {"b\xC3\xA4r", Bytes("x")}}));
        return file;
    }

    Tests::TempFolder mFolder;
};

TEST_F(AssetBundleTest, WrittenBundlesReadBackEntryForEntry)
{
    const std::string file = WriteBundle("house");
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(file, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->GetName(), "house");
    // The names come back in the order they were written, not sorted.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"notes", "empty", "b\xC3\xA4r"}));
    auto notes = std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset("notes"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetText(), "first");
    EXPECT_EQ(bundle->LoadAsset("notes"), notes);  // decoded once
    // An empty entry still gives an asset, one with no bytes. Only a name that is not in the
    // bundle gives null, as the next check shows.
    EXPECT_TRUE(std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset("empty"))->GetBytes().empty());
    EXPECT_EQ(bundle->LoadAsset("absent"), nullptr);
    // The entry exists, but its bytes cannot become the kind asked for.
    EXPECT_EQ(bundle->LoadAsset("notes", AssetKind::Prefab), nullptr);
}

TEST_F(AssetBundleTest, DamagedFilesAreRefusedWithAReason)
{
    const std::string good = WriteBundle("good");
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each reason must fit the first check that fails. Ten bytes are enough to be recognised as a
    // bundle but not to pass the next check, so the reason is "unsupported". After 16 intact
    // bytes, four 0xFF bytes claim a huge length, which must be reported as truncated because the
    // file holds far less.
    const struct
    {
        const char* what;
        std::string content;
        const char* reason;
    } cases[] = {
        {"empty file", "", "not an asset bundle"},
        {"other file", "\x89PNG....", "not an asset bundle"},
        {"truncated", bytes.substr(0, bytes.size() - 1), "truncated"},
        {"cut in the header", bytes.substr(0, 10), "unsupported"},
        {"trailing bytes", bytes + "zz", "trailing data"},
        {"huge length", bytes.substr(0, 16) + std::string("\xff\xff\xff\xff", 4), "truncated"},
    };
    for (const auto& c : cases)
    {
        const std::string file = mFolder.Write(std::string("bad-") + c.what, c.content);
        std::string error;
        EXPECT_EQ(AssetBundle::LoadFromFile(file, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromFile((mFolder.Path() / "nothing").string(), &error), nullptr);
    EXPECT_NE(error.find("no file"), std::string::npos);
    // A FIFO is refused without being opened, so the frame never waits for a writer.
    const std::string fifo = (mFolder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(AssetBundle::LoadFromFile(fifo, &error), nullptr);
    EXPECT_NE(error.find("Not a regular file (a FIFO)"), std::string::npos) << error;
}

TEST_F(AssetBundleTest, UnloadingWithItsObjectsDestroysWhatWasHandedOut)
{
    auto keep = AssetBundle::LoadFromFile(WriteBundle("keep"));
    auto drop = AssetBundle::LoadFromFile(WriteBundle("drop"));
    auto kept = keep->LoadAsset("notes");
    auto dropped = drop->LoadAsset("notes");
    // The flag decides about the assets already handed out: false leaves them alive, true destroys
    // them too. The bundle itself is gone either way and then gives null even for an entry it had
    // loaded before.
    keep->Unload(false);
    drop->Unload(true);
    EXPECT_TRUE(keep->IsDestroyed());
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_TRUE(dropped->IsDestroyed());
    EXPECT_EQ(keep->LoadAsset("notes"), nullptr);
}

TEST_F(AssetBundleTest, AsyncLoadsCompleteInALaterFrame)
{
    // A missing file is noticed at once and yields no request at all. Damaged content is noticed
    // only while loading, so the broken file below does get a request, which finishes without a
    // bundle.
    EXPECT_EQ(AssetBundle::LoadFromFileAsync((mFolder.Path() / "nothing").string()), nullptr);
    auto request = AssetBundle::LoadFromFileAsync(WriteBundle("later"));
    ASSERT_NE(request, nullptr);
    // Done stays false until a frame has run, even for a tiny file, so callers can rely on the
    // result not being there at once.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetAssetBundle(), nullptr);
    RunFrames(1);
    ASSERT_TRUE(request->IsDone());
    auto bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->Contains("notes"));
    EXPECT_EQ(request->GetAssetBundle(), bundle);

    auto broken = AssetBundle::LoadFromFileAsync(mFolder.Write("broken", "garbage"));
    RunFrames(1);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_EQ(broken->GetAssetBundle(), nullptr);
    // The async call has no error string to fill, so the reason and the path go to the log.
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[AssetBundle] not an asset bundle: " + (mFolder.Path() / "broken").string()));
}

}  // namespace
}  // namespace Quorvane::Engine

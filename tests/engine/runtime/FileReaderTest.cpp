/*
 * Reads files through FileReader, both directly and through its queue, and checks what it accepts,
 * how it limits itself and how it ends. Start hands back a FileRead at once; one worker thread
 * fills it later, and WaitIdle lets the test wait for that before TakeResult. The hook that runs
 * before a read is used to hold or slow the worker, so the tests can fill the queue or shut down
 * at a known moment. The last cases reach a reader through the running player, and without one.
 */
#include "engine/runtime/FileReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/runtime/Player.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Engine {
namespace {

using namespace std::chrono_literals;

// Holds the reader's worker inside its hook until opened, so a test decides when reads run.
class Gate
{
public:
    // Called on the worker. It announces its arrival before it sleeps, so that WaitForWaiters can
    // return. The predicate also covers a gate opened earlier: once open it stays open, and later
    // reads pass straight through.
    void Wait()
    {
        std::unique_lock lock(mMutex);
        ++mWaiting;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
    }
    void Open()
    {
        std::lock_guard lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    // Returns false if the count is not reached within 5 seconds, so a worker that never starts
    // fails the test instead of hanging it.
    bool WaitForWaiters(int count)
    {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, 5s, [&] { return mWaiting >= count; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = false;
    // Counts arrivals at the gate and never goes down, so it is not the number of threads asleep
    // at the moment. It is guarded by mMutex, as is mOpen.
    int mWaiting = 0;
};

std::string Text(const FileReadResult& result)
{
    return std::string(result.bytes.begin(), result.bytes.end());
}

class FileReaderTest : public ::testing::Test
{
protected:
    std::string MakeFifo(const std::string& name) const
    {
        std::string path = (mFolder.Path() / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    Tests::TempFolder mFolder;
};

TEST_F(FileReaderTest, ReadsRegularFilesAndRefusesEveryOtherKindWithoutBlocking)
{
    const std::string picture = mFolder.Write("pano.jpg", "\xFF\xD8 picture");
    const std::string empty = mFolder.Write("empty.jpg", "");
    const std::string fifo = MakeFifo("photo.jpg");
    std::filesystem::create_directories(mFolder.Path() / "folder.jpg");
    // Links are judged by their target: the one to the picture reads like the picture, the one to
    // the FIFO is refused like the FIFO.
    std::filesystem::create_symlink(picture, mFolder.Path() / "link.jpg");
    std::filesystem::create_symlink(fifo, mFolder.Path() / "fifo-link.jpg");
    const struct
    {
        std::string path;
        bool ok;
        std::string bytesOrError;  // the bytes when read, a part of the error otherwise
    } cases[] = {
        {picture, true, "\xFF\xD8 picture"},
        {empty, true, ""},
        {(mFolder.Path() / "link.jpg").string(), true, "\xFF\xD8 picture"},
        {fifo, false, "Not a regular file (a FIFO)"},
        {(mFolder.Path() / "fifo-link.jpg").string(), false, "Not a regular file (a FIFO)"},
        {(mFolder.Path() / "folder.jpg").string(), false, "Not a regular file (a folder)"},
        {"/dev/null", false, "Not a regular file (a device)"},
        {"/dev/zero", false, "Not a regular file (a device)"},
        {(mFolder.Path() / "missing.jpg").string(), false, "No such file or directory"},
        {"", false, "No such file or directory"},
    };
    FileReader reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Each path takes both ways, the direct call on this thread and the queue with its worker,
        // and both must give the same result.
        FileReadResult direct = FileReader::ReadRegularFile(c.path, FileReader::kDefaultMaxFileBytes);
        std::shared_ptr<FileRead> read = reader.Start(c.path);
        ASSERT_TRUE(reader.WaitIdle(5s));
        ASSERT_TRUE(read->IsDone());
        FileReadResult queued = read->TakeResult();
        for (const FileReadResult* result : {&direct, &queued})
        {
            EXPECT_EQ(result->ok, c.ok);
            // A result has either bytes or an error, never both. The empty file is why ok has to
            // be checked: its bytes are empty although the read succeeded.
            if (c.ok)
            {
                EXPECT_EQ(Text(*result), c.bytesOrError);
                EXPECT_EQ(result->error, "");
            }
            else
            {
                EXPECT_TRUE(result->bytes.empty());
                EXPECT_NE(result->error.find(c.bytesOrError), std::string::npos) << result->error;
            }
        }
    }
    EXPECT_EQ(reader.GetPeakRunningCount(), 1u);
    // Refused files count as completed reads too. The direct calls are static and do not touch
    // this reader's counters.
    EXPECT_EQ(reader.GetCompletedCount(), std::size(cases));
    // The FIFO is still a FIFO nobody opened for writing: the reader never waited on it.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(FileReaderTest, FilesAboveTheLimitAreRefused)
{
    const std::string small = mFolder.Write("small.jpg", "0123456789");
    const std::string large = mFolder.Write("large.jpg", "0123456789A");
    // The limit itself is still allowed: 10 bytes pass with a limit of 10, and the 11 bytes of the
    // other file do not.
    EXPECT_TRUE(FileReader::ReadRegularFile(small, 10).ok);
    FileReadResult refused = FileReader::ReadRegularFile(large, 10);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("File too large"), std::string::npos) << refused.error;
}

TEST_F(FileReaderTest, OneReadRunsAtATimeAndTheQueueIsBounded)
{
    const std::string path = mFolder.Write("pano.jpg", "bytes");
    // Declared before the reader, so it is destroyed after it: the hook holds a reference to the
    // gate, and the worker may still be using it.
    Gate gate;
    FileReader reader(2);
    reader.SetBeforeReadHook([&gate](const std::string&) { gate.Wait(); });
    std::shared_ptr<FileRead> running = reader.Start(path);
    // Waits until the worker has taken the first read out of the queue. Otherwise that read could
    // still fill one of the two places, and the second queued read would be refused instead of the
    // third.
    ASSERT_TRUE(gate.WaitForWaiters(1));
    std::shared_ptr<FileRead> first = reader.Start(path);
    std::shared_ptr<FileRead> second = reader.Start(path);
    // One read is running and two are waiting, so the queue is full. The extra read is not queued
    // but comes back already finished, with an error.
    std::shared_ptr<FileRead> refused = reader.Start(path);
    ASSERT_TRUE(refused->IsDone());
    FileReadResult result = refused->TakeResult();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Too many file reads are waiting"), std::string::npos) << result.error;
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(reader.GetRunningCount(), 1u);

    // A queued read nobody waits for any more is skipped and frees its place.
    second.reset();
    std::shared_ptr<FileRead> third = reader.Start(path);
    EXPECT_FALSE(third->IsDone());

    gate.Open();
    ASSERT_TRUE(reader.WaitIdle(5s));
    for (const auto& read : {running, first, third})
    {
        ASSERT_TRUE(read->IsDone());
        EXPECT_EQ(Text(read->TakeResult()), "bytes");
    }
    // Only the running, first and third reads count. The refused read and the skipped one never
    // ran.
    EXPECT_EQ(reader.GetCompletedCount(), 3u);
    EXPECT_EQ(reader.GetPeakRunningCount(), 1u);
}

TEST_F(FileReaderTest, ShutdownJoinsTheWorkerAndFailsWhatWasStillQueued)
{
    const std::string path = mFolder.Write("pano.jpg", "bytes");
    std::mutex mutex;
    std::condition_variable changed;
    bool began = false;
    // Comes after the mutex, the condition and the flag that its hook refers to, so it is
    // destroyed before them.
    FileReader reader;
    // A slow disk: the running read ends on its own while the shutdown waits for it.
    reader.SetBeforeReadHook([&](const std::string&) {
        {
            std::lock_guard lock(mutex);
            began = true;
        }
        changed.notify_all();
        std::this_thread::sleep_for(100ms);
    });
    std::shared_ptr<FileRead> running = reader.Start(path);
    std::shared_ptr<FileRead> queued = reader.Start(path);
    {
        std::unique_lock lock(mutex);
        // The first read must have entered the hook before the shutdown, or it could be failed as
        // one that is still queued. The second read waits behind it, since there is one worker and
        // the hook sleeps for 100 ms.
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return began; }));
    }
    // Returns with both reads finished: the running one completed normally, the queued one failed
    // with an error. Nobody who holds a FileRead is left waiting for it.
    reader.Shutdown();
    EXPECT_FALSE(reader.HasWorker());
    ASSERT_TRUE(running->IsDone());
    EXPECT_TRUE(running->TakeResult().ok);
    ASSERT_TRUE(queued->IsDone());
    EXPECT_NE(queued->TakeResult().error.find("shut down"), std::string::npos);
    // After a shutdown a new read fails at once and does not bring the worker back.
    std::shared_ptr<FileRead> late = reader.Start(path);
    ASSERT_TRUE(late->IsDone());
    EXPECT_FALSE(late->TakeResult().ok);
    EXPECT_FALSE(reader.HasWorker());
}

TEST_F(FileReaderTest, TheWorkerStartsWithTheFirstRead)
{
    FileReader reader;
    EXPECT_FALSE(reader.HasWorker());
    // The returned handle is dropped right away; the worker has been started all the same.
    reader.Start(mFolder.Write("a.jpg", "a"));
    EXPECT_TRUE(reader.HasWorker());
}

TEST_F(FileReaderTest, ATaskAwaitsTheReadOnThePlayersReader)
{
    const std::string path = mFolder.Write("pano.jpg", "bytes");
    const std::string fifo = MakeFifo("photo.jpg");
    Player player;
    struct Reader : Behaviour
    {
        std::vector<FileReadResult> results;
        // The paths are taken by value, so they are copied into the coroutine. The braced list at
        // the call is gone long before the second read resumes.
        Task<> ReadAll(std::vector<std::string> paths)
        {
            for (const std::string& path : paths)
            {
                Task<FileReadResult> reading = FileReader::ReadAsync(path, 0.1);
                // The loop continues only when the read has ended, so the results keep the order
                // of the paths. A refused file resumes the task with a failed result instead of
                // stopping it.
                results.push_back(co_await std::move(reading));
            }
        }
    };
    // The scene owns the component, so the results have to be read while the player is alive.
    auto* reader = player.GetScene().CreateObject("Reader")->AddComponent<Reader>();
    reader->StartTask(reader->ReadAll({path, fifo}));
    ASSERT_TRUE(player.RunUntil([&] { return reader->results.size() == 2; }, 120));
    EXPECT_EQ(Text(reader->results[0]), "bytes");
    EXPECT_FALSE(reader->results[1].ok);
    // ReadAsync names no reader. That the player's own reader counted a running read shows which
    // one was used.
    EXPECT_EQ(player.GetRuntime().GetFileReader().GetPeakRunningCount(), 1u);
}

TEST(FileReaderWithoutPlayerTest, ReadsFailAtOnce)
{
    // The test holds only with no runtime alive, so an earlier test that left one behind is caught
    // here.
    ASSERT_EQ(Runtime::Current(), nullptr);
    std::shared_ptr<FileRead> read = FileReader::Read("/etc/hostname");
    // Without a player there is no reader to queue on, yet the caller gets a finished read with an
    // error and not a null pointer. The outcome does not depend on whether the path exists.
    ASSERT_TRUE(read->IsDone());
    EXPECT_NE(read->TakeResult().error.find("No player is running"), std::string::npos);
}

}  // namespace
}  // namespace Quorvane::Engine

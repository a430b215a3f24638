#pragma once
// Reads whole files into memory off the main thread. One worker thread takes reads from a bounded
// queue in order, so at most one file is read at a time; the worker starts with the first read and
// is joined when the reader goes (reads still queued then fail). Only regular files are read: a
// FIFO, a folder or a device is refused without ever blocking on it. The worker only fills the
// shared FileRead record; nothing is called back, so nothing can run after the reader's owner is
// gone. The runtime owns the reader; the static calls reach the running player's.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Task.h"

namespace Quorvane::Engine {

// What one read gave: the bytes, or why there are none.
struct FileReadResult
{
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// One read in progress, shared by the reader's worker and whoever waits for it.
class FileRead
{
public:
    explicit FileRead(std::string path) : mPath(std::move(path)) {}

    const std::string& GetPath() const { return mPath; }
    bool IsDone() const;
    // Which read of its reader this was to finish (1, 2, ...); 0 for a read refused at once.
    std::size_t GetFinishOrder() const;
    // The outcome once done (an unfinished read gives a failure); the bytes move out.
    FileReadResult TakeResult();

private:
    friend class FileReader;
    void Finish(FileReadResult result, std::size_t finishOrder = 0);

    const std::string mPath;
    mutable std::mutex mMutex;
    bool mDone = false;
    std::size_t mFinishOrder = 0;
    FileReadResult mResult;
};

class FileReader
{
public:
    // The worker threads a reader runs: reads never overlap.
    static constexpr std::size_t kWorkerCount = 1;
    // Reads waiting beyond this many are refused at once.
    static constexpr std::size_t kDefaultMaxQueued = 64;
    // Larger files are refused: no picture the module shows comes near it.
    static constexpr std::size_t kDefaultMaxFileBytes = std::size_t{512} << 20;

    explicit FileReader(std::size_t maxQueued = kDefaultMaxQueued,
                        std::size_t maxFileBytes = kDefaultMaxFileBytes);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Queues a read of the whole file. A read nobody holds any more when its turn comes is skipped.
    std::shared_ptr<FileRead> Start(std::string path);
    // Fails the queued reads and joins the worker; later reads fail at once. Idempotent.
    void Shutdown();
    // Waits up to `limit` of real time until no read is queued or running; true when none is.
    bool WaitIdle(std::chrono::milliseconds limit);

    // Instrumentation: reads running now, the most that ever ran at once, reads done.
    std::size_t GetRunningCount() const;
    std::size_t GetPeakRunningCount() const;
    std::size_t GetCompletedCount() const;
    bool HasWorker() const;

    // The frame looks at finished reads once, at its start: a read counts as finished for the
    // frame's tasks only when it had finished by then. Since reads finish in the order they were
    // queued, the tasks waiting for them resume in that order too, so a later picture is never
    // replaced by an earlier one that happened to be looked at first.
    void PublishFinished();
    bool IsFinishedForFrame(const FileRead& read) const;
    // Test hook run on the worker just before each file is opened (a slow disk, say).
    void SetBeforeReadHook(std::function<void(const std::string&)> hook);

    // The running player's reader: a read through it, and a task that waits for the read, checking
    // it at once and then every `pollSeconds` (every frame for 0). Without a player, reads fail.
    static std::shared_ptr<FileRead> Read(std::string path);
    static Task<FileReadResult> ReadAsync(std::string path, double pollSeconds = 0.0);

    // The blocking read the worker does, open to tests: refuses anything but a regular file of at
    // most `maxBytes`, and opens it without blocking before checking what it is.
    static FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes);
    // True when the path names a regular file (links followed); the kind is read, nothing opened.
    static bool IsRegularFile(const std::string& path, std::string* error = nullptr);

private:
    void RunWorker();

    const std::size_t mMaxQueued;
    const std::size_t mMaxFileBytes;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::weak_ptr<FileRead>> mQueue;
    std::function<void(const std::string&)> mBeforeRead;
    bool mStopping = false;
    std::size_t mRunning = 0;
    std::size_t mPeakRunning = 0;
    std::size_t mCompleted = 0;
    std::size_t mPublished = 0;
    std::thread mWorker;
};

}  // namespace Quorvane::Engine

/*
 * Carries a file read from request to result across two threads. Start queues a weak reference to
 * a FileRead and wakes the worker; RunWorker reads the file with ReadRegularFile and stores the
 * outcome through Finish, and the waiting side collects it with TakeResult. PublishFinished marks
 * how many finished reads the current frame may see, and ReadAsync polls against that mark through
 * IsFinishedForFrame. The reader's mutex guards the queue and counters, each FileRead has its own,
 * and where both are held the reader's is taken first.
 */
#include "engine/runtime/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {

FileReadResult Failure(std::string error)
{
    FileReadResult result;
    result.error = std::move(error);
    return result;
}

std::string SystemError(const std::string& what, int code) { return what + ": " + std::strerror(code); }

const char* KindName(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "a folder";
    }
    if (S_ISFIFO(mode))
    {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "a device";
    }
    if (S_ISSOCK(mode))
    {
        return "a socket";
    }
    return "not a regular file";
}

std::string NotRegular(const std::string& path, mode_t mode)
{
    return "Not a regular file (" + std::string(KindName(mode)) + "): " + path;
}

// Closes the descriptor however the read ends.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor()
    {
        if (mFd >= 0)
        {
            ::close(mFd);
        }
    }
    // A copy would close the same descriptor a second time, perhaps after its number had been
    // reused.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

}  // namespace

// --- FileRead --------------------------------------------------------------------------------------

bool FileRead::IsDone() const
{
    std::lock_guard lock(mMutex);
    return mDone;
}

std::size_t FileRead::GetFinishOrder() const
{
    std::lock_guard lock(mMutex);
    return mFinishOrder;
}

FileReadResult FileRead::TakeResult()
{
    std::lock_guard lock(mMutex);
    if (!mDone)
    {
        return Failure("The read of " + mPath + " has not finished");
    }
    return std::move(mResult);
}

void FileRead::Finish(FileReadResult result, std::size_t finishOrder)
{
    std::lock_guard lock(mMutex);
    // The first outcome stands, so the finish order cannot change after IsDone has returned true.
    if (mDone)
    {
        return;
    }
    mResult = std::move(result);
    mFinishOrder = finishOrder;
    mDone = true;
}

// --- FileReader ------------------------------------------------------------------------------------

FileReader::FileReader(std::size_t maxQueued, std::size_t maxFileBytes)
    : mMaxQueued(std::max<std::size_t>(1, maxQueued)), mMaxFileBytes(maxFileBytes)
{
}

// Destroying a std::thread that is still joinable ends the process, so the worker is joined first.
FileReader::~FileReader() { Shutdown(); }

// Always returns a record; a refused read comes back already finished, with finish order 0 and the
// reason in its error.
std::shared_ptr<FileRead> FileReader::Start(std::string path)
{
    auto read = std::make_shared<FileRead>(std::move(path));
    std::lock_guard lock(mMutex);
    if (mStopping)
    {
        read->Finish(Failure("The file reader has shut down"));
        return read;
    }
    // Reads whose waiter let go no longer count against the bound.
    std::erase_if(mQueue, [](const std::weak_ptr<FileRead>& queued) { return queued.expired(); });
    // The read being worked on has left the queue and is not counted: with a limit of 64, one may
    // run while 64 wait, and the next is refused.
    if (mQueue.size() >= mMaxQueued)
    {
        read->Finish(Failure("Too many file reads are waiting; refused " + read->GetPath()));
        return read;
    }
    mQueue.push_back(read);
    if (!mWorker.joinable())
    {
        mWorker = std::thread([this] { RunWorker(); });
    }
    mWake.notify_one();
    return read;
}

// The stop flag is set and the queue emptied under one lock, so the worker takes no further read.
// The join lets a read already running complete, and only then are the abandoned ones failed,
// outside the reader's lock.
void FileReader::Shutdown()
{
    std::deque<std::weak_ptr<FileRead>> abandoned;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        abandoned.swap(mQueue);
    }
    mWake.notify_all();
    if (mWorker.joinable())
    {
        mWorker.join();
    }
    for (const std::weak_ptr<FileRead>& queued : abandoned)
    {
        if (std::shared_ptr<FileRead> read = queued.lock())
        {
            read->Finish(Failure("The file reader shut down before reading " + read->GetPath()));
        }
    }
}

bool FileReader::WaitIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mMutex);
    return mIdle.wait_for(lock, limit, [this] { return mStopping || (mQueue.empty() && mRunning == 0); });
}

std::size_t FileReader::GetRunningCount() const
{
    std::lock_guard lock(mMutex);
    return mRunning;
}

std::size_t FileReader::GetPeakRunningCount() const
{
    std::lock_guard lock(mMutex);
    return mPeakRunning;
}

std::size_t FileReader::GetCompletedCount() const
{
    std::lock_guard lock(mMutex);
    return mCompleted;
}

bool FileReader::HasWorker() const
{
    std::lock_guard lock(mMutex);
    return mWorker.joinable();
}

void FileReader::PublishFinished()
{
    std::lock_guard lock(mMutex);
    mPublished = mCompleted;
}

// Compares the read's finish order with the frame's mark. If 2 reads had completed at
// PublishFinished, orders 1 and 2 pass, while a read finishing later in the frame has order 3 and
// waits for the next mark. Refused reads have order 0 and pass at once.
bool FileReader::IsFinishedForFrame(const FileRead& read) const
{
    if (!read.IsDone())
    {
        return false;
    }
    std::lock_guard lock(mMutex);
    return read.GetFinishOrder() <= mPublished;
}

void FileReader::SetBeforeReadHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard lock(mMutex);
    mBeforeRead = std::move(hook);
}

void FileReader::RunWorker()
{
    std::unique_lock lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping)
        {
            return;
        }
        std::shared_ptr<FileRead> read = mQueue.front().lock();
        mQueue.pop_front();
        if (read == nullptr)
        {
            // Dropping the last queued entry can make the reader idle too, so WaitIdle must be
            // woken here as well.
            if (mQueue.empty() && mRunning == 0)
            {
                mIdle.notify_all();
            }
            continue;
        }
        ++mRunning;
        mPeakRunning = std::max(mPeakRunning, mRunning);
        // Copied under the lock and called without it, so the hook can be replaced meanwhile and a
        // slow hook or disk does not hold up Start.
        std::function<void(const std::string&)> hook = mBeforeRead;
        lock.unlock();
        if (hook)
        {
            hook(read->GetPath());
        }
        FileReadResult result = ReadRegularFile(read->GetPath(), mMaxFileBytes);
        lock.lock();
        --mRunning;
        ++mCompleted;
        // Done under the reader's lock, so the count and the record's order agree for whoever
        // takes that lock next: the third completed read gets order 3.
        read->Finish(std::move(result), mCompleted);
        if (mQueue.empty())
        {
            mIdle.notify_all();
        }
    }
}

std::shared_ptr<FileRead> FileReader::Read(std::string path)
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetFileReader().Start(std::move(path));
    }
    auto read = std::make_shared<FileRead>(std::move(path));
    read->Finish(Failure("No player is running to read " + read->GetPath()));
    return read;
}

// The task's own reference keeps the read wanted; destroying a waiting task drops it, and a read
// still queued is then skipped. The check comes before the first wait, so a refused read is
// returned without waiting.
Task<FileReadResult> FileReader::ReadAsync(std::string path, double pollSeconds)
{
    std::shared_ptr<FileRead> read = Read(std::move(path));
    for (;;)
    {
        // The reader is looked up each time: the task never holds on to it.
        Runtime* runtime = Runtime::Current();
        bool finished =
            runtime != nullptr ? runtime->GetFileReader().IsFinishedForFrame(*read) : read->IsDone();
        if (finished)
        {
            break;
        }
        if (pollSeconds > 0.0)
        {
            co_await WaitSeconds{pollSeconds};
        }
        else
        {
            co_await NextFrame{};
        }
    }
    co_return read->TakeResult();
}

bool FileReader::IsRegularFile(const std::string& path, std::string* error)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        if (error != nullptr)
        {
            *error = SystemError(path, errno);
        }
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        if (error != nullptr)
        {
            *error = NotRegular(path, info.st_mode);
        }
        return false;
    }
    return true;
}

FileReadResult FileReader::ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    std::string error;
    // Looking first means a FIFO or a device is never even opened.
    if (!IsRegularFile(path, &error))
    {
        return Failure(error);
    }
    // Non-blocking, so a path swapped for a FIFO since the look cannot hang the open either.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
    {
        return Failure(SystemError(path, errno));
    }
    struct stat info
    {
    };
    // Checked again on the open descriptor: the path may name something else by now, while the
    // descriptor stays on one file.
    if (::fstat(file.Get(), &info) != 0)
    {
        return Failure(SystemError(path, errno));
    }
    if (!S_ISREG(info.st_mode))
    {
        return Failure(NotRegular(path, info.st_mode));
    }
    // A negative size is ruled out before the cast would turn it into a huge number. A file of
    // exactly maxBytes passes.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes)
    {
        return Failure("File too large (" + std::to_string(info.st_size) + " bytes): " + path);
    }
    FileReadResult result;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end rather than trusting the size: the file may change while it is read.
    std::uint8_t buffer[64 * 1024];
    for (;;)
    {
        // A call may return fewer bytes than asked for, so only a count of 0 means the end:
        // 100,000 bytes could arrive as 65,536, 34,464 and then 0.
        ssize_t count = ::read(file.Get(), buffer, sizeof(buffer));
        if (count < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return Failure(SystemError(path, errno));
        }
        if (count == 0)
        {
            break;
        }
        // With a limit of 100 and 60 bytes held, 40 more pass and 41 are refused before they are
        // appended.
        if (result.bytes.size() + static_cast<std::size_t>(count) > maxBytes)
        {
            return Failure("File too large (grew past " + std::to_string(maxBytes) + " bytes): " + path);
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + count);
    }
    // Set only once the end was reached; an empty file succeeds with no bytes.
    result.ok = true;
    return result;
}

}  // namespace Quorvane::Engine

// The player's window: under a virtual X server it opens, plays a script and shows exactly what
// the headless player draws for the same script; without a display it says so and exits 2.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tests/host/PlayerRun.h"

using Quorvane::Testing::PlayerRun;
using Quorvane::Testing::RunPlayerScript;

namespace {

// A virtual X server on a display number of its own choosing, stopped with the test.
class VirtualDisplay
{
public:
    // Starts Xvfb in a child process and waits for it to report the display it picked. On failure
    // the name stays empty, which the test checks before using it.
    VirtualDisplay()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
        {
            // mPid is still -1 here, so the destructor has no process to stop.
            return;
        }
        mPid = ::fork();
        if (mPid == 0)
        {
            ::close(pipeEnds[0]);
            // A descriptor from pipe() stays open across exec, so the server can write to it by
            // number.
            std::string fd = std::to_string(pipeEnds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "1280x720x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        // The parent's write end is closed by now. If the child exits without writing, as it does
        // with 127 when Xvfb cannot be run, the read therefore returns 0 instead of blocking for
        // good.
        char text[16] = {};
        ssize_t length = mPid > 0 ? ::read(pipeEnds[0], text, sizeof text - 1) : -1;
        ::close(pipeEnds[0]);
        if (length > 0)
        {
            // The server writes its number and a newline, so "99\n" becomes ":99".
            mName = ":" + std::string(text, static_cast<std::size_t>(length));
            mName.erase(mName.find_last_not_of("\n") + 1);
        }
    }
    ~VirtualDisplay()
    {
        // The guard matters: kill with -1 would signal every process the user may signal. The wait
        // after it reaps the child, so no zombie stays behind.
        if (mPid > 0)
        {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    const std::string& Name() const { return mName; }

private:
    pid_t mPid = -1;
    std::string mName;
};

// Sets an environment variable (or removes it) for the test's lifetime.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            // Copied because the pointer from getenv may no longer hold once the variable is
            // changed below.
            mOld = old;
            mHadOld = true;
        }
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { mHadOld ? ::setenv(mName.c_str(), mOld.c_str(), 1) : ::unsetenv(mName.c_str()); }

private:
    std::string mName;
    std::string mOld;
    // Tells a variable that was unset from one that was set but empty, so that the destructor
    // restores the right state.
    bool mHadOld = false;
};

// The process id keeps test processes that run at the same time from sharing files.
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("window-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The 2 by 2 size is only a start; loading gives the texture the picture's size. A failed load is
// recorded but does not stop the test, and the caller still gets a texture, so the size checks
// must come before pixels are read.
std::unique_ptr<Quorvane::Engine::Texture2D> LoadPng(const std::string& path)
{
    std::string bytes = ReadFile(path);
    auto picture = std::make_unique<Quorvane::Engine::Texture2D>(2, 2);
    EXPECT_TRUE(picture->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
        << path;
    return picture;
}

// The sample living room shown by itself, a few frames, a screenshot.
std::string ShowScript(const std::string& screenshot)
{
    return "{\"show\": \"" + std::string(QUORVANE_SAMPLES_DIR) +
           "/tour/device/Quorvane/.FolderList/TourMaple01/HighQuality/TourLiving.jpg\"}\n"
           "{\"frames\": 5}\n"
           "{\"screenshot\": \"" +
           screenshot + "\"}\n";
}

}  // namespace

TEST(WindowModeGLTest, TheWindowShowsWhatTheHeadlessPlayerDraws)
{
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    std::string windowShot = TempPath("window.png");
    std::string headlessShot = TempPath("headless.png");

    PlayerRun headless = RunPlayerScript(ShowScript(headlessShot), "--width 640 --height 360");
    ASSERT_EQ(headless.status, 0) << headless.errors;
    // Declared outside the block so that the result outlives the environment changes, which are
    // undone at the closing brace.
    PlayerRun windowed;
    {
        ScopedEnvironment onDisplay("DISPLAY", display.Name().c_str());
        // The window's context comes from the X server, not from the headless platform.
        ScopedEnvironment platform("EGL_PLATFORM", nullptr);
        windowed = RunPlayerScript(ShowScript(windowShot), "--window --exit --width 640 --height 360");
    }
    ASSERT_EQ(windowed.status, 0) << windowed.errors;
    ASSERT_TRUE(windowed.HasLog("[Player.Screenshot] Wrote " + windowShot));

    auto window = LoadPng(windowShot);
    auto headlessPicture = LoadPng(headlessShot);
    Quorvane::Engine::Texture2D& fromWindow = *window;
    Quorvane::Engine::Texture2D& fromHeadless = *headlessPicture;
    ASSERT_EQ(fromWindow.GetWidth(), 640);
    ASSERT_EQ(fromWindow.GetHeight(), 360);
    ASSERT_EQ(fromHeadless.GetWidth(), fromWindow.GetWidth());
    ASSERT_EQ(fromHeadless.GetHeight(), fromWindow.GetHeight());
    // Every fourth pixel in both directions is sampled, 160 by 90 points. The difference adds up
    // three channels a point, so it is divided by 160 * 90 * 3 = 43200 for a mean per channel.
    double difference = 0.0;
    double spread = 0.0;
    for (int y = 0; y < 360; y += 4)
    {
        for (int x = 0; x < 640; x += 4)
        {
            auto a = fromWindow.GetPixel(x, y);
            auto b = fromHeadless.GetPixel(x, y);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            // Compares red with the point mirrored through the picture's centre, (0, 0) with (639,
            // 359). A picture of one colour gives 0, so two equally blank screenshots cannot pass.
            spread += std::abs(a.r - fromWindow.GetPixel(639 - x, 359 - y).r);
        }
    }
    EXPECT_LT(difference / (160.0 * 90.0 * 3.0), 0.01) << "the window shows another picture";
    EXPECT_GT(spread / (160.0 * 90.0), 0.02) << "the screenshots show a flat picture";
    std::filesystem::remove(windowShot);
    std::filesystem::remove(headlessShot);
}

TEST(WindowModeGLTest, WithoutADisplayThePlayerSaysSoInOneLineAndExits2)
{
    // Both variables have to go, or a desktop session running the tests could still offer a
    // display.
    ScopedEnvironment noX("DISPLAY", nullptr);
    ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    PlayerRun run = RunPlayerScript("{\"frames\": 1}\n", "--window --exit");
    EXPECT_EQ(run.status, 2);
    // A search from the end limited to position 0 matches only at the start, so this is a prefix
    // check.
    EXPECT_EQ(run.errors.rfind("quorvane-player: no display to open a window on", 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    // The script asks for a frame, but no line may come out once the window has failed to open.
    EXPECT_TRUE(run.lines.empty());
}

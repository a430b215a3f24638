// Soak: many preview requests over several buildings, each with the back key, some with the VR
// view entered and left and some with a saved picture rewritten, must leave nothing behind. After
// a warm-up the engine's counts (live textures and materials, GPU and CPU pixel bytes, scene
// objects, waiting tasks, kept packaged assets, the resource cache) must come back to where they
// were after every round, and the resident memory must stay flat. Prints a table every 100
// rounds; exit status 1 when anything grew.
//   quorvane_soak [ROUNDS]   (default 1000; EGL_PLATFORM=surfaceless; run by scripts/soak)

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSamples.h"
#include "engine/android/DesktopJavaBridge.h"
#include "engine/android/JavaBridge.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "module/resources/ResourcesManager.h"
#include "module/scene/ModuleScene.h"

using namespace Quorvane::Engine;
namespace fs = std::filesystem;
using Quorvane::Module::ModuleScene;

namespace {

// Drives the module scene through a Player on a fixed clock and compares what is alive after each
// round with what was alive after the warm-up. main makes a temporary device folder, builds one
// Soak over it, then alternates Round and Sample; the sample that ends the warm-up is the baseline
// for later ones. Round sends host messages and touches, and LineCounter tells it when each has
// taken effect by counting the module's log lines. The scene lives through the whole run, so
// leftovers add up from round to round. The Soak must be gone before the folder is removed.
const std::string kTour = std::string(QUORVANE_SOURCE_DIR) + "/samples/tour";
const char* const kBuildings[] = {"TourMaple01", "TourMaple02", "TourMaple03"};

// Resident and peak resident memory of the process, in MB.
double ResidentMb()
{
    // statm starts with the total and then the resident size, both in pages, so the first is read
    // only to reach the second. With 4096-byte pages, 51200 resident pages give 200 MB.
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division is enough: 204800 becomes 200 MB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Counts
{
    // Keyed by the name that is printed, so PrintRow and the check in main walk the map and need
    // no list of their own.
    std::map<std::string, std::int64_t> values;
    double residentMb = 0;
    double peakMb = 0;
};

// Counts lines by their text, for waiting on the module's own log lines.
class LineCounter
{
public:
    LineCounter()
        : mSink(Log::AddSink([this](LogLevel level, const std::string& line) {
              // The lambda holds this, so the counter must stay at one address until its
              // destructor removes the sink.
              ++mLines[line];
              // The level is tested first, so mErrors rises for error lines only. All of them are
              // counted but just the first five are printed; the total appears in the closing
              // summary and does not change the exit status.
              if (level == LogLevel::Error && ++mErrors <= 5)
              {
                  std::fprintf(stderr, "soak: error line: %s\n", line.c_str());
              }
          }))
    {
    }
    ~LineCounter() { Log::RemoveSink(mSink); }
    int Count(const std::string& line) const
    {
        // find keeps the method const and adds no entry for a line that has not been seen.
        auto found = mLines.find(line);
        return found == mLines.end() ? 0 : found->second;
    }
    int Errors() const { return mErrors; }

private:
    std::map<std::string, int> mLines;
    int mErrors = 0;
    // Declared last because members are initialised in this order: the map and the error count
    // exist before the sink can be called.
    int mSink;
};

class Soak
{
public:
    explicit Soak(const fs::path& data) : mData(data)
    {
        Application::SetAssetsPath(std::string(QUORVANE_SOURCE_DIR) + "/assets");
        Application::SetPersistentDataPath(mData.string());
        StoredSettings::Reload();
        JavaBridge::SetCurrent(&mBridge);
        mPlayer.SetRenderer(&mRenderer);
        Screen::SetSize(1280, 720);
        ModuleScene::Build(mPlayer.GetScene());
        if (GraphicsDevice::Get() != nullptr)
        {
            ModuleScene::AttachGraphics(mPlayer.GetScene());
        }
        const std::string request = Quorvane::Bench::ReadText(kTour + "/preview-request.json");
        for (const char* building : kBuildings)
        {
            // The inner call puts the temporary folder in place of "{tour}/device", the outer one
            // swaps the building id. For TourMaple01 the outer call changes nothing.
            mRequests.push_back(Quorvane::Bench::ReplaceAll(
                Quorvane::Bench::ReplaceAll(request, "{tour}/device", mData.string()), "TourMaple01",
                building));
        }
    }
    // Runs before any member is destroyed, so pending bridge work ends while the player and its
    // scene still exist.
    ~Soak() { mBridge.WaitIdle(); }

    // One round: a preview of building `round` % 3, VR in and out every fourth round, a picture
    // rewrite every fifth, then back to the host. False when a step did not happen in time.
    bool Round(int round)
    {
        // Buildings take turns: rounds 0, 1, 2 use the three requests and round 3 starts again. As
        // 3, 4 and 5 share no factor, every building meets the VR visit and the rewrite, and the
        // whole pattern repeats after 60 rounds.
        const std::string& request = mRequests[static_cast<std::size_t>(round) % mRequests.size()];
        if (!Step("OnPhotoPick", request, "[MainController.OnEnterPreview]", 600))
        {
            return false;
        }
        mPlayer.RunSeconds(1.1);
        if (round % 4 == 1 && !VisitVR())
        {
            return false;
        }
        // Rounds 2, 7, 12, 17 and so on. Round 17 also visits VR, which has been left again by the
        // time the picture is rewritten.
        if (round % 5 == 2 && !Rewrite())
        {
            return false;
        }
        if (!Step("OnBackToNative", "", "[MainController.OnLeavePreview]", 120))
        {
            return false;
        }
        // The extra frames and the wait let the work of leaving settle before Sample counts. The
        // calls are cleared last, so those made by late work go too.
        mPlayer.RunFrames(10);
        mBridge.WaitIdle();
        mBridge.ClearCalls();
        return true;
    }

    // An entry added here is checked and printed without further changes, as long as its value
    // returns to the baseline after a round. Memory is kept apart because it is judged with a
    // tolerance.
    Counts Sample()
    {
        Counts counts;
        counts.values = {
            {"textures", GraphicsStats::LiveTextures()},
            {"materials", GraphicsStats::LiveMaterials()},
            {"gpu bytes", GraphicsStats::GpuBytes()},
            {"cpu bytes", GraphicsStats::CpuBytes()},
            {"scene objects", static_cast<std::int64_t>(mPlayer.GetScene().GetObjectCount())},
            {"waiting tasks", static_cast<std::int64_t>(Runtime::Get().GetScheduler().GetWaitingCount())},
            {"packaged assets", static_cast<std::int64_t>(PackagedResources::GetLoadedCount())},
            {"cached resources",
             static_cast<std::int64_t>(
                 Quorvane::Module::ResourcesManagement::ResourcesManager::Instance()->GetCachedCount())},
        };
        counts.residentMb = ResidentMb();
        counts.peakMb = PeakResidentMb();
        return counts;
    }

    int Errors() const { return mLines.Errors(); }

private:
    // Sends one host message and runs up to `frames` frames until `line` has been logged once
    // more. The count is taken before sending, so a line logged during the send still counts and
    // those of earlier rounds do not: with 7 seen before, it waits for the eighth.
    bool Step(const std::string& method, const std::string& argument, const std::string& line, int frames)
    {
        const int before = mLines.Count(line);
        mPlayer.SendHostMessage(ModuleScene::mHostObjectName, method, argument);
        const bool done = mPlayer.RunUntil([&] { return mLines.Count(line) > before; }, frames);
        if (!done)
        {
            std::fprintf(stderr, "soak: no \"%s\" after %s\n", line.c_str(), method.c_str());
        }
        return done;
    }

    bool VisitVR()
    {
        Screen::SetDeviceOrientation(ScreenOrientation::LandscapeLeft);
        // The view is opened by a touch, not a host message, so the before-and-after count of Step
        // is repeated here.
        const int before = mLines.Count("[MainController.OnEnterVR]");
        Tap(ModuleScene::PathButtonEnterVR);
        if (!mPlayer.RunUntil([&] { return mLines.Count("[MainController.OnEnterVR]") > before; }, 300))
        {
            std::fprintf(stderr, "soak: the VR view did not open\n");
            return false;
        }
        mPlayer.RunSeconds(0.5);
        // The same message as at the end of Round. With the VR view open the expected answer is
        // OnLeaveVR, and the later one leaves the preview.
        const bool left = Step("OnBackToNative", "", "[MainController.OnLeaveVR]", 120);
        Screen::SetDeviceOrientation(ScreenOrientation::Portrait);
        mPlayer.RunFrames(3);
        return left;
    }

    bool Rewrite()
    {
        const fs::path picture = mData / "Quorvane/NewPhoto/soak-rewrite.jpg";
        // The picture is laid down afresh under the same name each time, so every rewrite starts
        // from the same content and files do not pile up over the rounds.
        fs::copy_file(mData / ".FolderList-source/TourCourt.jpg", picture,
                      fs::copy_options::overwrite_existing);
        return Step("OnPictureSaved", picture.string(),
                    "[MainController.OnReceivePhotoBlurCommand] Final path = " + picture.string(), 600);
    }

    void Tap(const char* path)
    {
        SceneObject* object = mPlayer.GetScene().Find(path);
        if (object == nullptr)
        {
            // A missing button is not reported here; the wait in VisitVR runs out and reports it.
            return;
        }
        const Vector2 centre = Canvas::GetScreenRect(*object)->Center();
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended})
        {
            // Press and release are fed in separate frames, both at the centre of the button and
            // with the same finger id, so they read as one tap.
            InputFrame frame;
            frame.touches.push_back({0, centre, {}, phase});
            Input::Feed(frame);
            mPlayer.RunFrames(1);
        }
    }

    fs::path mData;
    // Declared before the player and so destroyed after it.
    DesktopJavaBridge mBridge;
    Player mPlayer{std::make_unique<FixedClock>(1.0 / 60.0)};
    SceneRenderer mRenderer;
    // Built before the constructor's body runs, so error lines logged while the scene is built are
    // counted too.
    LineCounter mLines;
    std::vector<std::string> mRequests;
};

// The sample device folder with the building copied under each soak building's id.
fs::path MakeDataFolder()
{
    // The process id keeps runs at the same time apart; the removal clears a folder left by an
    // earlier process with the same id.
    const fs::path data = fs::temp_directory_path() / ("quorvane-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(kTour + "/device", data, fs::copy_options::recursive);
    const fs::path source = data / "Quorvane/.FolderList/TourMaple01";
    for (const char* building : kBuildings)
    {
        const fs::path target = data / "Quorvane/.FolderList" / building;
        // TourMaple01 is the source itself and already exists, so it is not copied onto itself.
        if (!fs::exists(target))
        {
            fs::copy(source, target, fs::copy_options::recursive);
        }
    }
    fs::create_directories(data / ".FolderList-source");
    fs::create_directories(data / "Quorvane/NewPhoto");
    // copy_file does not create folders, so the target's folder is made above. Rewrite takes its
    // picture from this copy.
    fs::copy_file(source / "HighQuality/TourCourt.jpg", data / ".FolderList-source/TourCourt.jpg");
    return data;
}

void PrintRow(int round, const Counts& counts)
{
    std::printf("%6d", round);
    for (const auto& [name, value] : counts.values)
    {
        std::printf("  %s %lld", name.c_str(), static_cast<long long>(value));
    }
    std::printf("  rss %.1f MB  peak %.1f MB\n", counts.residentMb, counts.peakMb);
    // Flushed so that a long run shows its progress even when the output goes to a file or pipe.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, so such an argument, like 0 or a negative one,
    // means one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    // Rounds 0 to 19 include VR visits, rewrites and, in round 17, both together, so what these
    // load once and keep is already in the baseline.
    constexpr int kWarmUp = 20;
    Log::SetStderrEnabled(false);
    const fs::path data = MakeDataFolder();
    int status = 0;
    {
        // The inner block ends the Soak, and with it the bridge's work, before the folder is
        // deleted.
        Soak soak(data);
        Counts baseline;
        Counts last;
        double highestResident = 0;
        for (int round = 0; round < rounds; ++round)
        {
            if (!soak.Round(round))
            {
                std::fprintf(stderr, "soak: round %d did not finish\n", round);
                status = 1;
                break;
            }
            last = soak.Sample();
            // A run shorter than the warm-up takes its last round as the baseline: with 5 rounds
            // that is round 5, and no counts are compared.
            if (round + 1 == std::min(kWarmUp, rounds))
            {
                baseline = last;
                PrintRow(round + 1, last);
            }
            else if (round + 1 > kWarmUp)
            {
                highestResident = std::max(highestResident, last.residentMb);
                for (const auto& [name, value] : last.values)
                {
                    // Every round ends where the warm-up did: anything more was left behind.
                    if (value > baseline.values[name])
                    {
                        // Only growth is reported; a lower count passes. The run goes on, so the
                        // output shows whether a count stays up or keeps climbing.
                        std::fprintf(stderr, "soak: round %d left %s at %lld (after warm-up %lld)\n",
                                     round + 1, name.c_str(), static_cast<long long>(value),
                                     static_cast<long long>(baseline.values[name]));
                        status = 1;
                    }
                }
            }
            if ((round + 1) % 100 == 0)
            {
                PrintRow(round + 1, last);
            }
        }
        // Flat: resident memory after warm-up grows by less than a tenth over the whole run.
        const double growth = highestResident - baseline.residentMb;
        std::printf(
            "resident after warm-up %.1f MB, highest later %.1f MB (growth %.1f MB), peak %.1f MB, "
            "error lines %d\n",
            baseline.residentMb, highestResident, growth, last.peakMb, soak.Errors());
        // With 200 MB after warm-up, up to 20 MB more passes. In a run without later rounds
        // highestResident is still 0 and the growth means nothing, hence the first test.
        if (rounds > kWarmUp && growth > baseline.residentMb * 0.1)
        {
            std::fprintf(stderr, "soak: resident memory grew by %.1f MB\n", growth);
            status = 1;
        }
    }
    fs::remove_all(data);
    return status;
}

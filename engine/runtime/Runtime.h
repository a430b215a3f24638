#pragma once
// Everything a running player holds for the facilities the module reaches through static calls:
// time, input, screen, the headset, the vibrator's count, the task scheduler, the interface's event
// router, the network session, tweens, the Java bridge, the file reader, the environment sky,
// packaged resources once loaded, and the player itself. The Player owns one; the static facades (Time,
// Input, Screen, ...) forward to the current one, so two players made one after the other start clean and
// nothing has to be reset by hand. One runtime is current at a time; a test that uses a facility without a
// player makes a Runtime of its own.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Device.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/TaskScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Ref.h"
#include "engine/xr/XRSettings.h"

namespace Quorvane::Engine {

class Asset;
class JavaBridge;
class Material;
class NetworkSession;
class Player;
class Tween;
class UiEventRouter;

class Runtime
{
public:
    Runtime();
    // Stops the file reader (joining its worker) and drops transfers, tweens and assets without
    // calling anyone: the objects their callbacks would reach are gone.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime, or none.
    static Runtime* Current();
    // The current runtime, for callers that cannot go on without one (the network session): with
    // none there is no safe default, so this stops in every build.
    static Runtime& Get();
    // Reports a change to a facility made with no runtime, which would otherwise be lost unseen.
    // Reading a facility without one is fine (it gives the defaults); only changes come here.
    // Like a broken precondition it follows QUORVANE_CONTRACTS: with "abort" (test builds) it
    // stops with "[Runtime] <facility> was changed with no player running; the change is lost";
    // with "log" (release) it logs that line as an error and the caller drops the change.
    static void ReportMissing(const char* facility);

    TimeState& GetTime() { return mTime; }
    InputState& GetInput() { return mInput; }
    ScreenState& GetScreen() { return mScreen; }
    XRState& GetXR() { return mXR; }
    DeviceState& GetDevice() { return mDevice; }

    TaskScheduler& GetScheduler() { return mScheduler; }
    // The scheduler waits register with: this runtime's own unless another was made current.
    TaskScheduler* GetActiveScheduler() const { return mActiveScheduler; }
    void SetActiveScheduler(TaskScheduler* scheduler) { mActiveScheduler = scheduler; }

    Ref<UiEventRouter>& GetUiRouter() { return mUiRouter; }
    // Made on first use.
    NetworkSession& GetNetwork();
    bool HasNetwork() const { return mNetwork != nullptr; }
    std::vector<std::shared_ptr<Tween>>& GetTweens() { return mTweens; }
    std::shared_ptr<Material>& GetSkybox() { return mSkybox; }
    std::map<std::string, std::shared_ptr<Asset>>& GetLoadedResources() { return mLoadedResources; }
    FileReader& GetFileReader() { return mFileReader; }

    // The bridge is the host's; the runtime only knows which one is current.
    JavaBridge* GetJavaBridge() const { return mJavaBridge.load(); }
    void SetJavaBridge(JavaBridge* bridge) { mJavaBridge.store(bridge); }

    Player* GetPlayer() const { return mPlayer; }
    void SetPlayer(Player* player) { mPlayer = player; }

private:
    static void DeleteNetwork(NetworkSession* session);

    TimeState mTime;
    InputState mInput;
    ScreenState mScreen;
    XRState mXR;
    DeviceState mDevice;
    TaskScheduler mScheduler;
    TaskScheduler* mActiveScheduler = &mScheduler;
    Ref<UiEventRouter> mUiRouter;
    std::unique_ptr<NetworkSession, void (*)(NetworkSession*)> mNetwork;
    std::vector<std::shared_ptr<Tween>> mTweens;
    std::shared_ptr<Material> mSkybox;
    std::map<std::string, std::shared_ptr<Asset>> mLoadedResources;
    std::atomic<JavaBridge*> mJavaBridge{nullptr};
    Player* mPlayer = nullptr;
    FileReader mFileReader;
};

}  // namespace Quorvane::Engine

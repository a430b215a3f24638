#include "engine/runtime/Runtime.h"

#include <cassert>

#include "engine/graphics/Material.h"
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Asset.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEventRouter.h"

namespace Quorvane::Engine {

namespace {
// The one process-wide pointer: which runtime the static facades reach.
std::atomic<Runtime*> gCurrentRuntime{nullptr};
}  // namespace

Runtime::Runtime() : mNetwork(nullptr, &Runtime::DeleteNetwork)
{
    [[maybe_unused]] Runtime* previous = gCurrentRuntime.exchange(this);
    assert(previous == nullptr && "Runtime: only one runtime is current at a time");
}

Runtime::~Runtime()
{
    mFileReader.Shutdown();
    if (mNetwork != nullptr)
    {
        mNetwork->DiscardAll();
    }
    mNetwork.reset();
    mTweens.clear();
    mLoadedResources.clear();
    mSkybox.reset();
    mUiRouter.Reset();
    mJavaBridge.store(nullptr);
    Runtime* self = this;
    gCurrentRuntime.compare_exchange_strong(self, nullptr);
}

Runtime* Runtime::Current() { return gCurrentRuntime.load(); }

Runtime& Runtime::Get()
{
    Runtime* runtime = gCurrentRuntime.load();
    assert(runtime != nullptr && "Runtime::Get: no player or runtime is running");
    return *runtime;
}

void Runtime::ReportMissing(const char* facility)
{
    Log::Error(std::string("[Runtime] ") + facility +
               " was changed with no player running; the change is lost");
    assert(false && "Runtime: a facility was changed with no player or runtime running");
}

NetworkSession& Runtime::GetNetwork()
{
    if (mNetwork == nullptr)
    {
        mNetwork.reset(new NetworkSession());
    }
    return *mNetwork;
}

void Runtime::DeleteNetwork(NetworkSession* session) { delete session; }

}  // namespace Quorvane::Engine

#include "engine/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>

#include "engine/graphics/Material.h"
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Contract.h"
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
    Runtime* previous = nullptr;
    // A second runtime while one lives would mix two players' state: it stays out of reach.
    bool noOtherRuntime = gCurrentRuntime.compare_exchange_strong(previous, this);
    QUORVANE_CHECK(noOtherRuntime);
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
    if (runtime == nullptr)
    {
        // No safe default to hand back: this stops in every build.
        std::string line = Contract::Message(__PRETTY_FUNCTION__, "a player or runtime is running");
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return *runtime;
}

void Runtime::ReportMissing(const char* facility)
{
    std::string line =
        std::string("[Runtime] ") + facility + " was changed with no player running; the change is lost";
    if constexpr (Contract::kAborts)
    {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::abort();
    }
    Log::Error(line);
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

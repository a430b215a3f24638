// A host request through the main model: the request entry, the flows and the record loaders,
// then a profile refresh with the same text. Images are answered at once, so each input costs a
// few frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Player.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/MainModelServices.h"
#include "module/core/commands/NotifyModulePreprocessDataCommand.h"
#include "module/core/commands/NotifyModuleRefreshProfileCommand.h"

namespace {

using namespace Quorvane;

// Reports done from the first query, so nothing that polls it has to wait for a download.
class DoneImage : public Module::ImageRequest
{
public:
    bool IsDone() const override { return true; }
    void CacheAsset() override {}
};

// Stands in for the model's outside services: every image name gets a fresh finished request, and
// the other calls do nothing.
class QuietServices : public Module::MainModelServices
{
public:
    std::shared_ptr<Module::ImageRequest> LoadImage(const std::string&) override
    {
        return std::make_shared<DoneImage>();
    }
    void SetLoadingCircle(bool, const std::string&) override {}
    void InitializeServer(const std::string&) override {}
};

struct Harness
{
    // Logging goes off first so that the setup is quiet too. The event manager is created before
    // the model, and the model is initialised before it is given its services.
    Harness() : player(std::make_unique<Engine::FixedClock>(1.0 / 60.0))
    {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(QUORVANE_FIXTURES_DIR "/model/device");
        player.GetScene().CreateObject("EventManager")->AddComponent<Module::EventRelative::EventManager>();
        model = player.GetScene().CreateObject("MainModel")->AddComponent<MainModel>();
        model->Initialize();
        model->SetServices(std::make_unique<QuietServices>());
    }
    Engine::Player player;
    MainModel* model = nullptr;
};

}  // namespace

// The harness is built at the first input and kept, so what one input leaves in the model is there
// for the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* bus = Module::EventRelative::EventManager::Instance();
    bus->QueueEvent(std::make_shared<NotifyModulePreprocessDataCommand>(text));
    // The refresh is queued only after loading has ended or the bound of 20 has run out, so an
    // input that never finishes loading cannot hold up the run.
    harness.player.RunUntil([&] { return !harness.model->IsLoading(); }, 20);
    bus->QueueEvent(std::make_shared<NotifyModuleRefreshProfileCommand>(text));
    harness.player.RunFrames(1);
    return 0;
}

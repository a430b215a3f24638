/*
 * Keeps the application's settings in one State that every getter and setter reaches through
 * Get(). The string getters return references into that state, so a caller holding one sees the
 * text change when the matching setter runs.
 */
#include "engine/runtime/Application.h"

#include <cstdlib>

namespace Quorvane::Engine {

Application::State& Application::Get()
{
    // Built once, on the first call of any accessor, so a later change to the environment variable
    // has no effect. The variable wins over the built-in folder even when it is set but empty;
    // SetAssetsPath replaces either.
    static State state = [] {
        State s;
        // The build tree knows where the sources are; a packaged host sets its own path.
        const char* assets = std::getenv("QUORVANE_ASSETS_DIR");
#ifdef QUORVANE_SOURCE_DIR
        s.assetsPath = assets != nullptr ? assets : QUORVANE_SOURCE_DIR "/assets";
#else
        s.assetsPath = assets != nullptr ? assets : "assets";
#endif
        s.persistentDataPath = ".";
        return s;
    }();
    return state;
}

const std::string& Application::GetAssetsPath() { return Get().assetsPath; }
void Application::SetAssetsPath(std::string path) { Get().assetsPath = std::move(path); }
const std::string& Application::GetPersistentDataPath() { return Get().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { Get().persistentDataPath = std::move(path); }
bool Application::IsEditor() { return Get().editor; }
void Application::SetEditor(bool editor) { Get().editor = editor; }
const std::string& Application::GetSystemLanguage() { return Get().systemLanguage; }
void Application::SetSystemLanguage(std::string language) { Get().systemLanguage = std::move(language); }
int Application::GetTargetFrameRate() { return Get().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { Get().targetFrameRate = framesPerSecond; }

}  // namespace Quorvane::Engine

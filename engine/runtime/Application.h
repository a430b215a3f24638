#pragma once
// Process-wide application facts: where packaged assets and the persistent data folder are, the
// desktop-editor flag, the device language, the target frame rate. Set by the host at start-up.

#include <string>

namespace Quorvane::Engine {

class Application
{
public:
    // Folder of packaged resources (shaders, sprites, localization, fonts).
    static const std::string& GetAssetsPath();
    static void SetAssetsPath(std::string path);

    // Writable per-application data folder; the host puts panoramas and bundles below it.
    static const std::string& GetPersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // True when running inside the desktop authoring environment instead of on a device.
    static bool IsEditor();
    static void SetEditor(bool editor);

    // The device's language as an English name ("English", "Arabic", "ChineseTraditional", ...).
    static const std::string& GetSystemLanguage();
    static void SetSystemLanguage(std::string language);

    static int GetTargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

private:
    struct State
    {
        std::string assetsPath;
        std::string persistentDataPath;
        bool editor = false;
        std::string systemLanguage = "English";
        int targetFrameRate = -1;
    };
    static State& Get();
};

}  // namespace Quorvane::Engine

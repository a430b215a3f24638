#pragma once
// Screen orientation from the host's key.

#include <optional>
#include <string>

namespace Quorvane::Module::Utility {

class UtilityOrientation
{
public:
    static constexpr const char* KeyPortrait = "portrait";
    static constexpr const char* KeyLandscape = "landscapeLeft";
    static constexpr const char* KeyAutoRotation = "auto";

    // "auto", "landscapeLeft" or "portrait", compared exactly; any other key changes nothing.
    static void SetScreenOrientation(const std::optional<std::string>& orientationKey);
    // The four automatic-rotation permissions at once.
    static void SetAutoScreenRotation(bool value);
};

}  // namespace Quorvane::Module::Utility

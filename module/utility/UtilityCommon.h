#pragma once
// Small shared operations: the run mode and the bounded wait for answers.

#include <functional>

#include "engine/runtime/Task.h"

namespace Quorvane::Module::Utility {

class UtilityCommon
{
public:
    // True only inside the desktop authoring environment; device builds get false.
    static bool IsEditorMode();

    // Waits until `condition` holds, giving up (with a log line) at the first check after more
    // than 15 seconds. The caller is not told which way it ended.
    static Engine::Task<> WaitForAllResponseComeBack(std::function<bool()> condition);

    // Matches one character of Arabic letters or Arabic presentation forms: the ranges
    // U+0600-U+06FF, U+0750-U+077F, U+FB50-U+FC3F and U+FE70-U+FEFC.
    struct ArabicCharacterChecker
    {
        bool IsMatch(char32_t character) const;
    };
    static const ArabicCharacterChecker& RegexChecker();

    static constexpr float mWaitLimitSeconds = 15.0f;
};

}  // namespace Quorvane::Module::Utility

#include "module/utility/UtilityCommon.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace Quorvane::Module::Utility {

bool UtilityCommon::IsEditorMode() { return Engine::Application::IsEditor(); }

Engine::Task<> UtilityCommon::WaitForAllResponseComeBack(std::function<bool()> condition)
{
    float elapsed = 0.0f;
    const float limit = mWaitLimitSeconds;
    while (true)
    {
        if (condition())
        {
            co_return;
        }
        if (elapsed > limit)
        {
            Engine::Log::Warning("[Utility.WaitForAllResponseComeBack] Timeout.");
            co_return;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
}

bool UtilityCommon::ArabicCharacterChecker::IsMatch(char32_t c) const
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFC3F) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

const UtilityCommon::ArabicCharacterChecker& UtilityCommon::RegexChecker()
{
    static const ArabicCharacterChecker checker;
    return checker;
}

}  // namespace Quorvane::Module::Utility

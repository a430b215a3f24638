#pragma once
// The device language as the engine names it ("English", "Arabic", "ChineseTraditional", ...),
// derived from a POSIX locale name such as "ar_EG.UTF-8", "zh_TW" or "zh-Hans-CN".

#include <string>
#include <string_view>

namespace Quorvane::Engine {

class LocaleLanguage
{
public:
    // "English" for the C and POSIX locales and an empty name; "Unknown" for a language the
    // engine has no name for.
    static std::string FromLocale(std::string_view locale);
    // From LC_ALL, then LC_MESSAGES, then LANG (the first one set and not empty).
    static std::string FromEnvironment();
};

}  // namespace Quorvane::Engine

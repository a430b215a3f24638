#pragma once
// Chooses the display language once, from the device's system language (the test language in
// the desktop editor), and answers every request for a localized text by key from the shared
// localization table. Right-to-left decisions compare GetCurLocalizeSystemLanguage() with
// Arabic, whatever culture the table ended up with.

#include <functional>
#include <string>

#include "module/core/Singleton.h"

namespace Quorvane::Module::i18n {

class Localization : public Singleton<Localization>
{
public:
    static constexpr const char* Arabic = "Arabic";

    Localization();
    ~Localization() override;

    // Chooses the table's culture; `funcForSpecialCase` is kept and not consulted.
    void Initialize(std::function<std::string()> funcForSpecialCase);
    std::string GetLanguageCode() const;
    std::string GetCurLocalizeSystemLanguage() const;
    bool IsContainsKey(const std::string& key) const;
    // The text of `key` in the current culture; the empty text, with an error line, when missing.
    std::string GetLocalizeValue(const std::string& key) const;
    // GetCurLocalizeSystemLanguage() is Arabic.
    bool IsArabic() const { return GetCurLocalizeSystemLanguage() == Arabic; }

    // Scene value: the language that stands in for the device's in the desktop editor.
    const std::string& GetTestLanguage() const { return mTestLanguage; }
    void SetTestLanguage(std::string language) { mTestLanguage = std::move(language); }

private:
    std::string mTestLanguage = "English";
    std::function<std::string()> mProcessSpecialCaseFunc;
};

}  // namespace Quorvane::Module::i18n

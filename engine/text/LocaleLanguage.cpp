/*
 * Turns a locale name into the engine's name for the language. FromEnvironment picks the variable
 * and passes its value to FromLocale, which splits it into lower-case parts and looks the first
 * one up in kLanguages. Chinese takes another path, where later parts choose the script. Nothing
 * is kept between calls, and a name comes back in each case.
 */
#include "engine/text/LocaleLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace Quorvane::Engine {

namespace {

struct Entry
{
    const char* code;
    const char* name;
};

// Codes must be lower case, since they are compared with lowered text. Several codes may share a
// name, such as "he" and the older "iw". Chinese is absent because FromLocale handles it before
// the search.
constexpr Entry kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "zh_TW.UTF-8" gives "zh" and "tw". A missing '.' or '@' is found at npos, the largest value, so
// the smaller position wins and a name with neither stays whole.
std::vector<std::string> SplitParts(std::string_view locale)
{
    // Encoding and modifier do not name the language.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= makes even an empty name yield one empty part, which FromLocale relies on when it
    // calls front().
    while (start <= locale.size())
    {
        std::size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos)
        {
            end = locale.size();
        }
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

// Starts after the language; the first part it knows decides, so "zh-Hans-HK" is simplified
// although "hk" alone means traditional. With no known part the plain name remains.
std::string ChineseVariant(const std::vector<std::string>& parts)
{
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        const std::string& part = parts[i];
        if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
        {
            return "ChineseTraditional";
        }
        if (part == "hans" || part == "cn" || part == "sg")
        {
            return "ChineseSimplified";
        }
    }
    return "Chinese";
}

}  // namespace

std::string LocaleLanguage::FromLocale(std::string_view locale)
{
    std::vector<std::string> parts = SplitParts(locale);
    const std::string& language = parts.front();
    if (language.empty() || language == "c" || language == "posix")
    {
        return "English";
    }
    if (language == "zh")
    {
        return ChineseVariant(parts);
    }
    for (const Entry& entry : kLanguages)
    {
        if (language == entry.code)
        {
            return entry.name;
        }
    }
    return "Unknown";
}

std::string LocaleLanguage::FromEnvironment()
{
    // The first variable with a value settles the matter, even if its language turns out to be
    // "Unknown"; later ones are not tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
        {
            return FromLocale(value);
        }
    }
    return "English";
}

}  // namespace Quorvane::Engine

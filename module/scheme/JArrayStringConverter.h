#pragma once
// Carries a JSON array as its text: reading an array gives the array's compact text (anything
// else none); writing parses the text back into the array. A value that is not text writes
// nothing and logs.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"

namespace Quorvane::Module::Scheme {

class JArrayStringConverter
{
public:
    static std::optional<std::string> ReadJson(const Engine::Json& token);

    // Throws Engine::JsonError when the text is not a JSON array.
    static std::optional<Engine::Json> WriteJson(std::string_view text);
    static std::optional<Engine::Json> WriteJson(const std::string& text)
    {
        return WriteJson(std::string_view(text));
    }
    static std::optional<Engine::Json> WriteJson(const char* text)
    {
        return WriteJson(std::string_view(text));
    }
    static std::optional<Engine::Json> WriteJson(const std::optional<std::string>& text);
    template <typename T>
    requires(!std::is_convertible_v<const T&, std::string_view> &&
             !std::is_same_v<T, std::optional<std::string>>) static std::
        optional<Engine::Json> WriteJson(const T& /*value*/)
    {
        return InvalidValue();
    }

private:
    static std::optional<Engine::Json> InvalidValue();
};

}  // namespace Quorvane::Module::Scheme

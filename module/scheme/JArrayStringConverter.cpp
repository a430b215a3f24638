/*
 * Converts between a JSON array and its compact text, so an array spelled "[1, 2]" is carried as
 * "[1,2]".
 */
#include "module/scheme/JArrayStringConverter.h"

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;

std::optional<std::string> JArrayStringConverter::ReadJson(const Json& token)
{
    if (!token.is_array())
    {
        return std::nullopt;
    }
    return Engine::JsonWrite::Compact(token);
}

std::optional<Json> JArrayStringConverter::WriteJson(std::string_view text)
{
    Json array = Engine::JsonRead::Parse(text);
    // Text such as "{}" parses without error, so the array rule needs its own check.
    Engine::JsonRead::RequireArray(array, "JSON array text");
    return array;
}

std::optional<Json> JArrayStringConverter::WriteJson(const std::optional<std::string>& text)
{
    // Absent text is logged and gives none, while text that is not an array throws.
    if (!text)
    {
        return InvalidValue();
    }
    return WriteJson(std::string_view(*text));
}

std::optional<Json> JArrayStringConverter::InvalidValue()
{
    Engine::Log::Error("[JArrayStringConverter.WriteJson] Invalid value type");
    return std::nullopt;
}

}  // namespace Quorvane::Module::Scheme

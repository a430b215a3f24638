/*
 * Turns JSON text into a document and moves its members into typed fields, with every conversion
 * failure reported as a JsonError. Text passes the depth scan before the JSON library sees it. The
 * Read* methods then look a member up, hand it to the matching To* conversion and assign the field
 * only once that has succeeded, so a throw leaves the field as it was. The conversions are lenient
 * between scalars but strict about shape, and share Fail for their messages. No state is kept
 * between calls.
 */
#include "engine/json/JsonRead.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

// Narrows the view without copying, so the result lives only as long as the caller's text. The
// casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes can
// be.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
    {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Equal lengths also keep the index into b in bounds below.
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = Trim(text);
    // std::from_chars rejects a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12, while "12px" and "1.0" give none, as does a
    // value beyond 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseFloat(std::string_view text)
{
    std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '+')
    {
        trimmed.remove_prefix(1);
    }
    if (trimmed.empty())
    {
        return std::nullopt;
    }
    // The writer spells non-finite floats out; accept them back.
    if (trimmed == "NaN")
    {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (trimmed == "Infinity")
    {
        return std::numeric_limits<double>::infinity();
    }
    if (trimmed == "-Infinity")
    {
        return -std::numeric_limits<double>::infinity();
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // std::from_chars itself accepts spellings such as "inf" and "nan"; the finite check refuses
    // them, leaving the exact names above as the only non-finite input. "1e999" fails through the
    // range error.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::string MemberPath(std::string_view key) { return std::string(key); }

}  // namespace

// A single pass with a counter instead of recursion, so hostile nesting costs no stack here. With
// maxDepth 2, "[[1]]" passes and "[[[" fails at the third bracket.
bool JsonRead::IsWithinDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            if (c == '\\')
            {
                // Steps over the escaped character, so that \" does not end the string and expose
                // its brackets to the count.
                ++i;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
            {
                return false;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            // Reached only above zero, so stray closers cannot push the count negative and allow
            // extra levels later.
            --depth;
        }
    }
    return true;
}

Json JsonRead::Parse(std::string_view text)
{
    if (Trim(text).empty())
    {
        return nullptr;
    }
    // Has to precede Json::parse, since the limit is there to stop deep text before it is decoded.
    if (!IsWithinDepth(text))
    {
        throw JsonError("JSON nests deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::exception& e)
    {
        throw JsonError(e.what());
    }
}

// Blank text is not a failure here: it gives a present value holding JSON null, unlike the empty
// optional for bad text.
std::optional<Json> JsonRead::TryParse(std::string_view text)
{
    try
    {
        return Parse(text);
    }
    catch (const JsonError&)
    {
        return std::nullopt;
    }
}

// Unlike ToString, this accepts arrays and objects and never rejects a value for its type.
std::optional<std::string> JsonRead::AsText(const Json& value)
{
    if (value.is_null())
    {
        return std::nullopt;
    }
    if (value.is_string())
    {
        return value.get<std::string>();
    }
    return JsonWrite::Compact(value);
}

bool JsonRead::HasMember(const Json& object, std::string_view key)
{
    return object.is_object() && object.find(key) != object.end();
}

// An absent member and one that is null both give none; HasMember tells them apart.
std::optional<std::string> JsonRead::MemberAsText(const Json& object, std::string_view key)
{
    if (!object.is_object())
    {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end())
    {
        return std::nullopt;
    }
    return AsText(*it);
}

void JsonRead::RequireObject(const Json& value, std::string_view typeName)
{
    if (!value.is_object())
    {
        throw JsonError("Cannot deserialize the current JSON " + TypeName(value) + " into type '" +
                        std::string(typeName) + "': a JSON object is required");
    }
}

void JsonRead::RequireArray(const Json& value, std::string_view typeName)
{
    if (!value.is_array())
    {
        throw JsonError("Cannot deserialize the current JSON " + TypeName(value) + " into a list of '" +
                        std::string(typeName) + "': a JSON array is required");
    }
}

// The pointer refers into `object` and is valid only while that stays alive and unmodified. A
// value that is not an object finds nothing and so reads as absent, which is why the shape is
// checked separately by RequireObject.
const Json* JsonRead::FindMember(const Json& object, std::string_view key)
{
    auto it = object.find(key);
    return it != object.end() ? &*it : nullptr;
}

// A null member clears the field, whereas an absent one keeps it.
void JsonRead::ReadString(const Json& object, std::string_view key, std::optional<std::string>& field)
{
    if (const Json* member = FindMember(object, key))
    {
        field = ToString(*member, key);
    }
}

// null is not a way to reset the field: ToInt throws for it, as ToBool does in ReadBool.
void JsonRead::ReadInt(const Json& object, std::string_view key, std::int32_t& field)
{
    if (const Json* member = FindMember(object, key))
    {
        field = ToInt(*member, key);
    }
}

void JsonRead::ReadBool(const Json& object, std::string_view key, bool& field)
{
    if (const Json* member = FindMember(object, key))
    {
        field = ToBool(*member, key);
    }
}

void JsonRead::ReadFloatMap(const Json& object, std::string_view key, std::optional<FloatMap>& field)
{
    const Json* member = FindObjectMember(object, key, field);
    if (member == nullptr)
    {
        // Either the key is absent or it was null, in which case FindObjectMember has already
        // reset the field.
        return;
    }
    // Works on a copy, so an entry that throws halfway leaves the field whole. Starting from {x:
    // 1}, the member {"x": "NaN", "y": 2} gives {x: 1, y: 2}.
    FloatMap map = field.value_or(FloatMap{});
    for (const auto& [name, value] : member->items())
    {
        const std::string path = MemberPath(key) + "." + name;
        const float number = ToFloat(value, path);
        if (std::isfinite(number))
        {
            map[name] = number;
            continue;
        }
        // NaN or a number beyond float's range would spread through every transform it reaches.
        map.emplace(name, 0.0f);
        Log::Warning("[JsonRead] " + path + " is not a finite number (" + value.dump() +
                     "); it keeps its default");
    }
    field = std::move(map);
}

void JsonRead::ReadObject(const Json& object, std::string_view key, std::optional<Json>& field)
{
    if (const Json* member = FindObjectMember(object, key, field))
    {
        field = *member;
    }
}

std::optional<std::string> JsonRead::ToString(const Json& value, std::string_view path)
{
    if (value.is_null())
    {
        return std::nullopt;
    }
    if (value.is_string())
    {
        return value.get<std::string>();
    }
    // Scalars become their JSON text, 5 giving "5" and true giving "true"; arrays and objects
    // fail.
    if (value.is_number() || value.is_boolean())
    {
        return JsonWrite::Compact(value);
    }
    Fail(path, "string", value);
}

std::int32_t JsonRead::ToInt(const Json& value, std::string_view path)
{
    std::optional<std::int64_t> integer;
    if (value.is_number_integer())
    {
        // Unsigned values above the signed range are out of range anyway.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        {
            Fail(path, "32-bit integer", value);
        }
        integer = value.get<std::int64_t>();
    }
    else if (value.is_number_float())
    {
        double number = value.get<double>();
        // Whole floats count as integers, so 3.0 gives 3 and 3.5 fails. The bound keeps the cast
        // within 64 bits and lies well outside the 32-bit range, so it refuses nothing that would
        // fit.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e10)
        {
            integer = static_cast<std::int64_t>(number);
        }
    }
    else if (value.is_string())
    {
        integer = ParseInteger(value.get_ref<const std::string&>());
    }
    if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
        *integer > std::numeric_limits<std::int32_t>::max())
    {
        Fail(path, "32-bit integer", value);
    }
    return static_cast<std::int32_t>(*integer);
}

// Any non-zero integer is true. Strings match only the two words, ignoring case and outer blanks,
// so " TRUE " is accepted but "1" is not; floats and null fail.
bool JsonRead::ToBool(const Json& value, std::string_view path)
{
    if (value.is_boolean())
    {
        return value.get<bool>();
    }
    if (value.is_number_integer())
    {
        return value.get<std::int64_t>() != 0;
    }
    if (value.is_string())
    {
        std::string_view text = Trim(value.get_ref<const std::string&>());
        if (EqualsIgnoreCase(text, "true"))
        {
            return true;
        }
        if (EqualsIgnoreCase(text, "false"))
        {
            return false;
        }
    }
    Fail(path, "boolean", value);
}

// The result may be NaN or infinite when the text spells it so; ReadFloatMap filters such values,
// and other callers have to expect them.
float JsonRead::ToFloat(const Json& value, std::string_view path)
{
    std::optional<double> number;
    if (value.is_number())
    {
        number = value.get<double>();
    }
    else if (value.is_string())
    {
        number = ParseFloat(value.get_ref<const std::string&>());
    }
    if (!number)
    {
        Fail(path, "float", value);
    }
    return static_cast<float>(*number);
}

std::string JsonRead::TypeName(const Json& value)
{
    switch (value.type())
    {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "float";
        default:
            return "value";
    }
}

void JsonRead::Fail(std::string_view path, std::string_view expected, const Json& value)
{
    // Arrays and objects are named by type only, which keeps a large document out of the message.
    // Text "abc" under key count reads: Error converting value "abc" to 32-bit integer. Path
    // 'count'.
    std::string shown = value.is_structured() ? TypeName(value) : JsonWrite::Compact(value);
    throw JsonError("Error converting value " + shown + " to " + std::string(expected) + ". Path '" +
                    std::string(path) + "'");
}

}  // namespace Quorvane::Engine

#pragma once
// Reading JSON the way the records do: parse a document, read a member "as text" (a string gives
// itself, any other value its compact JSON text), and typed member reads where an absent key
// leaves the field at its default. Values of a convertible type are converted (a number read as
// text, a numeric string read as a number); anything else throws JsonError naming the key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"

namespace Quorvane::Engine {

class JsonRead
{
public:
    // Deepest nesting of arrays and objects a document may have. Deeper text is refused before
    // it is decoded: decoding, copying and writing a document recurse once per level, and a
    // phone's thread stack is small. Real records nest a handful of levels.
    static constexpr int kMaxDepth = 64;

    // Whole document; empty or blank text gives null. Throws JsonError with the parser's message,
    // or when the text nests deeper than kMaxDepth.
    static Json Parse(std::string_view text);
    // True when no array or object in `text` lies deeper than `maxDepth` levels (strings are
    // skipped; the text need not be valid JSON).
    static bool IsWithinDepth(std::string_view text, int maxDepth = kMaxDepth);
    // Parse that never throws: none for text that is not JSON.
    static std::optional<Json> TryParse(std::string_view text);

    // A value as text: a string itself, null none, any other value its compact JSON text.
    static std::optional<std::string> AsText(const Json& value);
    // A member as text; none when `object` is not an object or lacks the member.
    static std::optional<std::string> MemberAsText(const Json& object, std::string_view key);
    static bool HasMember(const Json& object, std::string_view key);

    // Throws unless `value` is an object; `typeName` names the record in the message.
    static void RequireObject(const Json& value, std::string_view typeName);
    static void RequireArray(const Json& value, std::string_view typeName);

    // Typed member reads on an object. An absent key leaves `field` unchanged.
    static void ReadString(const Json& object, std::string_view key, std::optional<std::string>& field);
    static void ReadInt(const Json& object, std::string_view key, std::int32_t& field);
    static void ReadBool(const Json& object, std::string_view key, bool& field);
    // null sets none; an object fills the map, keeping entries it does not name when the map
    // already exists (so pre-set "x", "y", "z" stay first and stay 0 when missing). An entry that
    // is not finite as a float (NaN, infinities, 1e308) keeps its default (0 when new), with a
    // warning.
    static void ReadFloatMap(const Json& object, std::string_view key, std::optional<FloatMap>& field);
    // Any JSON object (null sets none).
    static void ReadObject(const Json& object, std::string_view key, std::optional<Json>& field);

    // Conversions of one value; `path` names it in the error message.
    static std::optional<std::string> ToString(const Json& value, std::string_view path);
    static std::int32_t ToInt(const Json& value, std::string_view path);
    static bool ToBool(const Json& value, std::string_view path);
    static float ToFloat(const Json& value, std::string_view path);

    // Name of a value's JSON type for messages ("string", "object", ...).
    static std::string TypeName(const Json& value);

private:
    [[noreturn]] static void Fail(std::string_view path, std::string_view expected, const Json& value);

    // The prologue every Read* shares: the member under `key`, or null when it is absent.
    static const Json* FindMember(const Json& object, std::string_view key);
    // For members that must be objects: null when absent, or when JSON null (which clears the
    // field); anything else but an object fails.
    template <typename T>
    static const Json* FindObjectMember(const Json& object, std::string_view key, std::optional<T>& field)
    {
        const Json* member = FindMember(object, key);
        if (member != nullptr && member->is_null())
        {
            field.reset();
            return nullptr;
        }
        if (member != nullptr && !member->is_object())
        {
            Fail(key, "object", *member);
        }
        return member;
    }
};

}  // namespace Quorvane::Engine

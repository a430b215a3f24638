/*
 * Builds a marker record with a fixed set of keys by walking one table of keys and kinds.
 * Normalise hands each table entry to ReadMember, which picks the check and the default by kind
 * and passes vectors on to Vector. The first mistyped value ends the walk: an empty optional
 * travels back up and the reason stays in the caller's error string.
 */
#include "host/listing-server/MarkerRecord.h"

#include <array>

namespace Quorvane::Host::Listing {

namespace {

using Json = MarkerRecord::Json;

enum class Kind
{
    Text,
    Vector,
    Flag,
};

struct Member
{
    const char* key;
    Kind kind;
};

// The record's keys in the order they are written.
constexpr std::array<Member, 14> kMembers = {{
    {"objectId", Kind::Text},
    {"currentPanoramaId", Kind::Text},
    {"nextPanoramaId", Kind::Text},
    {"position", Kind::Vector},
    {"nextRotation", Kind::Vector},
    {"price", Kind::Text},
    {"photo", Kind::Text},
    {"name", Kind::Text},
    {"type", Kind::Text},
    {"title", Kind::Text},
    {"description", Kind::Text},
    {"iconType", Kind::Text},
    {"iconUrl", Kind::Text},
    {"useCustomIcon", Kind::Flag},
}};

std::optional<Json> ReadMember(const Json& value, const Member& member, std::string& error)
{
    // A missing key and an explicit null count as the same; contains must come first because at()
    // throws on a missing key.
    const bool absent = !value.contains(member.key) || value.at(member.key).is_null();
    // The conditional yields a temporary copy, not a reference into value, and binding it to a
    // const reference keeps it alive until the function returns.
    const Json& given = absent ? Json() : value.at(member.key);
    switch (member.kind)
    {
        case Kind::Text:
            if (absent || given.is_string())
            {
                return given;
            }
            error = std::string("\"") + member.key + "\" must be a string or null";
            return std::nullopt;
        case Kind::Vector:
            // An absent vector goes in as an empty object, so it comes back as three zeros; Vector
            // itself refuses a null.
            return MarkerRecord::Vector(absent ? Json::object() : given, member.key, error);
        case Kind::Flag:
            if (absent || given.is_boolean())
            {
                return Json(absent ? false : given.get<bool>());
            }
            error = std::string("\"") + member.key + "\" must be a boolean";
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> MarkerRecord::Vector(const Json& value, const std::string& name, std::string& error)
{
    if (!value.is_object())
    {
        error = "\"" + name + "\" must be an object with numbers x, y and z";
        return std::nullopt;
    }
    Json vector = Json::object();
    for (const char* axis : {"x", "y", "z"})
    {
        const bool absent = !value.contains(axis) || value.at(axis).is_null();
        if (!absent && !value.at(axis).is_number())
        {
            error = "\"" + name + "." + axis + "\" must be a number";
            return std::nullopt;
        }
        // Integers are stored as doubles and gaps are filled, so {"y": 2} becomes x 0.0, y 2.0, z
        // 0.0.
        vector[axis] = absent ? 0.0 : value.at(axis).get<double>();
    }
    return vector;
}

std::optional<Json> MarkerRecord::Normalise(const Json& value, std::string& error)
{
    if (!value.is_object())
    {
        error = "a marker must be a JSON object";
        return std::nullopt;
    }
    Json record = Json::object();
    // The JSON type keeps insertion order, so the table's order becomes the record's order
    // whatever order the request used.
    for (const Member& member : kMembers)
    {
        std::optional<Json> read = ReadMember(value, member, error);
        if (!read)
        {
            return std::nullopt;
        }
        record[member.key] = std::move(*read);
    }
    return record;
}

}  // namespace Quorvane::Host::Listing

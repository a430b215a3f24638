#include "engine/json/JsonWrite.h"

#include <charconv>
#include <cmath>

namespace Quorvane::Engine {

std::string JsonWrite::Compact(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonWrite::Float(float value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0.0f ? "Infinity" : "-Infinity";
    }
    // The double nearest to the float's shortest decimal prints back as that decimal, so the
    // document reads 147.7925 rather than the float's full binary expansion.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double nearest = 0.0;
    std::from_chars(buffer, written.ptr, nearest);
    return nearest;
}

Json JsonWrite::String(const std::optional<std::string>& value)
{
    if (!value)
    {
        return nullptr;
    }
    return *value;
}

Json JsonWrite::Map(const std::optional<FloatMap>& map)
{
    if (!map)
    {
        return nullptr;
    }
    Json object = Json::object();
    for (const auto& [key, value] : *map)
    {
        object[key] = Float(value);
    }
    return object;
}

}  // namespace Quorvane::Engine

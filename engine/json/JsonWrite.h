#pragma once
// Writing JSON in the form the host and the web viewer exchange: compact text, members in the
// order they were added, absent strings and maps as null, floats in their shortest float form
// with a decimal point (0.0, 209.0, 147.7925), UTF-8 passed through unescaped.

#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace Quorvane::Engine {

class JsonWrite
{
public:
    // Compact text; never throws (bytes that are not UTF-8 become U+FFFD).
    static std::string Compact(const Json& value);

    // A float as a JSON number that prints as the float's shortest text. Non-finite values are
    // written as the strings "NaN", "Infinity" and "-Infinity", which the reader accepts back.
    static Json Float(float value);
    static Json String(const std::optional<std::string>& value);
    // An object with the map's entries in order; null when absent.
    static Json Map(const std::optional<FloatMap>& map);
};

}  // namespace Quorvane::Engine

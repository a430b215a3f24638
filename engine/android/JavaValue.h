#pragma once
// A value passed to or read from the Java side: null, a string, or an opaque Java object
// (for example the running activity), known on the desktop by a name.

#include <string>

namespace Quorvane::Engine {

struct JavaValue
{
    enum class Kind
    {
        Null,
        String,
        Object,
    };
    Kind kind = Kind::Null;
    std::string text;  // the string, or the object's name

    static JavaValue Null() { return {}; }
    static JavaValue String(std::string value) { return {Kind::String, std::move(value)}; }
    static JavaValue Object(std::string name) { return {Kind::Object, std::move(name)}; }
    bool operator==(const JavaValue&) const = default;
};

}  // namespace Quorvane::Engine

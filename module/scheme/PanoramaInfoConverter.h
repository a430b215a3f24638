#pragma once
// Reads and writes panoramas where a document holds either one panorama object or an array of
// them. Anything else reads as none; writing anything but panoramas writes nothing and logs.

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/json/Json.h"
#include "module/scheme/PanoramaInfo.h"

namespace Quorvane::Module::Scheme {

class PanoramaInfoConverter
{
public:
    using Value = std::variant<std::monostate, PanoramaInfo::Ptr, std::vector<PanoramaInfo::Ptr>>;

    // Throws Engine::JsonError when an object does not decode as a panorama.
    static Value ReadJson(const Engine::Json& token);

    static std::optional<Engine::Json> WriteJson(const PanoramaInfo& value);
    static std::optional<Engine::Json> WriteJson(const PanoramaInfo::Ptr& value);
    static std::optional<Engine::Json> WriteJson(const std::vector<PanoramaInfo::Ptr>& value);
    static std::optional<Engine::Json> WriteJson(const Value& value);
    template <typename T>
    requires(!std::is_convertible_v<const T&, const PanoramaInfo&> &&
             !std::is_convertible_v<const T&, const PanoramaInfo::Ptr&> &&
             !std::is_convertible_v<const T&, const std::vector<PanoramaInfo::Ptr>&> &&
             !std::is_same_v<T, Value>) static std::optional<Engine::Json> WriteJson(const T& /*value*/)
    {
        return InvalidValue();
    }

private:
    static std::optional<Engine::Json> InvalidValue();
};

}  // namespace Quorvane::Module::Scheme

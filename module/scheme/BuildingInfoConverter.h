#pragma once
// Reads and writes buildings where a document holds either one building object or an array of
// them (the listing's "building"). Anything else reads as none; writing anything but buildings
// writes nothing and logs.

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/json/Json.h"
#include "module/scheme/BuildingInfo.h"

namespace Quorvane::Module::Scheme {

class BuildingInfoConverter
{
public:
    using Value = std::variant<std::monostate, BuildingInfo::Ptr, std::vector<BuildingInfo::Ptr>>;

    // Throws Engine::JsonError when an object does not decode as a building.
    static Value ReadJson(const Engine::Json& token);

    static std::optional<Engine::Json> WriteJson(const BuildingInfo& value);
    static std::optional<Engine::Json> WriteJson(const BuildingInfo::Ptr& value);
    static std::optional<Engine::Json> WriteJson(const std::vector<BuildingInfo::Ptr>& value);
    static std::optional<Engine::Json> WriteJson(const Value& value);
    template <typename T>
    requires(!std::is_convertible_v<const T&, const BuildingInfo&> &&
             !std::is_convertible_v<const T&, const BuildingInfo::Ptr&> &&
             !std::is_convertible_v<const T&, const std::vector<BuildingInfo::Ptr>&> &&
             !std::is_same_v<T, Value>) static std::optional<Engine::Json> WriteJson(const T& /*value*/)
    {
        return InvalidValue();
    }

private:
    static std::optional<Engine::Json> InvalidValue();
};

}  // namespace Quorvane::Module::Scheme

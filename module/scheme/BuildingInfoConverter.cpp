#include "module/scheme/BuildingInfoConverter.h"

#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;

BuildingInfoConverter::Value BuildingInfoConverter::ReadJson(const Json& token)
{
    if (token.is_object())
    {
        return BuildingInfo::FromJson(token);
    }
    if (token.is_array())
    {
        std::vector<BuildingInfo::Ptr> list;
        for (const Json& element : token)
        {
            list.push_back(BuildingInfo::FromJson(element));
        }
        return list;
    }
    return std::monostate{};
}

std::optional<Json> BuildingInfoConverter::WriteJson(const BuildingInfo& value) { return value.ToJson(); }

std::optional<Json> BuildingInfoConverter::WriteJson(const BuildingInfo::Ptr& value)
{
    if (value == nullptr)
    {
        return InvalidValue();
    }
    return value->ToJson();
}

std::optional<Json> BuildingInfoConverter::WriteJson(const std::vector<BuildingInfo::Ptr>& value)
{
    Json array = Json::array();
    for (const BuildingInfo::Ptr& building : value)
    {
        array.push_back(building != nullptr ? building->ToJson() : Json(nullptr));
    }
    return array;
}

std::optional<Json> BuildingInfoConverter::WriteJson(const Value& value)
{
    if (const auto* single = std::get_if<BuildingInfo::Ptr>(&value))
    {
        return WriteJson(*single);
    }
    if (const auto* list = std::get_if<std::vector<BuildingInfo::Ptr>>(&value))
    {
        return WriteJson(*list);
    }
    return InvalidValue();
}

std::optional<Json> BuildingInfoConverter::InvalidValue()
{
    Engine::Log::Error("[BuildingInfoConverter.WriteJson] Invalid value type");
    return std::nullopt;
}

}  // namespace Quorvane::Module::Scheme

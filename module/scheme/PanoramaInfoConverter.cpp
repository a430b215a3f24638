#include "module/scheme/PanoramaInfoConverter.h"

#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

using Engine::Json;

PanoramaInfoConverter::Value PanoramaInfoConverter::ReadJson(const Json& token)
{
    if (token.is_object())
    {
        return PanoramaInfo::FromJson(token);
    }
    if (token.is_array())
    {
        std::vector<PanoramaInfo::Ptr> list;
        for (const Json& element : token)
        {
            list.push_back(PanoramaInfo::FromJson(element));
        }
        return list;
    }
    return std::monostate{};
}

std::optional<Json> PanoramaInfoConverter::WriteJson(const PanoramaInfo& value) { return value.ToJson(); }

std::optional<Json> PanoramaInfoConverter::WriteJson(const PanoramaInfo::Ptr& value)
{
    if (value == nullptr)
    {
        return InvalidValue();
    }
    return value->ToJson();
}

std::optional<Json> PanoramaInfoConverter::WriteJson(const std::vector<PanoramaInfo::Ptr>& value)
{
    Json array = Json::array();
    for (const PanoramaInfo::Ptr& panorama : value)
    {
        array.push_back(panorama != nullptr ? panorama->ToJson() : Json(nullptr));
    }
    return array;
}

std::optional<Json> PanoramaInfoConverter::WriteJson(const Value& value)
{
    if (const auto* single = std::get_if<PanoramaInfo::Ptr>(&value))
    {
        return WriteJson(*single);
    }
    if (const auto* list = std::get_if<std::vector<PanoramaInfo::Ptr>>(&value))
    {
        return WriteJson(*list);
    }
    return InvalidValue();
}

std::optional<Json> PanoramaInfoConverter::InvalidValue()
{
    Engine::Log::Error("[PanoramaInfoConverter.WriteJson] Invalid value type");
    return std::nullopt;
}

}  // namespace Quorvane::Module::Scheme

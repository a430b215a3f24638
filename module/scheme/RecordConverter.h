#pragma once
// Reads and writes records of one scheme type where a document holds either one record object
// or an array of them. Anything else reads as none; writing anything but such records writes
// nothing and logs "[<Name>.WriteJson] Invalid value type". Record is a scheme class with
// FromJson/ToJson and a Ptr; Name is the named converter's class name, for the log line.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/json/Json.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

// A class name as a template argument.
template <std::size_t N>
struct ConverterName
{
    constexpr ConverterName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

template <typename Record, ConverterName Name>
class RecordConverter
{
public:
    using Ptr = typename Record::Ptr;
    using Value = std::variant<std::monostate, Ptr, std::vector<Ptr>>;

    // Throws Engine::JsonError when an object does not decode as a record.
    static Value ReadJson(const Engine::Json& token)
    {
        if (token.is_object())
        {
            return Record::FromJson(token);
        }
        if (token.is_array())
        {
            std::vector<Ptr> list;
            for (const Engine::Json& element : token)
            {
                list.push_back(Record::FromJson(element));
            }
            return list;
        }
        return std::monostate{};
    }

    static std::optional<Engine::Json> WriteJson(const Record& value) { return value.ToJson(); }
    static std::optional<Engine::Json> WriteJson(const Ptr& value)
    {
        if (value == nullptr)
        {
            return InvalidValue();
        }
        return value->ToJson();
    }
    static std::optional<Engine::Json> WriteJson(const std::vector<Ptr>& value)
    {
        Engine::Json array = Engine::Json::array();
        for (const Ptr& record : value)
        {
            array.push_back(record != nullptr ? record->ToJson() : Engine::Json(nullptr));
        }
        return array;
    }
    static std::optional<Engine::Json> WriteJson(const Value& value)
    {
        if (const auto* single = std::get_if<Ptr>(&value))
        {
            return WriteJson(*single);
        }
        if (const auto* list = std::get_if<std::vector<Ptr>>(&value))
        {
            return WriteJson(*list);
        }
        return InvalidValue();
    }
    template <typename T>
    requires(!std::is_convertible_v<const T&, const Record&> &&
             !std::is_convertible_v<const T&, const Ptr&> &&
             !std::is_convertible_v<const T&, const std::vector<Ptr>&> &&
             !std::is_same_v<T, Value>) static std::optional<Engine::Json> WriteJson(const T& /*value*/)
    {
        return InvalidValue();
    }

private:
    static std::optional<Engine::Json> InvalidValue()
    {
        Engine::Log::Error(std::string("[") + Name.value + ".WriteJson] Invalid value type");
        return std::nullopt;
    }
};

}  // namespace Quorvane::Module::Scheme

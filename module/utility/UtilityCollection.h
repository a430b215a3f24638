#pragma once
// Guarded map access, lazy creation of maps, lists and objects, and deep copies. A map, list or
// object "of none" is a null pointer; the messages and defaults are what callers rely on.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Log.h"

namespace Quorvane::Module::Utility {

class UtilityCollection
{
public:
    // The value under `key`, or the value type's default with a log line.
    template <typename Map>
    static typename Map::mapped_type GetMapValue(const Map* dictionary, const typename Map::key_type& key)
    {
        if (dictionary == nullptr)
        {
            Engine::Log::Error("[CollectionUtility.GetValue] Dictionary is null");
            return typename Map::mapped_type{};
        }
        auto found = dictionary->find(key);
        if (found == dictionary->end())
        {
            Engine::Log::Error("[CollectionUtility.GetValue] Dictionary not contain key = " + ToText(key));
            return typename Map::mapped_type{};
        }
        return found->second;
    }

    // True when `map` holds every key; reports only the first missing one. Keys must be of a
    // primitive type or text.
    template <typename Map, typename Key>
    static bool IsContainsKey(const Map* map, const std::vector<Key>* keys)
    {
        if (map == nullptr)
        {
            return false;
        }
        if (keys == nullptr)
        {
            Engine::Log::Error("[Utility.IsContainsKey] Key array can't be null.");
            return false;
        }
        if constexpr (!(std::is_arithmetic_v<Key> || std::is_enum_v<Key> || std::is_same_v<Key, std::string>))
        {
            Engine::Log::Error(
                "[Utility.IsContainsKey] This function only support string and prmitive type.");
            return false;
        }
        else
        {
            for (const Key& key : *keys)
            {
                if (!map->contains(key))
                {
                    Engine::Log::Error("[Utility.IsContainsKey] Current data map doesn't contain key = " +
                                       ToText(key));
                    return false;
                }
            }
            return true;
        }
    }

    // Makes the object when there is none; returns it.
    template <typename T>
    static std::shared_ptr<T>& Initialize(std::shared_ptr<T>& instance)
    {
        if (!instance)
        {
            instance = std::make_shared<T>();
        }
        return instance;
    }

    // Stores `value` under `key`, making the map first when there is none.
    template <typename Map, typename Key, typename Value>
    static void Append(std::shared_ptr<Map>& dictionary, Key&& key, Value&& value)
    {
        Initialize(dictionary);
        (*dictionary)[std::forward<Key>(key)] = std::forward<Value>(value);
    }

    // Appends `value` to the list under `key`, making the map and the list when missing.
    template <typename Map, typename Key, typename Value>
    static void AppendList(std::shared_ptr<Map>& dictionary, Key&& key, Value&& value)
    {
        Initialize(dictionary);
        (*dictionary)[std::forward<Key>(key)].push_back(std::forward<Value>(value));
    }

    // `source`, or an empty sequence when there is none.
    template <typename Sequence>
    static const Sequence& OrEmptyIfNull(const Sequence* source)
    {
        static const Sequence empty{};
        return source != nullptr ? *source : empty;
    }

    // A copy that shares no object with the source, while objects shared inside the source stay
    // shared inside the copy.
    template <typename T>
    static T DeepClone(const T& source)
    {
        CloneMemo memo;
        return CloneValue(source, memo);
    }

    template <typename Key>
    static std::string ToText(const Key& key)
    {
        if constexpr (std::is_same_v<Key, std::string>)
        {
            return key;
        }
        else if constexpr (std::is_enum_v<Key>)
        {
            return std::to_string(static_cast<long long>(key));
        }
        else
        {
            std::ostringstream out;
            out << key;
            return out.str();
        }
    }

private:
    using CloneMemo = std::map<const void*, std::shared_ptr<void>>;

    template <typename T>
    struct IsSharedPtr : std::false_type
    {
    };
    template <typename T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
    {
    };
    template <typename T>
    struct IsVector : std::false_type
    {
    };
    template <typename T, typename A>
    struct IsVector<std::vector<T, A>> : std::true_type
    {
    };
    template <typename T>
    struct IsMap : std::false_type
    {
    };
    template <typename K, typename V, typename C, typename A>
    struct IsMap<std::map<K, V, C, A>> : std::true_type
    {
    };
    template <typename K, typename V, typename H, typename E, typename A>
    struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type
    {
    };

    template <typename T>
    static T CloneValue(const T& source, CloneMemo& memo)
    {
        if constexpr (IsSharedPtr<T>::value)
        {
            using Element = typename T::element_type;
            if (!source)
            {
                return nullptr;
            }
            auto known = memo.find(source.get());
            if (known != memo.end())
            {
                return std::static_pointer_cast<Element>(known->second);
            }
            auto copy = std::make_shared<std::remove_const_t<Element>>(CloneValue(*source, memo));
            memo[source.get()] = copy;
            return copy;
        }
        else if constexpr (IsVector<T>::value)
        {
            T copy;
            copy.reserve(source.size());
            for (const auto& item : source)
            {
                copy.push_back(CloneValue(item, memo));
            }
            return copy;
        }
        else if constexpr (IsMap<T>::value)
        {
            T copy;
            for (const auto& [key, value] : source)
            {
                copy.emplace(key, CloneValue(value, memo));
            }
            return copy;
        }
        else
        {
            return source;
        }
    }
};

}  // namespace Quorvane::Module::Utility

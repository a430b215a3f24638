#pragma once
// Extension operations on vectors, colours, transforms, lists and polylines. A list or polyline
// "of none" is a null pointer; the failures are logged and answered with defaults.

#include <vector>

#include "engine/graphics/Polyline.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

class ExtendedFunction
{
public:
    static Quorvane::Engine::Vector2 ModifyX(Quorvane::Engine::Vector2 vec, float value)
    {
        return {value, vec.y};
    }
    static Quorvane::Engine::Vector2 ModifyY(Quorvane::Engine::Vector2 vec, float value)
    {
        return {vec.x, value};
    }
    static Quorvane::Engine::Vector3 ModifyX(Quorvane::Engine::Vector3 vec, float value)
    {
        return {value, vec.y, vec.z};
    }
    static Quorvane::Engine::Vector3 ModifyY(Quorvane::Engine::Vector3 vec, float value)
    {
        return {vec.x, value, vec.z};
    }
    static Quorvane::Engine::Vector3 ModifyZ(Quorvane::Engine::Vector3 vec, float value)
    {
        return {vec.x, vec.y, value};
    }

    // Identity local transform.
    static void Init(Quorvane::Engine::Transform& t);
    static void DestroyAllChild(Quorvane::Engine::Transform& t);
    // Children end up where they would be under an identity `t`; `t` stays put.
    static void InitOnlyRoot(Quorvane::Engine::Transform& t);
    // As InitOnlyRoot, and `t` moves to the world point `center` so it turns about that point.
    static void ResetPivot(Quorvane::Engine::Transform& t, Quorvane::Engine::Vector3 center);

    static Quorvane::Engine::Vector3 EntryProduct(Quorvane::Engine::Vector3 t, Quorvane::Engine::Vector3 s)
    {
        return Quorvane::Engine::Vector3::Scale(t, s);
    }
    static Quorvane::Engine::Color Purple(Quorvane::Engine::Color /*t*/)
    {
        return {102 / 255.0f, 46 / 255.0f, 145 / 255.0f, 1.0f};
    }
    static Quorvane::Engine::Color Peach(Quorvane::Engine::Color /*t*/)
    {
        return {235 / 255.0f, 9 / 255.0f, 116 / 255.0f, 1.0f};
    }

    // The map's values in its enumeration order.
    template <typename Map>
    static std::vector<typename Map::mapped_type> ConvertToList(const Map& map)
    {
        std::vector<typename Map::mapped_type> values;
        values.reserve(map.size());
        for (const auto& entry : map)
        {
            values.push_back(entry.second);
        }
        return values;
    }

    template <typename T>
    static T GetLast(const std::vector<T>* list)
    {
        if (list == nullptr)
        {
            Quorvane::Engine::Log::Error("[ExtendedFunction.List.GetLast] List is null.");
            return T{};
        }
        if (list->empty())
        {
            Quorvane::Engine::Log::Error("[ExtendedFunction.List.GetLast] List is empty.");
            return T{};
        }
        return list->back();
    }

    template <typename T>
    static void RemoveLast(std::vector<T>* list)
    {
        if (list == nullptr)
        {
            Quorvane::Engine::Log::Error("[ExtendedFunction.List.RemoveLast] List is null.");
            return;
        }
        if (list->empty())
        {
            Quorvane::Engine::Log::Error("[ExtendedFunction.List.RemoveLast] List is empty.");
            return;
        }
        list->pop_back();
    }

    static void SetLastPosition(Quorvane::Engine::Polyline* line, Quorvane::Engine::Vector3 position);
    // The last point, or the origin (with a log line) when there is none.
    static Quorvane::Engine::Vector3 GetLastPosition(const Quorvane::Engine::Polyline* line);
    static void AppendPosition(Quorvane::Engine::Polyline* line, Quorvane::Engine::Vector3 position);
};

#pragma once
// A non-owning handle to an engine object. It compares equal to null once the object is
// destroyed, which makes "does it still exist" a plain null check and rules out dangling pointers.

#include <cstddef>
#include <memory>

#include "engine/scene/Object.h"

namespace Quorvane::Engine {

template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object != nullptr && !object->IsDestroyed())
        {
            mLife = object->GetLife();
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const
    {
        if (!mLife || mLife->object == nullptr)
        {
            return nullptr;
        }
        return static_cast<T*>(mLife->object);
    }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <typename U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { mLife.reset(); }

private:
    std::shared_ptr<ObjectLife> mLife;
};

}  // namespace Quorvane::Engine

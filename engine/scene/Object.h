#pragma once
// Base of every engine object: scene objects, components and assets. An object has a name, a
// unique id and a liveness record that non-owning handles (Ref<T>) watch, so a handle to a
// destroyed object reads as null instead of dangling.

#include <cstdint>
#include <memory>
#include <string>

namespace Quorvane::Engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife
{
    Object* object = nullptr;
};

class Object
{
public:
    explicit Object(std::string name = {});
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    std::uint64_t GetId() const { return mId; }

    // True once the object was destroyed (assets stay allocated while a holder keeps them).
    bool IsDestroyed() const { return mLife->object == nullptr; }

    const std::shared_ptr<ObjectLife>& GetLife() const { return mLife; }

protected:
    // Marks the object destroyed for every handle; subclasses free their resources after it.
    void MarkDestroyed() { mLife->object = nullptr; }

private:
    std::string mName;
    std::uint64_t mId;
    std::shared_ptr<ObjectLife> mLife;
};

}  // namespace Quorvane::Engine

/*
 * Gives each new object an id from an atomic counter and a liveness record that the destructor
 * clears.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace Quorvane::Engine {

namespace {
std::atomic<std::uint64_t> gNextObjectId{1};
}

Object::Object(std::string name)
    : mName(std::move(name)), mId(gNextObjectId.fetch_add(1)), mLife(std::make_shared<ObjectLife>())
{
    mLife->object = this;
}

Object::~Object() { mLife->object = nullptr; }

}  // namespace Quorvane::Engine

#include "engine/android/JavaBridge.h"

#include <atomic>

namespace Quorvane::Engine {

namespace {
std::atomic<JavaBridge*> gCurrentBridge{nullptr};
}

JavaBridge* JavaBridge::Current() { return gCurrentBridge.load(); }
void JavaBridge::SetCurrent(JavaBridge* bridge) { gCurrentBridge.store(bridge); }

}  // namespace Quorvane::Engine

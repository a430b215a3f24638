#pragma once
// {"dump": "<what>"}: prints one JSON line describing a part of the running module. Each family
// of dumps adds its value here ("scene", "model", ...); the step checks the value when the script
// is loaded and dispatches on it when it runs.

#include <functional>
#include <string>

#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

using DumpHandler = std::function<void(StepContext& context)>;

// Makes `value` a known dump; a second handler for the same value replaces the first.
void AddDumpHandler(const std::string& value, DumpHandler handler);

}  // namespace Quorvane::Host

#pragma once
// The headset's steps: {"head": ...} sets the head pose; DescribeHeadset adds the headset's fields
// to the view dump.

#include <nlohmann/json.hpp>

#include "host/player/StepRegistry.h"

namespace Quorvane::Host {

// The flat camera's turn, the headset device and whether it renders, the head pose, the gaze
// target and its timer, and the curved menu.
void DescribeHeadset(const StepContext& context, nlohmann::ordered_json& fields);

}  // namespace Quorvane::Host

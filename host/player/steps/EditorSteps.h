#pragma once
// The marker editor's part of the view dump: its state, the sizes of its four maps, the
// return stack and the edited marker, or null while the editor is closed.

#include <nlohmann/json.hpp>

namespace Quorvane::Host {

nlohmann::ordered_json DescribeEditor();

}  // namespace Quorvane::Host

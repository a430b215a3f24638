#pragma once
// The JSON document type every decoder and encoder shares: members keep the order in which they
// were read or written, which is what the host and the web viewer exchange.

#include <string>

#include <nlohmann/json.hpp>

namespace Quorvane::Engine {

using Json = nlohmann::ordered_json;

// A map of text to float that enumerates in insertion order ("x", "y", "z" first).
using FloatMap = nlohmann::ordered_map<std::string, float>;

}  // namespace Quorvane::Engine

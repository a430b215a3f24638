#pragma once
// The marker record as the server stores and answers it: the module's marker JSON with every key
// in its fixed order, absent texts as null and both vectors complete. Records from a request are
// checked member by member, so a mistyped value is refused rather than stored.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvane::Host::Listing {

class MarkerRecord
{
public:
    using Json = nlohmann::ordered_json;

    // The normalised record, or none with the reason in `error`. Unknown members are dropped.
    static std::optional<Json> Normalise(const Json& value, std::string& error);

    // {"x": .., "y": .., "z": ..} from an object whose members are numbers (missing ones are 0).
    static std::optional<Json> Vector(const Json& value, const std::string& name, std::string& error);
};

}  // namespace Quorvane::Host::Listing

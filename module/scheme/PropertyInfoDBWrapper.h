#pragma once
// A listing as stored: its UID and its JSON text.

#include <optional>
#include <string>

namespace Quorvane::Module::Scheme {

class PropertyInfoDBWrapper
{
public:
    PropertyInfoDBWrapper() = default;
    PropertyInfoDBWrapper(std::optional<std::string> uid, std::optional<std::string> content)
        : PropertyUID(std::move(uid)), PropertyInfoContent(std::move(content))
    {
    }

    std::optional<std::string> PropertyUID;
    std::optional<std::string> PropertyInfoContent;
};

}  // namespace Quorvane::Module::Scheme

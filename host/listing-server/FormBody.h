#pragma once
// An "application/x-www-form-urlencoded" body read strictly: every field once, every escape
// complete. Only the body counts; a query string never adds or replaces a field.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvane::Host::Listing {

class FormBody
{
public:
    // The fields in body order, or none with the reason in `error`.
    static std::optional<FormBody> Parse(std::string_view body, std::string& error);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return mFields; }
    const std::string* Find(std::string_view name) const;

private:
    static std::optional<std::string> Decode(std::string_view text);

    std::vector<std::pair<std::string, std::string>> mFields;
};

}  // namespace Quorvane::Host::Listing

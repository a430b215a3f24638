/*
 * Keeps the names as compile-time string views, so they need no instance and no start-up order;
 * each views a string literal and stays valid for the whole run of the program.
 */
#pragma once
// Names of the storage tables and their key columns.

#include <string_view>

namespace Quorvane::Module::Scheme {

class SchemeConstant
{
public:
    static constexpr std::string_view PropertyInfoWrapperDBName = "PropertyInfoDBFormation";
    static constexpr std::string_view PropertyInfoWrapperUID = "PropertyUID";
    static constexpr std::string_view PanoramaInfoUID = "UID";
    static constexpr std::string_view MarkerDBName = "StandPointData";
    static constexpr std::string_view UserAccountTable = "UserAccount";
    static constexpr std::string_view UserAccountUID = "UID";
};

}  // namespace Quorvane::Module::Scheme

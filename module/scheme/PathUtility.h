#pragma once
// The root folders of the listing, building and panorama item files, fixed below the persistent
// data folder when first used, and the folder creation they need.

#include <string>

#include "module/scheme/SchemeBase.h"

namespace Quorvane::Module::Scheme {

class SchemeBase::PathUtility
{
public:
    static const std::string& RootProperty();
    static const std::string& RootBuilding();
    static const std::string& RootPanorama();

    static void CreateAllRootFolder();
    // Creates a missing folder (with its parents); a failure is logged, never thrown.
    static bool CreateFolder(const std::string& path);
};

}  // namespace Quorvane::Module::Scheme

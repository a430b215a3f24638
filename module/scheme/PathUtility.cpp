/*
 * Builds the three root folder paths from the persistent data path and creates the folders on
 * disk.
 */
#include "module/scheme/PathUtility.h"

#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Module::Scheme {

using Engine::Application;
using Engine::Log;

const std::string& SchemeBase::PathUtility::RootProperty()
{
    // A function-local static is built on the first call only, so the data path must be final by
    // then; a later change is not picked up.
    static const std::string root = Application::GetPersistentDataPath() + "/PropertyData/";
    return root;
}

const std::string& SchemeBase::PathUtility::RootBuilding()
{
    static const std::string root = Application::GetPersistentDataPath() + "/BuildingData/";
    return root;
}

const std::string& SchemeBase::PathUtility::RootPanorama()
{
    static const std::string root = Application::GetPersistentDataPath() + "/PanoramaData/";
    return root;
}

void SchemeBase::PathUtility::CreateAllRootFolder()
{
    // Results are not checked, so a failure on one root does not stop the next.
    CreateFolder(RootProperty());
    CreateFolder(RootBuilding());
    CreateFolder(RootPanorama());
}

bool SchemeBase::PathUtility::CreateFolder(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
    {
        return true;
    }
    std::filesystem::create_directories(path, error);
    // The error code is tested because create_directories also returns false, without an error,
    // when the folder already exists.
    if (error)
    {
        Log::Error("[MainController.CreateFolder] Occur exception = " + error.message());
        Log::Error("[MainController.CreateFolder] Stack trace = SchemeBase.PathUtility.CreateFolder(" + path +
                   ")");
        return false;
    }
    return true;
}

}  // namespace Quorvane::Module::Scheme

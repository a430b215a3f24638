/*
 * Holds what the receivers share: viewers, camera roots and flat cards handed in from the scene,
 * and the headset cards it creates itself. The setters only store their arguments, while
 * DownloadVRModeResources makes one instance each of the memo and tag templates. The controller
 * runs all of this once, before the first receiver starts, and receivers check for null on
 * whatever they take from here.
 */
#include "module/standpoint/StandPointEventResourcesWrapper.h"

#include <memory>

#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Prefab.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Module::StandPoint {

using Engine::Log;

namespace {

constexpr const char* kOrigin = "[StandPointEventResourcesWrapper.DownloadVRModeResources] ";

// Reads from the packaged resources, not over a network. A null result has already been logged, so
// callers simply skip it.
std::shared_ptr<Engine::Asset> LoadTemplate(const std::string& path)
{
    std::shared_ptr<Engine::Asset> asset = Engine::PackagedResources::Load(path, Engine::AssetKind::Any);
    if (asset == nullptr)
    {
        Log::Error(std::string(kOrigin) + "Can not find path [" + path + "]");
    }
    return asset;
}

// An instance of a template, or none (with the error line) when the resource is no template.
Engine::SceneObject* MakeInstance(Engine::Scene& scene, const std::shared_ptr<Engine::Asset>& asset)
{
    // The cast gives null for an asset of another type, which then ends in the same error as a
    // failed instantiation. The asset itself must not be null, since the error line reads its
    // name.
    auto prefab = std::dynamic_pointer_cast<Engine::Prefab>(asset);
    Engine::SceneObject* instance = prefab != nullptr ? prefab->Instantiate(scene) : nullptr;
    if (instance == nullptr)
    {
        Log::Error(std::string(kOrigin) + "[" + asset->GetName() + "] is not a scene object");
    }
    return instance;
}

}  // namespace

void StandPointEventResourcesWrapper::SetPointResources(StandPointViewer* inGlass, StandPointViewer* preview,
                                                        Engine::Transform* cameraRootCurved,
                                                        Engine::Transform* cameraRootPreview)
{
    mViewerInGlass = inGlass;
    mViewerVRPreview = preview;
    mCameraRootCurved = cameraRootCurved;
    mCameraRootPreview = cameraRootPreview;
}

void StandPointEventResourcesWrapper::SetNoteAndTagResources(Engine::Transform* note,
                                                             StandPointUserMenuTag* tag)
{
    mOverlayUINote = note;
    mOverlayUITag = tag;
}

// The memo comes first, and the two kinds of failure differ. A template that can't be found skips
// only its own block, but one that yields no instance ends the method, so after a bad memo the tag
// isn't loaded either.
void StandPointEventResourcesWrapper::DownloadVRModeResources(Engine::Scene& scene)
{
    if (std::shared_ptr<Engine::Asset> memo = LoadTemplate(std::string(mDownloadFolder) + mDownloadPathMemo))
    {
        Engine::SceneObject* instance = MakeInstance(scene, memo);
        if (instance == nullptr)
        {
            return;
        }
        mVRModeUINote = &instance->GetTransform();
    }
    if (std::shared_ptr<Engine::Asset> tag = LoadTemplate(std::string(mDownloadFolder) + mDownloadPathTag))
    {
        Engine::SceneObject* instance = MakeInstance(scene, tag);
        if (instance == nullptr)
        {
            return;
        }
        // The menu is kept only if the instance carries the component; otherwise the tag receiver
        // finds none and opens no headset card.
        auto* menu = instance->GetComponent<StandPointUserMenuTag>();
        if (menu == nullptr)
        {
            Log::Error(std::string(kOrigin) + "[" + tag->GetName() +
                       "] not contain component [StandPointUserMenuTag]");
            return;
        }
        mVRModeUITag = menu;
    }
    // The scale CallUIVRMode gives each headset card. This line is also reached when a template
    // was not found.
    mVRModeUIScaleSize = Engine::Vector3::One();
}

}  // namespace Quorvane::Module::StandPoint

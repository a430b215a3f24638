#pragma once
// Builds the module's scene content: the managers, the event router, the camera rigs (yaw pivot,
// pitch pivot, camera; the headset rig with its two eyes), the marker containers, the sticker
// poles, the interface (preview buttons with their hints, the super view with the back buttons
// for both reading directions, the VR roots, the rotate hint, the spinner's root) and the alert
// panel. Every object has a stable name; tools and tests find interface elements by path
// ("Canvas/Preview/ButtonControl/ButtonEnterVR").

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace Quorvane::Module {

class ModuleScene
{
public:
    // Name of the scene object that carries NativeController and receives the host's calls.
    static constexpr const char* mHostObjectName = "NativeController";

    // Paths of the objects other parts and tools look up.
    static constexpr const char* PathPreview = "Canvas/Preview";
    static constexpr const char* PathButtonControl = "Canvas/Preview/ButtonControl";
    static constexpr const char* PathButtonEnterVR = "Canvas/Preview/ButtonControl/ButtonEnterVR";
    static constexpr const char* PathButtonEditImage = "Canvas/Preview/ButtonControl/ButtonEditImage";
    static constexpr const char* PathFunctionButtons = "Canvas/Preview/ButtonControl/FunctionButtons";
    static constexpr const char* PathButtonEditMarker =
        "Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditMarker";
    static constexpr const char* PathButtonEditAngle =
        "Canvas/Preview/ButtonControl/FunctionButtons/ButtonEditAngle";
    static constexpr const char* PathButtonChangePanorama =
        "Canvas/Preview/ButtonControl/FunctionButtons/ButtonChangePanorama";
    static constexpr const char* PathSuperView = "Canvas/SuperView";
    static constexpr const char* PathBackButtons = "Canvas/SuperView/BackButtons";
    static constexpr const char* PathButtonBackL = "Canvas/SuperView/BackButtons/ButtonBackL";
    static constexpr const char* PathButtonBackR = "Canvas/SuperView/BackButtons/ButtonBackR";
    static constexpr const char* PathRotateLandscape = "Canvas/RotateLandscape";
    static constexpr const char* PathCardboardUI = "Canvas/CardboardUI";
    static constexpr const char* PathLoadingRoot = "Canvas/Loading";
    static constexpr const char* PathCardboardRoot = "CardboardRoot";
    static constexpr const char* PathCameraRigPreview = "CameraRig";
    static constexpr const char* PathCameraPreview = "CameraRig/PitchPivot/CameraPreview";
    static constexpr const char* PathCameraRigCurved = "CardboardRoot/CameraRigCurved";
    static constexpr const char* PathHead = "CardboardRoot/CameraRigCurved/Head";
    static constexpr const char* PathAlertPanel = "AlertCanvas/AlertPanel";

    static void Build(Engine::Scene& scene);
    // The object at a path the builder made (inactive ones too). None there breaks the builder's
    // contract: test builds stop naming the path; release builds log it and get null.
    static Engine::SceneObject* Require(Engine::Scene& scene, std::string_view path);
    // Gives the panorama sphere its sky material and shaders; needs a graphics device.
    static void AttachGraphics(Engine::Scene& scene);
};

}  // namespace Quorvane::Module

#pragma once
// The headset's share of the module's scene: the gaze ray on the head, the gaze ring in the
// middle of the view, the curved menu in front of the viewer (building and panorama pages, home
// button, building title), the menu button that trails the head below the view, the templates
// of the menu's cells and page buttons, and the headset cameras' reach (the headset badges lie
// 2500 units out).

#include "engine/scene/Scene.h"

namespace Quorvane::Module {

class VRScene
{
public:
    static constexpr const char* PathGazeRing = "CardboardRoot/CameraRigCurved/Head/GazeRing/Circle";
    static constexpr const char* PathCurvedMenu = "CardboardRoot/CameraRigCurved/CurvedMenu";
    static constexpr const char* PathBuildingLoader =
        "CardboardRoot/CameraRigCurved/CurvedMenu/BuildingLoader";
    static constexpr const char* PathPanoramaLoader =
        "CardboardRoot/CameraRigCurved/CurvedMenu/PanoramaLoader";
    static constexpr const char* PathBuildingTitle = "CardboardRoot/CameraRigCurved/CurvedMenu/BuildingTitle";
    static constexpr const char* PathButtonHome = "CardboardRoot/CameraRigCurved/CurvedMenu/ButtonHome";
    static constexpr const char* PathMenuPivot = "CardboardRoot/CameraRigCurved/MenuButtonPivot";
    static constexpr const char* PathButtonMenu =
        "CardboardRoot/CameraRigCurved/MenuButtonPivot/MenuButton/Button";

    static constexpr const char* PathBuildingCellTemplate = "Prefabs/VR/BuildingCell";
    static constexpr const char* PathPanoramaGroupTemplate = "Prefabs/VR/PanoramaGroupCell";
    static constexpr const char* PathPanoramaButtonTemplate = "Prefabs/VR/PanoramaButton";
    static constexpr const char* PathPageNextTemplate = "Prefabs/VR/PageNext";
    static constexpr const char* PathPagePrevTemplate = "Prefabs/VR/PagePrev";

    // Distances from the head in scene units, and the world size of one layout unit there.
    static constexpr float MenuDistance = 600.0f;
    static constexpr float MenuScale = 0.6f;
    static constexpr float RingDistance = 300.0f;
    static constexpr float MenuButtonPitch = 49.0f;
    static constexpr int BuildingItemBuffer = 3;
    static constexpr int PanoramaItemBuffer = 4;

    // Runs after the camera rigs and the controllers are built.
    static void Build(Engine::Scene& scene);
    static void RegisterTemplates();
};

}  // namespace Quorvane::Module

#pragma once
// The marker editor's share of the module's scene: its buttons and hints over the panorama, the
// lower panel with the hotspot icons, the delete button and the endless list of panorama cells
// (pooled from the thumbnail cell template), the save button's status, and the editor itself
// with its references.

#include "engine/scene/Scene.h"

namespace Quorvane::Module {

class EditorScene
{
public:
    static constexpr const char* PathRoot = "Canvas/Editor";
    static constexpr const char* PathButtonAdd = "Canvas/Editor/ButtonAdd";
    static constexpr const char* PathButtonSave = "Canvas/Editor/ButtonSave";
    static constexpr const char* PathButtonDone = "Canvas/Editor/ButtonDone";
    static constexpr const char* PathButtonClose = "Canvas/Editor/ButtonClose";
    static constexpr const char* PathButtonBackground = "Canvas/Editor/ButtonBackground";
    static constexpr const char* PathSelector = "Canvas/Editor/PanoramaSelector";
    static constexpr const char* PathIconSelector = "Canvas/Editor/PanoramaSelector/IconSelector";
    static constexpr const char* PathButtonDelete =
        "Canvas/Editor/PanoramaSelector/IconSelector/ButtonDelete";
    static constexpr const char* PathPanoramaList = "Canvas/Editor/PanoramaSelector/PanoramaList";
    static constexpr const char* PathEditor = "MarkerEditor";
    static constexpr const char* PathThumbnailTemplate = "Prefabs/EditorPanoramaCell";
    // Icon buttons are named "Icon" + the icon's value, 0 to 5.
    static constexpr const char* IconButtonPrefix = "Icon";

    static constexpr float CellWidth = 320.0f;
    static constexpr float CellSpacing = 20.0f;
    static constexpr int CellPoolSize = 4;

    // Runs after the markers' part (it needs the editor's marker viewer).
    static void Build(Engine::Scene& scene);
    static void RegisterTemplates();
};

}  // namespace Quorvane::Module

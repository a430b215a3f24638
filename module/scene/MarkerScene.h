#pragma once
// The markers' share of the module's scene: the badge and headset card templates, the three
// badge containers (world-space interfaces around their cameras), the flat preview's memo and
// tag cards, the touch pan controller on the preview rig, the sticker's two sprite renderers,
// and the references of the marker controller, the marker event controller and the sticker.

#include "engine/math/Color.h"
#include "engine/scene/Scene.h"

namespace Quorvane::Engine {
class Image;
}

namespace Quorvane::Module {

class MarkerScene
{
public:
    static constexpr const char* PathBadgeTemplate = "Prefabs/Door";
    static constexpr const char* PathViewerPreview = "Markers/MarkerViewerPreview";
    static constexpr const char* PathViewerVR = "Markers/MarkerViewerVR";
    static constexpr const char* PathViewerEditor = "Markers/MarkerViewerEditor";
    static constexpr const char* PathMemoCard = "Canvas/Preview/MemoCard";
    static constexpr const char* PathMemoCardClose = "Canvas/Preview/MemoCard/ButtonClose";
    static constexpr const char* PathTagCard = "Canvas/Preview/TagCard";
    static constexpr const char* PathTagCardClose = "Canvas/Preview/TagCard/ButtonClose";
    static constexpr const char* PathTagCardFrame = "Canvas/Preview/TagCard/PhotoFrame";
    static constexpr const char* PathPanController = "PanoramaPanController";
    static constexpr const char* PathDefaultSticker = "Image/Sticker-default";
    static constexpr const char* PathPanelSprite = "UI/Panel";

    // Badge size in layout units and the scale that makes it about 0.15 world units at distance 1.
    static constexpr float BadgeSize = 100.0f;
    static constexpr float BadgeScale = 0.0015f;

    // Runs after the rest of the scene is built (it wires into the controllers made there).
    static void Build(Engine::Scene& scene);
    static void RegisterTemplates();
    // A card or bubble background: the rounded panel sprite drawn sliced (its corners keep their
    // size however large the element), tinted `color`.
    static void SetPanelLook(Engine::Image& image, Engine::Color color);
};

}  // namespace Quorvane::Module

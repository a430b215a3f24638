#pragma once
// The editor's lower panel: the list of every panorama of the property (ascending by index), the
// six hotspot icon buttons with the highlight of the edited marker's icon, and the button that
// deletes the edited marker. It talks to the editor only through bus commands.

#include <array>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EndlessList.h"
#include "module/standpoint/MarkerEditorIcon.h"
#include "module/standpoint/StandPointData.h"

namespace Quorvane::Module::StandPoint {

class MarkerEditorPanoramaSelector : public Engine::Behaviour
{
public:
    using Icon = MarkerEditorIcon;
    static constexpr int IconCount = 6;

    // Set in the scene.
    std::array<Engine::Ref<Engine::Button>, IconCount> mButtonMarkers;
    std::array<Engine::Ref<Engine::SceneObject>, IconCount> mButtonSelectedIcons;
    Engine::Ref<Engine::Button> mButtonCancel;
    Engine::Ref<Engine::EndlessList> mPanoramaScrollView;
    Engine::Ref<Engine::SceneObject> mMarkerIconSelector;

    void Initialize(const StandPointData::Ptr& markerData, bool isEnableMarkerIconSelector);
    void Release();
    void InitializeButtonEvent();
    void InitializeButtonEvent(Engine::Button* button, Icon type);
    Engine::Button* GetTargetButton(Icon type) const;
    Engine::SceneObject* GetTargetSelectedIcon(Icon type) const;
    static void UpdateMarkerIcon(Icon type);
};

}  // namespace Quorvane::Module::StandPoint

#pragma once
// The component on each marker badge: shows the marker's icon (a packaged sprite or, with custom
// branding, a downloaded one) and its label, turns a tap into a click report through the marker
// mediator and, in the editor, lets the user drag the badge to a new direction. The record is
// the caller's (shared, not copied), so a drag changes the caller's record.
//
// Not built yet: the headset view's gaze button (it comes with gaze input); a headset badge
// reacts to nothing until then.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/math/Color.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEventData.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"

namespace Quorvane::Module::StandPoint {

class StandPointBehaviour : public Engine::Behaviour
{
public:
    enum class BehaviourType : std::int32_t
    {
        Invalid = -1,
        Point = 0,
        Memo = 1,
        Tag = 2,
    };

    enum class PointState
    {
        Down = 0,
        Up = 1,
    };

    static constexpr const char* mTypeKeyPoint = "point";
    static constexpr const char* mTypeKeyTag = "tag";
    static constexpr const char* mTypeKeyMemo = "memo";
    static constexpr const char* mIconFolder = "Image/Spot-";

    // Set in the template: the label under the icon and the icon.
    Engine::Ref<Engine::TextLabel> PointTitle;
    Engine::Ref<Engine::Image> PointImage;

    void TurnOn(StandPointMode mode, StandPointData::Ptr markerData, bool isSimulator);
    void Release();

    void SetNewMarkerState(bool value) { mIsNewMarker = value; }
    bool IsNewMarker() const { return mIsNewMarker; }
    const StandPointData::Ptr& CurrentData() const { return mMarkerData; }
    BehaviourType CurrentKind() const { return mBehaviourType; }
    StandPointMode CurrentMode() const { return mPointMode; }

    // Edit mode: true lets the badge be dragged and disables its button.
    void SetIsEnableDrag(bool value);
    bool IsEnableDrag() const { return mIsEnableDrag; }
    void SetButtonActive(bool value);
    void SetImageColor(Engine::Color color);

    // The icon name of a special point angle (none after the map's log line for other angles).
    static std::string GetPointSpecialIconName(int markerRotation);
    static const std::map<std::string, BehaviourType>& MarkerKeyToBehaviourType();

private:
    void SetIcon();
    Engine::Task<> DownloadCustomIcon(std::string url);
    void Initalize(StandPointMode mode);
    void OnClicked();
    void OnDragging(Engine::PointerData& data);
    void OnEndDragging(Engine::PointerData& data);

    bool mIsNewMarker = false;
    BehaviourType mBehaviourType = BehaviourType::Invalid;
    StandPointData::Ptr mMarkerData;
    StandPointMode mPointMode = StandPointMode::VRPreview;
    bool mIsEnableDrag = false;
    Engine::Ref<Engine::Button> mMarkerButton;
    Engine::Ref<Engine::RectLayout> mRectTrans;
    Engine::Ref<Engine::Transform> mCameraTrans;
    Engine::Ref<Engine::Camera> mCameraMain;
};

}  // namespace Quorvane::Module::StandPoint

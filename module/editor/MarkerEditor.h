#pragma once
// The marker editor: a state machine over the editor's screens, driven only by bus commands. It
// keeps the user's hotspot changes in four maps (new markers, changed markers, deleted markers,
// and the return hotspots to create in other panoramas), a stack of the panoramas to come back
// to while another one is looked at, and sends everything in one batch when the user saves. The
// main model changes only from a save. Its enumerations are shared with the commands.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/StateMachine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridArrangement.h"
#include "module/core/BaseEvent.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointData.h"

class NotifyEditorFeatureCommand;
class NotifyEditorChangeStateCommand;
class NotifyEditorClickPanoramaCellCommand;
class NotifyEditorClickMarkerCommand;
class NotifyEditorSavePanoramaDefaultAngleCommand;
class NotifyEditorSaveMarkerCommand;
class NotifyEditorSaveNextPanoramaAngleCommand;
class NotifyEditorAddMarkerCommand;
class NotifyEditorUpdateDataReferenceCommand;
class NotifyEditorUpdateDataAttributeCommand;
class NotifyEditorPanoramaPanStateCommand;

namespace Quorvane::Module::StandPoint {

class MarkerEditorPanoramaSelector;
class MarkerEditorSaveButtonStatus;
class StandPointBehaviour;
class StandPointViewer;

class MarkerEditor : public Singleton<MarkerEditor>
{
public:
    enum class State
    {
        Idle = 0,
        ChangePanorama = 1,
        ChangePanoramaDefaultAngle = 2,
        EditMarker = 3,
        EditMarkerStyle = 4,
        EditNextPanoramaAngle = 5,
    };

    enum class Feature
    {
        EditMarker = 0,
        EditAngle = 1,
        ChangePanorama = 2,
    };

    enum class DataAction
    {
        UpdateIcon = 0,
        UpdateCurrPanoUID = 1,
        UpdateNextPanoUID = 2,
        UpdateNextPanoRotation = 3,
        UpdatePosition = 4,
        Delete = 5,
    };

    // A panorama to come back to, with the view's rotation there.
    class Record
    {
    public:
        Record(std::string uidPanorama, Engine::Vector3 rotationPanorama)
            : PanoramaUID(std::move(uidPanorama)), PanoramaRotation(rotationPanorama)
        {
        }
        std::string PanoramaUID;
        Engine::Vector3 PanoramaRotation;
    };

    // What one screen of the editor shows and what its buttons send.
    class UIAttribute
    {
    public:
        bool IsReleaseAll = false;
        bool IsEnableButtonBackground = false;
        bool IsEnableButtonClose = false;
        bool IsEnableButtonSave = false;
        bool IsEnableButtonDone = false;
        bool IsEnableButtonAdd = false;
        bool IsEnableAngleWireframe = false;
        bool IsEnableAngleHint = false;
        bool IsEnablePanoramaNextAngleDesciption = false;
        bool IsEnablePanoramaScrollview = false;
        bool IsEnableMarkerIconSelector = false;
        bool IsEnableSelectNextPanoramaText = false;

        std::shared_ptr<EventRelative::BaseEvent> EventButtonAdd;
        std::shared_ptr<EventRelative::BaseEvent> EventButtonSave;
        std::shared_ptr<EventRelative::BaseEvent> EventButtonDone;
        std::shared_ptr<EventRelative::BaseEvent> EventButtonClose;
        std::shared_ptr<EventRelative::BaseEvent> EventButtonBackground;
    };

    using MarkerMap = StandPointData::MarkerMap;
    using ReversedMap = nlohmann::ordered_map<std::string, std::vector<StandPointData::Ptr>>;

    MarkerEditor();
    ~MarkerEditor() override;

    // Set in the scene.
    Engine::Ref<Engine::Button> mButtonBackground;
    Engine::Ref<Engine::Button> mButtonAdd;
    Engine::Ref<Engine::Button> mButtonSave;
    Engine::Ref<Engine::Button> mButtonDone;
    Engine::Ref<Engine::Button> mButtonClose;
    Engine::Ref<Engine::SceneObject> mAngleHint;
    Engine::Ref<Engine::SceneObject> mAngleWireframe;
    Engine::Ref<Engine::SceneObject> mChooseNextViewAngleHint;
    Engine::Ref<Engine::SceneObject> mSelectNextPanoramaHint;
    Engine::Ref<Engine::GridArrangement> mScrollViewGrid;
    Engine::Ref<MarkerEditorSaveButtonStatus> mSaveButtonStatusChecker;
    Engine::Ref<MarkerEditorPanoramaSelector> mPanoramaSelector;
    Engine::Ref<StandPointViewer> mViewer;
    Engine::Color mMarkerColorValid = Engine::Color::White();
    Engine::Color mMarkerColorInvalid{1.0f, 0.35f, 0.35f, 1.0f};
    Engine::Ref<Engine::Transform> mCameraTrans;
    // The pitch pivot the camera sits under (its parent turns the heading). When set, the view's
    // rotation is put on the pivots the pan controller turns instead of on the camera itself.
    Engine::Ref<Engine::Transform> mCameraPitchTrans;

    const StandPointData::Ptr& EditingMarker() const { return mEditingMarkerData; }
    State CurrentState() const { return mFSM.GetState(); }
    static const char* StateName(State state);

    bool IsExistAnyEditingData() const;
    bool CheckIfUserCanClickSaveButton() const;
    static bool IsHotspot(const StandPointData::Ptr& marker);
    static bool IsHotspot(const StandPointBehaviour* marker);
    static bool IsHotspotValid(const StandPointData::Ptr& data);
    void ChangeUITemplate(const UIAttribute& attr);
    void SetMarkerInteraction(bool value);

    // The bookkeeping, for inspection.
    const MarkerMap& MapCreate() const { return mMapCreate; }
    const MarkerMap& MapUpdate() const { return mMapUpdate; }
    const MarkerMap& MapDelete() const { return mMapDelete; }
    const ReversedMap& MapCreateReversed() const { return mMapCreateReversed; }
    std::size_t RecordCount() const { return mRecords ? mRecords->size() : 0; }
    // Sizes of the four maps and the state, as the player's view dump shows them.
    Engine::Json DescribeState() const;

    void OnReceiveFeatureCommand(const NotifyEditorFeatureCommand& command);
    void OnReceiveChangeStateCommand(const NotifyEditorChangeStateCommand& command);
    void OnReceiveClickPanoramaCellCommand(const NotifyEditorClickPanoramaCellCommand& command);
    void OnReceiveClickMarkerCommand(const NotifyEditorClickMarkerCommand& command);
    void OnReceiveSavePanoramaAngleCommand(const NotifyEditorSavePanoramaDefaultAngleCommand& command);
    void OnReceiveSaveMarkerCommand(const NotifyEditorSaveMarkerCommand& command);
    void OnReceiveSaveNextPanoramaAngleCommand(const NotifyEditorSaveNextPanoramaAngleCommand& command);
    void OnReceiveAddMarkerCommand(const NotifyEditorAddMarkerCommand& command);
    void OnReceiveUpdateMarkerDataReferenceCommand(const NotifyEditorUpdateDataReferenceCommand& command);
    void OnReceiveUpdateMarkerDataAttributeCommand(const NotifyEditorUpdateDataAttributeCommand& command);
    void OnReceivePanoramaPanStateCommand(const NotifyEditorPanoramaPanStateCommand& command);

protected:
    void OnEnable() override;

private:
    void InitializeStateMachine();
    void InitializeListener();
    void InitializeDataMap();
    void ChangeState(State state) { mFSM.ChangeState(state); }

    void EnterIdle();
    void EnterChangePanorama();
    void EnterChangePanoramaDefaultAngle();
    void EnterEditMarker();
    void EnterEditMarkerStyle();
    void EnterEditNextPanoramaAngle();

    void CorrectCameraXZAxisOffset();
    void CheckIfMarkerIsValid();
    void CheckIfNeedToChangeToPreviousPanorama();
    void ShowMarkerViewer(bool value);
    // The view's rotation: the camera's world Euler angles; setting it turns the pan pivots.
    Engine::Vector3 CameraWorldEuler() const;
    void SetCameraWorldEuler(Engine::Vector3 euler);
    Engine::Vector3 CameraForward() const;
    void ShowPanorama(const std::string& uid);
    void AfterStall(float seconds, State next);

    void CreateReversedHotspot();
    void OnMarkersSaved(const std::string& uidPano, const std::vector<StandPointData::Ptr>& updated,
                        const std::vector<StandPointData::Ptr>& deleted, bool isSuccess,
                        const std::vector<std::string>& responses);
    static std::vector<StandPointData::Ptr> DecodeCreated(const std::vector<std::string>& responses);
    static void MergeCreated(const std::vector<StandPointData::Ptr>& created);
    void LeaveAfterSave();
    static void ShowNetworkError();

    bool mFirstEnabled = false;
    Engine::StateMachine<State> mFSM{State::Idle};
    StandPointData::Ptr mEditingMarkerData;
    std::optional<std::vector<Record>> mRecords;
    ReversedMap mMapCreateReversed;
    MarkerMap mMapCreate;
    MarkerMap mMapUpdate;
    MarkerMap mMapDelete;
    Engine::Vector3 mReversedHotspotAngle;
};

}  // namespace Quorvane::Module::StandPoint

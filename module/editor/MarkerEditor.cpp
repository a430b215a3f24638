/*
 * Runs marker and default-angle editing as a state machine fed by event-bus commands. Entering a
 * state sets the buttons and hints, and in most states the pan mode; the buttons queue commands
 * that come back to handlers here. Marker edits collect in maps of created, updated, deleted and
 * reversed markers until a save sends them together and merges the outcome into the main model. A
 * small stack of panorama records tells where to return after a marker's target was chosen. A
 * reference command must be handled before attribute commands, which act on the marker it
 * selected.
 */
#include "module/editor/MarkerEditor.h"

#include <algorithm>
#include <map>

#include "engine/runtime/Log.h"
#include "module/core/EventManager.h"
#include "module/core/MainController.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyEditorAddMarkerCommand.h"
#include "module/core/commands/NotifyEditorChangeStateCommand.h"
#include "module/core/commands/NotifyEditorClickMarkerCommand.h"
#include "module/core/commands/NotifyEditorClickPanoramaCellCommand.h"
#include "module/core/commands/NotifyEditorFeatureCommand.h"
#include "module/core/commands/NotifyEditorPanoramaPanStateCommand.h"
#include "module/core/commands/NotifyEditorSaveMarkerCommand.h"
#include "module/core/commands/NotifyEditorSaveNextPanoramaAngleCommand.h"
#include "module/core/commands/NotifyEditorSavePanoramaDefaultAngleCommand.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/core/commands/NotifyEditorUpdateDataReferenceCommand.h"
#include "module/core/commands/NotifyEditorUpdatePanoramaCellCurrentMaskCommand.h"
#include "module/core/commands/NotifyMainControllerLeaveEditorModeCommand.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/editor/MarkerEditorPanoramaSelector.h"
#include "module/editor/MarkerEditorSaveButtonStatus.h"
#include "module/panorama/PanoramaPanController.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/services/APIManager.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointEventController.h"
#include "module/standpoint/StandPointHelper.h"
#include "module/standpoint/StandPointViewer.h"
#include "module/standpoint/StickerController.h"
#include "module/ui/LoadingCircleController.h"
#include "module/ui/Localization.h"
#include "module/ui/UIAlertManager.h"
#include "module/utility/FPSChecker.h"

namespace Quorvane::Module::StandPoint {

using Engine::Json;
using Engine::Log;
using Engine::Vector3;
using EventRelative::BaseEvent;
using EventRelative::EventDelegate;
using EventRelative::EventManager;

namespace {

// Delay in seconds that gives queued commands time to be handled before a follow-up step reads the
// fields they set, such as mEditingMarkerData.
constexpr float kCommandSettleSeconds = 0.1f;

// Builds a concrete command but returns it as a BaseEvent pointer, so the same result fits both a
// UIAttribute button slot and Queue.
template <typename Command, typename... Args>
std::shared_ptr<BaseEvent> Make(Args&&... args)
{
    return std::make_shared<Command>(std::forward<Args>(args)...);
}

void Queue(const std::shared_ptr<BaseEvent>& command) { EventManager::Instance()->QueueEvent(command); }

std::string Localized(const char* key) { return i18n::Localization::Instance()->GetLocalizeValue(key); }

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool value)
{
    if (Engine::SceneObject* target = object.Get())
    {
        target->SetActive(value);
    }
}

// Rebinds a button to one command and shows or hides it. The command object is shared with the
// listener, so repeated clicks queue the same instance; a null command leaves a button that does
// nothing when clicked.
void BindButton(const Engine::Ref<Engine::Button>& button, const std::shared_ptr<BaseEvent>& command,
                bool shown)
{
    Engine::Button* target = button.Get();
    if (target == nullptr)
    {
        return;
    }
    // Old listeners go first; otherwise a click would also queue the command of the state that
    // used this button before.
    target->GetOnClick().RemoveAllListeners();
    target->GetOnClick().AddListener([command] {
        if (command != nullptr)
        {
            Queue(command);
        }
    });
    target->GetSceneObject().SetActive(shown);
}

// The attribute a command carries, in the record's terms; text of another kind reads as none.
StandPointData::EditorAttribute ToEditorAttribute(const std::any& value)
{
    if (const auto* text = std::any_cast<std::string>(&value))
    {
        return *text;
    }
    // A string literal put into std::any is held as const char*, not std::string, so it needs its
    // own cast. A null pointer becomes empty text.
    if (const auto* chars = std::any_cast<const char*>(&value))
    {
        return std::string(*chars != nullptr ? *chars : "");
    }
    if (const auto* vector = std::any_cast<Vector3>(&value))
    {
        return *vector;
    }
    return std::monostate{};
}

// Turns an attribute into text for the log line in the attribute handler; an attribute holding
// neither text nor a vector gives an empty string.
std::string AttributeText(const StandPointData::EditorAttribute& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
    {
        return *text;
    }
    if (const auto* vector = std::get_if<Vector3>(&value))
    {
        return StandPointData::FormatVector(*vector);
    }
    return "";
}

// Lists the records in the map's own order. The pointers are shared, so the list survives clearing
// the map, but later changes to a record show through it.
std::vector<StandPointData::Ptr> Values(const MarkerEditor::MarkerMap& map)
{
    std::vector<StandPointData::Ptr> values;
    values.reserve(map.size());
    for (const auto& [id, record] : map)
    {
        values.push_back(record);
    }
    return values;
}

std::string CurrentPanoramaUID() { return MainController::Instance()->CurrentPanoramaUID(); }

PanoramaPanController* PanController() { return PanoramaPanController::Instance(); }

}  // namespace

MarkerEditor::MarkerEditor() = default;
MarkerEditor::~MarkerEditor() = default;

const char* MarkerEditor::StateName(State state)
{
    switch (state)
    {
        case State::Idle:
            return "Idle";
        case State::ChangePanorama:
            return "ChangePanorama";
        case State::ChangePanoramaDefaultAngle:
            return "ChangePanoramaDefaultAngle";
        case State::EditMarker:
            return "EditMarker";
        case State::EditMarkerStyle:
            return "EditMarkerStyle";
        case State::EditNextPanoramaAngle:
            return "EditNextPanoramaAngle";
    }
    // Reached only by a value outside the enum, for instance one made by a cast, since each named
    // state returns above.
    return "Unknown";
}

// Sets up once, however often the object is enabled again. Without the guard each enabling would
// add all the listeners again and put the editor back to Idle.
void MarkerEditor::OnEnable()
{
    if (mFirstEnabled)
    {
        return;
    }
    mFirstEnabled = true;
    InitializeStateMachine();
    // The record stack must exist before listeners are added, because the panorama cell handler
    // dereferences mRecords without testing it.
    mRecords.emplace();
    InitializeListener();
}

void MarkerEditor::InitializeStateMachine()
{
    mFSM.SetEnterAction(State::Idle, [this] { EnterIdle(); });
    mFSM.SetEnterAction(State::ChangePanorama, [this] { EnterChangePanorama(); });
    mFSM.SetEnterAction(State::ChangePanoramaDefaultAngle, [this] { EnterChangePanoramaDefaultAngle(); });
    mFSM.SetEnterAction(State::EditMarker, [this] { EnterEditMarker(); });
    mFSM.SetEnterAction(State::EditMarkerStyle, [this] { EnterEditMarkerStyle(); });
    mFSM.SetEnterAction(State::EditNextPanoramaAngle, [this] { EnterEditNextPanoramaAngle(); });
    // Comes after the enter actions are registered, so that Idle's own action is in place for this
    // first change.
    mFSM.ChangeState(State::Idle);
}

void MarkerEditor::InitializeListener()
{
    EventManager* bus = EventManager::Instance();
    bus->AddListener(EventDelegate<NotifyEditorFeatureCommand>(this, &MarkerEditor::OnReceiveFeatureCommand));
    bus->AddListener(
        EventDelegate<NotifyEditorChangeStateCommand>(this, &MarkerEditor::OnReceiveChangeStateCommand));
    bus->AddListener(EventDelegate<NotifyEditorClickPanoramaCellCommand>(
        this, &MarkerEditor::OnReceiveClickPanoramaCellCommand));
    bus->AddListener(
        EventDelegate<NotifyEditorClickMarkerCommand>(this, &MarkerEditor::OnReceiveClickMarkerCommand));
    bus->AddListener(EventDelegate<NotifyEditorSavePanoramaDefaultAngleCommand>(
        this, &MarkerEditor::OnReceiveSavePanoramaAngleCommand));
    bus->AddListener(
        EventDelegate<NotifyEditorSaveMarkerCommand>(this, &MarkerEditor::OnReceiveSaveMarkerCommand));
    bus->AddListener(EventDelegate<NotifyEditorSaveNextPanoramaAngleCommand>(
        this, &MarkerEditor::OnReceiveSaveNextPanoramaAngleCommand));
    bus->AddListener(
        EventDelegate<NotifyEditorAddMarkerCommand>(this, &MarkerEditor::OnReceiveAddMarkerCommand));
    bus->AddListener(EventDelegate<NotifyEditorUpdateDataReferenceCommand>(
        this, &MarkerEditor::OnReceiveUpdateMarkerDataReferenceCommand));
    bus->AddListener(EventDelegate<NotifyEditorUpdateDataAttributeCommand>(
        this, &MarkerEditor::OnReceiveUpdateMarkerDataAttributeCommand));
    bus->AddListener(EventDelegate<NotifyEditorPanoramaPanStateCommand>(
        this, &MarkerEditor::OnReceivePanoramaPanStateCommand));
}

// Forgets all pending edits without asking. It runs when a feature starts and after a save, so
// edits never carry over from one session to the next.
void MarkerEditor::InitializeDataMap()
{
    mMapCreateReversed.clear();
    mMapCreate.clear();
    mMapUpdate.clear();
    mMapDelete.clear();
}

// ---- Enter actions ------------------------------------------------------------------------------

void MarkerEditor::EnterIdle()
{
    // Momentum is switched off when a feature starts and comes back on here, so each way out of
    // editing has to pass through Idle.
    PanController()->SetMomentumActive(true);
    PanController()->SetMode(PanoramaPanController::State::Free);
    UIAttribute attr;
    attr.IsReleaseAll = true;
    ChangeUITemplate(attr);
}

// Offers the panorama list without the icon selector. The close command carries true, so closing
// also asks the main controller to leave editor mode.
void MarkerEditor::EnterChangePanorama()
{
    UIAttribute attr;
    attr.IsEnableButtonClose = true;
    attr.EventButtonClose = Make<NotifyEditorChangeStateCommand>(true, State::Idle);
    attr.IsEnablePanoramaScrollview = true;
    attr.IsEnableMarkerIconSelector = false;
    ChangeUITemplate(attr);
}

void MarkerEditor::EnterChangePanoramaDefaultAngle()
{
    PanController()->SetMode(PanoramaPanController::State::OnlyHorizontal);
    // Levels the camera before the user turns it. With horizontal panning only, the angle saved
    // later then describes a heading rather than a tilt.
    CorrectCameraXZAxisOffset();
    UIAttribute attr;
    attr.IsEnableAngleHint = true;
    attr.IsEnableAngleWireframe = true;
    attr.IsEnableButtonSave = true;
    attr.EventButtonSave = Make<NotifyEditorSavePanoramaDefaultAngleCommand>();
    attr.IsEnableButtonClose = true;
    attr.EventButtonClose = Make<NotifyEditorChangeStateCommand>(true, State::Idle);
    ChangeUITemplate(attr);
}

void MarkerEditor::EnterEditMarker()
{
    // EditNextPanoramaAngle hides the viewer, so it is shown again here for the way back from
    // there.
    ShowMarkerViewer(true);
    if (StandPointViewer* viewer = mViewer.Get())
    {
        viewer->SetViewItemDragState(false, nullptr);
    }
    if (MarkerEditorSaveButtonStatus* status = mSaveButtonStatusChecker.Get())
    {
        // The checker gets a callback instead of a fixed answer, so it can ask again whenever the
        // pending maps or the markers have changed.
        status->Initialize([this] { return CheckIfUserCanClickSaveButton(); });
        status->CheckStatus();
    }
    PanController()->SetMode(PanoramaPanController::State::Free);
    CheckIfMarkerIsValid();
    // Returns to the source panorama when the user arrives from choosing a target angle; with no
    // records stacked it leaves the view alone.
    CheckIfNeedToChangeToPreviousPanorama();
    UIAttribute attr;
    attr.IsEnableButtonAdd = true;
    attr.EventButtonAdd = Make<NotifyEditorAddMarkerCommand>();
    attr.IsEnableButtonSave = true;
    attr.EventButtonSave = Make<NotifyEditorSaveMarkerCommand>();
    attr.IsEnableButtonClose = true;
    attr.EventButtonClose = Make<NotifyEditorChangeStateCommand>(true, State::Idle);
    ChangeUITemplate(attr);
}

void MarkerEditor::EnterEditMarkerStyle()
{
    ShowMarkerViewer(true);
    if (StandPointViewer* viewer = mViewer.Get())
    {
        // Needs mEditingMarkerData to be set already, which is why the add and click handlers
        // delay this state until their queued reference command has had time to run.
        viewer->SetViewItemDragState(true, mEditingMarkerData);
    }
    PanController()->SetMode(PanoramaPanController::State::Free);
    CheckIfNeedToChangeToPreviousPanorama();
    UIAttribute attr;
    attr.IsEnableSelectNextPanoramaText = true;
    attr.IsEnableButtonClose = true;
    // The flag is false because closing goes one step back to the marker overview and stays in
    // editor mode.
    attr.EventButtonClose = Make<NotifyEditorChangeStateCommand>(false, State::EditMarker);
    attr.IsEnableMarkerIconSelector = true;
    attr.IsEnablePanoramaScrollview = true;
    ChangeUITemplate(attr);
}

void MarkerEditor::EnterEditNextPanoramaAngle()
{
    // The markers belong to the source panorama while the target is on display, so they are hidden
    // during this step.
    ShowMarkerViewer(false);
    PanController()->SetMode(PanoramaPanController::State::OnlyHorizontal);
    CorrectCameraXZAxisOffset();
    UIAttribute attr;
    attr.IsEnableAngleWireframe = true;
    attr.IsEnablePanoramaNextAngleDesciption = true;
    attr.IsEnableButtonDone = true;
    attr.EventButtonDone = Make<NotifyEditorSaveNextPanoramaAngleCommand>();
    attr.IsEnableButtonClose = true;
    // Closing gives up the target: EditMarkerStyle finds both records still stacked, drops the
    // target's and restores the source view.
    attr.EventButtonClose = Make<NotifyEditorChangeStateCommand>(false, State::EditMarkerStyle);
    ChangeUITemplate(attr);
}

// Applies a whole screen layout at once. Every button and hint is set on each call, shown or not,
// so nothing from the previous state stays visible and a new state only has to name what it wants.
void MarkerEditor::ChangeUITemplate(const UIAttribute& attr)
{
    BindButton(mButtonAdd, attr.EventButtonAdd, attr.IsEnableButtonAdd);
    BindButton(mButtonSave, attr.EventButtonSave, attr.IsEnableButtonSave);
    BindButton(mButtonDone, attr.EventButtonDone, attr.IsEnableButtonDone);
    BindButton(mButtonClose, attr.EventButtonClose, attr.IsEnableButtonClose);
    BindButton(mButtonBackground, attr.EventButtonBackground, attr.IsEnableButtonBackground);

    SetShown(mAngleHint, attr.IsEnableAngleHint);
    SetShown(mAngleWireframe, attr.IsEnableAngleWireframe);
    SetShown(mChooseNextViewAngleHint, attr.IsEnablePanoramaNextAngleDesciption);
    SetShown(mSelectNextPanoramaHint, attr.IsEnableSelectNextPanoramaText);

    if (Engine::GridArrangement* grid = mScrollViewGrid.Get())
    {
        grid->SetCellSize(attr.IsEnableSelectNextPanoramaText ? Engine::Vector2{600, 260}
                                                              : Engine::Vector2{600, 320});
    }
    // Only Idle asks for this. The edited marker is dropped before the selector part below, so a
    // selector started in the same call could not receive the old marker.
    if (attr.IsReleaseAll)
    {
        mEditingMarkerData = nullptr;
        if (MarkerEditorSaveButtonStatus* status = mSaveButtonStatusChecker.Get())
        {
            status->Release();
        }
    }
    if (MarkerEditorPanoramaSelector* selector = mPanoramaSelector.Get())
    {
        if (attr.IsEnablePanoramaScrollview)
        {
            selector->Initialize(mEditingMarkerData, attr.IsEnableMarkerIconSelector);
        }
        else
        {
            selector->Release();
        }
    }
}

// ---- Camera and panorama ------------------------------------------------------------------------

Vector3 MarkerEditor::CameraWorldEuler() const
{
    return mCameraTrans ? mCameraTrans->GetEulerAngles() : Vector3::Zero();
}

Vector3 MarkerEditor::CameraForward() const
{
    return mCameraTrans ? mCameraTrans->Forward() : Vector3::Forward();
}

// Splits a world rotation over the rig: heading on the parent pivot, tilt on the pitch pivot, roll
// on the camera. For example {10, 90, 0} turns the parent to 90 and the pitch to 10, and leaves
// the camera's local rotation at zero. If either pivot is absent, the camera takes the whole
// rotation itself.
void MarkerEditor::SetCameraWorldEuler(Vector3 euler)
{
    Engine::Transform* pitch = mCameraPitchTrans.Get();
    Engine::Transform* yaw = pitch != nullptr ? pitch->GetParent() : nullptr;
    if (pitch != nullptr && yaw != nullptr && mCameraTrans)
    {
        // The pan controller turns these two pivots; the camera itself stays square to the pitch.
        yaw->SetEulerAngles({0.0f, euler.y, 0.0f});
        pitch->SetLocalEulerAngles({euler.x, 0.0f, 0.0f});
        mCameraTrans->SetLocalEulerAngles({0.0f, 0.0f, euler.z});
        return;
    }
    if (mCameraTrans)
    {
        mCameraTrans->SetEulerAngles(euler);
    }
}

// Removes tilt and roll but keeps the heading, so {12, 75, 3} becomes {0, 75, 0}.
void MarkerEditor::CorrectCameraXZAxisOffset()
{
    Vector3 angles = CameraWorldEuler();
    SetCameraWorldEuler({0.0f, angles.y, 0.0f});
}

void MarkerEditor::ShowPanorama(const std::string& uid)
{
    Panorama::PanoramaSephere::Instance()->OutputPanorama(MainModel::Instance()->GetPanoramaPath(uid));
}

void MarkerEditor::ShowMarkerViewer(bool value)
{
    if (StandPointViewer* viewer = mViewer.Get())
    {
        viewer->GetSceneObject().SetActive(value);
    }
}

// Unwinds the record stack to the panorama the user came from and restores its view. Closing the
// target step leaves two records, source below target, so the target is dropped and the source
// used. Confirming the angle has already popped the target, so the single record left is the
// source. Either way the stack ends up empty, and a further call does nothing.
void MarkerEditor::CheckIfNeedToChangeToPreviousPanorama()
{
    if (!mRecords || mRecords->empty())
    {
        return;
    }
    if (mRecords->size() == 2)
    {
        mRecords->pop_back();
    }
    Record record = mRecords->back();
    mRecords->pop_back();
    SetCameraWorldEuler(record.PanoramaRotation);
    ShowPanorama(record.PanoramaUID);
}

// Changes state after a delay. The callback holds a Ref and looks the editor up again instead of
// capturing this, so it does nothing if the editor is gone by then.
void MarkerEditor::AfterStall(float seconds, State next)
{
    Engine::Ref<MarkerEditor> self(this);
    FPS::FPSChecker::Instance()->Stall(seconds, [self, next] {
        if (MarkerEditor* editor = self.Get())
        {
            editor->ChangeState(next);
        }
    });
}

// ---- Validity -----------------------------------------------------------------------------------

bool MarkerEditor::IsExistAnyEditingData() const
{
    return !mMapCreate.empty() || !mMapUpdate.empty() || !mMapDelete.empty();
}

bool MarkerEditor::IsHotspot(const StandPointData::Ptr& marker)
{
    return marker != nullptr && marker->Type() == StandPointBehaviour::mTypeKeyPoint;
}

bool MarkerEditor::IsHotspot(const StandPointBehaviour* marker)
{
    return marker != nullptr && IsHotspot(marker->CurrentData());
}

// A hotspot is complete when its id, both panorama ids, its type and its icon are all present and
// non-empty; null data counts as incomplete.
bool MarkerEditor::IsHotspotValid(const StandPointData::Ptr& data)
{
    auto filled = [](const std::optional<std::string>& text) { return text.has_value() && !text->empty(); };
    return data != nullptr && filled(data->ObjectID()) && filled(data->CurrentPanoID()) &&
           filled(data->NextPanoID()) && filled(data->Type()) && filled(data->IconType());
}

// Saving needs at least one pending edit and no incomplete hotspot among the new markers. One new
// hotspot with no target panorama blocks the save even if other edits are ready. Updated markers
// and markers of other types are not tested.
bool MarkerEditor::CheckIfUserCanClickSaveButton() const
{
    if (!IsExistAnyEditingData())
    {
        return false;
    }
    return std::none_of(mMapCreate.begin(), mMapCreate.end(), [](const auto& entry) {
        return IsHotspot(entry.second) && !IsHotspotValid(entry.second);
    });
}

// Colours each hotspot by whether it is complete, so the user can see which ones hold back the
// save. Markers of other types keep their colour.
void MarkerEditor::CheckIfMarkerIsValid()
{
    StandPointViewer* viewer = mViewer.Get();
    if (viewer == nullptr || !viewer->Markers())
    {
        return;
    }
    for (const auto& [id, badge] : *viewer->Markers())
    {
        StandPointBehaviour* behaviour = badge.Get();
        if (IsHotspot(behaviour))
        {
            behaviour->SetImageColor(IsHotspotValid(behaviour->CurrentData()) ? mMarkerColorValid
                                                                              : mMarkerColorInvalid);
        }
    }
}

void MarkerEditor::SetMarkerInteraction(bool value)
{
    Engine::Ref<MarkerEditor> self(this);
    FPS::FPSChecker::Instance()->Stall(kCommandSettleSeconds, [self, value] {
        MarkerEditor* editor = self.Get();
        // The viewer is tested inside the callback because it may have gone during the delay.
        if (editor != nullptr && editor->mViewer)
        {
            editor->mViewer->SetInteraction(value);
        }
    });
}

// Gives a snapshot of the state name, the map sizes, the stack depth and the edited marker's id. A
// stack not yet created counts as 0, and no edited marker gives empty text.
Json MarkerEditor::DescribeState() const
{
    return Json{
        {"state", StateName(CurrentState())},
        {"create", mMapCreate.size()},
        {"update", mMapUpdate.size()},
        {"delete", mMapDelete.size()},
        {"createReversed", mMapCreateReversed.size()},
        {"records", mRecords ? mRecords->size() : 0},
        {"editing", mEditingMarkerData != nullptr ? mEditingMarkerData->ObjectID().value_or("") : ""}};
}

// ---- Commands -----------------------------------------------------------------------------------

void MarkerEditor::OnReceiveFeatureCommand(const NotifyEditorFeatureCommand& command)
{
    // A new feature starts with empty maps, so edits left from an earlier one can't be sent with
    // the next save.
    InitializeDataMap();
    PanController()->SetMomentumActive(false);
    switch (command.CurrentFeature())
    {
        case Feature::EditMarker:
            ChangeState(State::EditMarker);
            return;
        case Feature::EditAngle:
            ChangeState(State::ChangePanoramaDefaultAngle);
            return;
        case Feature::ChangePanorama:
            ChangeState(State::ChangePanorama);
            return;
    }
    // Reached when the command carries a number outside the known features; the editor then falls
    // back to Idle.
    Log::Error("[MarkerEditor.OnReceiveFeatureCommand] Invalid feature command = " +
               std::to_string(static_cast<int>(command.CurrentFeature())));
    ChangeState(State::Idle);
}

void MarkerEditor::OnReceiveChangeStateCommand(const NotifyEditorChangeStateCommand& command)
{
    bool isLeave = command.IsLeaveEditorMode();
    // The values are copied out because the action may run only once the alert is answered, when
    // the command reference may no longer be valid.
    State next = command.NextState();
    Engine::Ref<MarkerEditor> self(this);
    auto action = [self, isLeave, next] {
        MarkerEditor* editor = self.Get();
        if (editor == nullptr)
        {
            return;
        }
        if (isLeave)
        {
            Queue(Make<NotifyMainControllerLeaveEditorModeCommand>());
        }
        editor->ChangeState(next);
    };
    // Only leaving the marker overview with pending edits asks first. Moves between the overview's
    // sub-states, such as closing the style step, go through at once and keep the edits.
    if (CurrentState() == State::EditMarker && IsExistAnyEditingData())
    {
        UI::UIAlertManager::Instance()->Show("", Localized("DiscardChangeContent"),
                                             Localized("DiscardChangeButton"), Localized("Cancel"), nullptr,
                                             action);
        return;
    }
    action();
}

void MarkerEditor::OnReceiveAddMarkerCommand(const NotifyEditorAddMarkerCommand& /*command*/)
{
    StandPointViewer* viewer = mViewer.Get();
    StandPointBehaviour* marker = viewer != nullptr ? viewer->CreateEditorMarker() : nullptr;
    if (marker == nullptr)
    {
        Log::Error("[MarkerEditor.OnReceiveAddMarkerCommand] No marker could be made");
        return;
    }
    marker->SetIsEnableDrag(true);
    // Keeps the view in the source panorama from before the user turns elsewhere;
    // CreateReversedHotspot later adds half a turn to it.
    mReversedHotspotAngle = CameraWorldEuler();
    // The order matters: the reference command selects the new marker, then the attribute command
    // writes the current panorama into it and enters it in the create map. Swapped, the attribute
    // would go to the previously edited marker or be refused.
    Queue(Make<NotifyEditorUpdateDataReferenceCommand>(Engine::Ref<StandPointBehaviour>(marker)));
    Queue(Make<NotifyEditorUpdateDataAttributeCommand>(DataAction::UpdateCurrPanoUID,
                                                       std::any(CurrentPanoramaUID())));
    AfterStall(kCommandSettleSeconds, State::EditMarkerStyle);
}

void MarkerEditor::OnReceiveClickMarkerCommand(const NotifyEditorClickMarkerCommand& command)
{
    Queue(Make<NotifyEditorUpdateDataReferenceCommand>(command.Marker()));
    AfterStall(kCommandSettleSeconds, State::EditMarkerStyle);
}

void MarkerEditor::OnReceiveUpdateMarkerDataReferenceCommand(
    const NotifyEditorUpdateDataReferenceCommand& command)
{
    // A marker that no longer resolves clears the selection, after which attribute commands are
    // logged as errors and ignored.
    StandPointBehaviour* marker = command.Marker().Get();
    mEditingMarkerData = marker != nullptr ? marker->CurrentData() : nullptr;
}

// Applies one change to the selected marker and files it under its id for the next save. New
// markers go to the create map, others to the update map. Since the maps are keyed by id, several
// edits of one marker leave a single entry.
void MarkerEditor::OnReceiveUpdateMarkerDataAttributeCommand(
    const NotifyEditorUpdateDataAttributeCommand& command)
{
    const char* origin = "[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] ";
    if (mEditingMarkerData == nullptr)
    {
        Log::Error(std::string(origin) + "Current editing data is null");
        return;
    }
    const std::string id = mEditingMarkerData->ObjectID().value_or("");
    StandPointBehaviour* view = mViewer ? mViewer->GetExistantMarker(id) : nullptr;
    // A marker without a view counts as already stored, so its edits go to the update map and its
    // removal to the delete map.
    const bool isNew = view != nullptr && view->IsNewMarker();
    const StandPointData::Ptr record = view != nullptr ? view->CurrentData() : mEditingMarkerData;
    const StandPointData::EditorAttribute attribute = ToEditorAttribute(command.NewAttribute());

    // Deleting first withdraws any pending create or update of the same marker, so one save never
    // sends both an edit and a removal for it.
    if (command.UpdateAction() == DataAction::Delete)
    {
        (isNew ? mMapCreate : mMapUpdate).erase(id);
        if (view != nullptr)
        {
            view->GetSceneObject().SetActive(false);
        }
        if (!isNew)  // a marker never saved leaves the server nothing to delete
        {
            mMapDelete[id] = record;
        }
        ChangeState(State::EditMarker);
    }
    else
    {
        (isNew ? mMapCreate : mMapUpdate)[id] = record;
        mEditingMarkerData->UpdateEditorAttribute(static_cast<int>(command.UpdateAction()), attribute);
        if (view != nullptr)
        {
            view->TurnOn(StandPointMode::Edit, mEditingMarkerData, false);
        }
        // Only these two changes ask for the style step. The panorama update queued while a target
        // is being chosen must not, since entering EditMarkerStyle would unwind the record stack
        // and bring back the source view.
        if (command.UpdateAction() == DataAction::UpdateIcon ||
            command.UpdateAction() == DataAction::UpdateNextPanoRotation)
        {
            ChangeState(State::EditMarkerStyle);
        }
    }
    Log::Info(std::string(origin) + "Create count = " + std::to_string(mMapCreate.size()));
    Log::Info(std::string(origin) + "Update count = " + std::to_string(mMapUpdate.size()));
    Log::Info(std::string(origin) + "Delete count = " + std::to_string(mMapDelete.size()));
    Log::Info(std::string(origin) + "Update attribute = " + AttributeText(attribute));
}

// Handles a panorama picked from the list in two ways. While a marker is edited the panorama is
// only a candidate target, so the main controller's current panorama stays the source. Otherwise
// it becomes the current one, with its markers and stickers loaded.
void MarkerEditor::OnReceiveClickPanoramaCellCommand(const NotifyEditorClickPanoramaCellCommand& command)
{
    const std::string& uid = command.CurrentPanoramaUID();
    MainModel* model = MainModel::Instance();
    if (command.IsEditingAnyMarker())
    {
        ChangeState(State::EditNextPanoramaAngle);
        // The source is pushed first with the present view, the target on top. Both must be
        // stacked before the new panorama and its rotation are applied below, or the view to
        // return to would be lost.
        mRecords->emplace_back(CurrentPanoramaUID(), CameraWorldEuler());
        mRecords->emplace_back(uid, Vector3::Zero());
        // Rewriting the panorama id also enters the marker in the create or update map, so the
        // angle handler can later write straight to the record and still have it saved.
        Queue(Make<NotifyEditorUpdateDataAttributeCommand>(DataAction::UpdateCurrPanoUID,
                                                           std::any(CurrentPanoramaUID())));
    }
    else
    {
        // A panorama with no stored markers gives null here; an empty list is passed on instead.
        MainModel::MarkerListPtr markers = model->GetMarkers(uid);
        MarkerController::Instance()->Create(StandPointMode::VRPreview,
                                             markers != nullptr ? *markers : MarkerController::MarkerList{});
        StickerController::Instance()->Initialize(uid);
        Queue(Make<NotifyMainControllerUpdatePanoramaUIDCommand>(uid));
        Queue(Make<NotifyEditorUpdatePanoramaCellCurrentMaskCommand>());
    }
    ShowPanorama(uid);
    StandPointEventController::Instance()->UpdateCameraRotation(StandPointMode::VRPreview,
                                                                model->GetPanoramaRotation(uid), false);
}

void MarkerEditor::OnReceiveSaveNextPanoramaAngleCommand(
    const NotifyEditorSaveNextPanoramaAngleCommand& /*command*/)
{
    if (mEditingMarkerData == nullptr || !mRecords || mRecords->empty())
    {
        Log::Error("[MarkerEditor.OnReceiveSaveNextPanoramaAngleCommand] Nothing is being edited");
        ChangeState(State::EditMarker);
        return;
    }
    // Takes the target off the stack and leaves the source, which EditMarker then uses to restore
    // the former panorama and view.
    Record top = mRecords->back();
    mRecords->pop_back();
    mEditingMarkerData->UpdateEditorAttribute(static_cast<int>(DataAction::UpdateNextPanoUID),
                                              top.PanoramaUID);
    mEditingMarkerData->UpdateEditorAttribute(static_cast<int>(DataAction::UpdateNextPanoRotation),
                                              StandPointHelper::EulerAngleEngineToAFrame(CameraWorldEuler()));

    Engine::Ref<MarkerEditor> self(this);
    auto toEditMarker = [self] {
        if (MarkerEditor* editor = self.Get())
        {
            editor->ChangeState(State::EditMarker);
        }
    };
    // The way back is made before the state changes because it reads the camera's current
    // direction, and entering EditMarker turns the camera back to the source view.
    auto createWayBack = [self] {
        if (MarkerEditor* editor = self.Get())
        {
            editor->CreateReversedHotspot();
            editor->ChangeState(State::EditMarker);
        }
    };
    UI::UIAlertManager::Instance()->Show(Localized("ReversedHotspotTitle"),
                                         Localized("ReversedHotspotContent"), Localized("Confirm"),
                                         Localized("Cancel"), toEditMarker, createWayBack);
}

// Builds a marker in the target panorama that leads back to the source. It copies the edited
// marker, swaps the two panorama ids, resets the icon to the default and files the copy under the
// target panorama. Several ways back to one panorama add up in the same list.
void MarkerEditor::CreateReversedHotspot()
{
    if (mEditingMarkerData == nullptr)
    {
        return;
    }
    const std::string target = mEditingMarkerData->NextPanoID().value_or("");
    const std::string source = mEditingMarkerData->CurrentPanoID().value_or("");
    const Vector3 forward = CameraForward();
    // The heading of the view when the marker was added is already a world angle on this rig, so
    // the stored default heading of the source is part of it.
    const Vector3 r = mReversedHotspotAngle;

    auto copy = std::make_shared<StandPointData>(*mEditingMarkerData);
    // Places the marker behind the chosen arrival view at the same height: a forward of {0.6, 0,
    // 0.8} gives {-0.6, 0, -0.8}.
    copy->UpdateEditorAttribute(static_cast<int>(DataAction::UpdatePosition),
                                StandPointHelper::VectorEngineToAFrame({-forward.x, forward.y, -forward.z}));
    // Coming back, the user looks the opposite way from when the marker was added: a heading of 30
    // degrees is stored as 210, before conversion to the server's axes.
    copy->UpdateEditorAttribute(static_cast<int>(DataAction::UpdateNextPanoRotation),
                                StandPointHelper::EulerAngleEngineToAFrame({r.x, r.y + 180.0f, r.z}));
    copy->UpdateEditorAttribute(static_cast<int>(DataAction::UpdateCurrPanoUID), target);
    copy->UpdateEditorAttribute(static_cast<int>(DataAction::UpdateNextPanoUID), source);
    copy->UpdateEditorAttribute(
        static_cast<int>(DataAction::UpdateIcon),
        StandPointHelper::MarkerEditorIconTypeToServerData(MarkerEditorIcon::Default));
    mMapCreateReversed[target].push_back(copy);
}

// Shows the angle hint only once a pan has ended and hides it during other pan states. Other
// editor states ignore the event, so their hidden hint stays hidden.
void MarkerEditor::OnReceivePanoramaPanStateCommand(const NotifyEditorPanoramaPanStateCommand& command)
{
    if (CurrentState() != State::ChangePanoramaDefaultAngle)
    {
        return;
    }
    SetShown(mAngleHint, command.CurrentState == PanoramaPanController::PanState::End);
}

// ---- Saves --------------------------------------------------------------------------------------

void MarkerEditor::OnReceiveSavePanoramaAngleCommand(
    const NotifyEditorSavePanoramaDefaultAngleCommand& /*command*/)
{
    const Vector3 angle = StandPointHelper::EulerAngleEngineToAFrame(CameraWorldEuler());
    const std::string uid = CurrentPanoramaUID();
    Json rotation = Json::object();
    if (Scheme::PanoramaInfo::Ptr panorama = MainModel::Instance()->GetPanoramaInfo(uid))
    {
        // The new angle goes into a copy used for the request; the model itself is told only in
        // the callback, after the server accepts.
        Scheme::PanoramaInfo copy = *panorama;
        copy.UpdateDefaultRotation(angle);
        for (const auto& [key, value] : *copy.RotationDictionary())
        {
            rotation[key] = value;
        }
    }
    else
    {
        // With no stored panorama info the rotation is built from the three angles alone.
        rotation = Json{{"x", angle.x}, {"y", angle.y}, {"z", angle.z}};
    }
    const std::string json = Json{{"panoramaRotation", rotation}}.dump();

    UI::LoadingCircleController::Instance()->SetLoadingCircle(true, "");
    Engine::Ref<MarkerEditor> self(this);
    APIManager::Instance()->UpdatePanoramaDefaultRotation(uid, json, [self, uid, angle](bool isSuccess) {
        if (isSuccess)
        {
            MainModel::Instance()->UpdatePanoramaDefaultRotation(uid, angle);
        }
        else
        {
            ShowNetworkError();
        }
        // The model update and the error alert above need no editor, so only the state change
        // depends on it. Editing ends after a failure as well.
        if (self)
        {
            Queue(Make<NotifyEditorChangeStateCommand>(true, State::Idle));
        }
        UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
    });
}

// Packs the pending maps into one request: new markers with their count and panorama, reversed
// ones grouped by the panorama they stand in, updates as a map, and removals as ids.
void MarkerEditor::OnReceiveSaveMarkerCommand(const NotifyEditorSaveMarkerCommand& /*command*/)
{
    const std::string uid = CurrentPanoramaUID();
    Json create{{"count", mMapCreate.size()},
                {"panoramaId", uid},
                {"markers", StandPointData::EncodeList(Values(mMapCreate))}};
    std::vector<std::string> deleteIds;
    for (const auto& [id, record] : mMapDelete)
    {
        deleteIds.push_back(id);
    }
    MarkerMap update = mMapUpdate;  // the client empties its copy while batching
    APIManager::ReversedCreateMap reversed;
    for (const auto& [panorama, list] : mMapCreateReversed)
    {
        reversed[panorama] = StandPointData::EncodeList(list);
    }
    // These lists are captured by the callback, so the model is later updated with the markers
    // that were sent, whatever the maps hold by then.
    std::vector<StandPointData::Ptr> updated = Values(mMapUpdate);
    std::vector<StandPointData::Ptr> deleted = Values(mMapDelete);

    UI::LoadingCircleController::Instance()->SetLoadingCircle(true, "");
    Engine::Ref<MarkerEditor> self(this);
    APIManager::Instance()->UpdateMarkers(
        std::move(create), std::move(reversed), update, std::move(deleteIds),
        [self, uid, updated, deleted](bool isSuccess, const std::vector<std::string>& responses) {
            if (MarkerEditor* editor = self.Get())
            {
                editor->OnMarkersSaved(uid, updated, deleted, isSuccess, responses);
            }
        });
}

// Ends a save: created markers are merged first, then updates and removals, but only if the whole
// save succeeded. Leaving edit mode follows in both cases.
void MarkerEditor::OnMarkersSaved(const std::string& uidPano, const std::vector<StandPointData::Ptr>& updated,
                                  const std::vector<StandPointData::Ptr>& deleted, bool isSuccess,
                                  const std::vector<std::string>& responses)
{
    // Markers the server did create are kept even when another request failed, so the preview
    // shows them and a second save does not create them twice.
    MergeCreated(DecodeCreated(responses));
    if (isSuccess)
    {
        MainModel::Instance()->UpdateMarkers(uidPano, &updated, &deleted);
    }
    else
    {
        ShowNetworkError();
    }
    LeaveAfterSave();
}

// Collects usable records from all the answers. Each answer has its own try block, so an error
// document followed by a list of three markers still yields three.
std::vector<StandPointData::Ptr> MarkerEditor::DecodeCreated(const std::vector<std::string>& responses)
{
    std::vector<StandPointData::Ptr> created;
    for (const std::string& text : responses)
    {
        try
        {
            for (StandPointData::Ptr& record : StandPointData::DecodeList(text))
            {
                // MergeCreated dereferences the panorama id without testing it, so records lacking
                // one must be dropped here.
                if (record != nullptr && record->ObjectID() && record->CurrentPanoID())
                {
                    created.push_back(std::move(record));
                }
            }
        }
        catch (const std::exception& error)
        {
            // A failed create answers with an error document, not with records.
            Log::Warning(std::string("[MarkerEditor.DecodeCreated] Not a list of markers: ") + error.what());
        }
    }
    return created;
}

// Groups records by panorama so that the model gets one update for each. Records for B, A, B give
// two calls, B with two markers and then A with one; the order list keeps this first-seen
// sequence, which the sorted map would lose.
void MarkerEditor::MergeCreated(const std::vector<StandPointData::Ptr>& created)
{
    std::map<std::string, MainModel::MarkerList> groups;
    std::vector<std::string> order;
    for (const StandPointData::Ptr& record : created)
    {
        const std::string& panorama = *record->CurrentPanoID();
        if (groups.count(panorama) == 0)
        {
            order.push_back(panorama);
        }
        groups[panorama].push_back(record);
    }
    for (const std::string& panorama : order)
    {
        MainModel::Instance()->UpdateMarkers(panorama, &groups[panorama], nullptr);
    }
}

// The change-state handler asks before discarding pending edits, so the maps must be empty by the
// time the queued command is handled; otherwise the user would be asked about edits just saved.
void MarkerEditor::LeaveAfterSave()
{
    Queue(Make<NotifyEditorChangeStateCommand>(true, State::Idle));
    InitializeDataMap();
    UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
}

// Uses no editor state, so a network callback can call it even after the editor is gone.
void MarkerEditor::ShowNetworkError()
{
    UI::UIAlertManager::Instance()->Show(Localized("NetworkError"), Localized("Confirm"), nullptr);
}

}  // namespace Quorvane::Module::StandPoint

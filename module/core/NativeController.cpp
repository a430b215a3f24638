/*
 * Carries texts between the native host and the event bus. Host texts become queued commands,
 * except the fragment text, which is stored until a window status call sends it back. In the other
 * direction, the handlers that Initialize binds to the bus wrap their data with GetNativeParams
 * where the host expects an action with params, and all of them end in CallBridgeTemplate, which
 * chooses the argument list and posts the Java call. Awake has to run before the host calls in,
 * and Initialize before outbound commands can be picked up here.
 */
#include "module/core/NativeController.h"

#include <memory>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/json/JsonWrite.h"
#include "engine/runtime/Log.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyModuleBackCommand.h"
#include "module/core/commands/NotifyModuleChangeFirebaseBranchCommand.h"
#include "module/core/commands/NotifyModulePhotoBlurCommand.h"
#include "module/core/commands/NotifyModulePreprocessDataCommand.h"
#include "module/core/commands/NotifyModuleRefreshProfileCommand.h"
#include "module/core/commands/NotifyModuleScanCommand.h"
#include "module/core/commands/NotifyModuleSetScreenOrientation.h"
#include "module/core/commands/NotifyNativeBlurFinishedCommand.h"
#include "module/core/commands/NotifyNativeChangeBarStatusCommand.h"
#include "module/core/commands/NotifyNativeChangeOrientationCommand.h"
#include "module/core/commands/NotifyNativeEditCloudImageCommand.h"
#include "module/core/commands/NotifyNativeEditImageCommand.h"
#include "module/core/commands/NotifyNativeExportFloorPlanFinishedCommand.h"
#include "module/core/commands/NotifyNativeInitialCommand.h"
#include "module/core/commands/NotifyNativeModuleWindowStatusCommand.h"
#include "module/core/commands/NotifyNativeRecordGACommand.h"
#include "module/core/commands/NotifyNativeSaveMarkerData.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Engine::JavaBridge;
using Quorvane::Engine::JavaValue;
using Quorvane::Engine::Log;
using Quorvane::Module::EventRelative::EventDelegate;
using Quorvane::Module::EventRelative::EventManager;
using Quorvane::Module::EventRelative::Queue;

// Each name is a contract with the host: after a change on one side only, the host's call no
// longer finds its method. The lambdas hold this object's address, so it must outlive the
// registrations.
void NativeController::Awake()
{
    // The host reaches the entry methods by name.
    RegisterHostMethod("OnPhotoPick", [this](const std::string& text) { OnPhotoPick(text); });
    RegisterHostMethod("OnScanClick", [this](const std::string& text) { OnScanClick(text); });
    RegisterHostMethod("OnRefreshProfile", [this](const std::string& text) { OnRefreshProfile(text); });
    RegisterHostMethod("SetFirebaseBranch", [this](const std::string& text) { SetFirebaseBranch(text); });
    RegisterHostMethod("OnBackToNative", [this](const std::string& text) { OnBackToNative(text); });
    RegisterHostMethod("OnPictureSaved", [this](const std::string& text) { OnPictureSaved(text); });
    RegisterHostMethod("SetScreenOrientation",
                       [this](const std::string& text) { SetScreenOrientation(text); });
    RegisterHostMethod("SavePreFrag", [this](const std::string& text) { SavePreFrag(text); });
}

// The text is not checked here, so an empty or malformed request is queued like any other and has
// to be dealt with further on.
void NativeController::OnPhotoPick(const std::string& json)
{
    Queue<NotifyModulePreprocessDataCommand>(json);
}
void NativeController::OnScanClick(const std::string& json) { Queue<NotifyModuleScanCommand>(json); }
void NativeController::OnRefreshProfile(const std::string& json)
{
    Queue<NotifyModuleRefreshProfileCommand>(json);
}
void NativeController::SetFirebaseBranch(const std::string& json)
{
    Queue<NotifyModuleChangeFirebaseBranchCommand>(json);
}
void NativeController::OnBackToNative(const std::string& message) { Queue<NotifyModuleBackCommand>(message); }
void NativeController::OnPictureSaved(const std::string& path) { Queue<NotifyModulePhotoBlurCommand>(path); }
void NativeController::SetScreenOrientation(const std::string& orientationKey)
{
    Queue<NotifyModuleSetScreenOrientation>(orientationKey);
}
// A later call overwrites the earlier text, and sending it does not clear it. Before the first
// call there is no value and the host is sent a Java null; an empty text counts as a value and is
// sent as one.
void NativeController::SavePreFrag(const std::string& fragment) { mPreviousFragment = fragment; }

void NativeController::Initialize()
{
    if (Quorvane::Module::Utility::UtilityCommon::IsEditorMode())
    {
        // The replay uses the same entry methods as the host, so it takes the normal inbound path.
        // The branch is queued ahead of the preview request. The two test flags are independent:
        // with both set, a preview and a scan are queued.
        if (mIsTestPreviewMode)
        {
            SetFirebaseBranch(mFakeJSONFirebase);
            OnPhotoPick(mFakeJSONPreview);
        }
        if (mIsTestScanMode)
        {
            OnScanClick(mFakeJSONScanMode);
        }
    }
    // Each outbound command type gets its own handler. The replay above can come first because it
    // queues only inbound commands, and none of these listeners takes those.
    EventManager* bus = EventManager::Instance();
    bus->AddListener(
        EventDelegate<NotifyNativeInitialCommand>(this, &NativeController::OnReceiveInitialCommand));
    bus->AddListener(EventDelegate<NotifyNativeModuleWindowStatusCommand>(
        this, &NativeController::OnReceiveModuleWindowStatusCommand));
    bus->AddListener(EventDelegate<NotifyNativeChangeBarStatusCommand>(
        this, &NativeController::OnReceiveChangeBarStatusCommand));
    bus->AddListener(
        EventDelegate<NotifyNativeSaveMarkerData>(this, &NativeController::OnReceiveSaveMarkerData));
    bus->AddListener(EventDelegate<NotifyNativeBlurFinishedCommand>(
        this, &NativeController::OnReceiveBlurFinishedCommand));
    bus->AddListener(EventDelegate<NotifyNativeExportFloorPlanFinishedCommand>(
        this, &NativeController::OnReceiveExportFloorPlanFinishedCommand));
    bus->AddListener(EventDelegate<NotifyNativeChangeOrientationCommand>(
        this, &NativeController::OnReceiveChangeOrientationCommand));
    bus->AddListener(
        EventDelegate<NotifyNativeEditImageCommand>(this, &NativeController::OnReceiveEditImageCommand));
    bus->AddListener(EventDelegate<NotifyNativeEditCloudImageCommand>(
        this, &NativeController::OnReceiveEditCloudImageCommand));
    bus->AddListener(
        EventDelegate<NotifyNativeRecordGACommand>(this, &NativeController::OnReceiveRecordGACommand));
}

// These strings are sent to the host letter by letter, so a changed spelling changes what it
// receives. A value outside the enum gives an empty text, which CallBridgeTemplate treats as no
// third argument.
const char* NativeController::BackModeText(AndroidBackMode mode)
{
    switch (mode)
    {
        case AndroidBackMode::Edit:
            return "edit";
        case AndroidBackMode::Preivew:
            return "preivew";
        case AndroidBackMode::Scan:
            return "scan";
    }
    return "";
}

// Serves the log only. The Java method is named separately by the handler, so a call of
// hideActionBar is logged as ChangeNavigationBar.
const char* NativeController::MethodName(NativeMethod method)
{
    switch (method)
    {
        case NativeMethod::Initial:
            return "Initial";
        case NativeMethod::ChangeNavigationBar:
            return "ChangeNavigationBar";
        case NativeMethod::ChangeModuleWindowStatus:
            return "ChangeModuleWindowStatus";
        case NativeMethod::SavePhoto:
            return "SavePhoto";
        case NativeMethod::SaveMarkerData:
            return "SaveMarkerData";
        case NativeMethod::GeneralCommuncation:
            return "GeneralCommuncation";
    }
    return "";
}

std::string NativeController::GetNativeParams(NativeParams type, const nlohmann::ordered_json& data) const
{
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    switch (type)
    {
        case NativeParams::ChangeOrientatation:
            event["action"] = "orientation";
            // The orientation's params are always a text. A string goes in as it is, since writing
            // it as JSON first would put a second pair of quotes inside it; anything else is
            // written compactly and embedded, so an object {"a":1} becomes the text "{\"a\":1}".
            event["params"] =
                data.is_string() ? data : nlohmann::ordered_json(Quorvane::Engine::JsonWrite::Compact(data));
            break;
        case NativeParams::ExportFloorPlan:
            event["action"] = "exportFloorPlanFile";
            event["params"] = data;
            break;
        case NativeParams::EditImage:
            event["action"] = "editImage";
            // The data argument is ignored for this action. The key is still written, giving
            // {"action":"editImage","params":null}.
            event["params"] = nullptr;
            break;
        case NativeParams::EditCloudImage:
            event["action"] = "editCloudImage";
            event["params"] = data;
            break;
        case NativeParams::RecordGAData:
            event["action"] = "gaEvent";
            event["params"] = data;
            break;
        default:
            event["action"] = "";
            event["params"] = nullptr;
            break;
    }
    // Texts from the host may hold bytes that are not UTF-8; the writer replaces them, never throws.
    std::string json = Quorvane::Engine::JsonWrite::Compact(event);
    Log::Info("[NativeController.GetNativeParams] JSON = " + json);
    return json;
}

// The two optional texts differ when absent: a missing value still takes its place in the call as
// a Java null, while a missing or empty other shortens the argument list.
void NativeController::CallBridgeTemplate(NativeMethod type, const std::string& bridgeMethodName,
                                          const std::optional<std::string>& value,
                                          const std::optional<std::string>& other)
{
    // Logged before the editor check, so that calls can be followed on the desktop, where none is
    // sent. A missing text and an empty one look the same in these lines, although a missing value
    // reaches Java as null.
    Log::Info(std::string("[NativeController.CallBridgeTemplate] Method = ") + MethodName(type));
    Log::Info("[NativeController.CallBridgeTemplate] Params = " + value.value_or(""));
    Log::Info("[NativeController.CallBridgeTemplate] Others = " + other.value_or(""));
    if (Quorvane::Module::Utility::UtilityCommon::IsEditorMode())
    {
        return;
    }
    JavaBridge* bridge = JavaBridge::Current();
    // The call is neither kept nor retried, and the handler gets no sign of it, so this log line
    // is the only trace.
    if (bridge == nullptr)
    {
        Log::Error("[NativeController.CallBridgeTemplate] No Java bridge; the call is dropped");
        return;
    }
    // Read anew for every call, because Android can replace the activity during a run. It is the
    // object the call is posted through and, outside the first branch below, also the first
    // argument.
    JavaValue activity = bridge->ReadStaticField(mJavaClassNamePlayer, mJavaVarName);
    JavaValue valueArgument = value ? JavaValue::String(*value) : JavaValue::Null();
    std::vector<JavaValue> arguments;
    // The list must fit the parameters of the Java method. sucSaveWebPhoto and sendEventToListener
    // take the value alone, and an other given with these kinds would be dropped.
    // launchMainFragment gets activity and value; hideZentilFragment in Edit mode gets activity,
    // fragment and "edit".
    if (type == NativeMethod::SavePhoto || type == NativeMethod::GeneralCommuncation)
    {
        arguments = {valueArgument};
    }
    else if (!other || other->empty())
    {
        arguments = {activity, valueArgument};
    }
    else
    {
        arguments = {activity, valueArgument, JavaValue::String(*other)};
    }
    // The posted function can run after this one has returned, so the names and arguments are
    // captured by copy; references to the parameters could dangle by then. The bridge is captured
    // as a plain pointer and must still exist when the function runs.
    std::string className = mJavaClassNameBridge;
    bridge->PostToInterfaceThread(activity, mJavaMethodName,
                                  [bridge, className, bridgeMethodName, arguments] {
                                      bridge->CallStaticMethod(className, bridgeMethodName, arguments);
                                  });
}

void NativeController::OnReceiveInitialCommand(const NotifyNativeInitialCommand& command)
{
    CallBridgeTemplate(NativeMethod::Initial, "launchMainFragment", command.Message(), std::nullopt);
}

// Hands back the text last stored by SavePreFrag, with the back mode as the third argument. The
// host should therefore have called SavePreFrag before this command arrives, or the fragment is
// null.
void NativeController::OnReceiveModuleWindowStatusCommand(
    const NotifyNativeModuleWindowStatusCommand& command)
{
    CallBridgeTemplate(NativeMethod::ChangeModuleWindowStatus, "hideZentilFragment", mPreviousFragment,
                       std::string(BackModeText(command.BackMode())));
}

// The hide flag travels as text, not as a Java boolean, because CallBridgeTemplate builds only
// string or null values.
void NativeController::OnReceiveChangeBarStatusCommand(const NotifyNativeChangeBarStatusCommand& command)
{
    CallBridgeTemplate(NativeMethod::ChangeNavigationBar, "hideActionBar", command.IsHide(), std::nullopt);
}

void NativeController::OnReceiveSaveMarkerData(const NotifyNativeSaveMarkerData& command)
{
    CallBridgeTemplate(NativeMethod::SaveMarkerData, "saveEditPoint", command.MarkerData(), std::nullopt);
}

// The SavePhoto kind makes this a call with the path as its single argument, without the activity.
void NativeController::OnReceiveBlurFinishedCommand(const NotifyNativeBlurFinishedCommand& command)
{
    CallBridgeTemplate(NativeMethod::SavePhoto, "sucSaveWebPhoto", command.PhotoPath(), std::nullopt);
}

// The path becomes a JSON value inside the event, so characters such as quotes and backslashes are
// escaped by the writer and must not be escaped beforehand.
void NativeController::OnReceiveExportFloorPlanFinishedCommand(
    const NotifyNativeExportFloorPlanFinishedCommand& command)
{
    CallBridgeTemplate(NativeMethod::GeneralCommuncation, "sendEventToListener",
                       GetNativeParams(NativeParams::ExportFloorPlan, command.FloorPlanPath()), std::nullopt);
}

void NativeController::OnReceiveChangeOrientationCommand(const NotifyNativeChangeOrientationCommand& command)
{
    CallBridgeTemplate(NativeMethod::GeneralCommuncation, "sendEventToListener",
                       GetNativeParams(NativeParams::ChangeOrientatation, command.Orientation()),
                       std::nullopt);
}

void NativeController::OnReceiveEditImageCommand(const NotifyNativeEditImageCommand& /*command*/)
{
    // The nullptr turns into a JSON null, which only fills the parameter, as this action uses no
    // data.
    CallBridgeTemplate(NativeMethod::GeneralCommuncation, "sendEventToListener",
                       GetNativeParams(NativeParams::EditImage, nullptr), std::nullopt);
}

void NativeController::OnReceiveEditCloudImageCommand(const NotifyNativeEditCloudImageCommand& command)
{
    CallBridgeTemplate(NativeMethod::GeneralCommuncation, "sendEventToListener",
                       GetNativeParams(NativeParams::EditCloudImage, command.Data()), std::nullopt);
}

void NativeController::OnReceiveRecordGACommand(const NotifyNativeRecordGACommand& command)
{
    // Only a null is replaced, so that an event without data reaches the host with params {} and
    // not null. Other values, an empty array included, pass unchanged.
    nlohmann::ordered_json map =
        command.GAData().is_null() ? nlohmann::ordered_json::object() : command.GAData();
    CallBridgeTemplate(NativeMethod::GeneralCommuncation, "sendEventToListener",
                       GetNativeParams(NativeParams::RecordGAData, map), std::nullopt);
}

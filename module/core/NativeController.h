#pragma once
// The one place where the module meets the native host. Inbound, the host calls entry methods by
// name with one text argument; each only queues a command on the bus. Outbound, the controller
// listens for the commands addressed to the host and turns each into one static call of the
// host's bridge class, posted to the interface thread and not awaited.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "module/core/Singleton.h"

class NotifyNativeInitialCommand;
class NotifyNativeModuleWindowStatusCommand;
class NotifyNativeChangeBarStatusCommand;
class NotifyNativeSaveMarkerData;
class NotifyNativeBlurFinishedCommand;
class NotifyNativeExportFloorPlanFinishedCommand;
class NotifyNativeChangeOrientationCommand;
class NotifyNativeEditImageCommand;
class NotifyNativeEditCloudImageCommand;
class NotifyNativeRecordGACommand;
class NotifyNativeSavePhotoFailedCommand;

class NativeController : public Singleton<NativeController>
{
public:
    enum class AndroidBackMode
    {
        Edit = 0,
        Preivew = 1,
        Scan = 2,
    };

    // The kind of outbound call; its member name is logged.
    enum class NativeMethod
    {
        Initial = 0,
        ChangeNavigationBar = 1,
        ChangeModuleWindowStatus = 2,
        SavePhoto = 3,
        SaveMarkerData = 4,
        GeneralCommuncation = 5,
    };

    // The action of a general call.
    enum class NativeParams
    {
        ChangeOrientatation,
        ExportFloorPlan,
        EditImage,
        EditCloudImage,
        RecordGAData,
        // The module's own addition: a saved picture could not be rewritten.
        SavePhotoFailed,
    };

    static constexpr const char* mJavaClassNamePlayer = "quorvane.engine.player.EnginePlayer";
    static constexpr const char* mJavaClassNameBridge = "quorvane.quorvane_vontu.library.BridgeActivity";
    static constexpr const char* mJavaVarName = "currentActivity";
    static constexpr const char* mJavaMethodName = "runOnUiThread";

    // Entry methods.
    void OnPhotoPick(const std::string& json);
    void OnScanClick(const std::string& json);
    void OnRefreshProfile(const std::string& json);
    void SetFirebaseBranch(const std::string& json);
    void OnBackToNative(const std::string& message);
    void OnPictureSaved(const std::string& path);
    void SetScreenOrientation(const std::string& orientationKey);
    void SavePreFrag(const std::string& fragment);

    // Replays the development requests in the desktop editor, then listens for the host's commands.
    void Initialize();

    std::string GetCurrentNativeLanguageCode() const { return ""; }
    // {"action": ..., "params": ...} for a general call, written compactly.
    std::string GetNativeParams(NativeParams type, const nlohmann::ordered_json& data) const;

    static const char* BackModeText(AndroidBackMode mode);
    static const char* MethodName(NativeMethod method);

    // Development settings of the scene (desktop editor only).
    bool mIsTestPreviewMode = false;
    bool mIsTestScanMode = false;
    std::string mFakeJSONPreview;
    std::string mFakeJSONFirebase;
    std::string mFakeJSONScanMode;

    const std::optional<std::string>& GetPreviousFragment() const { return mPreviousFragment; }

protected:
    void Awake() override;

private:
    void CallBridgeTemplate(NativeMethod type, const std::string& bridgeMethodName,
                            const std::optional<std::string>& value, const std::optional<std::string>& other);

    void OnReceiveInitialCommand(const NotifyNativeInitialCommand& command);
    void OnReceiveModuleWindowStatusCommand(const NotifyNativeModuleWindowStatusCommand& command);
    void OnReceiveChangeBarStatusCommand(const NotifyNativeChangeBarStatusCommand& command);
    void OnReceiveSaveMarkerData(const NotifyNativeSaveMarkerData& command);
    void OnReceiveBlurFinishedCommand(const NotifyNativeBlurFinishedCommand& command);
    void OnReceiveExportFloorPlanFinishedCommand(const NotifyNativeExportFloorPlanFinishedCommand& command);
    void OnReceiveChangeOrientationCommand(const NotifyNativeChangeOrientationCommand& command);
    void OnReceiveEditImageCommand(const NotifyNativeEditImageCommand& command);
    void OnReceiveEditCloudImageCommand(const NotifyNativeEditCloudImageCommand& command);
    void OnReceiveRecordGACommand(const NotifyNativeRecordGACommand& command);
    void OnReceiveSavePhotoFailedCommand(const NotifyNativeSavePhotoFailedCommand& command);

    std::optional<std::string> mPreviousFragment;
};

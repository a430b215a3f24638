#pragma once
// Conversions between the web viewer's frame, in which markers and view rotations are stored
// (right-handed, y up), and the engine's left-handed frame (y up, z forward); the editor's arrow
// icons and their stored names; and the turn of a camera rig to a stored arrival rotation.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "module/standpoint/MarkerEditorIcon.h"
#include "module/standpoint/StandPointMode.h"

namespace Quorvane::Engine {
class Transform;
}

namespace Quorvane::Module::StandPoint {

class StandPointHelper
{
public:
    // Yaw between the two frames' zero headings, in degrees.
    static constexpr float AFrameOffset = 90.0f;
    static constexpr std::string_view mArrowLL = "leftArrow";
    static constexpr std::string_view mArrowLT = "leftFrontArrow";
    static constexpr std::string_view mArrowTT = "frontArrow";
    static constexpr std::string_view mArrowRT = "rightFrontArrow";
    static constexpr std::string_view mArrowRR = "rightArrow";
    static constexpr std::string_view mArrowDefault = "point";

    // (x, y, z) -> (x, 90 - y, z); the same formula serves both directions.
    static Engine::Vector3 EulerAngleAFrameToEngine(Engine::Vector3 vector);
    static Engine::Vector3 EulerAngleEngineToAFrame(Engine::Vector3 vector);
    // (x, y, z) -> (-z, y, -x); applying it twice gives the input back.
    static Engine::Vector3 VectorAFrameToEngine(Engine::Vector3 vector);
    static Engine::Vector3 VectorEngineToAFrame(Engine::Vector3 vector);

    static std::string MarkerEditorIconTypeToServerData(MarkerEditorIcon icon);
    static MarkerEditorIcon ServerDataToMarkerEditorIconType(const std::optional<std::string>& text);

    // Turns `root` to the yaw of the stored rotation `rotUnconvert` (minus the head's current
    // rotation `rotHead` in the headset) and straightens the camera below it.
    static void CorrectRotationOffsetByThirdParty(Engine::Vector3 rotHead, Engine::Vector3 rotUnconvert,
                                                  Engine::Transform* root, StandPointMode mode);
    // Resets the local rotation of the camera in `root`'s subtree, when there is one.
    static void ResetPreviewCameraRoot(Engine::Transform* root);

private:
    static Engine::Vector3 ConvertEuler(const char* origin, Engine::Vector3 vector);
};

}  // namespace Quorvane::Module::StandPoint

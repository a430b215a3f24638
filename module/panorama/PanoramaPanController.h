#pragma once
// Turns one-finger drags into yaw and pitch of the camera rig (two nested pivots), keeps the view
// turning after release with a decaying momentum, holds the pitch within 80 degrees of the
// horizon and turns two-finger pinches into the camera's field of view (10 to 100 degrees).
// A gesture that begins on an interface element is ignored until every finger is lifted. While
// the user drags it reports the pan phase on the event bus for the marker editor.

#include <cstdint>

#include "engine/graphics/Camera.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "module/core/Singleton.h"

class PanoramaPanController : public Singleton<PanoramaPanController>
{
public:
    enum class State : std::int32_t
    {
        Free = 0,
        OnlyVertical = 1,
        OnlyHorizontal = 2,
    };

    enum class PanState : std::int32_t
    {
        Begin = 0,
        Update = 1,
        End = 2,
    };

    // Scene references: the yaw pivot, the pitch pivot below it and the camera below that.
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mHorizontalObj;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mVerticalObj;
    Quorvane::Engine::Ref<Quorvane::Engine::Camera> mCameraObj;

    void SetMode(State state) { mCurrentState = state; }
    State GetMode() const { return mCurrentState; }
    void SetMomentumActive(bool value) { mIsMomentumActive = value; }
    bool IsMomentumRunning() const { return mIsStartMomentum; }
    Quorvane::Engine::Vector3 GetMomentumSpeed() const { return mMomentumSpeed; }

    // The pitch clamp: angles between 80 and 180 become 80, between 180 and 280 become 280.
    float GetAngleConstraint(float angle) const;
    float GetFOVConstraint(float fov) const;

    // Pixels of pointer motion per degree of turn, of pinch change per degree of view.
    float mPanFactor = 10.0f;
    float mZoomFactor = 20.0f;
    float mVerticalConstraint = 80.0f;
    float mMaxFOV = 100.0f;
    float mMinFOV = 10.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void DispatchPointerEvents();
    void BeginDrag();
    void Drag();
    void EndDrag();
    // Turns the pivots by a pointer motion (pixels), within the axis locks and the pitch clamp.
    void ApplyPan(Quorvane::Engine::Vector3 motion);
    void OneFingerStep();
    void PinchStep();
    void MomentumStep();
    void ReportPanState(PanState state);
    // The pointer of one-finger gestures: the mouse in the authoring environment, else touch 0.
    static Quorvane::Engine::Vector3 PointerPosition();
    static Quorvane::Engine::Vector3 TouchVector();
    bool IsPointerOverUIElement(Quorvane::Engine::Vector3 position) const;

    State mCurrentState = State::Free;
    Quorvane::Engine::Vector3 mStartPos;
    Quorvane::Engine::Vector3 mStartVec;
    Quorvane::Engine::Vector3 mStartCamPos;
    Quorvane::Engine::Vector3 mMomentumSpeed;
    bool mIsStartMomentum = false;
    bool mIsBackFromTwoPointDrag = false;
    bool mIsBackFromTwoPointDragAgain = false;
    bool mIsOverAnyUIElement = false;
    bool mIsExecutingEvent = false;
    bool mIsMomentumActive = false;
    bool mFirstEnabled = false;
};

/*
 * Reads the mouse or the touches once per Update and turns them into pivot turns and zoom.
 * DispatchPointerEvents routes each press, move and release to BeginDrag, Drag and EndDrag, which
 * then choose by the number of touches between panning and pinching. mStartPos and mStartVec hold
 * the last handled sample, so every step applies just the change since then and must store the new
 * sample afterwards. EndDrag leaves the last motion in mMomentumSpeed, and later Updates feed it
 * through the same ApplyPan as a live drag, so locks and clamp hold for both.
 */
#include "module/panorama/PanoramaPanController.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/Input.h"
#include "engine/ui/UiRaycaster.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyEditorPanoramaPanStateCommand.h"
#include "module/utility/ExtendedFunction.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Engine::Input;
using Quorvane::Engine::TouchPhase;
using Quorvane::Engine::Vector3;
using Quorvane::Module::Utility::UtilityCommon;

namespace {

// Applied once per Update, not per second, so the glide depends on the frame rate. A release speed
// of 20 pixels drops below the stop threshold after 61 steps, having added about 133 pixels, or
// 13.3 degrees at a pan factor of 10.
constexpr float kMomentumDecay = 0.85f;
constexpr float kMomentumStop = 0.001f;

Vector3 ToVector3(Quorvane::Engine::Vector2 point) { return {point.x, point.y, 0.0f}; }

}  // namespace

float PanoramaPanController::GetAngleConstraint(float angle) const
{
    // One wrap brings a small negative pitch into the 0 to 360 range the clamps expect: 2 - 5 = -3
    // becomes 357, which lies above 280 and is kept.
    if (angle < 0.0f)
    {
        angle += 360.0f;
    }
    if (angle > mVerticalConstraint && angle < 180.0f)
    {
        angle = mVerticalConstraint;
    }
    if (angle > 180.0f && angle < 360.0f - mVerticalConstraint)
    {
        angle = 360.0f - mVerticalConstraint;
    }
    return angle;
}

// std::clamp needs mMinFOV to be no greater than mMaxFOV; both are public fields, so whoever
// changes them must keep that order.
float PanoramaPanController::GetFOVConstraint(float fov) const { return std::clamp(fov, mMinFOV, mMaxFOV); }

void PanoramaPanController::OnEnable()
{
    // Defaults are set on the first enable only, so a mode or momentum setting chosen later
    // survives disabling and enabling again.
    if (!mFirstEnabled)
    {
        mFirstEnabled = true;
        mCurrentState = State::Free;
        mIsMomentumActive = true;
    }
}

void PanoramaPanController::Update()
{
    if (mIsExecutingEvent)
    {
        mIsExecutingEvent =
            UtilityCommon::IsEditorMode() ? Input::GetMouseButton(0) : Input::GetTouchCount() > 0;
    }
    // Returning here also skips the frame in which the release is noticed, so a gesture begun on
    // the interface never reaches EndDrag. A glide still running from an earlier drag pauses
    // meanwhile.
    if (mIsOverAnyUIElement)
    {
        if (!mIsExecutingEvent)
        {
            mIsOverAnyUIElement = false;
        }
        return;
    }
    if (mIsStartMomentum && mIsMomentumActive)
    {
        MomentumStep();
    }
    DispatchPointerEvents();
}

void PanoramaPanController::DispatchPointerEvents()
{
    int count = Input::GetTouchCount();
    if (count == 0)
    {
        if (Input::GetMouseButtonDown(0))
        {
            BeginDrag();
        }
        else if (Input::GetMouseButton(0))
        {
            Drag();
        }
        else if (Input::GetMouseButtonUp(0))
        {
            EndDrag();
        }
        return;
    }
    // Two moving fingers call Drag twice in a frame; the second pinch step finds mStartVec already
    // current and changes nothing.
    for (int i = 0; i < count; ++i)
    {
        switch (Input::GetTouch(i).phase)
        {
            case TouchPhase::Ended:
                EndDrag();
                break;
            case TouchPhase::Began:
                BeginDrag();
                break;
            case TouchPhase::Moved:
                Drag();
                break;
            default:
                break;
        }
    }
}

void PanoramaPanController::BeginDrag()
{
    int count = Input::GetTouchCount();
    if (UtilityCommon::IsEditorMode() || count == 1)
    {
        Vector3 position = PointerPosition();
        mIsOverAnyUIElement = IsPointerOverUIElement(position);
        mIsExecutingEvent = true;
        mStartPos = position;
    }
    else if (count == 2)
    {
        mStartCamPos =
            (ToVector3(Input::GetTouch(0).position) + ToVector3(Input::GetTouch(1).position)) * 0.5f;
        mStartVec = TouchVector();
    }
}

void PanoramaPanController::Drag()
{
    int count = Input::GetTouchCount();
    if (UtilityCommon::IsEditorMode() || count == 1)
    {
        // After a pinch, mStartPos is stale. Restarting from the remaining finger prevents a jump:
        // 500 pixels of difference would turn the view by 50 degrees.
        if (mIsBackFromTwoPointDrag)
        {
            mIsBackFromTwoPointDrag = false;
            mStartPos = PointerPosition();
        }
        OneFingerStep();
        ReportPanState(PanState::Update);
    }
    else if (count == 2)
    {
        PinchStep();
    }
}

void PanoramaPanController::EndDrag()
{
    int count = Input::GetTouchCount();
    if (count < 2)
    {
        Vector3 position = PointerPosition();
        // If the remaining finger never moved after a pinch, this makes the release speed zero
        // instead of measuring from a position older than the pinch.
        if (mIsBackFromTwoPointDrag)
        {
            mStartPos = position;
            mIsBackFromTwoPointDrag = false;
        }
        mIsBackFromTwoPointDragAgain = true;
        mMomentumSpeed = position - mStartPos;
        mIsStartMomentum = true;
        // End marks the release, not the end of the glide; momentum steps report nothing.
        ReportPanState(PanState::End);
    }
    else if (count == 2)
    {
        mStartVec = TouchVector();
        mIsBackFromTwoPointDrag = true;
        mIsBackFromTwoPointDragAgain = true;
    }
}

void PanoramaPanController::ApplyPan(Vector3 motion)
{
    if (mCurrentState != State::OnlyHorizontal)
    {
        if (Quorvane::Engine::SceneObject* vertical = mVerticalObj.Get())
        {
            Quorvane::Engine::Transform& transform = vertical->GetTransform();
            Vector3 angles = transform.GetLocalEulerAngles();
            // The clamp applies to the resulting angle, not to the motion, so a drag past the
            // limit rests on it.
            float pitch = GetAngleConstraint(angles.x + motion.y / mPanFactor);
            transform.SetLocalEulerAngles(ExtendedFunction::ModifyX(angles, pitch));
        }
    }
    if (mCurrentState != State::OnlyVertical)
    {
        if (Quorvane::Engine::SceneObject* horizontal = mHorizontalObj.Get())
        {
            Quorvane::Engine::Transform& transform = horizontal->GetTransform();
            Vector3 angles = transform.GetLocalEulerAngles();
            transform.SetLocalEulerAngles(
                ExtendedFunction::ModifyY(angles, angles.y - motion.x / mPanFactor));
        }
    }
}

void PanoramaPanController::OneFingerStep()
{
    Vector3 position = PointerPosition();
    ApplyPan(position - mStartPos);
    mStartPos = position;
}

void PanoramaPanController::PinchStep()
{
    // An earlier release may have left mStartVec from another pair of touches, so the first step
    // afterwards measures from the present spacing and leaves the zoom unchanged.
    if (mIsBackFromTwoPointDragAgain)
    {
        mStartVec = TouchVector();
        mIsBackFromTwoPointDragAgain = false;
    }
    Vector3 current = TouchVector();
    if (Quorvane::Engine::Camera* camera = mCameraObj.Get())
    {
        // Only the spacing counts, not the fingers' direction. Spreading them from 200 to 300
        // pixels narrows a view of 60 degrees to 55.
        float fov = camera->GetFieldOfView() - (current.Magnitude() - mStartVec.Magnitude()) / mZoomFactor;
        camera->SetFieldOfView(GetFOVConstraint(fov));
    }
    mStartVec = current;
}

void PanoramaPanController::MomentumStep()
{
    // Turning before decaying gives the first step the full release speed.
    ApplyPan(mMomentumSpeed);
    mMomentumSpeed *= kMomentumDecay;
    if (mMomentumSpeed.Magnitude() < kMomentumStop)
    {
        mIsStartMomentum = false;
    }
}

void PanoramaPanController::ReportPanState(PanState state)
{
    Quorvane::Module::EventRelative::EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyEditorPanoramaPanStateCommand>(state));
}

Vector3 PanoramaPanController::PointerPosition()
{
    if (UtilityCommon::IsEditorMode() || Input::GetTouchCount() == 0)
    {
        return ToVector3(Input::GetMousePosition());
    }
    return ToVector3(Input::GetTouch(0).position);
}

Vector3 PanoramaPanController::TouchVector()
{
    if (Input::GetTouchCount() < 2)
    {
        return Vector3::Zero();
    }
    return ToVector3(Input::GetTouch(0).position) - ToVector3(Input::GetTouch(1).position);
}

bool PanoramaPanController::IsPointerOverUIElement(Vector3 position) const
{
    return !Quorvane::Engine::UiRaycaster::CastAll(GetSceneObject().GetScene(), {position.x, position.y})
                .empty();
}

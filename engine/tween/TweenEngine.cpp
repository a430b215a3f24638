/*
 * Builds tweens, keeps them in the current Runtime's list and advances them. The factory methods
 * wrap a setter in an apply function and register the tween through Add; Update then drives the
 * list, and StopAll ends tweens by target. Ended tweens stay in the list until the next Update
 * removes them, so queries test IsAlive. Loops that can run callbacks work on a copy of the list,
 * because a callback may change it.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Quorvane::Engine {

namespace {

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

std::vector<std::shared_ptr<Tween>>& TweenEngine::Tweens()
{
    if (Runtime* runtime = Runtime::Current())
    {
        return runtime->GetTweens();
    }
    // No player: nothing runs, so the list stays empty.
    static std::vector<std::shared_ptr<Tween>> none;
    // The list is handed out by reference and shared between calls, so anything put into it
    // earlier is dropped here.
    none.clear();
    return none;
}

// Without a Runtime the tween is returned unregistered and never advances, but it is not null, so
// callers can still chain settings on it.
std::shared_ptr<Tween> TweenEngine::Add(std::shared_ptr<Tween> tween)
{
    if (Runtime::Current() == nullptr)
    {
        Runtime::ReportMissing("TweenEngine");
        return tween;
    }
    Tweens().push_back(tween);
    return tween;
}

std::shared_ptr<Tween> TweenEngine::Value(Object* target, float from, float to, float duration,
                                          std::function<void(float)> onValue)
{
    // An empty onValue is allowed: the tween still lasts its full duration and runs its
    // completion.
    return Add(
        std::make_shared<Tween>(target, duration, [from, to, onValue = std::move(onValue)](float t, float) {
            if (onValue)
            {
                onValue(from + (to - from) * t);
            }
        }));
}

std::shared_ptr<Tween> TweenEngine::Value(Object* target, Vector3 from, Vector3 to, float duration,
                                          std::function<void(Vector3)> onValue)
{
    return Add(
        std::make_shared<Tween>(target, duration, [from, to, onValue = std::move(onValue)](float t, float) {
            if (onValue)
            {
                onValue(Lerp(from, to, t));
            }
        }));
}

std::shared_ptr<Tween> TweenEngine::ScaleTo(SceneObject& object, Vector3 scale, float duration)
{
    Ref<SceneObject> ref(&object);
    // Shared by both lambdas: the start callback overwrites the value and the apply function reads
    // it. The scale read here only serves until then, so a delayed tween does not jump back to an
    // old scale.
    auto start = std::make_shared<Vector3>(object.GetTransform().GetLocalScale());
    std::shared_ptr<Tween> tween =
        Add(std::make_shared<Tween>(&object, duration, [ref, start, scale](float t, float) {
            // The lambda holds a Ref instead of the object itself, so it can tell when the object
            // is gone.
            if (SceneObject* target = ref.Get())
            {
                target->GetTransform().SetLocalScale(Lerp(*start, scale, t));
            }
        }));
    tween->OnStart([ref, start] {
        if (SceneObject* target = ref.Get())
        {
            *start = target->GetTransform().GetLocalScale();
        }
    });
    return tween;
}

std::shared_ptr<Tween> TweenEngine::MoveLocalTo(SceneObject& object, Vector3 position, float duration)
{
    Ref<SceneObject> ref(&object);
    // Same scheme as in ScaleTo, with the local position as the shared start value.
    auto start = std::make_shared<Vector3>(object.GetTransform().GetLocalPosition());
    std::shared_ptr<Tween> tween =
        Add(std::make_shared<Tween>(&object, duration, [ref, start, position](float t, float) {
            if (SceneObject* target = ref.Get())
            {
                target->GetTransform().SetLocalPosition(Lerp(*start, position, t));
            }
        }));
    tween->OnStart([ref, start] {
        if (SceneObject* target = ref.Get())
        {
            *start = target->GetTransform().GetLocalPosition();
        }
    });
    return tween;
}

std::shared_ptr<Tween> TweenEngine::PunchPosition(SceneObject& object, Vector3 punch, float duration,
                                                  int vibrato, float elasticity)
{
    Ref<SceneObject> ref(&object);
    auto start = std::make_shared<Vector3>(object.GetTransform().GetLocalPosition());
    // At least one swing, so a vibrato of zero or less still moves the object.
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    // A decaying oscillation over linear time; at the end the offset is exactly zero.
    std::shared_ptr<Tween> tween = Add(std::make_shared<Tween>(&object, duration, [=](float, float linear) {
        SceneObject* target = ref.Get();
        if (target == nullptr)
        {
            return;
        }
        // Each swing is half a sine wave, alternating in sign. With vibrato 2, linear 0.25 gives
        // wave 1 and offset 0.75; linear 0.75 gives wave -1 and offset -0.25 times the elasticity.
        // An elasticity of 0 keeps the motion on the punch side.
        float wave = std::sin(linear * swings * std::numbers::pi_v<float>);
        if (wave < 0.0f)
        {
            wave *= back;
        }
        const float offset = linear >= 1.0f ? 0.0f : wave * (1.0f - linear);
        target->GetTransform().SetLocalPosition(*start + punch * offset);
    }));
    tween->SetEase(EaseType::Linear);
    tween->OnStart([ref, start] {
        if (SceneObject* target = ref.Get())
        {
            *start = target->GetTransform().GetLocalPosition();
        }
    });
    return tween;
}

int TweenEngine::StopAll(const Object* target, bool complete)
{
    // Tweens without a target, or whose target was destroyed, also report null and would otherwise
    // all match.
    if (target == nullptr)
    {
        return 0;
    }
    // A snapshot: completion callbacks may start or stop other tweens.
    const auto snapshot = Tweens();
    int stopped = 0;
    for (const auto& tween : snapshot)
    {
        // Tested at each step, since the completion of an earlier tween may already have ended
        // this one.
        if (tween->IsAlive() && tween->GetTarget() == target)
        {
            tween->Kill(complete);
            ++stopped;
        }
    }
    return stopped;
}

// A tween still waiting for its delay counts too.
bool TweenEngine::IsTweening(const Object* target)
{
    return std::any_of(Tweens().begin(), Tweens().end(), [target](const auto& tween) {
        return target != nullptr && tween->IsAlive() && tween->GetTarget() == target;
    });
}

void TweenEngine::Update(float delta)
{
    // Tweens started during this pass first advance in the next frame.
    const auto snapshot = Tweens();
    for (const auto& tween : snapshot)
    {
        tween->Advance(delta);
    }
    // Fetched again after the pass, because callbacks may have added to the list. Removal goes by
    // IsAlive and not by the result of Advance, so a tween killed by a later one in the same pass
    // also goes.
    auto& tweens = Tweens();
    tweens.erase(
        std::remove_if(tweens.begin(), tweens.end(), [](const auto& tween) { return !tween->IsAlive(); }),
        tweens.end());
}

// The tweens are not marked as done, so a handle kept elsewhere still reports IsAlive.
void TweenEngine::Clear() { Tweens().clear(); }

std::size_t TweenEngine::GetActiveCount()
{
    return static_cast<std::size_t>(
        std::count_if(Tweens().begin(), Tweens().end(), [](const auto& tween) { return tween->IsAlive(); }));
}

}  // namespace Quorvane::Engine

#pragma once
// The running player's list of tweens (its Runtime holds it), advanced once per frame by the frame loop with
// the frame's duration. Tweens belong to a target object (a scene object for transform tweens): StopAll ends
// every tween of one target, and a destroyed target ends its tweens silently. The returned handle configures
// a tween or kills it; the engine keeps the tween running without it.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Quorvane::Engine {

class SceneObject;

class TweenEngine
{
public:
    // A float from `from` to `to`; every frame's value goes to onValue (the end value last).
    static std::shared_ptr<Tween> Value(Object* target, float from, float to, float duration,
                                        std::function<void(float)> onValue);
    static std::shared_ptr<Tween> Value(Object* target, Vector3 from, Vector3 to, float duration,
                                        std::function<void(Vector3)> onValue);

    // Transform tweens start from the values the transform has when the tween begins.
    static std::shared_ptr<Tween> ScaleTo(SceneObject& object, Vector3 scale, float duration);
    static std::shared_ptr<Tween> MoveLocalTo(SceneObject& object, Vector3 position, float duration);
    // Shakes the local position by up to `punch` and settles back exactly where it started;
    // `vibrato` is the number of swings, `elasticity` (0..1) how far each swing goes back.
    static std::shared_ptr<Tween> PunchPosition(SceneObject& object, Vector3 punch, float duration,
                                                int vibrato = 10, float elasticity = 1.0f);

    // Ends every tween of the target; returns how many. With complete, each first jumps to its end.
    static int StopAll(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);

    // Frame loop: advance every tween by `delta` seconds.
    static void Update(float delta);
    // Drops every tween without calling anything (the player shutting down).
    static void Clear();
    static std::size_t GetActiveCount();

private:
    static std::shared_ptr<Tween> Add(std::shared_ptr<Tween> tween);
    static std::vector<std::shared_ptr<Tween>>& Tweens();
};

}  // namespace Quorvane::Engine

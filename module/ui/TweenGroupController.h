#pragma once
// A group of tween players played as one animation: all forward or all backward, with one
// callback once every player has finished. The callback stays until replaced, so it runs again
// at the end of every later play. The players are set in the scene.

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenPlayer.h"

class TweenGroupController : public Quorvane::Engine::Behaviour
{
public:
    void Play(bool value);
    void Play(bool value, std::function<void()> callback);
    void SetOnFinishedCallback(std::function<void()> callback);
    void OnFinished();
    // False when no player is left, so a play would never finish.
    bool HasLivePlayers() const;

    std::vector<Quorvane::Engine::Ref<Quorvane::Engine::TweenPlayer>> AllPlayTweens;
    std::function<void()> mOnFinishedCallback;
    int mFinishedCount = 0;
    int mTweenerCount = 0;
};

/*
 * Counts the finish reports of the players started by the current play and runs the stored
 * callback when all have reported. Play resets both counters, so they describe one play at a time.
 */
#include "module/ui/TweenGroupController.h"

using Quorvane::Engine::Ref;
using Quorvane::Engine::TweenPlayer;

void TweenGroupController::Play(bool value)
{
    mFinishedCount = 0;
    mTweenerCount = 0;
    Ref<TweenGroupController> self(this);
    for (const Ref<TweenPlayer>& player : AllPlayTweens)
    {
        // A player that is gone would never report: it is not waited for.
        if (!player)
        {
            continue;
        }
        ++mTweenerCount;
        // Without this, each replay would add another listener and one player would be counted
        // several times. It also removes finish listeners added by others.
        player->RemoveAllOnFinished();
        player->AddOnFinished([self] {
            if (TweenGroupController* group = self.Get())
            {
                group->OnFinished();
            }
        });
        player->Play(value);
    }
}

void TweenGroupController::Play(bool value, std::function<void()> callback)
{
    // Stored before playing, so that even an immediate finish finds the new callback.
    mOnFinishedCallback = std::move(callback);
    Play(value);
}

void TweenGroupController::SetOnFinishedCallback(std::function<void()> callback)
{
    mOnFinishedCallback = std::move(callback);
}

void TweenGroupController::OnFinished()
{
    ++mFinishedCount;
    // With three players, only the third report makes the counts equal.
    if (mFinishedCount == mTweenerCount && mOnFinishedCallback)
    {
        // A copy: the callback may replace itself.
        auto callback = mOnFinishedCallback;
        callback();
    }
}

bool TweenGroupController::HasLivePlayers() const
{
    for (const Ref<TweenPlayer>& player : AllPlayTweens)
    {
        if (player)
        {
            return true;
        }
    }
    return false;
}

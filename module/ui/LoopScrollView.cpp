/*
 * Opens and closes the window in two phases. SetActive does what must happen before the animation,
 * and OnAnimationFinished does the rest, either from the tween's callback or directly when nothing
 * can be animated. Both phases receive the same flags, which is how the second one knows whether
 * the cells have already been cleared.
 */
#include "module/ui/LoopScrollView.h"

namespace Quorvane::Module::UI {

namespace {

// A group without a live player would never call back.
bool CanAnimate(const TweenGroupController* tweener)
{
    return tweener != nullptr && tweener->HasLivePlayers();
}

}  // namespace

void LoopScrollView::SetActive(bool isActive, bool isReleaseImmediately, const std::string& title,
                               const Engine::EndlessList::Model& data)
{
    Engine::EndlessList* list = mLoopScrollView.Get();
    if (isReleaseImmediately && list != nullptr)
    {
        list->ClearCells();
    }
    // The root is activated before the tween starts so that the opening can be seen; on closing it
    // stays active until OnAnimationFinished.
    if (isActive && mRoot)
    {
        mRoot->SetActive(true);
    }
    if (Engine::TextLabel* label = mTitle.Get())
    {
        label->SetText(title);
    }
    TweenGroupController* tweener = mTweener.Get();
    if (!CanAnimate(tweener))
    {
        OnAnimationFinished(isActive, isReleaseImmediately, data);
        return;
    }
    // The callback runs later, so it captures its own data instead of the caller's reference, and
    // reaches the view through a Ref that it tests first.
    Engine::Ref<LoopScrollView> self(this);
    tweener->Play(isActive, [self, isActive, isReleaseImmediately, data] {
        if (LoopScrollView* view = self.Get())
        {
            view->OnAnimationFinished(isActive, isReleaseImmediately, data);
        }
    });
}

void LoopScrollView::OnAnimationFinished(bool isActive, bool isReleaseImmediately,
                                         const Engine::EndlessList::Model& data)
{
    Engine::EndlessList* list = mLoopScrollView.Get();
    if (isActive)
    {
        if (list != nullptr)
        {
            list->Load(mRoot.Get(), data);
        }
        return;
    }
    // With isReleaseImmediately set, SetActive has already cleared the cells before the animation.
    if (!isReleaseImmediately && list != nullptr)
    {
        list->ClearCells();
    }
    if (mRoot)
    {
        mRoot->SetActive(false);
    }
}

}  // namespace Quorvane::Module::UI

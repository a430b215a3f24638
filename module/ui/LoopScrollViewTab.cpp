/*
 * Runs a two-tab window on top of two LoopScrollView objects. SetActive wires the buttons and
 * animates the outer window, and OnWindowAnimated then opens the left list or closes both. Later
 * clicks go through SetUIState, which swaps the lists, moves the marker line and records the
 * choice in mActiveState. SetNewData relies on that state to refresh the list on show.
 */
#include "module/ui/LoopScrollViewTab.h"

namespace Quorvane::Module::UI {

namespace {

// A group without a live player would never call back.
bool CanAnimate(const TweenGroupController* tweener)
{
    return tweener != nullptr && tweener->HasLivePlayers();
}

void PlayLine(TweenGroupController* line, bool forward)
{
    if (line != nullptr)
    {
        line->Play(forward);
    }
}

}  // namespace

void LoopScrollViewTab::SetActive(bool isActive, const ViewParams& viewParams)
{
    if (isActive)
    {
        // Wired before the animation starts, so the buttons already carry the new data while the
        // window is still opening.
        SetButtonEvent(viewParams);
        // An empty title leaves the label's present text alone.
        if (Engine::TextLabel* left = mTabTitleL.Get(); left != nullptr && !viewParams.mTitleTabL.empty())
        {
            left->SetText(viewParams.mTitleTabL);
        }
        if (Engine::TextLabel* right = mTabTitleR.Get(); right != nullptr && !viewParams.mTitleTabR.empty())
        {
            right->SetText(viewParams.mTitleTabR);
        }
    }
    TweenGroupController* window = mTweenerWindow.Get();
    const Engine::EndlessList::Model dataLHS = viewParams.DataItemLHS;
    if (!CanAnimate(window))
    {
        OnWindowAnimated(isActive, dataLHS);
        return;
    }
    Engine::Ref<LoopScrollViewTab> self(this);
    // Only the left data travels with the callback, since opening starts on the left tab; the
    // right data waits in the handler of the right button.
    window->Play(isActive, [self, isActive, dataLHS] {
        if (LoopScrollViewTab* tab = self.Get())
        {
            tab->OnWindowAnimated(isActive, dataLHS);
        }
    });
}

void LoopScrollViewTab::OnWindowAnimated(bool isActive, const Engine::EndlessList::Model& dataLHS)
{
    if (isActive)
    {
        mActiveState = ActiveView::LHS;
        if (LoopScrollView* left = mScrollViewLHS.Get())
        {
            left->SetActive(true, true, "", dataLHS);
        }
        return;
    }
    // Closing plays the marker line backwards, to its left position, which matches the left tab
    // shown at the next opening.
    PlayLine(mTweenerMovedLine.Get(), false);
    for (LoopScrollView* view : {mScrollViewLHS.Get(), mScrollViewRHS.Get()})
    {
        if (view != nullptr)
        {
            view->SetActive(false, true, "", nullptr);
        }
    }
}

void LoopScrollViewTab::SetButtonEvent(const ViewParams& viewParams)
{
    Engine::Ref<LoopScrollViewTab> self(this);
    if (Engine::Button* left = mButtonLHS.Get())
    {
        // SetButtonEvent runs on every opening and every SetNewData. Without the removal handlers
        // would pile up, and one click would switch tabs several times. It also drops listeners
        // that other code has added to this button.
        left->GetOnClick().RemoveAllListeners();
        // The handler keeps the data given at this call, so replacing the data in the ViewParams
        // later has no effect until SetButtonEvent runs again.
        left->GetOnClick().AddListener([self, data = viewParams.DataItemLHS] {
            if (LoopScrollViewTab* tab = self.Get())
            {
                tab->SetUIState(true, false, data);
            }
        });
    }
    if (Engine::Button* right = mButtonRHS.Get())
    {
        right->GetOnClick().RemoveAllListeners();
        right->GetOnClick().AddListener([self, data = viewParams.DataItemRHS] {
            if (LoopScrollViewTab* tab = self.Get())
            {
                tab->SetUIState(false, true, data);
            }
        });
    }
}

// The buttons pass (true, false) for left and (false, true) for right. The two flags are
// independent here: valueSet picks the lists and the state, valueSingle only the direction of the
// line.
void LoopScrollViewTab::SetUIState(bool valueSet, bool valueSingle, Engine::EndlessList::Model data)
{
    LoopScrollView* other = valueSet ? mScrollViewRHS.Get() : mScrollViewLHS.Get();
    LoopScrollView* chosen = valueSet ? mScrollViewLHS.Get() : mScrollViewRHS.Get();
    if (other != nullptr)
    {
        // The tab being left releases its cells at once instead of after its closing animation.
        other->SetActive(false, true, "", nullptr);
    }
    if (chosen != nullptr)
    {
        chosen->SetActive(true, false, "", std::move(data));
    }
    PlayLine(mTweenerMovedLine.Get(), valueSingle);
    mActiveState = valueSet ? ActiveView::LHS : ActiveView::RHS;
}

void LoopScrollViewTab::SetNewData(const ViewParams& viewParams)
{
    const bool left = mActiveState == ActiveView::LHS;
    if (LoopScrollView* view = left ? mScrollViewLHS.Get() : mScrollViewRHS.Get())
    {
        // Releasing immediately clears the old cells before the new data is loaded. The hidden tab
        // is not touched; it gets its new data from the rewired button when it is next chosen.
        view->SetActive(true, true, "", left ? viewParams.DataItemLHS : viewParams.DataItemRHS);
    }
    SetButtonEvent(viewParams);
}

}  // namespace Quorvane::Module::UI

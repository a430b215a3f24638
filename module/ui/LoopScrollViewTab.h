#pragma once
// A window with two tabs, each with its own list window; a marker line slides under the chosen
// tab. Opening shows the left tab; the tab buttons switch between them.

#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EndlessList.h"
#include "engine/ui/TextLabel.h"
#include "module/ui/LoopScrollView.h"
#include "module/ui/TweenGroupController.h"

namespace Quorvane::Module::UI {

class LoopScrollViewTab : public Engine::Behaviour
{
public:
    enum class ActiveView : std::int32_t
    {
        LHS = 0,
        RHS = 1,
    };

    // The titles and item arrays of both tabs.
    class ViewParams
    {
    public:
        void SetTitleData(std::string titleTabL, std::string titleTabR)
        {
            mTitleTabL = std::move(titleTabL);
            mTitleTabR = std::move(titleTabR);
        }
        void SetScrollViewData(Engine::EndlessList::Model itemLHS, Engine::EndlessList::Model itemRHS)
        {
            DataItemLHS = std::move(itemLHS);
            DataItemRHS = std::move(itemRHS);
        }

        std::string mTitleTabL;
        std::string mTitleTabR;
        Engine::EndlessList::Model DataItemRHS;
        Engine::EndlessList::Model DataItemLHS;
    };

    void SetActive(bool isActive, const ViewParams& viewParams);
    void SetNewData(const ViewParams& viewParams);
    void SetButtonEvent(const ViewParams& viewParams);
    // valueSet: the left tab is chosen; valueSingle: the marker line goes to the right tab.
    void SetUIState(bool valueSet, bool valueSingle, Engine::EndlessList::Model data);

    Engine::Ref<Engine::TextLabel> mTabTitleL;
    Engine::Ref<Engine::TextLabel> mTabTitleR;
    Engine::Ref<Engine::Button> mButtonLHS;
    Engine::Ref<Engine::Button> mButtonRHS;
    Engine::Ref<LoopScrollView> mScrollViewLHS;
    Engine::Ref<LoopScrollView> mScrollViewRHS;
    Engine::Ref<TweenGroupController> mTweenerMovedLine;
    Engine::Ref<TweenGroupController> mTweenerWindow;
    ActiveView mActiveState = ActiveView::LHS;

private:
    void OnWindowAnimated(bool isActive, const Engine::EndlessList::Model& dataLHS);
};

}  // namespace Quorvane::Module::UI

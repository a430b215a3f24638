#pragma once
// A window around one endless list, opened and closed with an animation. The list is filled only
// once the opening animation has finished and emptied once the closing one has (or at once when
// asked), so cells never pop in or out while the window moves.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EndlessList.h"
#include "engine/ui/TextLabel.h"
#include "module/ui/TweenGroupController.h"

namespace Quorvane::Module::UI {

class LoopScrollView : public Engine::Behaviour
{
public:
    // Opens (then loads data, an array of item records, into the list) or closes the window.
    void SetActive(bool isActive, bool isReleaseImmediately, const std::string& title,
                   const Engine::EndlessList::Model& data);

    Engine::Ref<Engine::SceneObject> mRoot;
    Engine::Ref<Engine::EndlessList> mLoopScrollView;
    Engine::Ref<TweenGroupController> mTweener;
    Engine::Ref<Engine::TextLabel> mTitle;

private:
    void OnAnimationFinished(bool isActive, bool isReleaseImmediately,
                             const Engine::EndlessList::Model& data);
};

}  // namespace Quorvane::Module::UI

#pragma once
// An on/off switch flipped by a click. Listeners hear every change of state. In a ToggleGroup
// at most one toggle is on; switching the last one off is refused unless the group allows it.
// An optional graphic (a check mark image) is shown exactly while the toggle is on.

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventReceivers.h"

namespace Quorvane::Engine {

class ToggleGroup;

class Toggle : public Behaviour, public PointerClickReceiver
{
public:
    // It has no frame callbacks, so the frame loop passes it by.
    bool HasFrameCallbacks() const override { return false; }
    using Listener = std::function<void(bool isOn)>;

    Toggle();
    ~Toggle() override;

    bool IsOn() const { return mIsOn; }
    // Sets the state; listeners hear it when it changes and notify is set.
    void SetIsOn(bool isOn, bool notify = true);

    void AddListener(Listener listener) { mListeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { mListeners.clear(); }
    std::size_t GetListenerCount() const { return mListeners.size(); }

    void SetGroup(ToggleGroup* group);
    ToggleGroup* GetGroup() const;
    void SetGraphic(Image* graphic);
    Image* GetGraphic() const { return mGraphic.Get(); }
    bool IsInteractable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }

    void OnPointerClick(PointerData& data) override;

protected:
    void OnDestroy() override;

private:
    void ShowGraphic() const;

    bool mIsOn = false;
    bool mInteractable = true;
    std::vector<Listener> mListeners;
    Ref<ToggleGroup> mGroup;
    Ref<Image> mGraphic;
};

}  // namespace Quorvane::Engine

#pragma once
// A page of the curved headset menu: lays out a fixed number of cells per page under its own
// object, pages through its data with previous and next gaze buttons, and fades the item area
// out and back in on every page change. Derived loaders read their data and fill the cells.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/runtime/Prefab.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiGroup.h"

namespace Quorvane::Module::VR {

class VRLoaderBaseController : public Engine::Behaviour
{
public:
    using Callback = std::function<void()>;

    enum class ButtonState
    {
        Init = 0,
        Next = 1,
        Prev = 2,
    };
    enum class ButtonType
    {
        Prev = 0,
        Next = 1,
    };

    static constexpr const char* mQualityHigh = "/HighQuality/";
    static constexpr const char* mQualityLow = "/LowQuality/";

    // Set in the scene.
    Engine::Ref<Engine::UiGroup> ItemGroup;
    std::shared_ptr<Engine::Prefab> ItemTemplate;
    std::shared_ptr<Engine::Prefab> ItemButtonNextTemplate;
    std::shared_ptr<Engine::Prefab> ItemButtonPrevTemplate;
    std::vector<Engine::Color> BackgroundColorSet;
    int ItemBuffer = 0;
    float FadeInDuration = 0.3f;
    float FadeOutDuration = 0.3f;

    virtual void Release() = 0;
    // Fills the cells of the page reached by `state`, then calls `callback`.
    virtual Engine::Task<> SetNewData(ButtonState state, Callback callback) = 0;

    static std::string GetCurrentModeDataFolderPath();
    Engine::SceneObject* InstantiateItem();
    Engine::SceneObject* InstantiateButton(ButtonType type);
    void ClearChild();
    int GetCurrentIndex(ButtonState state, int listCount);

    void OnNextClicked() { StartClickAniamtion(ButtonState::Next); }
    void OnPrevClicked() { StartClickAniamtion(ButtonState::Prev); }
    void StartClickAniamtion(ButtonState state);
    void StartFadeOut();
    void StartFadeIn();
    void ChangeCanvasGroupAlpha(float value);
    void OnFadeFinished();

    int GetRecordStartIndex() const { return mRecordStartIndex; }
    int GetRecordLastIndex() const { return mRecordLastIndex; }
    const std::string& GetFolderListRootPath() const { return mFolderListRootPath; }

protected:
    void Start() override;
    // Makes sure the paths and own transform are known even when a fill runs before Start.
    void EnsureStarted();
    // A colour of BackgroundColorSet; white past its end (the scene sets too few).
    Engine::Color BackgroundColor(int index) const;

    int mRecordStartIndex = 0;
    int mRecordLastIndex = 0;
    std::string mFolderListRootPath;
    std::string mPersistentDataPath;
    Engine::Ref<Engine::Transform> mSelfTrans;
    Callback mOnFadeActionFinished;

private:
    void TweenItemArea(float from, float to, float duration, float scale);
};

}  // namespace Quorvane::Module::VR

/*
 * Builds the cells and page buttons of a menu page from templates, works out where in the data a
 * page starts, and runs the page change. A change has a fixed order: the item area fades out, the
 * stored action calls the derived loader's SetNewData, and the callback handed to it fades the
 * area back in. Both fades share one tween method and one end handler, which runs a stored action
 * once. Work that finishes later reaches the loader through a Ref, so a destroyed page is skipped.
 */
#include "module/vr/VRLoaderBaseController.h"

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/LayoutHint.h"
#include "module/ui/ButtonSetFadeAnimation.h"
#include "module/utility/ExtendedFunction.h"
#include "module/vr/VRGazeEvent.h"

namespace Quorvane::Module::VR {

using namespace Engine;

void VRLoaderBaseController::Start() { EnsureStarted(); }

// mSelfTrans doubles as the started flag, so later calls return at once. The folder root ends in a
// slash, so a folder name can be appended directly.
void VRLoaderBaseController::EnsureStarted()
{
    if (mSelfTrans.Get() != nullptr)
    {
        return;
    }
    mSelfTrans = &GetTransform();
    mPersistentDataPath = Application::GetPersistentDataPath();
    mFolderListRootPath = GetCurrentModeDataFolderPath();
}

std::string VRLoaderBaseController::GetCurrentModeDataFolderPath()
{
    // The desktop authoring environment keeps the folder visible.
    if (Application::IsEditor())
    {
        return Application::GetPersistentDataPath() + "/Quorvane/FolderList/";
    }
    return Application::GetPersistentDataPath() + "/Quorvane/.FolderList/";
}

Color VRLoaderBaseController::BackgroundColor(int index) const
{
    if (index >= 0 && index < static_cast<int>(BackgroundColorSet.size()))
    {
        return BackgroundColorSet[static_cast<std::size_t>(index)];
    }
    return Color::White();
}

SceneObject* VRLoaderBaseController::InstantiateItem()
{
    EnsureStarted();
    if (!ItemTemplate)
    {
        Log::Error("[VRLoaderBaseController.InstantiateItem] There is no item template");
        return nullptr;
    }
    SceneObject* item = ItemTemplate->Instantiate(GetSceneObject().GetScene(), mSelfTrans.Get());
    if (item == nullptr)
    {
        return nullptr;
    }
    ExtendedFunction::Init(item->GetTransform());
    UiGroup* group = item->GetComponent<UiGroup>();
    if (item->GetComponent<ButtonSetFadeAnimation>() != nullptr && group != nullptr)
    {
        group->SetAlpha(0.0f);
        group->SetBlockingPointer(false);
    }
    return item;
}

// The button comes back without a parent, so the caller has to place it. Without a gaze component
// it is still returned, but no click handler is attached.
SceneObject* VRLoaderBaseController::InstantiateButton(ButtonType type)
{
    const std::shared_ptr<Prefab>& prefab =
        type == ButtonType::Next ? ItemButtonNextTemplate : ItemButtonPrevTemplate;
    if (!prefab)
    {
        Log::Error("[VRLoaderBaseController.InstantiateButton] There is no page button template");
        return nullptr;
    }
    SceneObject* button = prefab->Instantiate(GetSceneObject().GetScene(), nullptr);
    if (button == nullptr)
    {
        return nullptr;
    }
    ExtendedFunction::Init(button->GetTransform());
    if (VRGazeEvent* gaze = button->GetComponent<VRGazeEvent>())
    {
        Ref<VRLoaderBaseController> self(this);
        gaze->TurnOn([self, type] {
            if (VRLoaderBaseController* loader = self.Get())
            {
                type == ButtonType::Next ? loader->OnNextClicked() : loader->OnPrevClicked();
            }
        });
    }
    return button;
}

void VRLoaderBaseController::ClearChild()
{
    EnsureStarted();
    Scene& scene = GetSceneObject().GetScene();
    for (LayoutHint* hint : GetSceneObject().GetComponentsInChildren<LayoutHint>(true))
    {
        if (hint->IsIgnoringLayout())
        {
            continue;
        }
        SceneObject& object = hint->GetSceneObject();
        if (object.IsPendingDestroy())
        {
            continue;
        }
        object.SetActive(false);
        // Detached at once, so that cells added straight after a release do not share the layout
        // with this object, even if its destruction comes later.
        object.GetTransform().SetParent(nullptr, true);
        scene.Destroy(&object);
    }
}

// The result is remembered as the base of the next step, so call this once per page change. With
// 10 items and 4 cells, Next goes from 0 to 4, then to 6 instead of 8, because 8 would leave only
// 2 items. Prev from 6 gives 2, then 0. With 3 items Next stays at 0.
int VRLoaderBaseController::GetCurrentIndex(ButtonState state, int listCount)
{
    const int buffer = ItemBuffer;
    int start = 0;
    switch (state)
    {
        case ButtonState::Init:
            start = 0;
            break;
        case ButtonState::Next:
            start = mRecordStartIndex + buffer;
            // The last page is always full, ending at the last item.
            if (start >= listCount || listCount - start < buffer)
            {
                start = std::max(listCount - buffer, 0);
            }
            break;
        case ButtonState::Prev:
            start = std::max(mRecordStartIndex - buffer, 0);
            break;
    }
    mRecordStartIndex = start;
    return start;
}

void VRLoaderBaseController::StartClickAniamtion(ButtonState state)
{
    Ref<VRLoaderBaseController> self(this);
    // Stored before the fade starts, because without an item area the fade-out ends inside the
    // call and runs this action immediately.
    mOnFadeActionFinished = [self, state] {
        if (VRLoaderBaseController* loader = self.Get())
        {
            loader->StartTask(loader->SetNewData(state, [self] {
                if (VRLoaderBaseController* again = self.Get())
                {
                    again->StartFadeIn();
                }
            }));
        }
    };
    StartFadeOut();
}

void VRLoaderBaseController::TweenItemArea(float from, float to, float duration, float scale)
{
    UiGroup* group = ItemGroup.Get();
    if (group == nullptr)
    {
        // Without an item area the page still changes.
        OnFadeFinished();
        return;
    }
    SceneObject& area = group->GetSceneObject();
    // Older tweens are stopped first, so they do not fight the new fade over alpha and scale.
    TweenEngine::StopAll(&area);
    TweenEngine::StopAll(group);
    Ref<VRLoaderBaseController> self(this);
    TweenEngine::Value(group, from, to, duration, [self](float value) {
        if (VRLoaderBaseController* loader = self.Get())
        {
            loader->ChangeCanvasGroupAlpha(value);
        }
    })->OnComplete([self] {
        if (VRLoaderBaseController* loader = self.Get())
        {
            loader->OnFadeFinished();
        }
    });
    TweenEngine::ScaleTo(area, Vector3::One() * scale, duration);
    // Fading in, 0 to 1, turns pointer blocking on; fading out, 1 to 0, turns it off as soon as
    // the fade starts.
    group->SetBlockingPointer(to > from);
}

void VRLoaderBaseController::StartFadeOut() { TweenItemArea(1.0f, 0.0f, FadeOutDuration, 0.8f); }

void VRLoaderBaseController::StartFadeIn() { TweenItemArea(0.0f, 1.0f, FadeInDuration, 1.0f); }

void VRLoaderBaseController::ChangeCanvasGroupAlpha(float value)
{
    if (UiGroup* group = ItemGroup.Get())
    {
        group->SetAlpha(value);
    }
}

void VRLoaderBaseController::OnFadeFinished()
{
    // Emptied before the call, because the action can lead to a fade-in that ends here again,
    // directly when there is no item area. That second pass finds no action and the cycle stops.
    Callback action = std::move(mOnFadeActionFinished);
    mOnFadeActionFinished = nullptr;
    if (action)
    {
        action();
    }
}

}  // namespace Quorvane::Module::VR

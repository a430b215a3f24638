/*
 * Creates the spinner on the first OnEnable, then picks its picture from the clock in Update and
 * switches the visible parts through SetLoadingCircle. Build looks up the image and the label and
 * keeps them in mImageObj and mText, which the other two methods read on each call. A part whose
 * Ref gives null is skipped, so both methods can be called before the build has run or after it
 * failed.
 */
#include "module/ui/LoadingCircleController.h"

#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

namespace Quorvane::Module::UI {

using Engine::Log;

void LoadingCircleController::OnEnable()
{
    if (!mBuilt)
    {
        // Set before Build runs, so a failed build is logged once and later enables do not repeat
        // it.
        mBuilt = true;
        Build();
    }
}

void LoadingCircleController::Build()
{
    const std::string origin = "[LoadingCircleController.OnEnable] ";
    // A spinner that is already assigned is kept; the prefab is loaded only when the Ref is empty.
    if (!mLoadingCircle)
    {
        if (auto prefab =
                Engine::PackagedResources::Load<Engine::Prefab>(mResourcePath, Engine::AssetKind::Prefab))
        {
            mLoadingCircle = prefab->Instantiate(GetSceneObject().GetScene());
        }
    }
    Engine::SceneObject* spinner = mLoadingCircle.Get();
    if (spinner == nullptr)
    {
        Log::Error(origin + "Can not create the loading circle from resource [" + mResourcePath + "]");
        return;
    }
    Engine::Transform& transform = spinner->GetTransform();
    // Parenting comes first because the local position and scale set next are relative to the new
    // parent.
    transform.SetParent(mCurrentUIRoot ? &mCurrentUIRoot->GetTransform() : nullptr, true);
    transform.SetLocalPosition(Engine::Vector3::Zero());
    transform.SetLocalScale(Engine::Vector3::One());
    mImageObj = FindChildComponent<Engine::Image>(mChildImage, "Image");
    mText = FindChildComponent<Engine::TextLabel>(mChildText, "TextLabel");
}

template <typename T>
T* LoadingCircleController::FindChildComponent(const std::string& childName, const char* componentName)
{
    const std::string origin = "[LoadingCircleController.OnEnable] ";
    // Build calls this only after its null check on the spinner, so mLoadingCircle is dereferenced
    // here without another test.
    Engine::Transform* child = mLoadingCircle->GetTransform().Find(childName);
    if (child == nullptr)
    {
        Log::Error(origin + "Child [" + childName + "] with component [" + componentName + "] is missing");
        return nullptr;
    }
    T* component = child->GetSceneObject().GetComponent<T>();
    if (component == nullptr)
    {
        Log::Error(origin + "Child [" + childName + "] has no component [" + componentName + "]");
    }
    return component;
}

void LoadingCircleController::Update()
{
    Engine::Image* image = mImageObj.Get();
    if (image == nullptr)
    {
        return;
    }
    // 12 pictures per second, one turn per second, whether shown or not.
    const auto k =
        static_cast<std::size_t>(static_cast<long long>(std::floor(Engine::Time::Now() * kFrames)) % kFrames);
    // At Now() = 2.5, floor(2.5 * 12) is 30 and 30 % 12 gives picture 6. With fewer than 12
    // sprites, the higher values of k leave the previous picture in place.
    if (k < mCircleSprites.size())
    {
        image->SetSprite(mCircleSprites[k]);
    }
}

void LoadingCircleController::SetLoadingCircle(bool value, const std::string& message)
{
    if (Engine::Image* image = mImageObj.Get())
    {
        image->SetEnabled(value);
    }
    // Build does not look up the background, unlike the image and the label, so mBackground has to
    // be assigned from outside.
    if (Engine::Image* background = mBackground.Get())
    {
        background->SetEnabled(value);
    }
    if (Engine::TextLabel* text = mText.Get())
    {
        text->SetEnabled(value);
        text->SetText(message);
    }
}

}  // namespace Quorvane::Module::UI

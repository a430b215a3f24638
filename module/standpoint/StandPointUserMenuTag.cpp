/*
 * Fills a reusable card from a marker record and loads its photo in a task. Init writes the labels
 * at once and starts the download; when that succeeds, the sprite is set, the frame is sized and
 * the photo animation plays forwards. Release stops the tasks, plays the animation backwards and
 * drops the sprite when it ends.
 */
#include "module/standpoint/StandPointUserMenuTag.h"

#include <memory>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/PackagedResources.h"
#include "module/resources/ResourcesManager.h"

namespace Quorvane::Module::StandPoint {

using ResourcesManagement::ResourcesManager;

// With a unit of 400, an 800 x 600 photo gives 400 x 300 and a 600 x 800 one gives 300 x 400. A
// square photo takes the last branch and fills both sides. Sizes of zero or less give a square
// frame and avoid the division.
Engine::Vector2 StandPointUserMenuTag::FrameSize(float unit, float width, float height)
{
    if (width <= 0.0f || height <= 0.0f)
    {
        return {unit, unit};
    }
    if (width > height)
    {
        return {unit, unit * height / width};
    }
    return {unit * width / height, unit};
}

void StandPointUserMenuTag::Init(const StandPointData::Ptr& data, StandPointMode mode)
{
    if (data == nullptr)
    {
        return;
    }
    if (Engine::TextLabel* title = Title.Get())
    {
        // A missing text is written as an empty one, since the reused card would otherwise still
        // show the previous item's.
        title->SetText(data->TagTitle().value_or(""));
    }
    if (Engine::TextLabel* price = Price.Get())
    {
        price->SetText(data->Price().value_or(""));
    }
    if (Engine::TextLabel* description = Description.Get())
    {
        description->SetText(data->Description().value_or(""));
    }
    StartTask(StartDownloadPhoto(data->Photo().value_or(""), mode));
}

// `url` is taken by value because the task outlives the call that started it. Every early exit
// leaves the photo, the frame and the animation as they were.
Engine::Task<> StandPointUserMenuTag::StartDownloadPhoto(std::string url, StandPointMode mode)
{
    if (url.empty())
    {
        co_return;
    }
    std::shared_ptr<ResourcesManagement::ResourceHandler<Engine::Texture2D>> handler =
        ResourcesManager::Instance()->Load<Engine::Texture2D>(ResourcesManager::LoaderType::Texture2DLoader,
                                                              url, {});
    if (handler == nullptr)
    {
        co_return;
    }
    Engine::WaitUntil done([handler] { return handler->IsDone(); });
    co_await done;
    if (!handler->Error().empty())
    {
        co_return;
    }
    std::shared_ptr<Engine::Texture2D> picture = handler->GetAsset();
    // Looked up after the wait, so the null test reflects the card as it is now and not as it was
    // when the download began.
    Engine::Image* photo = ItemPhoto.Get();
    if (picture == nullptr || photo == nullptr)
    {
        co_return;
    }
    photo->SetSprite(Engine::Sprite::FromTexture(picture));
    if (Engine::RectLayout* frame = mRectTransParent.Get())
    {
        frame->SetSizeDelta(FrameSize(FrameUnit(mode), static_cast<float>(picture->GetWidth()),
                                      static_cast<float>(picture->GetHeight())));
    }
    PlayDownloadSliderTweener(true, nullptr);
}

void StandPointUserMenuTag::PlayDownloadSliderTweener(bool value, std::function<void()> callback)
{
    Engine::TweenPlayer* tweener = PhotoTweener.Get();
    if (tweener == nullptr)
    {
        // Without an animation the step it would end happens at once.
        if (callback)
        {
            callback();
        }
        return;
    }
    // A callback left from an earlier run would fire again: the cleanup added by Release would
    // remove the new photo once the next opening animation finished.
    tweener->RemoveAllOnFinished();
    if (callback)
    {
        tweener->AddOnFinished(std::move(callback));
    }
    tweener->Play(value);
}

void StandPointUserMenuTag::Release()
{
    // Stopped first, so that a download still waiting can't put a photo on the card while it
    // closes.
    StopAllTasks();
    Engine::Ref<Engine::Image> photo = ItemPhoto;
    PlayDownloadSliderTweener(false, [photo] {
        Engine::Image* image = photo.Get();
        if (image == nullptr || image->GetSprite() == nullptr)
        {
            return;
        }
        // This pointer keeps the sprite alive while the image lets go of it; the image is emptied
        // before the sprite is destroyed so that it never points at a destroyed one.
        std::shared_ptr<Engine::Sprite> sprite = image->GetSprite();
        image->SetSprite(nullptr);
        // The sprite goes; the picture it showed stays in the resource manager's cache.
        sprite->Destroy();
        Engine::PackagedResources::UnloadUnusedAssets();
    });
}

}  // namespace Quorvane::Module::StandPoint

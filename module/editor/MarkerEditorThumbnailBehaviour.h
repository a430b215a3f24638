#pragma once
// One cell of the editor's panorama list: the panorama's thumbnail and category, a mask on the
// panorama on screen (which cannot be chosen), a wireframe on the panorama the edited hotspot
// leads to, and a tap that tells the editor which panorama was chosen. A pooled cell: it drops
// its picture when it goes back to the pool and keeps its bus listener there.

#include <any>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "module/resources/LoopScrollBehaviourBase.h"
#include "module/resources/ResourcesManager.h"

class NotifyEditorUpdatePanoramaCellCurrentMaskCommand;

class MarkerEditorThumbnailBehaviour : public LoopScrollBehaviourBase
{
public:
    // Set in the template.
    Quorvane::Engine::Ref<Quorvane::Engine::Image> mThumbnail;
    Quorvane::Engine::Ref<Quorvane::Engine::Button> mButton;
    Quorvane::Engine::Ref<Quorvane::Engine::TextLabel> mTitle;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mCurrentMask;
    Quorvane::Engine::Ref<Quorvane::Engine::SceneObject> mNextPanoramaWireframe;

    void UpdateContent(const std::any* model) override;
    void BeforePushToPool() override;
    void UpdateCurrentPanoramaState();
    void OnReceiveUpdateCurrentMask(const NotifyEditorUpdatePanoramaCellCurrentMaskCommand& command);
    Quorvane::Engine::Task<> DownloadImage(std::string url);

    const std::string& PanoramaUID() const { return mPanoramaUID; }
    bool IsEditingMarker() const { return mIsEditingMarker; }

private:
    using ThumbnailHandler =
        std::shared_ptr<Quorvane::Module::ResourcesManagement::ResourceHandler<Quorvane::Engine::Texture2D>>;
    static ThumbnailHandler RequestThumbnail(const std::string& url);

    std::string mPanoramaUID;
    bool mIsEditingMarker = false;
    // Counts fillings, so a picture that arrives for an earlier item is not shown.
    unsigned mFillCount = 0;
};

#pragma once
// The loading indicator: a spinner image cycling through 12 pictures per second, a dimming
// background and a message label, shown and hidden as one. The spinner object is made from the
// packaged template when the scene does not provide one, once, when first enabled.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::UI {

class LoadingCircleController : public Singleton<LoadingCircleController>
{
public:
    void SetLoadingCircle(bool value, const std::string& message);

    std::vector<std::shared_ptr<Engine::Sprite>> mCircleSprites;
    Engine::Ref<Engine::Image> mBackground;
    Engine::Ref<Engine::SceneObject> mLoadingCircle;
    Engine::Ref<Engine::SceneObject> mCurrentUIRoot;
    Engine::Ref<Engine::Image> mImageObj;
    Engine::Ref<Engine::TextLabel> mText;

    const std::string mResourcePath = "Prefabs/UI/LoadingCircle";
    const std::string mChildImage = "LoadingCircle_Image";
    const std::string mChildText = "LoadingCircle_Text";

    static constexpr int kFrames = 12;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Build();
    template <typename T>
    T* FindChildComponent(const std::string& childName, const char* componentName);

    bool mBuilt = false;
};

}  // namespace Quorvane::Module::UI

#pragma once
// The card a tag marker opens: the item's name, price and description, and its photo, downloaded
// through the resource manager and shown in a frame sized to the photo's aspect ratio (long edge
// 400 in the flat preview, 300 in the headset). The card keeps no record; each Init refills it.

#include <functional>
#include <string>

#include "engine/runtime/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "module/standpoint/StandPointData.h"
#include "module/standpoint/StandPointMode.h"

namespace Quorvane::Module::StandPoint {

class StandPointUserMenuTag : public Engine::Behaviour
{
public:
    // Set in the template.
    Engine::Ref<Engine::TweenPlayer> PhotoTweener;
    Engine::Ref<Engine::RectLayout> mRectTransParent;
    Engine::Ref<Engine::Image> ItemPhoto;
    Engine::Ref<Engine::Image> PhotoDownloadSlider;
    Engine::Ref<Engine::TextLabel> Title;
    Engine::Ref<Engine::TextLabel> Price;
    Engine::Ref<Engine::TextLabel> Description;

    void Init(const StandPointData::Ptr& data, StandPointMode mode);
    void Release();
    Engine::Task<> StartDownloadPhoto(std::string url, StandPointMode mode);
    void PlayDownloadSliderTweener(bool value, std::function<void()> callback);

    // Long edge of the photo frame in a mode.
    static float FrameUnit(StandPointMode mode)
    {
        return mode == StandPointMode::VRPreview ? 400.0f : 300.0f;
    }
    // The frame size of a width x height photo: the long edge is the unit, the ratio the photo's.
    static Engine::Vector2 FrameSize(float unit, float width, float height);
};

}  // namespace Quorvane::Module::StandPoint

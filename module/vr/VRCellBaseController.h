#pragma once
// One cell of a headset menu page: a title and a background; derived cells add their pictures
// and gaze buttons.

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quorvane::Module::VR {

class VRCellBaseController : public Engine::Behaviour
{
public:
    // Set in the scene.
    Engine::Ref<Engine::TextLabel> Title;
    Engine::Ref<Engine::Image> Background;

    // Names the cell's object and titles it `itemName`, colours the background, and shows the
    // cell fully and lets it take the gaze.
    virtual void InitializeItem(Engine::Color color, const std::string& itemName);
    virtual void SetBackgroundColor(Engine::Color color) = 0;
    virtual void SetTitleText(const std::string& text) = 0;
};

}  // namespace Quorvane::Module::VR

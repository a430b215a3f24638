#pragma once
// Placed on an interface control: each tap on it records one analytics event of the control's
// category and event (scene settings), sent to the host through the analytics controller.

#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace Quorvane::Module::GA {

class GATrigger : public Engine::Behaviour
{
public:
    enum class Category : std::int32_t
    {
        Panorama = 0,
        FloorPlan = 1,
    };

    enum class Event : std::int32_t
    {
        ClickCardBoard = 0,
        ClickHotspot = 1,
        ClickAngle = 2,
        ClickSwitchPano = 3,
        ClickRedraw = 4,
        ClickDiscard = 5,
        ClickLeaveAR = 6,
        ClickExportFile = 7,
        ClickCreateObject = 8,
        ClickObject = 9,
        ClickObjectCopy = 10,
        ClickObjectDelete = 11,
        ScanFlowStart = 12,
    };

    GATrigger() = default;
    GATrigger(Category category, Event event) : mGACategory(category), mGAEvent(event) {}

    static const char* CategoryName(Category category);
    static const char* EventName(Event event);

    Category mGACategory = Category::Panorama;
    Event mGAEvent = Event::ClickCardBoard;

protected:
    void OnEnable() override;

private:
    bool mRegistered = false;
};

}  // namespace Quorvane::Module::GA

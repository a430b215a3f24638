/*
 * Reports taps on a control as analytics events and turns the category and event values into the
 * text names used for them. Enabling the component hooks a click handler onto its scene object,
 * and each tap then passes the component's two settings to the analytics controller with no extra
 * attributes.
 */
#include "module/services/GATrigger.h"

#include "engine/scene/SceneObject.h"
#include "module/services/GAController.h"
#include "module/ui/EventListener.h"

namespace Quorvane::Module::GA {

void GATrigger::OnEnable()
{
    // A component can be enabled many times in its life; without this flag each enabling would add
    // another handler and one tap would be recorded several times.
    if (mRegistered)
    {
        return;
    }
    mRegistered = true;
    // The handler reads both settings through this component at tap time, so a later change to
    // them takes effect without registering again.
    EventRelative::EventListener::AddOnPointClickEvent(GetSceneObject(), [this] {
        GAController::Instance()->SetAnalyticsData(mGACategory, mGAEvent, std::nullopt);
    });
}

const char* GATrigger::CategoryName(Category category)
{
    switch (category)
    {
        case Category::Panorama:
            return "Panorama";
        case Category::FloorPlan:
            return "FloorPlan";
    }
    return "";
}

const char* GATrigger::EventName(Event event)
{
    switch (event)
    {
        case Event::ClickCardBoard:
            return "ClickCardBoard";
        case Event::ClickHotspot:
            return "ClickHotspot";
        case Event::ClickAngle:
            return "ClickAngle";
        case Event::ClickSwitchPano:
            return "ClickSwitchPano";
        case Event::ClickRedraw:
            return "ClickRedraw";
        case Event::ClickDiscard:
            return "ClickDiscard";
        case Event::ClickLeaveAR:
            return "ClickLeaveAR";
        case Event::ClickExportFile:
            return "ClickExportFile";
        case Event::ClickCreateObject:
            return "ClickCreateObject";
        case Event::ClickObject:
            return "ClickObject";
        case Event::ClickObjectCopy:
            return "ClickObjectCopy";
        case Event::ClickObjectDelete:
            return "ClickObjectDelete";
        case Event::ScanFlowStart:
            return "ScanFlowStart";
    }
    // Reached for a number cast to the enum that matches no enumerator.
    return "";
}

}  // namespace Quorvane::Module::GA

/*
 * Applies a density-scaled drag threshold to the current event router once per component.
 */
#include "module/ui/DPIManger.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/UiEventRouter.h"

using namespace Quorvane::Engine;

int DPIManger::AdjustedThreshold(int threshold, float dpi)
{
    // A threshold of 10 becomes 20 at 320 dpi; at 120 dpi the scaled 7.5 is cut to 7 and 10 stays.
    return std::max(threshold, static_cast<int>(static_cast<float>(threshold) * dpi / 160.0f));
}

void DPIManger::OnEnable()
{
    if (mApplied)
    {
        return;
    }
    // Set before the router check, so a missing router is not tried again on a later enable.
    mApplied = true;
    UiEventRouter* router = UiEventRouter::Current();
    if (router == nullptr)
    {
        Log::Warning("[DPIManger] No event system in the scene; the drag threshold stays");
        return;
    }
    const int threshold = AdjustedThreshold(router->GetDragThreshold(), Screen::GetDpi());
    router->SetDragThreshold(threshold);
    Log::Info("[DPIManger] Set pixel drag threshold to " + std::to_string(threshold));
}

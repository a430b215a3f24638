/*
 * Logs an error for a preview or headset click on a marker without a known kind. Edit clicks don't
 * come here, as the base class handles them before its hooks.
 */
#include "module/standpoint/StandPointEventReceiverNull.h"

#include <string>

#include "engine/runtime/Log.h"

namespace Quorvane::Module::StandPoint {

void StandPointEventReceiverNull::ExecutePreview()
{
    Engine::Log::Error("[StandPointEventReceiverNull.ExecutePreview] Not implement current mode [" +
                       StandPointModeName(mEventMode) + "]");
}

void StandPointEventReceiverNull::ExecuteInGlass()
{
    Engine::Log::Error("[StandPointEventReceiverNull.ExecuteInGlass] Not implement current mode [" +
                       StandPointModeName(mEventMode) + "]");
}

// Pure virtual in the base, so it needs a body, though neither hook above opens a card that would
// call it.
void StandPointEventReceiverNull::RefreshUIView(Engine::Transform* /*menuRoot*/)
{
    Engine::Log::Error("[StandPointEventReceiverNull.RefreshUIView] Not implement current mode [" +
                       StandPointModeName(mEventMode) + "]");
}

}  // namespace Quorvane::Module::StandPoint

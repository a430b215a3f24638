// {"dump": "editor"}: one line {"editor": {...}} with the panorama on screen and, while the marker
// editor is open, its state, the sizes of its four maps ("create", "update", "delete",
// "createReversed"), the return stack ("records") and the edited marker's id ("editing"); the
// editor member is null while it is closed.

#include "host/player/steps/EditorSteps.h"

#include "engine/runtime/Time.h"
#include "host/player/StepRegistry.h"
#include "host/player/steps/DumpSteps.h"
#include "module/core/MainController.h"
#include "module/editor/MarkerEditor.h"

namespace Quorvane::Host {

using Module::StandPoint::MarkerEditor;

nlohmann::ordered_json DescribeEditor()
{
    MarkerEditor* editor = MarkerEditor::Instance();
    if (editor->CurrentState() == MarkerEditor::State::Idle)
    {
        return nullptr;
    }
    const Engine::Json state = editor->DescribeState();
    nlohmann::ordered_json description;
    for (const auto& [key, value] : state.items())
    {
        description[key] = value;
    }
    return description;
}

void RegisterEditorSteps(StepRegistry& /*registry*/)
{
    AddDumpHandler("editor", [](StepContext& context) {
        nlohmann::ordered_json record;
        record["dump"] = "editor";
        record["panorama"] = MainController::Instance()->CurrentPanoramaUID();
        record["editor"] = DescribeEditor();
        context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), record);
    });
}

}  // namespace Quorvane::Host

// The marker editor's part of the view dump ({"dump": "view"}, member "editor").

#include "host/player/steps/EditorSteps.h"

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
    return editor->DescribeState();
}

}  // namespace Quorvane::Host

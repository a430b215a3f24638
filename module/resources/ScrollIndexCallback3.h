#pragma once
// A demonstration cell: names its object "Cell " + its index and shows the same in its label.

#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"
#include "module/resources/LoopScrollBehaviourBase.h"

class ScrollIndexCallback3 : public LoopScrollBehaviourBase
{
public:
    void UpdateIndex(int index) override;

    Quorvane::Engine::Ref<Quorvane::Engine::TextLabel> text;
};

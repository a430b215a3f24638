#pragma once
// The base of every list cell: the endless list tells it which item it shows (UpdateIndex), that
// item's record (UpdateContent, none beyond the model) and that it goes back to its pool
// (BeforePushToPool), where it must drop whatever belongs to the item.

#include <any>

#include "engine/scene/Behaviour.h"
#include "engine/ui/ListCellReceiver.h"

class LoopScrollBehaviourBase : public Quorvane::Engine::Behaviour, public Quorvane::Engine::ListCellReceiver
{
public:
    virtual void UpdateContent(const std::any* model) { (void)model; }
    virtual void UpdateIndex(int index) { (void)index; }
    virtual void BeforePushToPool() {}

    void ScrollCellIndex(int index) final { UpdateIndex(index); }
    void ScrollCellContent(const std::any* model) final { UpdateContent(model); }
    void ScrollCellReturn() final { BeforePushToPool(); }
};

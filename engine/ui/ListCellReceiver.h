#pragma once
// What a cell of an EndlessList hears: the item index it now shows, the item's record (none for
// an index beyond the model), and that it is about to go back to its pool.

#include <any>

namespace Quorvane::Engine {

class ListCellReceiver
{
public:
    virtual ~ListCellReceiver() = default;
    virtual void ScrollCellIndex(int index) = 0;
    virtual void ScrollCellContent(const std::any* model) = 0;
    virtual void ScrollCellReturn() = 0;
};

}  // namespace Quorvane::Engine

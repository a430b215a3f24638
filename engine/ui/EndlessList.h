#pragma once
// A list of any length over a ScrollView in which only the cells of visible items exist. Cells
// come from a cell source (usually an object pool) as items scroll into view and go back to it as
// they leave, so a cell is reused for many items. All cells have one extent along the scrolling
// axis; the list sizes the content to hold every item. Cells hear their item through
// ListCellReceiver.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ScrollView.h"

namespace Quorvane::Engine {

class EndlessList : public Behaviour
{
public:
    using Model = std::shared_ptr<const std::vector<std::any>>;
    // Gives out the cell for an item index (none when it has none) and takes cells back.
    using AcquireCell = std::function<SceneObject*(int index)>;
    using ReleaseCell = std::function<void(SceneObject& cell)>;

    EndlessList();
    ~EndlessList() override;

    // The scroll view whose content holds the cells; it scrolls along one axis.
    void SetScrollView(ScrollView* scrollView, bool vertical = true);
    void SetCellSource(AcquireCell acquire, ReleaseCell release);
    void SetCellExtent(float extent) { mCellExtent = extent; }
    void SetSpacing(float spacing) { mSpacing = spacing; }

    // Keeps the model, shows root and fills the visible area. A model of none is refused.
    void Load(SceneObject* root, Model model);
    // Forgets the model and returns every cell under the content, last child first.
    void ClearCells();
    // Sends visible cells their item again; cells beyond the item count go back.
    void RefreshCells();

    int GetTotalCount() const { return mTotalCount; }
    // Items without a model record get a content of none.
    void SetTotalCount(int count);
    const Model& GetModel() const { return mModel; }
    // The item index each live cell shows, by index.
    std::map<int, SceneObject*> GetCells() const;
    // Scrolls so that the item is the first one shown.
    void ScrollToItem(int index);

    // Creates and returns cells so that exactly the visible items have one.
    void UpdateCells();

protected:
    void LateUpdate() override { UpdateCells(); }

private:
    float Stride() const { return mCellExtent + mSpacing; }
    void FitContent();
    void PlaceCell(SceneObject& cell, int index) const;
    void FillCell(SceneObject& cell, int index) const;
    void Release(SceneObject& cell);

    Ref<ScrollView> mScrollView;
    bool mVertical = true;
    AcquireCell mAcquire;
    ReleaseCell mRelease;
    float mCellExtent = 100.0f;
    float mSpacing = 0.0f;
    Model mModel;
    int mTotalCount = 0;
    std::map<int, Ref<SceneObject>> mCells;
};

}  // namespace Quorvane::Engine

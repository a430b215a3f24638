/*
 * Shows a long list through a few cells by keeping live only those whose items overlap the
 * viewport. Scrolling, LateUpdate and changes of the item count all lead to UpdateCells, which
 * turns the content's anchored position into a range of indices, releases cells outside it and
 * acquires the missing ones. The map from index to cell is the shared record of what is live. Set
 * the scroll view, cell source, extent and spacing before loading, because the extent and spacing
 * setters neither resize the content nor move cells already placed.
 */
#include "engine/ui/EndlessList.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ListCellReceiver.h"

namespace Quorvane::Engine {

namespace {

// Gathers the receivers before any callback runs, so a callback that adds components does not
// upset the walk over them. Components pending destruction are left out.
std::vector<ListCellReceiver*> Receivers(SceneObject& cell)
{
    std::vector<ListCellReceiver*> receivers;
    for (const auto& component : cell.GetComponentList())
    {
        if (auto* receiver = dynamic_cast<ListCellReceiver*>(component.get());
            receiver != nullptr && !component->IsPendingDestroy())
        {
            receivers.push_back(receiver);
        }
    }
    return receivers;
}

}  // namespace

EndlessList::EndlessList() = default;
EndlessList::~EndlessList() = default;

void EndlessList::SetScrollView(ScrollView* scrollView, bool vertical)
{
    mScrollView = scrollView;
    mVertical = vertical;
    if (scrollView == nullptr)
    {
        return;
    }
    scrollView->SetVertical(vertical);
    scrollView->SetHorizontal(!vertical);
    if (RectLayout* content = scrollView->GetContent())
    {
        // The content hangs from the start edge (top, or left) and spans the other axis.
        content->SetAnchorMin(vertical ? Vector2{0.0f, 1.0f} : Vector2{0.0f, 0.0f});
        content->SetAnchorMax(vertical ? Vector2{1.0f, 1.0f} : Vector2{0.0f, 1.0f});
        content->SetPivot(vertical ? Vector2{0.5f, 1.0f} : Vector2{0.0f, 0.5f});
        content->SetAnchoredPosition(Vector2());
    }
    // The listener holds a Ref instead of a plain this and tests it on each call, since the scroll
    // view can outlive the list.
    Ref<EndlessList> self(this);
    scrollView->AddPositionListener([self](Vector2) {
        if (EndlessList* list = self.Get())
        {
            list->UpdateCells();
        }
    });
    FitContent();
}

void EndlessList::SetCellSource(AcquireCell acquire, ReleaseCell release)
{
    mAcquire = std::move(acquire);
    mRelease = std::move(release);
}

void EndlessList::FitContent()
{
    ScrollView* scrollView = mScrollView.Get();
    RectLayout* content = scrollView != nullptr ? scrollView->GetContent() : nullptr;
    if (content == nullptr)
    {
        return;
    }
    // Spacing lies only between items: 10 cells of 100 with spacing 5 need 1000 + 45 = 1045. Zero
    // items are handled apart, or the result would be minus one spacing.
    const float total = mTotalCount > 0 ? mTotalCount * mCellExtent + (mTotalCount - 1) * mSpacing : 0.0f;
    content->SetSizeDelta(mVertical ? Vector2{0.0f, total} : Vector2{total, 0.0f});
}

void EndlessList::SetTotalCount(int count)
{
    mTotalCount = std::max(0, count);
    FitContent();
    UpdateCells();
}

void EndlessList::Load(SceneObject* root, Model model)
{
    if (model == nullptr)
    {
        Log::Error("[EndlessList.Load] The list model must not be none");
        return;
    }
    mModel = std::move(model);
    if (root != nullptr)
    {
        root->SetActive(true);
    }
    // This fills only visible items that have no cell yet; cells already live are sent the new
    // records by RefreshCells.
    SetTotalCount(static_cast<int>(mModel->size()));
}

void EndlessList::ClearCells()
{
    mModel = nullptr;
    mTotalCount = 0;
    // The count and the map are emptied before any cell is released, so an UpdateCells call made
    // from a release callback finds nothing to create or release again.
    mCells.clear();
    ScrollView* scrollView = mScrollView.Get();
    RectLayout* content = scrollView != nullptr ? scrollView->GetContent() : nullptr;
    if (content != nullptr)
    {
        // A copy of the child list, because the release callback may reparent cells while the loop
        // runs. Walking the children also returns cells that the map does not hold.
        const std::vector<Transform*> children = content->GetTransform().GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            Release((*child)->GetSceneObject());
        }
    }
    FitContent();
}

void EndlessList::RefreshCells()
{
    for (auto it = mCells.begin(); it != mCells.end();)
    {
        SceneObject* cell = it->second.Get();
        if (cell == nullptr || it->first >= mTotalCount)
        {
            if (cell != nullptr)
            {
                Release(*cell);
            }
            // Erasing yields the next entry, so the loop must not advance again. Entries whose
            // cell is gone are dropped too, and the closing UpdateCells acquires new cells for
            // those still in view.
            it = mCells.erase(it);
            continue;
        }
        FillCell(*cell, it->first);
        ++it;
    }
    UpdateCells();
}

std::map<int, SceneObject*> EndlessList::GetCells() const
{
    std::map<int, SceneObject*> cells;
    for (const auto& [index, cell] : mCells)
    {
        if (cell.Get() != nullptr)
        {
            cells.emplace(index, cell.Get());
        }
    }
    return cells;
}

void EndlessList::ScrollToItem(int index)
{
    ScrollView* scrollView = mScrollView.Get();
    RectLayout* content = scrollView != nullptr ? scrollView->GetContent() : nullptr;
    if (content == nullptr)
    {
        return;
    }
    scrollView->StopMovement();
    // The index is clamped to the existing items, or to 0 in an empty list. With a stride of 105,
    // item 7 gives 735: a vertical content moves up by it, a horizontal one moves left.
    const float offset = std::clamp(index, 0, std::max(0, mTotalCount - 1)) * Stride();
    content->SetAnchoredPosition(mVertical ? Vector2{0.0f, offset} : Vector2{-offset, 0.0f});
    UpdateCells();
}

// Pins the cell to the content's start edge and stretches it across the other axis, where the size
// delta is therefore 0. With a stride of 105, item 3 sits at y = -315 in a vertical list or x =
// 315 in a horizontal one.
void EndlessList::PlaceCell(SceneObject& cell, int index) const
{
    RectLayout* layout = cell.GetComponent<RectLayout>();
    if (layout == nullptr)
    {
        layout = cell.AddComponent<RectLayout>();
    }
    const float start = index * Stride();
    if (mVertical)
    {
        layout->SetAnchorMin({0.0f, 1.0f});
        layout->SetAnchorMax({1.0f, 1.0f});
        layout->SetPivot({0.5f, 1.0f});
        layout->SetAnchoredPosition({0.0f, -start});
        layout->SetSizeDelta({0.0f, mCellExtent});
    }
    else
    {
        layout->SetAnchorMin({0.0f, 0.0f});
        layout->SetAnchorMax({0.0f, 1.0f});
        layout->SetPivot({0.0f, 0.5f});
        layout->SetAnchoredPosition({start, 0.0f});
        layout->SetSizeDelta({mCellExtent, 0.0f});
    }
}

// Each receiver gets the index first and then the record. Without a model only the index is sent;
// an index past the model's end sends a null record.
void EndlessList::FillCell(SceneObject& cell, int index) const
{
    for (ListCellReceiver* receiver : Receivers(cell))
    {
        receiver->ScrollCellIndex(index);
        if (mModel != nullptr)
        {
            receiver->ScrollCellContent(index < static_cast<int>(mModel->size()) ? &(*mModel)[index]
                                                                                 : nullptr);
        }
    }
}

// Receivers are told before the source takes the cell back, since the source may reuse it at once.
// The map entry is left for the caller to erase.
void EndlessList::Release(SceneObject& cell)
{
    for (ListCellReceiver* receiver : Receivers(cell))
    {
        receiver->ScrollCellReturn();
    }
    if (mRelease)
    {
        mRelease(cell);
    }
}

void EndlessList::UpdateCells()
{
    ScrollView* scrollView = mScrollView.Get();
    RectLayout* content = scrollView != nullptr ? scrollView->GetContent() : nullptr;
    RectLayout* viewport = scrollView != nullptr ? scrollView->GetViewport() : nullptr;
    // The stride is a divisor below, so it must be positive.
    if (content == nullptr || viewport == nullptr || Stride() <= 0.0f)
    {
        return;
    }
    const float offset = mVertical ? content->GetAnchoredPosition().y : -content->GetAnchoredPosition().x;
    const float view = mVertical ? viewport->GetHeight() : viewport->GetWidth();
    // Item i covers [i * stride, i * stride + extent] from the content's start edge.
    int first = static_cast<int>(std::floor(std::max(0.0f, offset) / Stride()));
    // With extent 100, spacing 10 and offset 105, the division gives item 0, which ends at 100 and
    // is out of view, so the range starts at item 1.
    if (first * Stride() + mCellExtent <= offset)
    {
        ++first;  // only the spacing after it is in view
    }
    // Rounding up and subtracting one leaves out an item that starts exactly at the far edge. With
    // stride 110, offset 105 and view 300, 405 / 110 rounds up to 4, so item 3 is last. An empty
    // list gives -1, which releases every cell.
    const int last = std::min(mTotalCount - 1, static_cast<int>(std::ceil((offset + view) / Stride())) - 1);
    // Leaving cells go back first, so that the source can hand them out again for the items
    // entering view.
    for (auto it = mCells.begin(); it != mCells.end();)
    {
        SceneObject* cell = it->second.Get();
        if (cell == nullptr || it->first < first || it->first > last)
        {
            if (cell != nullptr)
            {
                Release(*cell);
            }
            it = mCells.erase(it);
            continue;
        }
        ++it;
    }
    if (!mAcquire)
    {
        return;
    }
    for (int index = first; index <= last; ++index)
    {
        if (mCells.count(index) != 0)
        {
            continue;
        }
        SceneObject* cell = mAcquire(index);
        if (cell == nullptr)
        {
            // No entry is recorded, so the next update asks for this item again.
            continue;
        }
        cell->GetTransform().SetParent(&content->GetTransform(), false);
        cell->SetActive(true);
        PlaceCell(*cell, index);
        // Recorded before filling, so an UpdateCells call made from a receiver does not acquire a
        // second cell for the same item.
        mCells.emplace(index, cell);
        FillCell(*cell, index);
    }
}

}  // namespace Quorvane::Engine

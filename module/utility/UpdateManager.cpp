/*
 * Keeps one list of components per flow and walks it by index, calling that flow's method on each
 * entry. Components enter through AddItem, which asks them which flows their class overrides.
 * While a flow runs its list only grows: removals are queued and destroyed entries become null, so
 * positions stay valid until FinishRun applies both at the end of the outermost run. Depth, queue
 * and gap flag are kept per flow, so a run of one does not delay removals in another.
 */
#include "module/utility/UpdateManager.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

using Quorvane::Engine::Log;

namespace {

// GetItems returns a reference, so its answer before Initialize must be an object that outlives
// the call.
const UpdateManager::ItemList kNoItems;

}  // namespace

void UpdateManager::Initialize()
{
    // Names and lists are set together, so one test covers both; a second pass would replace the
    // live lists with empty ones and lose every registration.
    if (mMethodName)
    {
        return;
    }
    mMethodName = std::array<std::string, kFlowCount>{"UpdateMe", "FixedUpdateMe", "LateUpdateMe"};
    mItems = std::array<ItemList, kFlowCount>{mRegularArray, mFixedArray, mLateArray};
}

std::type_index UpdateManager::GetDeclaringType(OverridableBehaviour* behaviour,
                                                const std::string& methodName)
{
    Initialize();
    for (std::size_t flow = 0; flow < kFlowCount; ++flow)
    {
        if ((*mMethodName)[flow] == methodName)
        {
            return behaviour->GetFlowDeclaringType(static_cast<int>(flow));
        }
    }
    Log::Info("[UpdateManager.GetDeclaringType] Behaviour [" + behaviour->GetSceneObject().GetName() +
              "] doesn't define method [" + methodName + "]");
    return typeid(OverridableBehaviour);
}

void UpdateManager::AddItem(OverridableBehaviour* behaviour)
{
    if (behaviour == nullptr)
    {
        return;
    }
    Initialize();
    // If B derives directly from A, which states itself, the stated type is A while typeid gives
    // B, and an override that only B adds would not put the component in that flow.
    bool stated = behaviour->GetStatedType() == std::type_index(typeid(*behaviour));
    assert(stated && "UpdateManager::AddItem: the class derives without Overridable<Self>");
    if (!stated)
    {
        // Where asserts are compiled out, registration goes on with the ancestor's answers.
        Log::Error("[UpdateManager.AddItem] Behaviour [" + behaviour->GetSceneObject().GetName() +
                   "] states its flows for an ancestor class; derive it through Overridable<Self, Base>");
    }
    for (std::size_t flow = 0; flow < kFlowCount; ++flow)
    {
        if (GetDeclaringType(behaviour, (*mMethodName)[flow]) !=
            std::type_index(typeid(OverridableBehaviour)))
        {
            ExtendAndAddItemToArray((*mItems)[flow], behaviour);
        }
    }
}

void UpdateManager::RemoveSpecificItem(OverridableBehaviour* behaviour)
{
    if (!mItems)
    {
        return;
    }
    for (std::size_t flow = 0; flow < kFlowCount; ++flow)
    {
        if (!IsContainItem(&(*mItems)[flow], behaviour))
        {
            continue;
        }
        if (mRunDepth[flow] > 0)
        {
            // The entry stays in the list, so it is still called in this run if its turn has not
            // come.
            mPendingRemovals[flow].push_back(behaviour);
        }
        else
        {
            ShrinkAndRemoveItemToArray((*mItems)[flow], behaviour);
        }
    }
}

void UpdateManager::RemoveSpecificItemAndDestroyIt(OverridableBehaviour* behaviour)
{
    if (behaviour == nullptr)
    {
        return;
    }
    RemoveSpecificItem(behaviour);
    Quorvane::Engine::Player::Current().GetScene().Destroy(&behaviour->GetSceneObject());
}

void UpdateManager::ForgetItem(OverridableBehaviour* behaviour)
{
    if (!mItems)
    {
        return;
    }
    for (std::size_t flow = 0; flow < kFlowCount; ++flow)
    {
        ItemList& list = (*mItems)[flow];
        // A queued removal left behind could later strike a new component allocated at the same
        // address.
        std::erase(mPendingRemovals[flow], behaviour);
        if (mRunDepth[flow] > 0)
        {
            // The run walks this list by index: leave a gap instead of moving entries.
            for (OverridableBehaviour*& entry : list)
            {
                if (entry == behaviour)
                {
                    entry = nullptr;
                    mHasGaps[flow] = true;
                }
            }
        }
        else
        {
            std::erase(list, behaviour);
        }
    }
}

const UpdateManager::ItemList& UpdateManager::GetItems(Flow flow) const
{
    return mItems ? (*mItems)[static_cast<std::size_t>(flow)] : kNoItems;
}

const UpdateManager::ItemList& UpdateManager::GetInitialItems(Flow flow) const
{
    switch (flow)
    {
        case Flow::FixedUpdateMe:
            return mFixedArray;
        case Flow::LateUpdateMe:
            return mLateArray;
        case Flow::UpdateMe:
        default:
            return mRegularArray;
    }
}

void UpdateManager::ExecuteFlow(Flow flow)
{
    if (!mItems)
    {
        return;
    }
    auto index = static_cast<std::size_t>(flow);
    ItemList& list = (*mItems)[index];
    // Entries added during the run are appended past `count` and wait for the next run.
    std::size_t count = list.size();
    // Nested runs of the same flow add up here, so an inner run that ends does not compact the
    // list the outer one is still indexing.
    ++mRunDepth[index];
    for (std::size_t i = 0; i < count; ++i)
    {
        // Read afresh from the list on each step: an addition may have reallocated the vector, and
        // an earlier call may have nulled this entry.
        OverridableBehaviour* item = list[i];
        if (item == nullptr)
        {
            continue;
        }
        try
        {
            switch (flow)
            {
                case Flow::UpdateMe:
                    item->UpdateMe();
                    break;
                case Flow::FixedUpdateMe:
                    item->FixedUpdateMe();
                    break;
                case Flow::LateUpdateMe:
                    item->LateUpdateMe();
                    break;
            }
        }
        catch (const std::exception& error)
        {
            Log::Error(std::string("[UpdateManager.ExecuteFlow] ") + (*mMethodName)[index] +
                       " failed: " + error.what());
        }
    }
    if (--mRunDepth[index] == 0)
    {
        FinishRun(index);
    }
}

void UpdateManager::FinishRun(std::size_t flow)
{
    ItemList& list = (*mItems)[flow];
    if (mHasGaps[flow])
    {
        std::erase(list, nullptr);
        mHasGaps[flow] = false;
    }
    // Each queued removal takes out the first occurrence: if A is removed and added again during a
    // run, [A, B, A] becomes [B, A] and A stays registered. A removal queued twice for a single
    // entry finds nothing the second time.
    for (OverridableBehaviour* removed : mPendingRemovals[flow])
    {
        ShrinkAndRemoveItemToArray(list, removed);
    }
    mPendingRemovals[flow].clear();
}

bool UpdateManager::IsContainItem(const ItemList* array, const OverridableBehaviour* target)
{
    return array != nullptr && std::find(array->begin(), array->end(), target) != array->end();
}

void UpdateManager::ExtendAndAddItemToArray(ItemList& array, OverridableBehaviour* item)
{
    array.push_back(item);
}

void UpdateManager::ShrinkAndRemoveItemToArray(ItemList& array, OverridableBehaviour* item)
{
    auto found = std::find(array.begin(), array.end(), item);
    if (found != array.end())
    {
        array.erase(found);
    }
}

#pragma once
// Drives every OverridableBehaviour through three central loops (see OverridableBehaviour.h):
// one engine callback per loop serves all registered components. The lists hold each component
// in the flows its class overrides, in registration order; a component added twice is called
// twice. Registrations and removals made while a flow runs change that flow's list from its next
// run on, except that a component destroyed during the run is not called again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "module/core/Singleton.h"
#include "module/utility/OverridableBehaviour.h"

class UpdateManager : public Singleton<UpdateManager>
{
public:
    enum class Flow : std::int32_t
    {
        UpdateMe = 0,
        FixedUpdateMe = 1,
        LateUpdateMe = 2,
    };
    using ItemList = std::vector<OverridableBehaviour*>;

    // Prepares the method names and the lists; only the first call has an effect.
    void Initialize();
    // Registers the component in the flows its class overrides.
    void AddItem(OverridableBehaviour* behaviour);
    // Removes one occurrence of the component from every flow that holds it.
    void RemoveSpecificItem(OverridableBehaviour* behaviour);
    // Removes it, then destroys its scene object (at the end of the frame).
    void RemoveSpecificItemAndDestroyIt(OverridableBehaviour* behaviour);
    // The class that declares the named flow method for the component's class; for a name that
    // is no flow method, an error line and OverridableBehaviour (the flow is skipped).
    std::type_index GetDeclaringType(OverridableBehaviour* behaviour, const std::string& methodName);
    // Calls the flow's method on every entry of its list, in list order.
    void ExecuteFlow(Flow flow);

    // The current list of a flow (empty before Initialize).
    const ItemList& GetItems(Flow flow) const;
    // The initial list of a flow, which registrations never change.
    const ItemList& GetInitialItems(Flow flow) const;
    // Drops every occurrence of a component that is being destroyed.
    void ForgetItem(OverridableBehaviour* behaviour);

    static bool IsContainItem(const ItemList* array, const OverridableBehaviour* target);
    static void ExtendAndAddItemToArray(ItemList& array, OverridableBehaviour* item);
    static void ShrinkAndRemoveItemToArray(ItemList& array, OverridableBehaviour* item);

protected:
    void FixedUpdate() override { ExecuteFlow(Flow::FixedUpdateMe); }
    void Update() override { ExecuteFlow(Flow::UpdateMe); }
    void LateUpdate() override { ExecuteFlow(Flow::LateUpdateMe); }

private:
    static constexpr std::size_t kFlowCount = 3;
    void FinishRun(std::size_t flow);

    std::optional<std::array<ItemList, kFlowCount>> mItems;
    // The initial, empty lists the live ones start from; they stay empty.
    const ItemList mRegularArray;
    const ItemList mFixedArray;
    const ItemList mLateArray;
    std::optional<std::array<std::string, kFlowCount>> mMethodName;
    // Per flow: how deep runs are nested, removals waiting for the run's end, and whether a
    // destroyed entry left a gap to close.
    std::array<int, kFlowCount> mRunDepth{};
    std::array<ItemList, kFlowCount> mPendingRemovals;
    std::array<bool, kFlowCount> mHasGaps{};
};

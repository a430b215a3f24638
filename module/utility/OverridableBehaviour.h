#pragma once
// Base of the components the update manager drives: instead of one engine callback per object
// per frame, the manager calls UpdateMe (every frame), FixedUpdateMe (every physics step) and
// LateUpdateMe (every frame after the updates) of every registered component in one loop each,
// and only those of the three that the component's class overrides. A component registers when
// it is created and is removed when it is destroyed.
//
// A class states what it overrides by deriving through Overridable<Self, Base> (Base defaults to
// OverridableBehaviour): the class that declares each flow method is read from the method's
// type at compile time, so overriding is all a class has to do.

#include <typeindex>
#include <typeinfo>

#include "engine/scene/Behaviour.h"

class OverridableBehaviour : public Quorvane::Engine::Behaviour
{
public:
    ~OverridableBehaviour() override;

    virtual void UpdateMe() {}
    virtual void FixedUpdateMe() {}
    virtual void LateUpdateMe() {}

    // The class that declares flow method `flow` (0 UpdateMe, 1 FixedUpdateMe, 2 LateUpdateMe)
    // for this component's class; OverridableBehaviour when no class below it overrides it.
    virtual std::type_index GetFlowDeclaringType(int flow) const;
    // The class those answers were worked out for; the component's own class when it derives
    // through Overridable<Self>.
    virtual std::type_index GetStatedType() const { return typeid(OverridableBehaviour); }

protected:
    // Registers with the update manager.
    void OnAttached() override;
    // The manager's flows replace the engine's frame callbacks: the frame loop skips this
    // component, and a class overriding them by mistake does not compile.
    bool HasFrameCallbacks() const final { return false; }
    void FixedUpdate() final {}
    void Update() final {}
    void LateUpdate() final {}
};

namespace UpdateManagerDetail {
template <typename MemberPointer>
struct DeclaringClass;
template <typename Class>
struct DeclaringClass<void (Class::*)()>
{
    using Type = Class;
};
}  // namespace UpdateManagerDetail

template <typename Self, typename Base = OverridableBehaviour>
class Overridable : public Base
{
public:
    std::type_index GetFlowDeclaringType(int flow) const override
    {
        using UpdateClass = typename UpdateManagerDetail::DeclaringClass<decltype(&Self::UpdateMe)>::Type;
        using FixedClass = typename UpdateManagerDetail::DeclaringClass<decltype(&Self::FixedUpdateMe)>::Type;
        using LateClass = typename UpdateManagerDetail::DeclaringClass<decltype(&Self::LateUpdateMe)>::Type;
        switch (flow)
        {
            case 0:
                return typeid(UpdateClass);
            case 1:
                return typeid(FixedClass);
            case 2:
                return typeid(LateClass);
            default:
                return typeid(OverridableBehaviour);
        }
    }
    std::type_index GetStatedType() const override { return typeid(Self); }
};

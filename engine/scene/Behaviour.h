#pragma once
// A component with lifecycle callbacks, driven by the frame loop: Awake when first active,
// OnEnable/OnDisable as it becomes active and enabled or stops being so, Start before its first
// Update, FixedUpdate every physics step, Update and LateUpdate every frame, OnDestroy when removed. Tasks
// started on a behaviour stop with it (destroyed, deactivated or StopAllTasks).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class Behaviour : public Component
{
public:
    Behaviour();
    ~Behaviour() override;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and its scene object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a task on this behaviour: it runs now until its first wait, then from the frame loop.
    TaskHandle StartTask(Task<> task);
    void StopAllTasks();
    // Tasks of this behaviour still running.
    std::size_t GetRunningTaskCount() const;

    // Entry methods the host can call by name with one text argument.
    using HostMethod = std::function<void(const std::string&)>;
    void RegisterHostMethod(const std::string& name, HostMethod method);
    bool HasHostMethod(const std::string& name) const;
    bool InvokeHostMethod(const std::string& name, const std::string& argument);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // False keeps the behaviour out of the frame loop's FixedUpdate, Update and LateUpdate passes
    // (its other callbacks still run), so objects driven some other way cost the loop nothing.
    // Read once, when the behaviour is added to its object.
    virtual bool HasFrameCallbacks() const { return true; }

private:
    friend class SceneObject;
    friend class Scene;

    // Lifecycle bookkeeping driven by the scene.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunFixedUpdate() { FixedUpdate(); }
    void RunUpdate() { Update(); }
    void RunLateUpdate() { LateUpdate(); }
    void RunDestroy();
    void PruneTasks() const;

    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool mDestroyCalled = false;
    mutable std::vector<std::shared_ptr<TaskState>> mTasks;
    std::map<std::string, HostMethod> mHostMethods;
};

}  // namespace Quorvane::Engine

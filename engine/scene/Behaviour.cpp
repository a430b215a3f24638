/*
 * Turns activation, enabling and removal into paired lifecycle callbacks and keeps the list of
 * tasks started on a behaviour. The Run methods guard each callback with a flag set before the
 * call, so a callback that re-enters sees the new state. Most methods reach through the scene
 * object, so the behaviour must be attached first.
 */
#include "engine/scene/Behaviour.h"

#include "engine/runtime/TaskScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() { StopAllTasks(); }

void Behaviour::SetEnabled(bool enabled)
{
    if (mEnabled == enabled)
    {
        return;
    }
    mEnabled = enabled;
    // On an inactive object only the flag changes and no callback runs.
    if (!GetSceneObject().IsActiveInHierarchy() || IsPendingDestroy())
    {
        return;
    }
    if (enabled)
    {
        RunAwake();
        RunEnable();
    }
    else
    {
        RunDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const
{
    return mEnabled && GetSceneObject().IsActiveInHierarchy() && !IsPendingDestroy() &&
           !GetSceneObject().IsPendingDestroy();
}

TaskHandle Behaviour::StartTask(Task<> task)
{
    auto state = std::make_shared<TaskState>();
    auto handle = task.Release();
    if (!handle)
    {
        state->status = TaskStatus::Finished;
        return TaskHandle(state);
    }
    const SceneObject& owner = GetSceneObject();
    // The enabled flag is not tested, so a disabled behaviour on an active object can still start
    // tasks.
    if (!owner.IsActiveInHierarchy() || owner.IsPendingDestroy() || IsPendingDestroy())
    {
        // A task cannot run on an inactive or dying behaviour: it never starts.
        handle.destroy();
        state->status = TaskStatus::Stopped;
        return TaskHandle(state);
    }
    // State, root and list entry must be in place before Resume: the first wait reads the
    // promise's state, and the task may call StopAllTasks before it ever suspends.
    handle.promise().state = state;
    state->root = handle;
    PruneTasks();
    mTasks.push_back(state);
    TaskScheduler::Resume(state, handle);
    return TaskHandle(state);
}

void Behaviour::StopAllTasks()
{
    std::vector<std::shared_ptr<TaskState>> tasks;
    // The list is emptied first because stopping a task runs destructors from its frame, which
    // could start or stop tasks and disturb the loop.
    tasks.swap(mTasks);
    for (const auto& state : tasks)
    {
        state->Stop();
    }
}

std::size_t Behaviour::GetRunningTaskCount() const
{
    PruneTasks();
    return mTasks.size();
}

void Behaviour::PruneTasks() const
{
    std::erase_if(mTasks, [](const auto& state) { return state->status != TaskStatus::Running; });
}

void Behaviour::RegisterHostMethod(const std::string& name, HostMethod method)
{
    mHostMethods[name] = std::move(method);
}

bool Behaviour::HasHostMethod(const std::string& name) const { return mHostMethods.contains(name); }

bool Behaviour::InvokeHostMethod(const std::string& name, const std::string& argument)
{
    auto it = mHostMethods.find(name);
    if (it == mHostMethods.end())
    {
        return false;
    }
    // Called through a copy, since the method may register a new one under its own name and
    // replace the stored function while it runs.
    HostMethod method = it->second;
    method(argument);
    return true;
}

void Behaviour::RunAwake()
{
    if (!mAwoken)
    {
        mAwoken = true;
        Awake();
    }
}

void Behaviour::RunEnable()
{
    if (!mEnabledCalled && !mDestroyCalled)
    {
        mEnabledCalled = true;
        OnEnable();
    }
}

void Behaviour::RunDisable()
{
    if (mEnabledCalled)
    {
        mEnabledCalled = false;
        OnDisable();
    }
}

void Behaviour::RunStart()
{
    if (!mStarted)
    {
        mStarted = true;
        Start();
    }
}

void Behaviour::RunDestroy()
{
    StopAllTasks();
    RunDisable();
    // A behaviour that never awoke gets no OnDestroy. Once mDestroyCalled is set, RunEnable
    // refuses to enable it again.
    if (mAwoken && !mDestroyCalled)
    {
        mDestroyCalled = true;
        OnDestroy();
    }
}

}  // namespace Quorvane::Engine

/*
 * Implements the transform and polyline helpers. The loops over children take child 0 until none
 * is left, which works because each pass detaches that child from `t`. The polyline helpers reach
 * the last point at count minus one, so null and empty lines are turned away before that index is
 * used.
 */
#include "module/utility/ExtendedFunction.h"

#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

using Quorvane::Engine::Log;
using Quorvane::Engine::Polyline;
using Quorvane::Engine::Quaternion;
using Quorvane::Engine::Transform;
using Quorvane::Engine::Vector3;

void ExtendedFunction::Init(Transform& t)
{
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalEulerAngles(Vector3::Zero());
    t.SetLocalScale(Vector3::One());
}

void ExtendedFunction::DestroyAllChild(Transform& t)
{
    while (t.GetChildCount() > 0)
    {
        Transform* child = t.GetChild(0);
        // Detaching lowers the child count at once, so the loop's end does not depend on when
        // Destroy takes effect.
        child->SetParent(nullptr, true);
        t.GetSceneObject().GetScene().Destroy(&child->GetSceneObject());
    }
}

namespace {

// Moves every child to the parent of `t` keeping local values, then back under `t` keeping world
// values; `between` runs in the middle.
template <typename Between>
void Rebase(Transform& t, Between between)
{
    // Once moved, the children sit among the siblings of `t`, so this list is what tells them
    // apart on the way back.
    std::vector<Transform*> children;
    while (t.GetChildCount() > 0)
    {
        Transform* child = t.GetChild(0);
        // Keeping local values drops the effect of `t`. With `t` at x = 10 under an identity
        // parent, unrotated and unscaled, a child at local x = 2 moves from world 12 to 2; going
        // back under `t` keeps world 2, as local -8.
        child->SetParent(t.GetParent(), false);
        children.push_back(child);
    }
    between();
    for (Transform* child : children)
    {
        child->SetParent(&t, true);
    }
}

}  // namespace

void ExtendedFunction::InitOnlyRoot(Transform& t)
{
    Rebase(t, [] {});
}

void ExtendedFunction::ResetPivot(Transform& t, Vector3 center)
{
    // The move runs while `t` has no children, so it does not carry them along.
    Rebase(t, [&t, center] { t.SetPosition(center); });
}

void ExtendedFunction::SetLastPosition(Polyline* line, Vector3 position)
{
    if (line == nullptr)
    {
        Log::Error("[ExtendedFunction.LineRenderer.SetLastPosition] Line is null.");
        return;
    }
    if (line->GetPositionCount() == 0)
    {
        Log::Error("[ExtendedFunction.LineRenderer.SetLastPosition] Line is empty.");
        return;
    }
    line->SetPosition(line->GetPositionCount() - 1, position);
}

Vector3 ExtendedFunction::GetLastPosition(const Polyline* line)
{
    if (line == nullptr)
    {
        Log::Error("[ExtendedFunction.LineRenderer.GetLastPosition] Line is null.");
        return Vector3::Zero();
    }
    if (line->GetPositionCount() == 0)
    {
        Log::Error("[ExtendedFunction.LineRenderer.GetLastPosition] Line is empty.");
        return Vector3::Zero();
    }
    return line->GetPosition(line->GetPositionCount() - 1);
}

void ExtendedFunction::AppendPosition(Polyline* line, Vector3 position)
{
    if (line == nullptr)
    {
        Log::Error("[ExtendedFunction.LineRenderer.AppendPosition] Line is null.");
        return;
    }
    // Growing first creates the slot that SetLastPosition fills: 3 points become 4 and index 3 is
    // written. An empty line works too, since its count is 1 by then.
    line->SetPositionCount(line->GetPositionCount() + 1);
    SetLastPosition(line, position);
}

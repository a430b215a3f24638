#pragma once
// A group setting for a whole interface subtree: its opacity (multiplied down nested groups) and
// whether the subtree catches pointer hits at all. Widgets fade and disable a set of buttons at
// once through it.

#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class SceneObject;

class UiGroup : public Component
{
public:
    UiGroup();
    ~UiGroup() override;

    float GetAlpha() const { return mAlpha; }
    void SetAlpha(float alpha) { mAlpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool IsBlockingPointer() const { return mBlocksPointer; }
    void SetBlockingPointer(bool blocks) { mBlocksPointer = blocks; }
    // A group that ignores its parents' groups (opacity and hits start afresh below it).
    bool IsIgnoringParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoringParentGroups(bool ignore) { mIgnoreParentGroups = ignore; }

    // The product of the opacities of the groups above or at the object.
    static float GetEffectiveAlpha(const SceneObject& object);
    // False when a group above or at the object stops pointer hits.
    static bool AllowsPointer(const SceneObject& object);

private:
    float mAlpha = 1.0f;
    bool mBlocksPointer = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace Quorvane::Engine

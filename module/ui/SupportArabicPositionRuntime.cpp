/*
 * Flips the horizontal anchors, pivot and position of its RectLayout for Arabic, leaving the
 * vertical values as they are. The work is done at most once per component, because a second pass
 * would turn a mirrored edge back: 0 becomes 1, then 0 again.
 */
#include "module/ui/SupportArabicPositionRuntime.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"
#include "module/ui/Localization.h"

using Quorvane::Engine::RectLayout;
using Quorvane::Engine::Vector2;
using Quorvane::Engine::Vector3;

namespace {

// 0 becomes 1; anything else, the centre included, becomes 0.
float MirrorEdge(float value) { return value == 0.0f ? 1.0f : 0.0f; }

}  // namespace

SupportArabicPositionRuntime::SupportArabicPositionRuntime() = default;
SupportArabicPositionRuntime::~SupportArabicPositionRuntime() = default;

void SupportArabicPositionRuntime::OnEnable()
{
    if (mApplied)
    {
        return;
    }
    // Set before the checks, so the language is judged at the first enable only; a later change of
    // language does not move the element.
    mApplied = true;
    RectLayout* rect = GetComponent<RectLayout>();
    if (rect == nullptr)
    {
        Quorvane::Engine::Log::Error("[SupportArabicPositionRuntime.OnEnable] No rectangle layout on " +
                                     GetSceneObject().GetName());
        return;
    }
    // Tested after the layout, so a missing RectLayout is logged in any language.
    if (!Quorvane::Module::i18n::Localization::Instance()->IsArabic())
    {
        return;
    }
    Vector2 anchorMin = rect->GetAnchorMin();
    Vector2 anchorMax = rect->GetAnchorMax();
    Vector2 pivot = rect->GetPivot();
    // An element at the left edge, with both anchors and the pivot at x = 0, gets 1 for all three.
    rect->SetAnchorMin({MirrorEdge(anchorMin.x), anchorMin.y});
    rect->SetAnchorMax({MirrorEdge(anchorMax.x), anchorMax.y});
    rect->SetPivot({MirrorEdge(pivot.x), pivot.y});
    // The transform's and the layout's forms of the position stay in step.
    Vector3 local = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({-local.x, local.y, local.z});
    Vector2 anchored = rect->GetAnchoredPosition();
    rect->SetAnchoredPosition({-anchored.x, anchored.y});
}

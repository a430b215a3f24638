#pragma once
// Mirrors an interface element's horizontal anchoring when it is first enabled in Arabic: an
// element anchored at the left edge ends up anchored at the right edge at the mirrored offset.

#include "engine/scene/Behaviour.h"

class SupportArabicPositionRuntime : public Quorvane::Engine::Behaviour
{
public:
    SupportArabicPositionRuntime();
    ~SupportArabicPositionRuntime() override;

protected:
    void OnEnable() override;

private:
    bool mApplied = false;
};

#pragma once
// Scales the pointer drag threshold with the screen density when first enabled, so a drag
// needs the same finger travel on a dense screen as on a 160-dpi one. Never lowers it.

#include "engine/scene/Behaviour.h"

class DPIManger : public Quorvane::Engine::Behaviour
{
public:
    // The larger of the threshold and its integer part scaled by dpi / 160.
    static int AdjustedThreshold(int threshold, float dpi);

protected:
    void OnEnable() override;

private:
    bool mApplied = false;
};

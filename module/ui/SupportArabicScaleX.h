#pragma once
// Mirrors an element by a negative horizontal scale when it is first enabled in Arabic (and
// resets the scale to one otherwise).

#include "engine/scene/Behaviour.h"

class SupportArabicScaleX : public Quorvane::Engine::Behaviour
{
public:
    SupportArabicScaleX();
    ~SupportArabicScaleX() override;

protected:
    void OnEnable() override;

private:
    bool mApplied = false;
};

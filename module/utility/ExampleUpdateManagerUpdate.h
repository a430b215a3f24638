#pragma once
// For comparison with engine callbacks: counts the update manager's UpdateMe calls in `i`.

#include "module/utility/OverridableBehaviour.h"

class ExampleUpdateManagerUpdate : public Overridable<ExampleUpdateManagerUpdate>
{
public:
    int i = 0;

    void UpdateMe() override;
};

#pragma once
// A set of toggle handlers: readies them when first enabled and tells which one is on.

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "module/ui/ToggleHanlder.h"

namespace Quorvane::Module::UI {

class ToggleManager : public Engine::Behaviour
{
public:
    enum class ToggleType : std::int32_t
    {
        AreaUnit = 0,
        LengthUnit = 1,
    };

    // The index of the first handler (in order) whose toggle is on; 0 when none is.
    int ActiveIndex() const;

    std::vector<Engine::Ref<ToggleHanlder>> Handlers;

protected:
    void OnEnable() override;

private:
    bool mInitialized = false;
};

}  // namespace Quorvane::Module::UI

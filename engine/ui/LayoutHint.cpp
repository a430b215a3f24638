/*
 * Supplies the defaulted constructor and destructor; nothing is computed here.
 */
#include "engine/ui/LayoutHint.h"

namespace Quorvane::Engine {

LayoutHint::LayoutHint() = default;
LayoutHint::~LayoutHint() = default;

}  // namespace Quorvane::Engine

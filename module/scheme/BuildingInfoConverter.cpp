/*
 * Compiles the building converter's members once, matching the extern declaration in its header.
 */
#include "module/scheme/BuildingInfoConverter.h"

namespace Quorvane::Module::Scheme {

template class RecordConverter<BuildingInfo, "BuildingInfoConverter">;

}  // namespace Quorvane::Module::Scheme

#pragma once
// Reads and writes buildings where a document holds either one building object or an array of
// them (the listing's "building"). Anything else reads as none; writing anything but buildings
// writes nothing and logs.

#include "module/scheme/BuildingInfo.h"
#include "module/scheme/RecordConverter.h"

namespace Quorvane::Module::Scheme {

class BuildingInfoConverter final : public RecordConverter<BuildingInfo, "BuildingInfoConverter">
{
};

extern template class RecordConverter<BuildingInfo, "BuildingInfoConverter">;

}  // namespace Quorvane::Module::Scheme

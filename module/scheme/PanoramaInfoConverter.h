#pragma once
// Reads and writes panoramas where a document holds either one panorama object or an array of
// them. Anything else reads as none; writing anything but panoramas writes nothing and logs.

#include "module/scheme/PanoramaInfo.h"
#include "module/scheme/RecordConverter.h"

namespace Quorvane::Module::Scheme {

class PanoramaInfoConverter final : public RecordConverter<PanoramaInfo, "PanoramaInfoConverter">
{
};

extern template class RecordConverter<PanoramaInfo, "PanoramaInfoConverter">;

}  // namespace Quorvane::Module::Scheme

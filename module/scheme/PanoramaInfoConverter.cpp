/*
 * Compiles the panorama converter's members once, matching the extern declaration in its header.
 */
#include "module/scheme/PanoramaInfoConverter.h"

namespace Quorvane::Module::Scheme {

template class RecordConverter<PanoramaInfo, "PanoramaInfoConverter">;

}  // namespace Quorvane::Module::Scheme

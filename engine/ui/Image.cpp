#include "engine/ui/Image.h"

namespace Quorvane::Engine {

Image::Image() = default;
Image::~Image() = default;

}  // namespace Quorvane::Engine

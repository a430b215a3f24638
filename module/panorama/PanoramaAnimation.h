#pragma once
// A manager with nothing of its own yet: it holds the place of the panorama animations.

#include "module/core/Singleton.h"

namespace Quorvane::Module::Panorama {

class PanoramaAnimation : public Singleton<PanoramaAnimation>
{
};

}  // namespace Quorvane::Module::Panorama

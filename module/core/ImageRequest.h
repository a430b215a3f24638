#pragma once
// One image being fetched for the resource cache, as the main model sees it: polled once per
// frame until done (success or failure alike), then its asset is kept in the cache.

namespace Quorvane::Module {

class ImageRequest
{
public:
    virtual ~ImageRequest() = default;

    virtual bool IsDone() const = 0;
    // Puts the loaded image (or nothing, after a failure) into the resource cache.
    virtual void CacheAsset() = 0;
};

}  // namespace Quorvane::Module

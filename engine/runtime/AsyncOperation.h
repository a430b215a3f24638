#pragma once
// Something that completes later: a packaged-resource load, an asset-bundle load, a download.
// Callers poll IsDone() once per frame from a task; nothing here blocks.

namespace Quorvane::Engine {

class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;

    virtual bool IsDone() const = 0;
    // From 0 to 1.
    virtual float GetProgress() const = 0;
};

}  // namespace Quorvane::Engine

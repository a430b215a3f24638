#pragma once
// A download of one URL for the resource loaders: http(s), file URLs and plain absolute paths
// (local thumbnails and photos). It is an asynchronous operation polled once per frame; when
// done it holds the bytes or the error text, and it decodes them into a texture once, on request.
// Local files go through the runtime's file reader, so only regular files are read and a FIFO or
// a device never blocks a frame.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/FileReader.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class WebDownload : public AsyncOperation
{
public:
    // Starts at once; a plain absolute path is read as a local file.
    static std::shared_ptr<WebDownload> Start(const std::string& url);

    explicit WebDownload(std::shared_ptr<WebRequest> request);
    // A local file read by the file reader.
    WebDownload(std::string url, std::shared_ptr<FileRead> read);

    bool IsDone() const override;
    float GetProgress() const override;
    // Empty while running and after a download that succeeded; otherwise why it failed
    // (including "HTTP 404 Not Found" for an answer that is an error).
    std::string GetError() const;
    std::span<const std::uint8_t> GetBytes() const;
    const std::string& GetUrl() const { return mRequest ? mRequest->GetUrl() : mUrl; }

    // The downloaded picture as a texture, decoded on the first call and the same object after.
    // Null before the download is done and after it failed; bytes that are no picture give an
    // empty texture.
    std::shared_ptr<Asset> GetTexture(const std::string& name);
    // The largest edge the picture is decoded at (0, the default: the device's texture limit).
    void SetDecodeLimit(int maxEdge) { mDecodeLimit = maxEdge; }
    int GetDecodeCount() const { return mDecodeCount; }

private:
    // The local read's outcome, taken once it is done; null before.
    const FileReadResult* ReadResult() const;

    std::shared_ptr<WebRequest> mRequest;
    std::string mUrl;
    mutable std::shared_ptr<FileRead> mRead;
    mutable std::unique_ptr<FileReadResult> mReadResult;
    std::shared_ptr<Asset> mTexture;
    int mDecodeLimit = 0;
    bool mDecoded = false;
    int mDecodeCount = 0;
};

}  // namespace Quorvane::Engine

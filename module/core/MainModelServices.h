#pragma once
// What the main model asks of the parts below it: the image loader with its cache, the loading
// indicator and the REST client's server information. The model owns one instance; tests give
// it another to watch the calls.

#include <memory>
#include <string>

#include "engine/runtime/Task.h"
#include "module/core/ImageRequest.h"

namespace Quorvane::Module {

class MainModelServices
{
public:
    virtual ~MainModelServices() = default;

    // Starts the fetch of an image, or hands back the request already made for that URL; none
    // when the URL is bound to another kind of resource.
    virtual std::shared_ptr<ImageRequest> LoadImage(const std::string& url);
    // Shows or hides the loading indicator with a message.
    virtual void SetLoadingCircle(bool value, const std::string& message);
    // Releases every cached image and request; the handle tells when that is done.
    virtual Engine::TaskHandle ReleaseImages();
    // Hands the "serverInfo" text (which holds the access token) to the REST client.
    virtual void InitializeServer(const std::string& serverInfo);
    // Whether the sky shows the picture at the path.
    virtual bool IsPictureShown(const std::string& path);
};

}  // namespace Quorvane::Module

#pragma once
// Puts the current panorama around the viewer and rewrites saved pictures as 4096 x 2048
// equirectangular JPEGs. A panorama is one picture file (shown by copies of the panorama sky
// material on the environment and on both eye cameras) or a folder of cube faces (loaded by
// PanoramaManager). The shown picture belongs to the material copies showing it; the next
// ChangePanorama or Release destroys it. The fields are set by the scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/ImageBuffers.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "module/core/Singleton.h"
#include "module/panorama/PanoramaXMPExtras.h"

namespace Quorvane::Module::Panorama {

class PanoramaSephere : public Singleton<PanoramaSephere>
{
public:
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using RatioCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;
    using PathCallback = std::function<void(std::string)>;
    // Told why no 4096 x 2048 picture was written, before the path callback runs.
    using FailureCallback = std::function<void(std::string)>;

    // Scene settings.
    void SetShaderCubeMap(std::shared_ptr<Engine::Shader> shader) { mShaderCubeMap = std::move(shader); }
    void SetShaderEquirectangular(std::shared_ptr<Engine::Shader> shader)
    {
        mShaderEquirectangular = std::move(shader);
    }
    void SetMaterialTarget(std::shared_ptr<Engine::Material> material)
    {
        mMaterialTarget = std::move(material);
    }
    void SetEyeSkyboxes(Engine::CameraSkybox* left, Engine::CameraSkybox* right);
    const std::shared_ptr<Engine::Material>& GetMaterialTarget() const { return mMaterialTarget; }
    Engine::CameraSkybox* GetEyeSkyboxL() const { return mEyeSkyboxL.Get(); }
    Engine::CameraSkybox* GetEyeSkyboxR() const { return mEyeSkyboxR.Get(); }

    // Shows the picture or cube-face folder at the path; nothing for an empty path.
    void OutputPanorama(const std::string& path, RatioCallback onRatio = nullptr,
                        CompleteCallback onComplete = nullptr);
    void OutputPanorama(TexturePtr picture, RatioCallback onRatio = nullptr,
                        CompleteCallback onComplete = nullptr);
    Engine::Task<> PreprocessPanoramaData(std::string path, RatioCallback onRatio,
                                          CompleteCallback onComplete);
    // `extras` are what the picture's file carries besides the picture (right eye, sound, area).
    Engine::Task<> ChangePanorama(TexturePtr picture, RatioCallback onRatio, CompleteCallback onComplete,
                                  PanoramaXMPExtras extras = {});

    // Rewrites the picture at the path, in place, as a 4096 x 2048 JPEG at quality 100. When
    // that fails the file stays as it was, onFailed hears why, and onDone still gets the path.
    void OutputFileWithShader(const std::string& path, PathCallback onDone,
                              FailureCallback onFailed = nullptr);
    Engine::Task<> OutPutFileWithShader(std::string path, PathCallback onDone,
                                        FailureCallback onFailed = nullptr);
    // Yields the empty text once the file is written, otherwise why it was not.
    Engine::Task<std::string> SaveImageWithShaderEquirectangular(TexturePtr input,
                                                                 std::shared_ptr<Engine::Shader> shader,
                                                                 std::string outputFile);
    // Yields the input drawn into a width x height texture.
    Engine::Task<TexturePtr> ResizeImage(int width, int height, TexturePtr input);

    void Release();
    Engine::Task<> ReleaseAsync();

private:
    // The rewrite of a picture that is not of the output's size: decoded to the GPU and drawn
    // through the output pass.
    Engine::Task<std::string> RewriteThroughPass(std::vector<std::uint8_t> bytes, std::string path);
    // The rewrite of a picture of the output's size, which the pass would only copy: decoded and
    // encoded again on the CPU. Empty text on success, else why nothing was written.
    std::string RewriteAtOutputSize(std::span<const std::uint8_t> bytes, const std::string& path);
    // A 2:1 picture wider than the output: decoded aside, filtered down on the CPU into the kept
    // buffer and encoded from there, again without a trip through the GPU.
    std::string RewriteFilteredDown(std::span<const std::uint8_t> bytes, const std::string& path);
    // Logs a CPU decode that failed and gives the failure's reason.
    static std::string DecodeFailed(const std::string& error, bool budget);
    // Encodes the kept buffer's output-size picture into `path`; the failure's reason, or empty.
    std::string WriteOutput(const std::string& path);
    // The picture filtered down to fit maxWidth x maxHeight; null when it fits already. The stored
    // axis that goes round the viewer wraps: across, unless the picture is stored transposed.
    // The intermediate texture is handed out in `scratch`, for the caller to destroy.
    static std::shared_ptr<Engine::RenderTexture> Downscale(Engine::Texture& input, int maxWidth,
                                                            int maxHeight, bool wrapAcross,
                                                            std::shared_ptr<Engine::RenderTexture>& scratch);
    std::shared_ptr<Engine::Material> MaterialOf(const Engine::Ref<Engine::CameraSkybox>& skybox) const;

    std::shared_ptr<Engine::Shader> mShaderCubeMap;  // kept for the scene; unused by code
    std::shared_ptr<Engine::Shader> mShaderEquirectangular;
    std::shared_ptr<Engine::Material> mMaterialTarget;
    Engine::Ref<Engine::CameraSkybox> mEyeSkyboxL;
    Engine::Ref<Engine::CameraSkybox> mEyeSkyboxR;
    // Decode, read-back and encode memory kept from one rewrite to the next; freed by Release.
    Engine::ImageBuffers mRewriteBuffers;
};

}  // namespace Quorvane::Module::Panorama

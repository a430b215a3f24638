#include "module/panorama/PanoramaSephere.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/LanczosDownscale.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Log.h"
#include "module/panorama/PanoramaManager.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

namespace {

// Replaces the file through a temporary beside it, so a failed write never leaves half a picture.
// `write` fills the temporary (given its path) and says whether it succeeded.
template <typename Writer>
bool ReplaceFile(const std::string& path, Writer write)
{
    std::string temporary = path + ".writing";
    std::error_code error;
    if (!write(temporary))
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

constexpr int kOutputResolution = 2048;
// A wider picture is decoded at a half, a quarter or an eighth before it is filtered down.
constexpr int kLargestFilteredEdge = 8192;
constexpr const char* kSaveOrigin = "[PanoramaSephere.SaveImageWithShaderEquirectangular] ";

void DestroyIfOther(const std::shared_ptr<Texture>& old, const std::shared_ptr<Texture>& shown)
{
    if (old != nullptr && old != shown)
    {
        old->Destroy();
    }
}

}  // namespace

void PanoramaSephere::SetEyeSkyboxes(CameraSkybox* left, CameraSkybox* right)
{
    mEyeSkyboxL = Ref<CameraSkybox>(left);
    mEyeSkyboxR = Ref<CameraSkybox>(right);
}

std::shared_ptr<Material> PanoramaSephere::MaterialOf(const Ref<CameraSkybox>& skybox) const
{
    return skybox ? skybox->GetMaterial() : nullptr;
}

void PanoramaSephere::OutputPanorama(const std::string& path, RatioCallback onRatio,
                                     CompleteCallback onComplete)
{
    namespace fs = std::filesystem;
    if (path.empty())
    {
        return;
    }
    std::string picturePath = path;
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
    {
        std::string reason = error ? error.message() : "No such file or directory";
        Log::Error("[PanoramaManager.OutputPanorama] Could not read the attributes of " + path + ": " +
                   reason);
        if (onComplete)
        {
            onComplete();
        }
        onComplete = nullptr;
    }
    else if (fs::is_directory(status))
    {
        PanoramaManager* manager = PanoramaManager::Instance();
        std::vector<std::string> files = manager->GetSortedFilePathListFromFolderPath(path);
        if (files.size() != 1)
        {
            auto provider = [this]() {
                auto fresh = []() {
                    return std::make_shared<Material>(Shader::Find(PanoramaManager::mSixSidedShaderName));
                };
                // Fresh materials: after a single picture the environment and both eyes share one,
                // and faces set on it for one eye would show on the other. The environment shows
                // what the left eye shows; the right eye always has a material of its own.
                std::shared_ptr<Material> oldEnvironment = Environment::GetSkybox();
                std::shared_ptr<Material> oldLeft = MaterialOf(mEyeSkyboxL);
                std::shared_ptr<Material> oldRight = MaterialOf(mEyeSkyboxR);
                std::shared_ptr<Material> left = fresh();
                std::shared_ptr<Material> right = fresh();
                Environment::SetSkybox(left);
                if (mEyeSkyboxL)
                {
                    mEyeSkyboxL->SetMaterial(left);
                }
                if (mEyeSkyboxR)
                {
                    mEyeSkyboxR->SetMaterial(right);
                }
                // The picture the replaced materials showed goes with them.
                for (const std::shared_ptr<Material>& old : {oldEnvironment, oldLeft, oldRight})
                {
                    if (std::shared_ptr<Texture> picture = old != nullptr ? old->GetMainTexture() : nullptr)
                    {
                        picture->Destroy();
                    }
                }
                return std::vector<std::shared_ptr<Material>>{left, mEyeSkyboxL ? left : nullptr,
                                                              mEyeSkyboxR ? right : nullptr};
            };
            StartTask(
                manager->SetTextureToSkyFromSixFiles(std::move(files), provider, std::move(onComplete)));
            return;
        }
        picturePath = files.front();
    }
    StartTask(PreprocessPanoramaData(picturePath, std::move(onRatio), std::move(onComplete)));
}

void PanoramaSephere::OutputPanorama(TexturePtr picture, RatioCallback onRatio, CompleteCallback onComplete)
{
    StartTask(ChangePanorama(std::move(picture), std::move(onRatio), std::move(onComplete)));
}

Task<> PanoramaSephere::PreprocessPanoramaData(std::string path, RatioCallback onRatio,
                                               CompleteCallback onComplete)
{
    Log::Info("[PanoramaSephere.PreprocessPanoramaData] current path = " + path);
    auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::ARGB32, false, path);
    picture->SetWrapMode(TextureWrapMode::Repeat);
    // Read by the platform's reader, never on a frame: a FIFO or a slow disk cannot stall the loop.
    Task<FileReadResult> reading = FileReader::ReadAsync(path);
    FileReadResult read = co_await std::move(reading);
    if (!read.ok)
    {
        // Nothing to show: the sky stays as it is.
        Log::Error("[PanoramaSephere.PreprocessPanoramaData] Can not read " + path + ": " + read.error);
        picture->Destroy();
        co_return;
    }
    // A picture that does not decode is shown as the decoder left it, quietly unless the
    // decoder's budgets refused it.
    std::string error;
    bool budget = false;
    // The picture shown now is destroyed when this one replaces it, in this same frame: a
    // picture of its size takes over its GPU storage instead of mapping as much again.
    std::shared_ptr<Texture> shown = mMaterialTarget != nullptr && Environment::GetSkybox() != nullptr
                                         ? Environment::GetSkybox()->GetMainTexture()
                                         : nullptr;
    auto previous = std::dynamic_pointer_cast<Texture2D>(shown);
    bool decoded = previous != nullptr ? picture->LoadImageReusing(read.bytes, *previous, &error, &budget)
                                       : picture->LoadImage(read.bytes, &error, &budget);
    if (!decoded && budget)
    {
        Log::Warning("[PanoramaSephere.PreprocessPanoramaData] Picture not decoded: " + error);
    }
    previous.reset();
    shown.reset();
    PanoramaXMPExtras extras = PanoramaXMPExtras::Read(read.bytes, path, TextureFormat::ARGB32, false);
    read.bytes = {};
    co_await ChangePanorama(std::move(picture), std::move(onRatio), std::move(onComplete), std::move(extras));
}

Task<> PanoramaSephere::ChangePanorama(TexturePtr picture, RatioCallback onRatio, CompleteCallback onComplete,
                                       PanoramaXMPExtras extras)
{
    if (picture == nullptr)
    {
        Log::Error("[PanoramaSephere.ChangePanorama] Picture is null");
        co_return;
    }
    int width = picture->GetWidth();
    int height = picture->GetHeight();
    int quotient = height > 0 ? width / height : 0;
    if (onRatio)
    {
        onRatio(static_cast<float>(quotient));
    }
    std::shared_ptr<Material> environment = Environment::GetSkybox();
    std::shared_ptr<Material> leftMaterial = MaterialOf(mEyeSkyboxL);
    std::shared_ptr<Material> rightMaterial = MaterialOf(mEyeSkyboxR);
    std::shared_ptr<Texture> oldEnvironment =
        environment != nullptr ? environment->GetMainTexture() : nullptr;
    std::shared_ptr<Texture> oldLeft = leftMaterial != nullptr ? leftMaterial->GetMainTexture() : nullptr;
    std::shared_ptr<Texture> oldRight = rightMaterial != nullptr ? rightMaterial->GetMainTexture() : nullptr;
    if (mMaterialTarget == nullptr)
    {
        Log::Error("[PanoramaSephere.ChangePanorama] No panorama material is set");
        co_return;
    }
    std::shared_ptr<Material> first = mMaterialTarget->Copy();
    if (quotient == 1)
    {
        // Top-and-bottom stereo: one copy per eye, the right one drawing the other half.
        std::shared_ptr<Material> second = mMaterialTarget->Copy();
        if (mEyeSkyboxL)
        {
            mEyeSkyboxL->SetMaterial(first);
        }
        if (mEyeSkyboxR)
        {
            mEyeSkyboxR->SetMaterial(second);
        }
        second->SetFloat("_isRightEye", 1.0f);
        Environment::SetSkybox(first);
        first->SetMainTexture(picture);
        second->SetMainTexture(picture);
    }
    else
    {
        if (mEyeSkyboxL)
        {
            mEyeSkyboxL->SetMaterial(first);
        }
        if (mEyeSkyboxR)
        {
            mEyeSkyboxR->SetMaterial(first);
        }
        Environment::SetSkybox(first);
        first->SetMainTexture(picture);
    }
    extras.ApplyTo(first, quotient == 1, *mMaterialTarget, mEyeSkyboxR.Get(), GetSceneObject());
    // The same picture shown again must survive its own replacement.
    DestroyIfOther(oldEnvironment, picture);
    DestroyIfOther(oldLeft, picture);
    DestroyIfOther(oldRight, picture);
    picture.reset();
    co_await NextFrame{};
    PanoramaManager::FreeMemory();
    if (onComplete)
    {
        onComplete();
    }
}

void PanoramaSephere::OutputFileWithShader(const std::string& path, PathCallback onDone,
                                           FailureCallback onFailed)
{
    StartTask(OutPutFileWithShader(path, std::move(onDone), std::move(onFailed)));
}

Task<> PanoramaSephere::OutPutFileWithShader(std::string path, PathCallback onDone, FailureCallback onFailed)
{
    std::string failure;
    int width = 0;
    int height = 0;
    Task<FileReadResult> reading = FileReader::ReadAsync(path);
    FileReadResult read = co_await std::move(reading);
    if (!read.ok)
    {
        Log::Error("[PanoramaSephere.OutPutFileWithShader] Can not read " + path + ": " + read.error);
        failure = "the picture can not be read";
        co_await SaveImageWithShaderEquirectangular(nullptr, mShaderEquirectangular, path);
    }
    else if (ImageCodec::ReadSize(read.bytes, width, height) && width == kOutputResolution * 2 &&
             height == kOutputResolution && mShaderEquirectangular != nullptr)
    {
        // The output pass maps a picture of its own size onto itself texel for texel: the
        // decoded pixels are the output, re-encoded without a trip through the GPU.
        failure = RewriteAtOutputSize(read.bytes, path);
    }
    else if (width > kOutputResolution * 2 && width == height * 2 && mShaderEquirectangular != nullptr)
    {
        // Filtered down to the output's size, the output pass would only copy it.
        failure = RewriteFilteredDown(read.bytes, path);
    }
    else
    {
        failure = co_await RewriteThroughPass(std::move(read.bytes), path);
    }
    PanoramaManager::FreeMemory();
    if (!failure.empty() && onFailed)
    {
        onFailed(failure);
    }
    if (onDone)
    {
        onDone(path);
    }
    co_await NextFrame{};
}

Task<std::string> PanoramaSephere::RewriteThroughPass(std::vector<std::uint8_t> bytes, std::string path)
{
    // No mipmaps: a picture larger than the output is filtered down before the output pass.
    auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false, path);
    std::string failure;
    std::string error;
    bool budget = false;
    if (!picture->LoadImage(bytes, &error, &budget))
    {
        // The host hears of every failure; the log only of a refusal by the budgets.
        if (budget)
        {
            Log::Warning("[PanoramaSephere.OutPutFileWithShader] Picture not decoded: " + error);
        }
        failure = "the picture does not decode";
        // Rewriting an unreadable picture would replace the saved file with an empty image: go on
        // as without input, which writes nothing.
        picture->Destroy();
        picture.reset();
    }
    bytes = {};
    std::string written =
        co_await SaveImageWithShaderEquirectangular(std::move(picture), mShaderEquirectangular, path);
    co_return failure.empty() ? written : failure;
}

std::string PanoramaSephere::DecodeFailed(const std::string& error, bool budget)
{
    // The host hears of every failure; the log warns only of a refusal by the budgets.
    if (budget)
    {
        Log::Warning("[PanoramaSephere.OutPutFileWithShader] Picture not decoded: " + error);
    }
    Log::Error(std::string(kSaveOrigin) + "Input texture is null");
    return "the picture does not decode";
}

std::string PanoramaSephere::RewriteAtOutputSize(std::span<const std::uint8_t> bytes, const std::string& path)
{
    int width = 0;
    int height = 0;
    std::string error;
    bool budget = false;
    if (!mRewriteBuffers.Decode(bytes, TextureFormat::RGB24, kOutputResolution * 2, width, height, &error,
                                &budget))
    {
        return DecodeFailed(error, budget);
    }
    return WriteOutput(path);
}

std::string PanoramaSephere::RewriteFilteredDown(std::span<const std::uint8_t> bytes, const std::string& path)
{
    // A camera picture is several times the output: it is decoded into memory of its own, given
    // back once filtered, instead of growing the buffer kept between rewrites.
    std::unique_ptr<std::uint8_t[]> decoded;
    int width = 0;
    int height = 0;
    auto allocate = [&](int w, int h) {
        width = w;
        height = h;
        decoded = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(w) *
                                                                 static_cast<std::size_t>(h) * 3);
        return decoded.get();
    };
    std::string error;
    bool budget = false;
    if (!ImageCodec::Decode(bytes, TextureFormat::RGB24, kLargestFilteredEdge, allocate, &error, &budget))
    {
        return DecodeFailed(error, budget);
    }
    constexpr int outputWidth = kOutputResolution * 2;
    std::uint8_t* pixels =
        mRewriteBuffers.Pixels(static_cast<std::size_t>(outputWidth) * kOutputResolution * 3);
    LanczosDownscale::Run(decoded.get(), width, height, pixels, std::min(width, outputWidth),
                          std::min(height, kOutputResolution), true, false);
    decoded.reset();
    return WriteOutput(path);
}

std::string PanoramaSephere::WriteOutput(const std::string& path)
{
    const std::uint8_t* pixels = mRewriteBuffers.GetPixels();
    if (!ReplaceFile(path, [&](const std::string& temporary) {
            return mRewriteBuffers.WriteJpeg(pixels, kOutputResolution * 2, kOutputResolution,
                                             TextureFormat::RGB24, 100, temporary);
        }))
    {
        Log::Error(std::string(kSaveOrigin) + "Can not write " + path);
        return "the picture can not be written";
    }
    return {};
}

Task<std::string> PanoramaSephere::SaveImageWithShaderEquirectangular(TexturePtr input,
                                                                      std::shared_ptr<Shader> shader,
                                                                      std::string outputFile)
{
    if (input == nullptr)
    {
        Log::Error(std::string(kSaveOrigin) + "Input texture is null");
        co_return "there is no picture to rewrite";
    }
    if (shader == nullptr)
    {
        Log::Error(std::string(kSaveOrigin) + "No equirectangular shader is set");
        input->Destroy();
        co_return "there is no output shader";
    }
    constexpr int resolution = kOutputResolution;
    bool transpose = input->GetWidth() < input->GetHeight();
    input->SetWrapMode(TextureWrapMode::Clamp);
    input->SetFilterMode(FilterMode::Trilinear);
    input->Apply();
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        input->Destroy();
        co_return "there is no graphics device";
    }
    // A target of the output's size kept from an earlier rewrite: no fresh 32 MiB to map.
    std::shared_ptr<RenderTexture> target = device->GetTargetPool().Acquire(resolution * 2, resolution);
    target->SetWrapMode(TextureWrapMode::Clamp);
    target->SetGenerateMipmaps(true);
    Material material(shader, "EquirectangularOutput");
    if (transpose)
    {
        material.SetInt("_isTranspose", 1);
    }
    co_await NextFrame{};
    // The output pass samples one texel per pixel; a larger picture (the usual 5.7K to 8K camera
    // picture) would alias, so it is first filtered down to the size the pass reads it at.
    std::shared_ptr<RenderTexture> scratch;
    std::shared_ptr<RenderTexture> smaller =
        transpose ? Downscale(*input, resolution, resolution * 2, false, scratch)
                  : Downscale(*input, resolution * 2, resolution, true, scratch);
    FullScreenPass::Draw(smaller != nullptr ? static_cast<Texture*>(smaller.get()) : input.get(),
                         target.get(), &material);
    co_await NextFrame{};
    // Read back into memory kept for rewrites and encoded from there straight into the file.
    std::uint8_t* pixels = mRewriteBuffers.Pixels(static_cast<std::size_t>(resolution) * 2 * resolution * 4);
    bool read = target->ReadInto(pixels);
    RenderTexture::SetActive(nullptr);
    device->GetTargetPool().GiveBack(std::move(target));
    // Given back only once the pass that reads them is read back.
    device->GetTargetPool().GiveBack(std::move(smaller));
    device->GetTargetPool().GiveBack(std::move(scratch));
    std::string failure;
    if (!read || !ReplaceFile(outputFile, [&](const std::string& temporary) {
            return mRewriteBuffers.WriteJpeg(pixels, resolution * 2, resolution, TextureFormat::RGBA32, 100,
                                             temporary);
        }))
    {
        Log::Error(std::string(kSaveOrigin) + "Can not write " + outputFile);
        failure = "the picture can not be written";
    }
    RenderTexture::SetActive(nullptr);
    input->Destroy();
    co_return failure;
}

std::shared_ptr<RenderTexture> PanoramaSephere::Downscale(Texture& input, int maxWidth, int maxHeight,
                                                          bool wrapAcross,
                                                          std::shared_ptr<RenderTexture>& scratch)
{
    int width = std::min(input.GetWidth(), maxWidth);
    int height = std::min(input.GetHeight(), maxHeight);
    if (width == input.GetWidth() && height == input.GetHeight())
    {
        return nullptr;
    }
    std::shared_ptr<Shader> shader = Shader::Find("Downscale");
    if (shader == nullptr)
    {
        Log::Error(
            "[PanoramaSephere.Downscale] The downscale shader is missing; the picture is read as it is");
        return nullptr;
    }
    // Across first, then up: two passes of one filter each instead of one of their product.
    RenderTexturePool& pool = GraphicsDevice::Get()->GetTargetPool();
    std::shared_ptr<RenderTexture> across = pool.Acquire(width, input.GetHeight());
    Material horizontal(shader, "DownscaleAcross");
    horizontal.SetFloat("_Horizontal", 1.0f);
    horizontal.SetFloat("_OutputSize", static_cast<float>(width));
    horizontal.SetFloat("_Wrap", wrapAcross ? 1.0f : 0.0f);
    FullScreenPass::Draw(&input, across.get(), &horizontal);
    std::shared_ptr<RenderTexture> result = pool.Acquire(width, height);
    result->SetWrapMode(TextureWrapMode::Clamp);
    Material vertical(shader, "DownscaleUp");
    vertical.SetFloat("_Horizontal", 0.0f);
    vertical.SetFloat("_OutputSize", static_cast<float>(height));
    vertical.SetFloat("_Wrap", wrapAcross ? 0.0f : 1.0f);
    FullScreenPass::Draw(across.get(), result.get(), &vertical);
    scratch = across;
    return result;
}

Task<PanoramaSephere::TexturePtr> PanoramaSephere::ResizeImage(int width, int height, TexturePtr input)
{
    if (input == nullptr || width <= 0 || height <= 0)
    {
        Log::Error("[PanoramaSephere.ResizeImage] Needs a picture and a positive size");
        co_return nullptr;
    }
    auto target = std::make_shared<RenderTexture>(width, height, 0, "Resize");
    co_await NextFrame{};
    FullScreenPass::Draw(input.get(), target.get());
    co_await NextFrame{};
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(target.get());
    auto resized = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, true, "Resized");
    resized->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::SetActive(previous);
    target->Destroy();
    co_return resized;
}

void PanoramaSephere::Release() { StartTask(ReleaseAsync()); }

Task<> PanoramaSephere::ReleaseAsync()
{
    if (mMaterialTarget != nullptr)
    {
        if (std::shared_ptr<Texture> texture = mMaterialTarget->GetMainTexture())
        {
            texture->Destroy();
        }
    }
    for (const Ref<CameraSkybox>* eye : {&mEyeSkyboxL, &mEyeSkyboxR})
    {
        std::shared_ptr<Material> material = MaterialOf(*eye);
        if (std::shared_ptr<Texture> texture = material != nullptr ? material->GetMainTexture() : nullptr)
        {
            texture->Destroy();
        }
    }
    PanoramaXMPExtras::StopSound(GetSceneObject());
    co_await NextFrame{};
    PanoramaManager::FreeMemory();
    // Leaving the preview gives back what was kept for the next rewrite or face split.
    mRewriteBuffers.Release();
    if (GraphicsDevice* device = GraphicsDevice::Get())
    {
        device->GetTargetPool().Trim();
    }
    // The picture's storage goes back to the system now, while the host's screen shows.
    GraphicsDevice::ReclaimFreedMemory();
}

}  // namespace Quorvane::Module::Panorama

#include "module/panorama/PanoramaSephere.h"

#include <filesystem>
#include <fstream>

#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Log.h"
#include "module/panorama/PanoramaManager.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

namespace {

// Replaces the file through a temporary beside it, so a failed write never leaves half a picture.
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string temporary = path + ".writing";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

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
                // A sky with no material yet gets one, so the faces have somewhere to go.
                std::shared_ptr<Material> environment = Environment::GetSkybox();
                if (environment == nullptr)
                {
                    environment = fresh();
                    Environment::SetSkybox(environment);
                }
                std::vector<std::shared_ptr<Material>> materials{environment};
                for (const Ref<CameraSkybox>* eye : {&mEyeSkyboxL, &mEyeSkyboxR})
                {
                    std::shared_ptr<Material> material = MaterialOf(*eye);
                    if (material == nullptr && *eye)
                    {
                        material = fresh();
                        (*eye)->SetMaterial(material);
                    }
                    materials.push_back(material);
                }
                return materials;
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
    // A picture that does not decode is shown as the decoder left it.
    std::string error;
    if (!picture->LoadImage(read.bytes, &error))
    {
        Log::Warning("[PanoramaSephere.PreprocessPanoramaData] Picture not decoded: " + error);
    }
    read.bytes = {};
    co_await ChangePanorama(std::move(picture), std::move(onRatio), std::move(onComplete));
}

Task<> PanoramaSephere::ChangePanorama(TexturePtr picture, RatioCallback onRatio, CompleteCallback onComplete)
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

void PanoramaSephere::OutputFileWithShader(const std::string& path, PathCallback onDone)
{
    StartTask(OutPutFileWithShader(path, std::move(onDone)));
}

Task<> PanoramaSephere::OutPutFileWithShader(std::string path, PathCallback onDone)
{
    // No mipmaps: the output pass reads the picture at about its own size.
    auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false, path);
    Task<FileReadResult> reading = FileReader::ReadAsync(path);
    FileReadResult read = co_await std::move(reading);
    if (!read.ok)
    {
        Log::Error("[PanoramaSephere.OutPutFileWithShader] Can not read " + path + ": " + read.error);
    }
    std::string error;
    bool decoded = read.ok && picture->LoadImage(read.bytes, &error);
    read.bytes = {};
    if (!decoded)
    {
        if (!error.empty())
        {
            Log::Warning("[PanoramaSephere.OutPutFileWithShader] Picture not decoded: " + error);
        }
        // Rewriting an unreadable picture would replace the saved file with an empty image: go on
        // as without input, which writes nothing.
        picture->Destroy();
        picture.reset();
    }
    co_await SaveImageWithShaderEquirectangular(std::move(picture), mShaderEquirectangular, path);
    PanoramaManager::FreeMemory();
    if (onDone)
    {
        onDone(path);
    }
    co_await NextFrame{};
}

Task<> PanoramaSephere::SaveImageWithShaderEquirectangular(TexturePtr input, std::shared_ptr<Shader> shader,
                                                           std::string outputFile)
{
    if (input == nullptr)
    {
        Log::Error("[PanoramaSephere.SaveImageWithShaderEquirectangular] Input texture is null");
        co_return;
    }
    if (shader == nullptr)
    {
        Log::Error("[PanoramaSephere.SaveImageWithShaderEquirectangular] No equirectangular shader is set");
        input->Destroy();
        co_return;
    }
    constexpr int resolution = 2048;
    input->SetWrapMode(TextureWrapMode::Clamp);
    input->SetFilterMode(FilterMode::Trilinear);
    input->Apply();
    auto target = std::make_shared<RenderTexture>(resolution * 2, resolution, 0, "Equirectangular");
    target->SetWrapMode(TextureWrapMode::Clamp);
    target->SetGenerateMipmaps(true);
    Material material(shader, "EquirectangularOutput");
    if (input->GetWidth() < input->GetHeight())
    {
        material.SetInt("_isTranspose", 1);
    }
    co_await NextFrame{};
    FullScreenPass::Draw(input.get(), target.get(), &material);
    co_await NextFrame{};
    PanoramaManager::TexturePtr readBack =
        PanoramaManager::Instance()->GetRTPixels(*target, Rect(0, 0, resolution * 2, resolution));
    std::vector<std::uint8_t> jpeg = readBack->EncodeToJPG(100);
    RenderTexture::SetActive(nullptr);
    target->Destroy();
    if (jpeg.empty() || !WriteWholeFile(outputFile, jpeg))
    {
        Log::Error("[PanoramaSephere.SaveImageWithShaderEquirectangular] Can not write " + outputFile);
    }
    readBack->Destroy();
    RenderTexture::SetActive(nullptr);
    input->Destroy();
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
    co_await NextFrame{};
    PanoramaManager::FreeMemory();
}

}  // namespace Quorvane::Module::Panorama

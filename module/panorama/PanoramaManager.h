#pragma once
// Turns panorama pictures into the textures of skybox materials, by four routes: a folder of six
// or twelve cube-face files onto the environment and the two eye skyboxes; one 2:1 picture cut
// into six faces on one six-sided material; a square top-and-bottom stereo picture split into
// one six-sided sky per eye camera; and the same stereo picture into twelve face textures.
// A singleton without per-instance state: every operation takes its inputs as arguments, and the
// longer ones are tasks started on the manager. Pictures handed to a route belong to the route
// and are destroyed by it; face render textures belong to the material that receives them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/runtime/Task.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::Panorama {

class PanoramaManager : public Singleton<PanoramaManager>
{
public:
    enum class SkyboxDirection : std::int32_t
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
        Front = 4,
        Back = 5,
        Count = 6,
    };

    enum class TextureEye : std::int32_t
    {
        Left = 0,
        Right = 1,
    };

    // Index of a material in the three-material list of the folder route.
    enum class SkyboxType : std::int32_t
    {
        EnvironmentDefault = 0,
        CameraLeft = 1,
        CameraRight = 2,
    };

    // The window of the panorama that one cube face shows, in degrees.
    struct SkyboxInfo
    {
        bool IsTranspose = false;
        std::int32_t UAngle = 0;
        std::int32_t UAngleRange = 0;
        std::int32_t VAngle = 0;
        std::int32_t VAngleRange = 0;

        static SkyboxInfo Instantiate(bool isTranspose, std::int32_t uAngle, std::int32_t uAngleRange,
                                      std::int32_t vAngle, std::int32_t vAngleRange);
        SkyboxInfo& Init(bool isTranspose, std::int32_t uAngle, std::int32_t uAngleRange, std::int32_t vAngle,
                         std::int32_t vAngleRange);
    };

    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using MaterialPtr = std::shared_ptr<Engine::Material>;
    using ShaderPtr = std::shared_ptr<Engine::Shader>;
    using TextureListCallback = std::function<void(std::vector<TexturePtr>)>;
    using MaterialProvider = std::function<std::vector<MaterialPtr>()>;

    static constexpr float SteroRW = 4096.0f;
    static constexpr float SteroRH = 4096.0f;
    static constexpr int mResolution = 1024;
    static constexpr const char* mShaderPropertyKeyFront = "_FrontTex";
    static constexpr const char* mShaderPropertyKeyBack = "_BackTex";
    static constexpr const char* mShaderPropertyKeyLeft = "_LeftTex";
    static constexpr const char* mShaderPropertyKeyRight = "_RightTex";
    static constexpr const char* mShaderPropertyKeyUp = "_UpTex";
    static constexpr const char* mShaderPropertyKeyDown = "_DownTex";
    // Name of the six-sided skybox shader among the assets.
    static constexpr const char* mSixSidedShaderName = "SixSidedSkybox";

    // Front, back, left, right, up, down: the properties emptied by CleanCurrentSkyBox.
    static const std::vector<std::string> mShaderPropertyKeys;
    // Left, right, up, down, back, front: the windows of SetTextureTwoByOneIntoSix, in its order.
    static const std::vector<SkyboxInfo> mSkyBoxInfoList;

    // The folder's files (not "meta" files) as folder + "//" + name, in numeric order of the
    // last number in each path.
    std::vector<std::string> GetSortedFilePathListFromFolderPath(const std::string& folderPath);
    Engine::Task<> SetTextureToSkyFromSixFiles(std::vector<std::string> paths, MaterialProvider provider,
                                               std::function<void()> onComplete);
    void SwitchSkybox(const std::string& path, const ShaderPtr& faceShader, const MaterialPtr& target,
                      std::function<void()> onRead, std::function<void()> onSwitched);
    // Reads the file on a worker thread (polled every 0.1 s) and decodes it; the callback gets
    // null when the file cannot be read.
    Engine::Task<> DownloadTexture(std::string path, std::function<void(TexturePtr)> callback);
    Engine::Task<> SetTextureToSky(TexturePtr input, ShaderPtr faceShader, MaterialPtr target,
                                   std::function<void()> onComplete);
    Engine::Task<> StartSetCardboardView(std::string path, ShaderPtr shader, ShaderPtr faceShader,
                                         Engine::CameraSkybox* leftEye, Engine::CameraSkybox* rightEye,
                                         MaterialPtr templateSkybox);
    Engine::Task<> SetTextureOneByOneIntoTwelve(TexturePtr input, ShaderPtr faceShader,
                                                TextureListCallback callback);
    Engine::Task<> SetTextureOneByOneIntoTwoByOne(TexturePtr input, ShaderPtr shader, bool release,
                                                  TextureListCallback callback);
    Engine::Task<> SetTextureTwoByOneIntoSix(TexturePtr input, ShaderPtr faceShader,
                                             TextureListCallback callback);

    // Draws the face into `into` when given (a target of the face's size), else into a new target.
    std::shared_ptr<Engine::RenderTexture> GetTextureBlit(
        Engine::Texture* input, const ShaderPtr& faceShader, SkyboxInfo info,
        std::shared_ptr<Engine::RenderTexture> into = nullptr);
    void SetSkyboxTexture(SkyboxDirection direction, Engine::Texture* input, const MaterialPtr& target,
                          const ShaderPtr& faceShader, const std::string& propertyName, SkyboxInfo info);
    void SetInputTextureSetting(Engine::Texture2D& texture);
    TexturePtr GetRTPixels(Engine::RenderTexture& renderTexture, Engine::Rect rect);
    void CleanCurrentSkyBox(const MaterialPtr& material);
    void CleanTexture(const MaterialPtr& material, const std::string& propertyName);

    // What the routes do after a large conversion: free what nobody holds any more.
    static void FreeMemory();
};

}  // namespace Quorvane::Module::Panorama

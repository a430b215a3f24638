/*
 * Reads panorama pictures, cuts them into cube faces and puts the faces on sky materials or hands
 * them back as lists. A face is cut by a full-screen draw whose material holds a window of angles;
 * it either stays a render texture on the sky material or is read back into a plain texture. The
 * longer steps are coroutines that spread their work over several frames, take their arguments by
 * value so these live as long as the task, and report through callbacks. The manager keeps nothing
 * between calls, but the routes share the active render texture, the device's target pool and the
 * environment sky, so the order of draws, reads and destroys matters.
 */
#include "module/panorama/PanoramaManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <limits>

#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PackagedResources.h"

namespace Quorvane::Module::Panorama {

using namespace Engine;

namespace {

constexpr const char* kListOrigin = "[PanoramaManager.GetSortedFileNameListFromFolderPath] ";

// Runs a callback at most once and lets go of it afterwards.
template <typename... Args>
class Once
{
public:
    explicit Once(std::function<void(Args...)> callback) : mCallback(std::move(callback)) {}
    void operator()(Args... args)
    {
        // The callback is moved out and cleared before it runs, so a callback that calls this
        // object again finds nothing left to run. The explicit null is needed because a moved-from
        // std::function may still hold something. The local copy frees what the callback captured
        // when the call ends.
        auto callback = std::move(mCallback);
        mCallback = nullptr;
        // An empty callback is accepted, which lets callers pass nullptr when they need no notice.
        if (callback)
        {
            callback(std::forward<Args>(args)...);
        }
    }

private:
    std::function<void(Args...)> mCallback;
};

// The last run of decimal digits in a path (the rightmost match of \d+), as a 32-bit number;
// false when there is none or it does not fit.
bool LastNumber(const std::string& path, std::int32_t& number)
{
    // Scans back from the end to the last digit, then on to the start of that run. For
    // "set12_face03.jpg", end stops after "03", begin before it, and the result is 3. Digits in
    // the extension count too: "a2.mp4" gives 4.
    std::size_t end = path.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(path[end - 1])))
    {
        --end;
    }
    if (end == 0)
    {
        return false;
    }
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(path[begin - 1])))
    {
        --begin;
    }
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i)
    {
        value = value * 10 + (path[i] - '0');
        // Tested after each digit, so value is never more than ten times the 32-bit maximum plus 9
        // and cannot overflow the long long, however long the run is. On this exit number keeps
        // its old value.
        if (value > std::numeric_limits<std::int32_t>::max())
        {
            return false;
        }
    }
    number = static_cast<std::int32_t>(value);
    return true;
}

// Text order as a reader expects it: letters compare without regard to case first, then the
// exact characters decide.
int CompareText(const std::string& a, const std::string& b)
{
    // Takes an unsigned char because std::tolower is undefined for negative values other than EOF,
    // which a plain char above 127 can be.
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        char x = lower(static_cast<unsigned char>(a[i]));
        char y = lower(static_cast<unsigned char>(b[i]));
        if (x != y)
        {
            return x < y ? -1 : 1;
        }
    }
    // One text is a prefix of the other apart from case, so the shorter goes first: "face" before
    // "Face1".
    if (a.size() != b.size())
    {
        return a.size() < b.size() ? -1 : 1;
    }
    // Reached only when the texts differ in case or not at all. "Face" comes before "face" because
    // 'F' has the smaller code. The size of the result is unspecified; callers may use only its
    // sign.
    return a.compare(b);
}

// The file name after the folder: digits in the folder (device paths, building ids) must not
// decide the order of its files.
std::string FileNameOf(const std::string& path)
{
    // Finds the last slash, so the "//" that joins folder and name in the listing is handled too:
    // "set2024//face3.png" gives "face3.png". Without this step "set2024//front.png" would be
    // ordered by 2024.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The last run of digits of each file name decides when both have one and they differ;
// otherwise the names in text order.
int ComparePaths(const std::string& a, const std::string& b)
{
    std::string nameA = FileNameOf(a);
    std::string nameB = FileNameOf(b);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Numbers put "face2.png" before "face10.png", where text order would do the opposite. Equal
    // numbers, or a name without one, fall through to the text. This mix can go round in a circle:
    // "a5" is before "b" and "b" before "c3" by text, yet "c3" is before "a5" by number.
    if (LastNumber(nameA, x) && LastNumber(nameB, y) && x != y)
    {
        return x < y ? -1 : 1;
    }
    return CompareText(nameA, nameB);
}

// Puts the first six textures on a material by position: index 0 is left, then right, up, down,
// back and front. The sorted order of the files therefore decides which face each one becomes. A
// null material or a list shorter than six leaves everything unchanged.
void ApplySixTextures(const PanoramaManager::MaterialPtr& material, const PanoramaManager::ShaderPtr& shader,
                      const std::vector<PanoramaManager::TexturePtr>& textures)
{
    if (material == nullptr || textures.size() < 6)
    {
        return;
    }
    material->SetShader(shader);
    const char* order[] = {PanoramaManager::mShaderPropertyKeyLeft, PanoramaManager::mShaderPropertyKeyRight,
                           PanoramaManager::mShaderPropertyKeyUp,   PanoramaManager::mShaderPropertyKeyDown,
                           PanoramaManager::mShaderPropertyKeyBack, PanoramaManager::mShaderPropertyKeyFront};
    for (std::size_t i = 0; i < 6; ++i)
    {
        material->SetTexture(order[i], textures[i]);
    }
}

}  // namespace

// Built during static initialization, like the list below, so static initializers in other source
// files must not rely on either being filled.
const std::vector<std::string> PanoramaManager::mShaderPropertyKeys = {
    mShaderPropertyKeyFront, mShaderPropertyKeyBack, mShaderPropertyKeyLeft,
    mShaderPropertyKeyRight, mShaderPropertyKeyUp,   mShaderPropertyKeyDown,
};

// The arguments are transpose flag, U angle, U range, V angle and V range. The flag is only a
// start value, replaced for each input picture. The order fixes the order of the faces a split
// returns and matches the one ApplySixTextures expects; the angles match the table in
// SetTextureToSky, so change them together.
const std::vector<PanoramaManager::SkyboxInfo> PanoramaManager::mSkyBoxInfoList = {
    SkyboxInfo::Instantiate(false, 90, 90, 0, 90),   // left
    SkyboxInfo::Instantiate(false, 270, 90, 0, 90),  // right
    SkyboxInfo::Instantiate(false, 0, 90, -90, 90),  // up
    SkyboxInfo::Instantiate(false, 0, 90, 90, 90),   // down
    SkyboxInfo::Instantiate(false, 180, 90, 0, 90),  // back
    SkyboxInfo::Instantiate(false, 0, 90, 0, 90),    // front
};

PanoramaManager::SkyboxInfo PanoramaManager::SkyboxInfo::Instantiate(bool isTranspose, std::int32_t uAngle,
                                                                     std::int32_t uAngleRange,
                                                                     std::int32_t vAngle,
                                                                     std::int32_t vAngleRange)
{
    SkyboxInfo info;
    return info.Init(isTranspose, uAngle, uAngleRange, vAngle, vAngleRange);
}

PanoramaManager::SkyboxInfo& PanoramaManager::SkyboxInfo::Init(bool isTranspose, std::int32_t uAngle,
                                                               std::int32_t uAngleRange, std::int32_t vAngle,
                                                               std::int32_t vAngleRange)
{
    IsTranspose = isTranspose;
    UAngle = uAngle;
    UAngleRange = uAngleRange;
    VAngle = vAngle;
    VAngleRange = vAngleRange;
    return *this;
}

// Collects the names first, then filters, joins and sorts them, because a directory iterator gives
// entries in no defined order. An empty or unreadable folder gives an empty list, and when listing
// stops halfway the names found so far are still returned.
std::vector<std::string> PanoramaManager::GetSortedFilePathListFromFolderPath(const std::string& folderPath)
{
    namespace fs = std::filesystem;
    Log::Info(std::string(kListOrigin) + "FolderPath: " + folderPath);
    std::vector<std::string> names;
    std::error_code error;
    // With an error code the iterator does not throw: a folder that cannot be opened gives the end
    // iterator, and a failed increment sets error, which ends the loop.
    for (fs::directory_iterator it(folderPath, error), end; !error && it != end; it.increment(error))
    {
        // A separate error code, so that an entry whose type cannot be found out is skipped
        // without ending the listing.
        std::error_code kind;
        if (it->is_regular_file(kind))
        {
            names.push_back(it->path().filename().string());
        }
    }
    if (error)
    {
        Log::Error(std::string(kListOrigin) + "Can not list folder: " + folderPath + " (" + error.message() +
                   ")");
    }
    Log::Info(std::string(kListOrigin) + "All file count: " + std::to_string(names.size()));
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        if (fs::path(name).extension() == ".meta")
        {
            continue;
        }
        paths.push_back(folderPath + "//" + name);
    }
    // Insertion sort: the comparison mixes numbers and text and need not be a strict order, which
    // a library sort may not be given; folders hold a handful of files.
    for (std::size_t i = 1; i < paths.size(); ++i)
    {
        // Moves the new path left past its greater neighbours. The loop is bounded by j, so it
        // ends even when the comparison is circular, and paths that compare equal keep their
        // order.
        for (std::size_t j = i; j > 0 && ComparePaths(paths[j - 1], paths[j]) > 0; --j)
        {
            std::swap(paths[j - 1], paths[j]);
        }
    }
    return paths;
}

// Loads six or twelve faces one after the other, then asks the provider for the materials and
// fills them. The callback also runs when the count of files or materials is wrong, so it means
// finished, not succeeded.
Task<> PanoramaManager::SetTextureToSkyFromSixFiles(std::vector<std::string> paths, MaterialProvider provider,
                                                    std::function<void()> onComplete)
{
    Once<> complete(std::move(onComplete));
    std::size_t count = paths.size();
    if (count != 6 && count != 12)
    {
        Log::Error(std::string(kListOrigin) + "Invalid texture count = " + std::to_string(count));
        complete();
        co_return;
    }
    bool twoEyes = count == 12;
    std::vector<TexturePtr> leftEye;
    std::vector<TexturePtr> rightEye;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The platform's reader reads the face off the main thread; this task waits frame by frame.
        Task<FileReadResult> reading = FileReader::ReadAsync(paths[i]);
        FileReadResult read = co_await std::move(reading);
        // A face that cannot be read is logged but still gets its placeholder texture below.
        // Leaving it out would shift the later faces by one place and put them on the wrong sides.
        if (!read.ok)
        {
            Log::Error("[PanoramaManager.SetTextureToSkyFromSixFiles] Can not read file: " + paths[i] + " (" +
                       read.error + ")");
        }
        std::vector<std::uint8_t> bytes = std::move(read.bytes);
        // Keeps the decoding out of the frame in which the read finished; the second wait below
        // keeps one face's decoding apart from the next face's work.
        co_await NextFrame{};
        auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, true, paths[i]);
        // Clamping keeps filtering at a face's border from mixing in pixels of the opposite
        // border, which would show as lines along the cube's edges.
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->Apply();
        // A face that does not decode keeps the placeholder, quietly unless the decoder's budgets
        // refused it.
        std::string error;
        bool budget = false;
        if (!texture->LoadImage(bytes, &error, &budget) && budget)
        {
            Log::Warning("[PanoramaManager.SetTextureToSkyFromSixFiles] Face " + paths[i] +
                         " not decoded: " + error);
        }
        co_await NextFrame{};
        (i <= 5 ? leftEye : rightEye).push_back(std::move(texture));
    }
    // Called only after the last face is loaded, so the provider can give the materials in use at
    // that moment. A missing provider counts as an empty list and ends in the error below.
    std::vector<MaterialPtr> materials = provider ? provider() : std::vector<MaterialPtr>{};
    if (materials.size() != 3)
    {
        Log::Error(std::string(kListOrigin) + "Invalid skybox count = " + std::to_string(materials.size()));
        Log::Error(std::string(kListOrigin) +
                   "Skybox list only need to add Environment & camera left & camera right");
        complete();
        co_return;
    }
    ShaderPtr shader = Shader::Find(mSixSidedShaderName);
    ApplySixTextures(materials[static_cast<int>(SkyboxType::EnvironmentDefault)], shader, leftEye);
    ApplySixTextures(materials[static_cast<int>(SkyboxType::CameraLeft)], shader, leftEye);
    // With six files there is no second eye: the right eye shows the same sky.
    ApplySixTextures(materials[static_cast<int>(SkyboxType::CameraRight)], shader,
                     twoEyes ? rightEye : leftEye);
    complete();
}

// Chains reading and conversion: onRead runs once the file is read and before the conversion
// starts, onSwitched once the new sky is in place. When the file cannot be read, neither runs.
void PanoramaManager::SwitchSkybox(const std::string& path, const ShaderPtr& faceShader,
                                   const MaterialPtr& target, std::function<void()> onRead,
                                   std::function<void()> onSwitched)
{
    // Shared because std::function copies its callable, captures included. Copies of the lambda
    // then use the same Once, so the callback still runs at most once.
    auto read = std::make_shared<Once<>>(std::move(onRead));
    auto switched = std::make_shared<Once<>>(std::move(onSwitched));
    StartTask(
        DownloadTexture(path, [this, path, faceShader, target, read, switched](const TexturePtr& texture) {
            if (texture == nullptr)
            {
                Log::Error("[PanoramaManager.SwitchSkybox] Can not read " + path);
                return;
            }
            (*read)();
            StartTask(SetTextureToSky(texture, faceShader, target, [switched]() {
                (*switched)();
                FreeMemory();
            }));
        }));
}

// Delivers null only when the read fails. A picture that was read but did not decode arrives as a
// 16 x 16 placeholder, so a caller's null test does not catch it.
Task<> PanoramaManager::DownloadTexture(std::string path, std::function<void(TexturePtr)> callback)
{
    Once<TexturePtr> deliver(std::move(callback));
    // The platform's reader reads the file off the main thread, checked at once and then every 0.1 s.
    Task<FileReadResult> reading = FileReader::ReadAsync(path, 0.1);
    FileReadResult read = co_await std::move(reading);
    if (!read.ok)
    {
        deliver(nullptr);
        co_return;
    }
    auto texture = std::make_shared<Texture2D>(16, 16, TextureFormat::RGBA32, true, path);
    // A picture that does not decode is delivered as it is; only a refusal by the budgets is logged.
    std::string error;
    bool budget = false;
    if (!texture->LoadImage(read.bytes, &error, &budget) && budget)
    {
        Log::Warning("[PanoramaManager.DownloadTexture] " + path + " not decoded: " + error);
    }
    read.bytes = {};
    co_await NextFrame{};
    deliver(std::move(texture));
}

// Draws the six faces of a picture into render textures on the target and makes the target the
// environment sky. The input is destroyed at the end, so the caller must not use it again, even
// through its own pointer.
Task<> PanoramaManager::SetTextureToSky(TexturePtr input, ShaderPtr faceShader, MaterialPtr target,
                                        std::function<void()> onComplete)
{
    Once<> complete(std::move(onComplete));
    if (input == nullptr || input->IsDestroyed())
    {
        Log::Error("[PanoramaManager.SetTextureToSky] Input texture is null");
        complete();
        co_return;
    }
    // A picture higher than wide is taken as turned on its side: 2048 x 4096 gives true, 4096 x
    // 2048 and a square give false.
    bool transpose = input->GetWidth() < input->GetHeight();
    SetInputTextureSetting(*input);
    struct Face
    {
        SkyboxDirection direction;
        const char* property;
        std::int32_t u;
        std::int32_t v;
    };
    // The row order does not matter here because each row names its own property, unlike the lists
    // that go by position.
    const Face faces[] = {
        {SkyboxDirection::Front, mShaderPropertyKeyFront, 0, 0},
        {SkyboxDirection::Back, mShaderPropertyKeyBack, 180, 0},
        {SkyboxDirection::Left, mShaderPropertyKeyLeft, 90, 0},
        {SkyboxDirection::Right, mShaderPropertyKeyRight, 270, 0},
        {SkyboxDirection::Up, mShaderPropertyKeyUp, 0, -90},
        {SkyboxDirection::Down, mShaderPropertyKeyDown, 0, 90},
    };
    for (const Face& face : faces)
    {
        SetSkyboxTexture(face.direction, input.get(), target, faceShader, face.property,
                         SkyboxInfo::Instantiate(transpose, face.u, 90, face.v, 90));
    }
    Environment::SetSkybox(target);
    co_await NextFrame{};
    // GetTextureBlit leaves the last face as the active render texture; this clears it.
    RenderTexture::SetActive(nullptr);
    input->Destroy();
    input.reset();
    co_await NextFrame{};
    complete();
}

// Shows a top-and-bottom stereo picture with one sky per eye: read, split into halves, give each
// camera its own material, then cut each half into faces on that material.
Task<> PanoramaManager::StartSetCardboardView(std::string path, ShaderPtr /*shader*/, ShaderPtr faceShader,
                                              CameraSkybox* leftEye, CameraSkybox* rightEye,
                                              MaterialPtr templateSkybox)
{
    Ref<CameraSkybox> left(leftEye);
    Ref<CameraSkybox> right(rightEye);
    // The old faces are destroyed before the new picture is read, so both sets are not held at
    // once. When the read then fails, the cameras keep their emptied materials. A missing camera
    // is passed as null, which the cleaning accepts.
    CleanCurrentSkyBox(left ? left->GetMaterial() : nullptr);
    CleanCurrentSkyBox(right ? right->GetMaterial() : nullptr);
    TexturePtr picture;
    // Callbacks are named before the co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice.
    std::function<void(TexturePtr)> keepPicture = [&picture](TexturePtr texture) {
        picture = std::move(texture);
    };
    // The lambda writes to a local by reference, which is valid because this coroutine's frame
    // stays alive while it waits for the download.
    co_await DownloadTexture(path, std::move(keepPicture));
    if (picture == nullptr)
    {
        Log::Error("[PanoramaManager.StartSetCardboardView] Can not fin resource [" + path + "]");
        co_return;
    }
    std::vector<TexturePtr> halves;
    TextureListCallback keepHalves = [&halves](std::vector<TexturePtr> list) { halves = std::move(list); };
    // Release is false: this route still holds the picture and destroys it itself further down.
    co_await SetTextureOneByOneIntoTwoByOne(picture, nullptr, false, std::move(keepHalves));
    if (halves.size() != 2)
    {
        co_return;
    }
    // The first half, read from row 0, goes to the left eye and the second to the right.
    TexturePtr eyeUp = halves[0];
    TexturePtr eyeDown = halves[1];
    halves.clear();
    // Called once per eye, as the two skies need separate materials. The template is copied, so
    // its own textures stay as they are; without one a plain six-sided material is made.
    auto makeMaterial = [&templateSkybox]() {
        return templateSkybox != nullptr ? templateSkybox->Copy()
                                         : std::make_shared<Material>(Shader::Find(mSixSidedShaderName));
    };
    MaterialPtr leftMaterial = makeMaterial();
    MaterialPtr rightMaterial = makeMaterial();
    // The eye cameras may have gone while the picture was read.
    if (left)
    {
        left->SetMaterial(leftMaterial);
    }
    if (right)
    {
        right->SetMaterial(rightMaterial);
    }
    Environment::SetSkybox(leftMaterial);
    StartTask(SetTextureToSky(eyeUp, faceShader, leftMaterial, nullptr));
    StartTask(SetTextureToSky(eyeDown, faceShader, rightMaterial, nullptr));
    // Each route makes its target the environment sky; the environment shows the left eye.
    Environment::SetSkybox(leftMaterial);
    co_await NextFrame{};
    picture->Destroy();
    eyeUp->Destroy();
    eyeDown->Destroy();
    co_await NextFrame{};
    FreeMemory();
}

// Splits the stereo picture into two halves and each half into six faces. The list holds the first
// half's faces at 0 to 5 and the second's at 6 to 11, each in the order of mSkyBoxInfoList. A
// failed split delivers an empty list. The input is destroyed by the first step.
Task<> PanoramaManager::SetTextureOneByOneIntoTwelve(TexturePtr input, ShaderPtr faceShader,
                                                     TextureListCallback callback)
{
    Once<std::vector<TexturePtr>> deliver(std::move(callback));
    std::vector<TexturePtr> collected;
    TextureListCallback keepHalves = [&collected](std::vector<TexturePtr> list) {
        collected = std::move(list);
    };
    co_await SetTextureOneByOneIntoTwoByOne(std::move(input), nullptr, true, std::move(keepHalves));
    if (collected.size() != 2)
    {
        deliver({});
        co_return;
    }
    TexturePtr eyeLeft = collected[0];
    TexturePtr eyeRight = collected[1];
    // Emptied so that the same list can gather the faces; the halves live on in the two pointers
    // above.
    collected.clear();
    auto append = [&collected](std::vector<TexturePtr> six) {
        collected.insert(collected.end(), six.begin(), six.end());
    };
    co_await SetTextureTwoByOneIntoSix(std::move(eyeLeft), faceShader, append);
    co_await SetTextureTwoByOneIntoSix(std::move(eyeRight), faceShader, append);
    deliver(std::move(collected));
}

// Cuts a picture into two textures of full width and half height. With release set the input is
// destroyed; otherwise it stays the caller's. A null or destroyed input delivers an empty list.
Task<> PanoramaManager::SetTextureOneByOneIntoTwoByOne(TexturePtr input, ShaderPtr /*shader*/, bool release,
                                                       TextureListCallback callback)
{
    Once<std::vector<TexturePtr>> deliver(std::move(callback));
    if (input == nullptr || input->IsDestroyed())
    {
        Log::Error("[PanoramaManager.SetTextureOneByOneIntoTwoByOne] Input texture is null");
        deliver({});
        co_return;
    }
    // The picture is drawn into a render texture first because GetRTPixels reads from render
    // textures only.
    auto copy = std::make_shared<RenderTexture>(input->GetWidth(), input->GetHeight(), 0, "StereoCopy");
    copy->SetWrapMode(TextureWrapMode::Clamp);
    copy->SetGenerateMipmaps(true);
    co_await NextFrame{};
    FullScreenPass::Draw(input.get(), copy.get());
    // A frame passes between draw and read-back, since a read issued right after its draw has to
    // wait for it.
    co_await NextFrame{};
    // Each half is as wide as the picture and half as high (4096 x 2048 for the expected picture);
    // the half at the lower-left origin comes first.
    float width = static_cast<float>(copy->GetWidth());
    // For 4096 x 4096 this is 2048, giving halves at rows 0 and 2048. For 4097 rows it is 2048 as
    // well, and row 4096 belongs to neither half.
    int halfRows = copy->GetHeight() / 2;  // whole rows; an odd last row is dropped
    float height = static_cast<float>(halfRows);
    std::vector<TexturePtr> halves;
    halves.push_back(GetRTPixels(*copy, Rect(0.0f, 0.0f, width, height)));
    halves.push_back(GetRTPixels(*copy, Rect(0.0f, height, width, height)));
    co_await NextFrame{};
    copy->Release();
    copy->Destroy();
    if (release)
    {
        input->Destroy();
        input.reset();
        co_await NextFrame{};
        FreeMemory();
    }
    deliver(std::move(halves));
}

// Cuts one panorama into six plain textures of mResolution pixels a side, in the order of
// mSkyBoxInfoList, and destroys the input. Unlike SetTextureToSky it leaves no render texture with
// the result, which is why its targets can be reused.
Task<> PanoramaManager::SetTextureTwoByOneIntoSix(TexturePtr input, ShaderPtr faceShader,
                                                  TextureListCallback callback)
{
    Once<std::vector<TexturePtr>> deliver(std::move(callback));
    if (input == nullptr || input->IsDestroyed())
    {
        Log::Error("[PanoramaManager.SetTextureTwoByOneIntoSix] Input texture is null");
        deliver({});
        co_return;
    }
    bool transpose = input->GetWidth() < input->GetHeight();
    SetInputTextureSetting(*input);
    // All six drawn before the first is read back, into targets kept from the last split, so
    // that no read waits for a draw issued right before it and no face maps fresh storage.
    GraphicsDevice* device = GraphicsDevice::Get();
    std::vector<std::shared_ptr<RenderTexture>> targets;
    // Taken by value so that setting the transpose flag does not touch the shared list.
    for (SkyboxInfo info : mSkyBoxInfoList)
    {
        info.IsTranspose = transpose;
        // Without a device there is no pool; the null then makes GetTextureBlit create a target of
        // its own.
        std::shared_ptr<RenderTexture> into =
            device != nullptr ? device->GetTargetPool().Acquire(mResolution, mResolution) : nullptr;
        targets.push_back(GetTextureBlit(input.get(), faceShader, info, std::move(into)));
    }
    std::vector<TexturePtr> faces;
    for (std::shared_ptr<RenderTexture>& face : targets)
    {
        // The pixels now live in a texture of their own, so the target can go back to the pool at
        // once for the next split.
        faces.push_back(GetRTPixels(*face, Rect(0, 0, mResolution, mResolution)));
        if (device != nullptr)
        {
            device->GetTargetPool().GiveBack(std::move(face));
        }
        else
        {
            face->Destroy();
        }
    }
    input->Destroy();
    input.reset();
    co_await NextFrame{};
    FreeMemory();
    deliver(std::move(faces));
}

// Draws the window of the panorama described by info into one face. The angles and ranges go to
// the face shader as material values, in degrees. The face stays the active render texture
// afterwards, so callers that need another one must set it themselves.
std::shared_ptr<RenderTexture> PanoramaManager::GetTextureBlit(Texture* input, const ShaderPtr& faceShader,
                                                               SkyboxInfo info,
                                                               std::shared_ptr<RenderTexture> into)
{
    std::shared_ptr<RenderTexture> face =
        into != nullptr ? std::move(into)
                        : std::make_shared<RenderTexture>(mResolution, mResolution, 0, "Face");
    Material material(faceShader, "FaceExtraction");
    material.SetFloat("_U_Angle", static_cast<float>(info.UAngle));
    material.SetFloat("_U_Angle_Range", static_cast<float>(info.UAngleRange));
    material.SetFloat("_V_Angle", static_cast<float>(info.VAngle));
    material.SetFloat("_V_Angle_Range", static_cast<float>(info.VAngleRange));
    // Set only for turned pictures; otherwise the material keeps the value it starts with.
    if (info.IsTranspose)
    {
        material.SetInt("_isTranspose", 1);
    }
    RenderTexture::SetActive(face.get());
    FullScreenPass::Draw(input, face.get(), &material);
    return face;
}

void PanoramaManager::SetSkyboxTexture(SkyboxDirection /*direction*/, Texture* input,
                                       const MaterialPtr& target, const ShaderPtr& faceShader,
                                       const std::string& propertyName, SkyboxInfo info)
{
    // No pooled target is passed here: the material keeps this face as part of its sky, and a
    // reused target would be drawn over by a later split.
    std::shared_ptr<RenderTexture> face = GetTextureBlit(input, faceShader, info);
    // When the target is null or lacks the property, nothing holds the new face and it goes when
    // this method returns.
    if (target != nullptr && target->HasProperty(propertyName))
    {
        target->SetTexture(propertyName, face);
    }
}

// Trilinear filtering blends between mipmap levels, which matters when a large picture is drawn
// into much smaller faces. Both routes that cut faces call this before their first draw.
void PanoramaManager::SetInputTextureSetting(Texture2D& texture)
{
    texture.SetWrapMode(TextureWrapMode::Clamp);
    texture.SetFilterMode(FilterMode::Trilinear);
    texture.Apply(true);
}

PanoramaManager::TexturePtr PanoramaManager::GetRTPixels(RenderTexture& renderTexture, Rect rect)
{
    // Reading works on the active render texture, so the one active before is remembered and put
    // back, and the call does not disturb a caller's drawing.
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(&renderTexture);
    auto texture = std::make_shared<Texture2D>(static_cast<int>(rect.width), static_cast<int>(rect.height),
                                               TextureFormat::RGBA32, true, "ReadBack");
    texture->ReadPixels(rect, 0, 0);
    RenderTexture::SetActive(previous);
    return texture;
}

// Empties the six face properties of a sky material. Null is allowed, for a camera that is missing
// or has no material.
void PanoramaManager::CleanCurrentSkyBox(const MaterialPtr& material)
{
    if (material == nullptr)
    {
        return;
    }
    for (const std::string& key : mShaderPropertyKeys)
    {
        CleanTexture(material, key);
    }
}

void PanoramaManager::CleanTexture(const MaterialPtr& material, const std::string& propertyName)
{
    if (material == nullptr || !material->HasProperty(propertyName))
    {
        return;
    }
    // The old texture is held here while the property is emptied and destroyed only then, so the
    // material never points at a destroyed texture. Destroying acts on the texture itself, whoever
    // else still holds it.
    std::shared_ptr<Texture> old = material->GetTexture(propertyName);
    material->SetTexture(propertyName, nullptr);
    if (old != nullptr)
    {
        old->Destroy();
    }
}

// Has an effect only on what is already let go, so the routes call it after destroying their
// pictures.
void PanoramaManager::FreeMemory()
{
    // Pictures and materials go when their last holder lets go; what is left to free is what the
    // engine keeps for later loads: packaged assets nobody holds any more.
    PackagedResources::UnloadUnusedAssets();
}

}  // namespace Quorvane::Module::Panorama

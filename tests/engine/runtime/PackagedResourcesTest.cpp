/*
 * Exercises loading of prefabs registered in code and of files under the assets path's resources
 * folder, both through one path syntax without extensions. The fixture points Application at a
 * temporary folder and registers one prefab, and its destructor undoes both so that later tests
 * see neither. The tests then cover lookup by kind, instantiation into a scene, sharing and
 * unloading of loaded files, and requests that finish when a frame runs.
 */
#include "engine/runtime/PackagedResources.h"

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/TextAsset.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Engine {
namespace {

class PackagedResourcesTest : public Testing::PlayerFixture
{
protected:
    PackagedResourcesTest() : mOldAssets(Application::GetAssetsPath())
    {
        Application::SetAssetsPath(mAssets.Path().string());
        mAssets.Write("resources/Texts/hello.txt", "hello");
        mAssets.Write("resources/Data/table.json", "{}");
        // Lies beside the resources folder, so ../outside names a file that really exists: a miss
        // in the lookup test means the climb was refused, not that nothing was there.
        mAssets.Write("outside.txt", "not a resource");
        PackagedResources::RegisterPrefab("UI/LoadingCircle", [](Scene& scene, Transform* parent) {
            SceneObject* root = scene.CreateObject("LoadingCircle", parent);
            scene.CreateObject("LoadingCircle_Image", root);
            return root;
        });
    }
    ~PackagedResourcesTest() override
    {
        PackagedResources::ClearPrefabs();
        PackagedResources::UnloadUnusedAssets();
        Application::SetAssetsPath(mOldAssets);
    }

    Tests::TempFolder mAssets;
    std::string mOldAssets;
};

TEST_F(PackagedResourcesTest, PathsFindTemplatesAndFilesOfTheAskedKind)
{
    // A path matches when the asked kind is Any or the asset's own, and the expected name is the
    // last path part without its extension, so Data/table gives table. Rows with found false never
    // have their name compared.
    const struct
    {
        const char* path;
        AssetKind kind;
        bool found;
        const char* name;
    } cases[] = {
        {"UI/LoadingCircle", AssetKind::Any, true, "LoadingCircle"},
        {"UI/LoadingCircle", AssetKind::Prefab, true, "LoadingCircle"},
        {"UI/LoadingCircle", AssetKind::Text, false, ""},
        {"Texts/hello", AssetKind::Any, true, "hello"},
        {"Texts/hello", AssetKind::Text, true, "hello"},
        {"Texts/hello", AssetKind::Prefab, false, ""},
        {"Texts/hello", AssetKind::Texture, false, ""},  // bytes that are no picture
        {"Data/table", AssetKind::Any, true, "table"},
        {"Texts/missing", AssetKind::Any, false, ""},
        {"../outside", AssetKind::Any, false, ""},  // never leaves the resources folder
        {"Texts/../../outside", AssetKind::Any, false, ""},
        {"", AssetKind::Any, false, ""},
    };
    for (const auto& c : cases)
    {
        const auto asset = PackagedResources::Load(c.path, c.kind);
        EXPECT_EQ(asset != nullptr, c.found) << c.path << " kind " << static_cast<int>(c.kind);
        if (asset)
        {
            EXPECT_EQ(asset->GetName(), c.name);
        }
    }
    EXPECT_EQ(PackagedResources::Load<TextAsset>("Texts/hello")->GetText(), "hello");
}

TEST_F(PackagedResourcesTest, TemplatesInstantiateIntoTheScene)
{
    auto prefab = PackagedResources::Load<Prefab>("UI/LoadingCircle");
    ASSERT_NE(prefab, nullptr);
    SceneObject* parent = GetScene().CreateObject("Canvas");
    SceneObject* copy = prefab->Instantiate(GetScene(), &parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPath(), "Canvas/LoadingCircle");
    EXPECT_NE(GetScene().Find("Canvas/LoadingCircle/LoadingCircle_Image"), nullptr);
    // Destroy takes effect although prefab still holds the object: the next Instantiate gives null
    // instead of a copy.
    prefab->Destroy();
    EXPECT_EQ(prefab->Instantiate(GetScene()), nullptr);
}

TEST_F(PackagedResourcesTest, LoadedFilesAreSharedUntilNobodyHoldsThem)
{
    auto first = PackagedResources::Load("Texts/hello");
    auto second = PackagedResources::Load("Texts/hello");
    // Both loads give the same object, so with the pointers still held nothing is unloaded; once
    // both are reset, the count is 1 for the two loads.
    EXPECT_EQ(first, second);
    EXPECT_EQ(PackagedResources::UnloadUnusedAssets(), 0);
    first.reset();
    second.reset();
    EXPECT_EQ(PackagedResources::UnloadUnusedAssets(), 1);
    auto again = PackagedResources::Load<TextAsset>("Texts/hello");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetText(), "hello");
    again->Destroy();  // a destroyed asset is never handed out again
    // The destroyed asset is still held by again at this point, so the loader has to notice its
    // state and load the file anew rather than share it.
    auto fresh = PackagedResources::Load<TextAsset>("Texts/hello");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
}

TEST_F(PackagedResourcesTest, AsyncLoadsCompleteInALaterFrame)
{
    // A missing file is reported at once by a null request, so callers must test for null before
    // polling.
    EXPECT_EQ(PackagedResources::LoadAsync("Texts/missing"), nullptr);
    auto request = PackagedResources::LoadAsync("Texts/hello", AssetKind::Text);
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetProgress(), 0.0f);
    EXPECT_EQ(request->GetAsset(), nullptr);
    RunFrames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetProgress(), 1.0f);
    auto text = std::dynamic_pointer_cast<TextAsset>(request->GetAsset());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "hello");
    EXPECT_EQ(request->GetAsset(), text);
}

}  // namespace
}  // namespace Quorvane::Engine

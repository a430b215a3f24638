#include "module/scene/ModuleScene.h"

#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;

namespace {

class ModuleSceneTest : public Quorvane::Testing::PlayerFixture
{
protected:
    ModuleSceneTest() { ModuleScene::Build(GetScene()); }
};

}  // namespace

TEST_F(ModuleSceneTest, EveryNamedPathExistsAndTheInterfaceStartsHidden)
{
    const char* paths[] = {ModuleScene::PathPreview,         ModuleScene::PathButtonControl,
                           ModuleScene::PathButtonEnterVR,   ModuleScene::PathButtonEditImage,
                           ModuleScene::PathFunctionButtons, ModuleScene::PathButtonEditMarker,
                           ModuleScene::PathButtonEditAngle, ModuleScene::PathButtonChangePanorama,
                           ModuleScene::PathSuperView,       ModuleScene::PathBackButtons,
                           ModuleScene::PathButtonBackL,     ModuleScene::PathButtonBackR,
                           ModuleScene::PathRotateLandscape, ModuleScene::PathCardboardUI,
                           ModuleScene::PathLoadingRoot,     ModuleScene::PathCardboardRoot,
                           ModuleScene::PathCameraRigPreview, ModuleScene::PathCameraPreview,
                           ModuleScene::PathCameraRigCurved, ModuleScene::PathHead,
                           ModuleScene::PathAlertPanel};
    for (const char* path : paths)
    {
        EXPECT_NE(GetScene().FindIncludingInactive(path), nullptr) << path;
    }
    EXPECT_EQ(GetScene().Find(ModuleScene::PathPreview), nullptr);
    EXPECT_EQ(GetScene().Find(ModuleScene::PathSuperView), nullptr);
    EXPECT_EQ(GetScene().Find(ModuleScene::PathCardboardRoot), nullptr);
}

TEST_F(ModuleSceneTest, ShownButtonsLieOnScreenAndAreTheTopmostHitAtTheirCentre)
{
    GetScene().FindIncludingInactive(ModuleScene::PathPreview)->SetActive(true);
    const char* buttons[] = {ModuleScene::PathButtonEnterVR, ModuleScene::PathButtonEditImage,
                             ModuleScene::PathButtonEditMarker, ModuleScene::PathButtonEditAngle,
                             ModuleScene::PathButtonChangePanorama};
    struct Size
    {
        int width;
        int height;
    };
    for (Size size : {Size{1280, 720}, Size{720, 1280}})
    {
        Screen::SetSize(size.width, size.height);
        for (const char* path : buttons)
        {
            SceneObject* button = GetScene().Find(path);
            ASSERT_NE(button, nullptr) << path;
            auto rect = Canvas::GetScreenRect(*button);
            ASSERT_TRUE(rect.has_value()) << path;
            EXPECT_GE(rect->XMin(), 0.0f) << path;
            EXPECT_LE(rect->XMax(), static_cast<float>(size.width)) << path;
            EXPECT_EQ(UiRaycaster::CastTop(GetScene(), rect->Center()), button) << path << " at " << size.width;
        }
    }
}

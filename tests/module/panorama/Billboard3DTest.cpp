#include "module/panorama/Billboard3D.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {
class Billboard3DTest : public Quorvane::Testing::PlayerFixture
{
};
}  // namespace

TEST_F(Billboard3DTest, ABillboardFacesTheMainCameraWithATenthOfADegreeOnItsYaw)
{
    SceneObject* camera = GetScene().CreateObject("Camera");
    camera->AddComponent<Camera>()->SetMain(true);
    SceneObject* badge = GetScene().CreateObject("Badge");
    badge->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    badge->AddComponent<Billboard3D>();
    RunFrames(1);
    // Facing the camera at the origin from 10 ahead: its forward points back, yaw 180.
    EXPECT_NEAR(badge->GetTransform().GetLocalEulerAngles().y, 180.1f, 1e-3f);
    EXPECT_NEAR(badge->GetTransform().GetLocalEulerAngles().x, 0.0f, 1e-3f);

    GetScene().DestroyImmediate(camera);
    RunFrames(1);  // the camera is gone: nothing to face, nothing breaks
    EXPECT_NEAR(badge->GetTransform().GetLocalEulerAngles().y, 180.1f, 1e-3f);
}

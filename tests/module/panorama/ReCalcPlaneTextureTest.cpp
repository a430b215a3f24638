/*
 * Checks that a plane's texture tiling is worked out from its scale when reCalcPlaneTexture is
 * called, and that a plane without a material yields a warning instead.
 */
#include "module/panorama/ReCalcPlaneTexture.h"

#include <gtest/gtest.h>

#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::Panorama {
namespace {

using namespace Engine;
using ReCalcPlaneTextureTest = Testing::PlayerFixture;

TEST_F(ReCalcPlaneTextureTest, TilingFollowsThePlanesScaleAndTheTextureRepeats)
{
    SceneObject* plane = GetScene().CreateObject("Floor");
    auto* renderer = plane->AddComponent<PlaneRenderer>();
    auto texture = std::make_shared<Texture2D>(4, 4);
    // Starting from Clamp makes the switch to Repeat visible; tiling above 1 needs a repeating
    // texture.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    auto material = std::make_shared<Material>(nullptr);
    material->SetMainTexture(texture);
    renderer->SetSharedMaterial(material);
    auto* tiling = plane->AddComponent<ReCalcPlaneTexture>();
    EXPECT_EQ(tiling->BasicTilling, Vector2(1, 1));
    tiling->BasicTilling = Vector2(2, 0.5f);
    // Only x and z count, since a plane lies flat: 3 * 2 = 6 across and 4 * 0.5 = 2 along. The odd
    // height of 7 would show up if y were used.
    plane->GetTransform().SetLocalScale({3, 7, 4});
    tiling->reCalcPlaneTexture();
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(6, 2));
    EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Repeat);
}

TEST_F(ReCalcPlaneTextureTest, APlaneWithoutMaterialIsReportedNotTouched)
{
    SceneObject* plane = GetScene().CreateObject("Bare");
    // No renderer is added, so there is no material to find.
    auto* tiling = plane->AddComponent<ReCalcPlaneTexture>();
    tiling->reCalcPlaneTexture();
    EXPECT_TRUE(
        Logs().Has(LogLevel::Warning, "[ReCalcPlaneTexture.reCalcPlaneTexture] No plane material on Bare"));
}

}  // namespace
}  // namespace Quorvane::Module::Panorama

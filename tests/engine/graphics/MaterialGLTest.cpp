/*
 * Checks how a Material answers for its properties: which names exist, what unset values read as,
 * what a copy shares and what a missing texture draws as. Each test takes a shader by name and
 * works through the getters and setters. The last one also draws, reading pixels back from the
 * active render target.
 */
#include "engine/graphics/Material.h"

#include <gtest/gtest.h>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GraphicsTestFixture.h"

namespace Quorvane::Engine {
namespace {

using MaterialGLTest = TestSupport::GraphicsTestFixture;

TEST_F(MaterialGLTest, HasPropertyAnswersFromTheShader)
{
    auto material = std::make_shared<Material>(Shader::Find("SixSidedSkybox"));
    for (const char* name : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"})
    {
        EXPECT_TRUE(material->HasProperty(name)) << name;
    }
    EXPECT_FALSE(material->HasProperty("_MainTex"));
    // The answer follows the shader now set: after the switch the panorama names exist and the six
    // face names are gone.
    material->SetShader(Shader::Find("PanoramaSky"));
    EXPECT_TRUE(material->HasProperty("_MainTex"));
    EXPECT_TRUE(material->HasProperty("_isRightEye"));
    EXPECT_FALSE(material->HasProperty("_FrontTex"));
    // A material without a shader must answer no instead of following a null pointer.
    Material none(nullptr);
    EXPECT_FALSE(none.HasProperty("_MainTex"));
}

TEST_F(MaterialGLTest, UnsetValuesReadAsTheShadersDefaults)
{
    Material material(Shader::Find("FaceExtraction"));
    EXPECT_FLOAT_EQ(material.GetFloat("_U_Angle_Range"), 90.0f);
    EXPECT_EQ(material.GetInt("_isTranspose"), 0);
    material.SetInt("_isTranspose", 1);
    EXPECT_EQ(material.GetInt("_isTranspose"), 1);
    // A name the shader does not declare reads as zero, whereas a declared one reads its declared
    // default, such as 90 above.
    EXPECT_FLOAT_EQ(material.GetFloat("_Unknown"), 0.0f);
    EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2(1, 1));
}

TEST_F(MaterialGLTest, CopyHasItsOwnValuesAndSharesTextures)
{
    auto texture = std::make_shared<Texture2D>(4, 4);
    Material original(Shader::Find("PanoramaSky"), "Sky");
    original.SetMainTexture(texture);
    original.SetTextureScale("_MainTex", Vector2(2, 3));
    auto copy = original.Copy();
    // Written on the copy only; the original must still read 0, so the two may not share their
    // value storage.
    copy->SetFloat("_isRightEye", 1.0f);
    EXPECT_FLOAT_EQ(original.GetFloat("_isRightEye"), 0.0f);
    EXPECT_EQ(copy->GetShader(), original.GetShader());
    EXPECT_EQ(copy->GetMainTexture(), texture);
    EXPECT_EQ(copy->GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_NE(copy->GetId(), original.GetId());
    // A destroyed texture reads as none for every holder.
    texture->Destroy();
    EXPECT_EQ(original.GetMainTexture(), nullptr);
    EXPECT_EQ(copy->GetMainTexture(), nullptr);
}

TEST_F(MaterialGLTest, MissingTexturesSampleBlack)
{
    Material material(Shader::Find("PanoramaSky"));
    RenderTexture target(4, 4);
    RenderTexture::SetActive(&target);
    // White first, so a black pixel can only come from the draw and not from a target that was
    // left empty.
    FullScreenPass::Clear(1, 1, 1, 1);
    ASSERT_TRUE(FullScreenPass::DrawSky(material, Quaternion::Identity(), 60.0f, 1.0f));
    Texture2D pixels(4, 4, TextureFormat::RGBA32, false);
    pixels.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    EXPECT_EQ(pixels.GetPixel(2, 2), Color::Black());
}

}  // namespace
}  // namespace Quorvane::Engine

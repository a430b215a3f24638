/*
 * Provokes a known GL error with a deliberately mismatched material and checks under which pass
 * name it is reported. With the checks on, an error that was already waiting when a pass begins is
 * named as before it, and one raised during the pass as in it. TakeErrors returns what has
 * gathered, joined by semicolons, and empties it, so each case starts from nothing.
 */
#include "engine/graphics/GLErrorCheck.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

// A shader whose property block calls `_Count` a float while the program has it as an int: setting
// it is a GL error (invalid operation, 0x0502) every time the material is bound.
const char* const kMismatch =
    "// @property float _Count 1\n"
    "precision highp float;\n"
    "#ifdef VERTEX\n"
    "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform int _Count;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(float(_Count)); }\n"
    "#endif\n";

class GLErrorCheckGLTest : public Testing::PlayerFixture
{
protected:
    void SetUp() override
    {
        Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        ASSERT_NE(GraphicsDevice::Get(), nullptr);
        // Drops errors left over from earlier work, so the cases see just their own.
        GraphicsDevice::TakeErrors();
        std::string error;
        std::shared_ptr<Shader> shader = Shader::FromSource("Mismatch", kMismatch, &error);
        ASSERT_NE(shader, nullptr) << error;
        mMaterial = std::make_shared<Material>(shader, "Broken");
        // The switch is global, so its earlier state is kept here and put back in TearDown.
        mWasEnabled = GLErrorCheck::IsEnabled();
        GLErrorCheck::SetEnabled(true);
    }
    void TearDown() override
    {
        GLErrorCheck::SetEnabled(mWasEnabled);
        RenderTexture::SetActive(nullptr);
        EXPECT_EQ(GraphicsDevice::TakeErrors(), "");
    }

    std::shared_ptr<Material> mMaterial;
    bool mWasEnabled = false;
};

TEST_F(GLErrorCheckGLTest, AFailingCallIsNamedAfterThePassItHappenedIn)
{
    RenderTexture target(8, 8);
    auto* camera = GetScene().CreateObject("Main Camera")->AddComponent<Camera>();
    camera->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    const struct
    {
        const char* name;
        std::function<void()> run;
        std::string errors;
    } cases[] = {
        {"a draw through the broken material",
         [&] { FullScreenPass::Draw(nullptr, &target, mMaterial.get()); },
         "0x0502 in FullScreenPass::Draw (Broken)"},
        {"a sky drawn with it",
         [&] { FullScreenPass::DrawSky(*mMaterial, Quaternion::Identity(), 60.0f, 1.0f); },
         "0x0502 in FullScreenPass::DrawSky (Broken)"},
        {"a call outside any pass, found by the next one",
         [&] {
             // Bound outside a pass, the material leaves its error waiting; the next pass finds it
             // on entry and must not claim it as its own.
             mMaterial->Bind();
             FullScreenPass::Clear(0, 0, 0, 1);
         },
         "0x0502 before FullScreenPass::Clear"},
        {"a camera's listener",
         [&] {
             // The listener binds while the camera renders, so the error belongs to the camera's
             // pass. It is removed again by its id, or later renders of this camera would raise
             // the error too.
             int id = camera->AddRenderListeners([&](Camera&) { mMaterial->Bind(); }, nullptr);
             camera->Render();
             camera->RemoveRenderListeners(id);
         },
         "0x0502 in Camera::Render (Main Camera)"},
        {"two passes one after the other",
         [&] {
             // Two failures must give two entries: the first pass takes its error out before the
             // second starts, so neither hides the other.
             FullScreenPass::Draw(nullptr, &target, mMaterial.get());
             FullScreenPass::Draw(nullptr, &target, mMaterial.get());
         },
         "0x0502 in FullScreenPass::Draw (Broken); 0x0502 in FullScreenPass::Draw (Broken)"},
        {"a good pass", [&] { FullScreenPass::Clear(0, 0, 0, 1); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        c.run();
        EXPECT_EQ(GraphicsDevice::TakeErrors(), c.errors);
        // One entry has no semicolon and two have one between them, so the log must hold 1 or 2
        // lines; no errors mean 0.
        int logged = c.errors.empty() ? 0 : 1 + static_cast<int>(c.errors.find(';') != std::string::npos);
        EXPECT_EQ(Logs().CountPrefix("[GraphicsDevice] GL error 0x0502 "), logged);
    }
}

TEST_F(GLErrorCheckGLTest, WithTheChecksOffTheErrorWaitsUnnamed)
{
    GLErrorCheck::SetEnabled(false);
    RenderTexture target(8, 8);
    FullScreenPass::Draw(nullptr, &target, mMaterial.get());
    // With nothing looking during the pass, the error surfaces here as a bare code without a pass
    // name.
    EXPECT_EQ(GraphicsDevice::TakeErrors(), "0x0502");
    EXPECT_EQ(Logs().CountPrefix("[GraphicsDevice] GL error"), 0);
}

}  // namespace
}  // namespace Quorvane::Engine

#pragma once
// Fixture for tests that need the graphics device: makes sure the process's device exists and
// the shader assets are found, starts every test drawing into the screen, and checks after each
// test that GL reported no error. Also makes the synthetic panorama pictures of pixel tests:
// every texel's colour encodes its direction, (d + 1) / 2, so any rendered pixel can be checked
// against the direction it should show.

#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Quorvane::TestSupport {

class GraphicsTestFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::GraphicsDevice* mDevice = nullptr;
};

// Direction of equirectangular texture coordinates (the shaders' convention).
Engine::Vector3 EquirectangularDirection(float u, float v);
// The colour a direction has in the synthetic pictures.
Engine::Color DirectionColor(Engine::Vector3 direction);
// A width x height equirectangular picture of direction colours. With `transpose` the picture is
// stored with its axes swapped (height x width texels, read back at (v, u)). With `invert` the
// colours are 1 - (d + 1) / 2, to tell a second eye from the first.
std::shared_ptr<Engine::Texture2D> MakeDirectionPicture(int width, int height, bool transpose = false,
                                                        bool invert = false);
// A top-and-bottom stereo picture (edge x edge): lower half normal, upper half inverted colours.
std::shared_ptr<Engine::Texture2D> MakeStereoDirectionPicture(int edge);
// Largest channel difference of two colours (alpha ignored).
float ColorDistance(Engine::Color a, Engine::Color b);

}  // namespace Quorvane::TestSupport

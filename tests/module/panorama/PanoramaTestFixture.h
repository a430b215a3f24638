#pragma once
// Fixture for the panorama tests: a headless player with the graphics device, a scratch folder,
// and helpers that write synthetic pictures (direction colours, see GraphicsTestFixture.h).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Application.h"
#include "tests/support/GraphicsTestFixture.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::Panorama {

class PanoramaTestFixture : public Testing::PlayerFixture
{
protected:
    void SetUp() override
    {
        Engine::Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
        ASSERT_NE(Engine::GraphicsDevice::Get(), nullptr);
        Engine::GraphicsDevice::TakeErrors();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("quorvane-panorama-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }

    void TearDown() override
    {
        EXPECT_EQ(Engine::GraphicsDevice::TakeErrors(), "");
        Engine::RenderTexture::SetActive(nullptr);
        std::filesystem::remove_all(mFolder);
    }

    std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }

    static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A picture of one colour, as PNG.
    std::string WriteColorPicture(const std::string& name, Engine::Color color, int width = 4, int height = 4)
    {
        Engine::Texture2D picture(width, height, Engine::TextureFormat::RGB24, false);
        picture.Fill(color);
        std::string path = PathOf(name);
        WriteBytes(path, picture.EncodeToPNG());
        return path;
    }

    // A direction-colour picture (stored transposed when asked), as JPEG at quality 95.
    std::string WriteDirectionPicture(const std::string& name, int width, int height, bool transpose = false)
    {
        auto picture = TestSupport::MakeDirectionPicture(width, height, transpose);
        std::string path = PathOf(name);
        WriteBytes(path, picture->EncodeToJPG(95));
        return path;
    }

    // A direction-colour picture of width x height transposed by ImageMagick (a plain transpose
    // about the top-left corner, as a host writing a portrait buffer of it does), as PNG.
    std::string WriteTransposedByImageMagick(const std::string& name, int width, int height)
    {
        std::string landscape = PathOf("landscape-" + name);
        WriteBytes(landscape, TestSupport::MakeDirectionPicture(width, height)->EncodeToPNG());
        std::string path = PathOf(name);
        std::string command = "convert '" + landscape + "' -transpose 'PNG24:" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::filesystem::remove(landscape);
        return path;
    }

    // The texture's pixels drawn into an edge x edge target and read back (works for render
    // textures and for 2D textures alike).
    static std::shared_ptr<Engine::Texture2D> PixelsOf(Engine::Texture& texture, int width, int height)
    {
        Engine::RenderTexture target(width, height);
        Engine::FullScreenPass::Draw(&texture, &target);
        auto pixels =
            std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
        pixels->ReadPixels(Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        Engine::RenderTexture::SetActive(nullptr);
        return pixels;
    }

    static Engine::Color CentreColor(Engine::Texture& texture)
    {
        // An odd size puts a pixel centre on the texture's centre.
        return PixelsOf(texture, 9, 9)->GetPixel(4, 4);
    }

    // The centre of a 90-degree view through a sky material.
    static Engine::Color SkyColor(const Engine::Material& sky, Engine::Quaternion rotation)
    {
        Engine::RenderTexture target(16, 16);
        Engine::RenderTexture::SetActive(&target);
        EXPECT_TRUE(Engine::FullScreenPass::DrawSky(sky, rotation, 90.0f, 1.0f));
        Engine::Texture2D pixels(16, 16, Engine::TextureFormat::RGBA32, false);
        pixels.ReadPixels(Engine::Rect(0, 0, 16, 16), 0, 0);
        Engine::RenderTexture::SetActive(nullptr);
        return Engine::Color::Lerp(pixels.GetPixel(7, 7), pixels.GetPixel(8, 8), 0.5f);
    }

    // Runs frames until the condition holds; the worker thread of file reads runs on real time,
    // so the limit is generous in frames.
    bool RunUntilDone(const std::function<bool()>& condition) { return RunUntil(condition, 200000); }

    std::filesystem::path mFolder;
};

}  // namespace Quorvane::Module::Panorama

// OpenCV's bilinear remap of the same six 1024 x 1024 faces that SetTextureTwoByOneIntoSix makes,
// from the decoded 4096 x 2048 sample: once building the six maps every time, once with the maps
// built beforehand. Built only when OpenCV is installed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

const std::string kSample = std::string(QUORVANE_SOURCE_DIR) + "/samples/panoramas/interior-4096x2048.jpg";

struct Window
{
    float u;
    float v;
};
// Left, right, up, down, back, front, as the face list is ordered.
const Window kWindows[] = {{90, 0}, {270, 0}, {0, -90}, {0, 90}, {180, 0}, {0, 0}};

// The same mapping as the face shader: texel (s, t) of the face looks along the engine rotation
// (pitch V, yaw -U) of ((2s - 1), (2t - 1), 1); image rows run top down here.
void BuildMaps(const Window& window, int edge, int width, int height, cv::Mat& mapX, cv::Mat& mapY)
{
    mapX.create(edge, edge, CV_32FC1);
    mapY.create(edge, edge, CV_32FC1);
    const float pi = 3.14159265358979f;
    float pitch = window.v * pi / 180.0f;
    float yaw = -window.u * pi / 180.0f;
    for (int row = 0; row < edge; ++row)
    {
        float t = 1.0f - (row + 0.5f) / edge;
        for (int column = 0; column < edge; ++column)
        {
            float s = (column + 0.5f) / edge;
            float x = 2.0f * s - 1.0f;
            float y = 2.0f * t - 1.0f;
            float z = 1.0f;
            float py = y * std::cos(pitch) - z * std::sin(pitch);
            float pz = y * std::sin(pitch) + z * std::cos(pitch);
            float dx = x * std::cos(yaw) + pz * std::sin(yaw);
            float dz = -x * std::sin(yaw) + pz * std::cos(yaw);
            float length = std::sqrt(dx * dx + py * py + dz * dz);
            float u = 0.5f + std::atan2(dx, dz) / (2.0f * pi);
            float v = 0.5f + std::asin(py / length) / pi;
            mapX.at<float>(row, column) = u * width - 0.5f;
            mapY.at<float>(row, column) = (1.0f - v) * height - 0.5f;
        }
    }
}

void OpenCvSixFacesBuildingMaps(benchmark::State& state)
{
    cv::Mat picture = cv::imread(kSample, cv::IMREAD_COLOR);
    for (auto _ : state)
    {
        for (const Window& window : kWindows)
        {
            cv::Mat mapX;
            cv::Mat mapY;
            cv::Mat face;
            BuildMaps(window, 1024, picture.cols, picture.rows, mapX, mapY);
            cv::remap(picture, face, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_WRAP);
            benchmark::DoNotOptimize(face.data);
        }
    }
}
BENCHMARK(OpenCvSixFacesBuildingMaps)->Unit(benchmark::kMillisecond);

void OpenCvSixFacesCachedMaps(benchmark::State& state)
{
    cv::Mat picture = cv::imread(kSample, cv::IMREAD_COLOR);
    std::vector<cv::Mat> mapsX(6);
    std::vector<cv::Mat> mapsY(6);
    for (int i = 0; i < 6; ++i)
    {
        cv::Mat x;
        cv::Mat y;
        BuildMaps(kWindows[i], 1024, picture.cols, picture.rows, x, y);
        // Fixed-point maps are what remap runs fastest with.
        cv::convertMaps(x, y, mapsX[static_cast<std::size_t>(i)], mapsY[static_cast<std::size_t>(i)],
                        CV_16SC2);
    }
    for (auto _ : state)
    {
        for (int i = 0; i < 6; ++i)
        {
            cv::Mat face;
            cv::remap(picture, face, mapsX[static_cast<std::size_t>(i)], mapsY[static_cast<std::size_t>(i)],
                      cv::INTER_LINEAR, cv::BORDER_WRAP);
            benchmark::DoNotOptimize(face.data);
        }
    }
}
BENCHMARK(OpenCvSixFacesCachedMaps)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// Shared by the benchmarks and the soak: the sample panorama at the widths the scaling figures use (1024 to
// 8192, 2:1), written once per run into the temporary folder: the 4096 x 2048 sample itself, scaled down by
// the decoder or doubled pixel for pixel.

#include <turbojpeg.h>

#include <string>
#include <vector>

namespace Quorvane::Bench {

// Path of the 2:1 sample `width` pixels wide.
std::string SamplePath(int width);
std::vector<unsigned char> ReadFile(const std::string& path);
// The whole file as text.
std::string ReadText(const std::string& path);
// `text` with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
// The peers' decode: the JPEG `bytes` as RGBA into `pixels` (resized to fit, so a kept buffer
// stays warm), its size into `width` and `height`.
void DecodeRgba(tjhandle decoder, const std::vector<unsigned char>& bytes, std::vector<unsigned char>& pixels,
                int& width, int& height);

}  // namespace Quorvane::Bench

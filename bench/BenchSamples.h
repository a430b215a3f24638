#pragma once
// The sample panorama at the widths the scaling figures use (1024 to 8192, 2:1), written once
// per run into the temporary folder: the 4096 x 2048 sample itself, scaled down by the decoder
// or doubled pixel for pixel.

#include <string>
#include <vector>

namespace Quorvane::Bench {

// Path of the 2:1 sample `width` pixels wide.
std::string SamplePath(int width);
std::vector<unsigned char> ReadFile(const std::string& path);

}  // namespace Quorvane::Bench

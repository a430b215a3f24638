#pragma once
// One picture shown in a fresh process, then the process's peak resident memory printed:
// "ours[:width]" through the panorama sphere (file path to a drawn frame), "bare[:width]" as
// the floor: the file decoded by TurboJPEG, uploaded into one texture and drawn once.

namespace Quorvane::Bench {

int RunPeakMemory(const char* mode);

}  // namespace Quorvane::Bench

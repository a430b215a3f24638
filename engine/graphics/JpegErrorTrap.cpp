#include "engine/graphics/JpegErrorTrap.h"

#include <cstdio>

#include "engine/graphics/ImageCodec.h"

// After jpeglib.h, which it needs.
#include <jerror.h>

namespace Quorvane::Engine {

namespace {

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    trap->budget = info->err->msg_code == JERR_OUT_OF_MEMORY || info->err->msg_code == JERR_NO_BACKING_STORE;
    std::longjmp(trap->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// Each scan of a progressive picture passes over all of it: a picture of thousands of scans
// costs minutes. Real ones have about ten.
void OnJpegProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > ImageCodec::kMaxScans)
    {
        auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
        std::snprintf(trap->message, sizeof trap->message, "more than %d scans", ImageCodec::kMaxScans);
        trap->budget = true;
        std::longjmp(trap->jump, 1);
    }
}

}  // namespace

jpeg_error_mgr* JpegErrorTrap::Reset()
{
    // The manager is the first member, so libjpeg's error pointer is the trap's address.
    jpeg_error_mgr* errors = jpeg_std_error(&manager);
    manager.error_exit = OnJpegError;
    manager.output_message = OnJpegMessage;
    message[0] = '\0';
    budget = false;
    return errors;
}

void JpegErrorTrap::Install(jpeg_decompress_struct& info)
{
    info.err = Reset();
    progress.progress_monitor = OnJpegProgress;
}

void JpegErrorTrap::Install(jpeg_compress_struct& info) { info.err = Reset(); }

void JpegErrorTrap::Arm(jpeg_decompress_struct& info)
{
    info.progress = &progress;
    info.mem->max_memory_to_use = ImageCodec::kMaxWorkingBytes;
}

}  // namespace Quorvane::Engine

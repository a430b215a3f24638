#pragma once
// libjpeg reports fatal errors through error_exit, which must not return: the trap jumps back to
// the decoding call, keeping the message and whether a budget (working memory, scans) ran out.
// Warnings (data ending early) are kept quiet; the picture is used as far as it goes.
// Usage: Install on a decompressor not yet created, then `if (setjmp(trap.jump) != 0)` in the
// frame that makes every libjpeg call; only plain data may live in that frame.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Quorvane::Engine {

struct JpegErrorTrap
{
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The error was the working memory or scan budget running out.
    bool budget;

    // Points `info` at this trap; the scan budget is checked as the decoder progresses.
    void Install(jpeg_decompress_struct& info);
    // Points an encoder at this trap (an encoder has no scan budget).
    void Install(jpeg_compress_struct& info);
    // Limits and progress on a created decompressor: past the working memory it would need a
    // backing store, which it has not, and stops with an error.
    void Arm(jpeg_decompress_struct& info);

private:
    // The error manager reset to jump back here, with no message yet.
    jpeg_error_mgr* Reset();
};

}  // namespace Quorvane::Engine

#pragma once
// Looks at the GL error queue around one pass of drawing or uploading, so a failing call is
// named after the pass it happened in rather than found, unnamed, when a test ends. Made at the
// start of a pass, it drains what came before (named "before <pass>"); when it goes, it drains
// what the pass caused (named "in <pass>"). Each finding is logged as an error and kept by the
// graphics device until GraphicsDevice::TakeErrors. On by default where broken preconditions
// stop the process (test builds); off in release, where reading the queue can stall the driver.

#include <string_view>

namespace Quorvane::Engine {

class GLErrorCheck
{
public:
    // `pass` and `detail` (a material or texture name, say) must outlive the check.
    explicit GLErrorCheck(std::string_view pass, std::string_view detail = {});
    ~GLErrorCheck();
    GLErrorCheck(const GLErrorCheck&) = delete;
    GLErrorCheck& operator=(const GLErrorCheck&) = delete;

    static bool IsEnabled();
    static void SetEnabled(bool enabled);

private:
    void Drain(std::string_view when) const;

    std::string_view mPass;
    std::string_view mDetail;
    bool mEnabled;
};

}  // namespace Quorvane::Engine

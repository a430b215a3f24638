#pragma once
// Collects log lines while it lives, for assertions on the module's exact texts.

#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace Quorvane::Testing {

struct CapturedLine
{
    Engine::LogLevel level;
    std::string text;
};

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> Lines() const;
    std::vector<std::string> Texts() const;
    // Lines equal to `text`.
    int Count(const std::string& text) const;
    // Lines that start with `prefix`.
    int CountPrefix(const std::string& prefix) const;
    bool Has(const std::string& text) const { return Count(text) > 0; }
    bool Has(Engine::LogLevel level, const std::string& text) const;
    void Clear();

private:
    int mSink;
    mutable std::mutex mMutex;
    std::vector<CapturedLine> mLines;
};

}  // namespace Quorvane::Testing

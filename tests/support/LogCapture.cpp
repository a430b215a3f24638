/*
 * Registers a sink with the engine log and keeps what arrives in a list guarded by mMutex. The
 * queries work on the copy that Lines() returns, so they hold no lock while comparing. Stderr
 * output is switched off in the constructor and on again in the destructor.
 */
#include "tests/support/LogCapture.h"

namespace Quorvane::Testing {

LogCapture::LogCapture()
{
    Engine::Log::SetStderrEnabled(false);
    mSink = Engine::Log::AddSink([this](Engine::LogLevel level, const std::string& text) {
        std::lock_guard lock(mMutex);
        mLines.push_back({level, text});
    });
}

LogCapture::~LogCapture()
{
    // The sink holds this object's address, so it is removed before mLines and mMutex are
    // destroyed.
    Engine::Log::RemoveSink(mSink);
    Engine::Log::SetStderrEnabled(true);
}

std::vector<CapturedLine> LogCapture::Lines() const
{
    std::lock_guard lock(mMutex);
    return mLines;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& line : Lines())
    {
        texts.push_back(line.text);
    }
    return texts;
}

int LogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const auto& line : Lines())
    {
        count += line.text == text ? 1 : 0;
    }
    return count;
}

int LogCapture::CountPrefix(const std::string& prefix) const
{
    int count = 0;
    for (const auto& line : Lines())
    {
        // With position 0, rfind can match only at the start of the line; an empty prefix counts
        // each line.
        count += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

bool LogCapture::Has(Engine::LogLevel level, const std::string& text) const
{
    for (const auto& line : Lines())
    {
        if (line.level == level && line.text == text)
        {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear()
{
    std::lock_guard lock(mMutex);
    mLines.clear();
}

}  // namespace Quorvane::Testing

#pragma once
// The player's output: one JSON object a line, written in the order things happen, from the
// main thread (log lines) and the interface thread (calls reaching the host).

#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/android/DesktopJavaBridge.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Host {

class OutputWriter
{
public:
    // Takes ownership of `file` unless it is stdout.
    explicit OutputWriter(std::FILE* file);
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    void WriteLog(Engine::LogLevel level, const std::string& text, long long frame, double time);
    void WriteBridgeCall(const Engine::BridgeCall& call);
    // Any other record (dumps): the object gets "frame" and "time" first.
    void WriteRecord(long long frame, double time, const nlohmann::ordered_json& fields);

private:
    void WriteLine(const nlohmann::ordered_json& line);

    std::mutex mMutex;
    std::FILE* mFile;
};

}  // namespace Quorvane::Host

/*
 * Writes one JSON object per line to a C stream. The log, bridge call and record methods each
 * build an object that starts with frame and time, then pass it to WriteLine, the one place that
 * takes the lock and touches the stream.
 */
#include "host/player/OutputWriter.h"

namespace Quorvane::Host {

OutputWriter::OutputWriter(std::FILE* file) : mFile(file) {}

OutputWriter::~OutputWriter()
{
    std::fflush(mFile);
    // The writer takes over the file it was given and closes it, except for standard output, which
    // the rest of the process may still use.
    if (mFile != stdout)
    {
        std::fclose(mFile);
    }
}

void OutputWriter::WriteLine(const nlohmann::ordered_json& line)
{
    // Invalid UTF-8 in a log line is replaced rather than failing the whole output.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The text is built before locking, so the lock covers only the output and keeps a line and
    // its newline together between threads.
    std::lock_guard lock(mMutex);
    std::fputs(text.c_str(), mFile);
    std::fputc('\n', mFile);
    // Flushing after each line lets a reader follow along and keeps finished lines if the process
    // dies.
    std::fflush(mFile);
}

void OutputWriter::WriteLog(Engine::LogLevel level, const std::string& text, long long frame, double time)
{
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["time"] = time;
    line["log"] = Engine::Log::LevelName(level);
    line["text"] = text;
    WriteLine(line);
}

void OutputWriter::WriteBridgeCall(const Engine::BridgeCall& call)
{
    nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
    for (const Engine::JavaValue& argument : call.arguments)
    {
        // Nulls stay JSON nulls and objects are written as their text, so a null and the string
        // "a" give [null, "a"].
        switch (argument.kind)
        {
            case Engine::JavaValue::Kind::Null:
                arguments.push_back(nullptr);
                break;
            case Engine::JavaValue::Kind::String:
            case Engine::JavaValue::Kind::Object:
                arguments.push_back(argument.text);
                break;
        }
    }
    nlohmann::ordered_json line;
    line["frame"] = call.frame;
    line["time"] = call.time;
    line["bridge"] = {{"class", call.className}, {"method", call.methodName}, {"args", arguments}};
    WriteLine(line);
}

void OutputWriter::WriteRecord(long long frame, double time, const nlohmann::ordered_json& fields)
{
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["time"] = time;
    for (const auto& [key, value] : fields.items())
    {
        // A field named "frame" or "time" replaces the value set above but keeps its place in the
        // line.
        line[key] = value;
    }
    WriteLine(line);
}

}  // namespace Quorvane::Host

/*
 * Reports broken preconditions in one line that names the function and the condition. Broken
 * builds the line through Message, which shortens the compiler's signature with FunctionName, and
 * then either aborts or logs, as kAborts decides at compile time.
 */
#include "engine/runtime/Contract.h"

#include <cstdio>
#include <cstdlib>

#include "engine/runtime/Log.h"

namespace Quorvane::Engine::Contract {

std::string FunctionName(std::string_view signature)
{
    // "bool Quorvane::Engine::Texture2D::Reinitialize(int, int)" -> "Texture2D::Reinitialize"
    std::string_view name = signature.substr(0, signature.find('('));
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        char c = name[i];
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        // The name starts after the last space outside angle brackets, so the space in a return
        // type like std::map<int, bool> does not split it.
        if (c == ' ' && depth == 0)
        {
            start = i + 1;
        }
    }
    name = name.substr(start);
    std::string result(name);
    // Longer prefixes come first: removing "Quorvane::" earlier would leave "Engine::" behind.
    for (std::string_view noise : {"Quorvane::Engine::", "Quorvane::Module::", "Quorvane::", "{anonymous}::"})
    {
        for (auto at = result.find(noise); at != std::string::npos; at = result.find(noise))
        {
            result.erase(at, noise.size());
        }
    }
    return result;
}

std::string Message(std::string_view signature, std::string_view condition)
{
    return "[Contract] " + FunctionName(signature) + ": precondition failed: " + std::string(condition);
}

void Broken(std::string_view signature, std::string_view condition)
{
    std::string line = Message(signature, condition);
    if constexpr (kAborts)
    {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::abort();
    }
    else
    {
        // Here the call returns, so the caller carries on after the broken precondition.
        Log::Error(line);
    }
}

}  // namespace Quorvane::Engine::Contract

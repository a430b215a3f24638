/*
 * The script travels through temporary files named after the process and the running test, and the
 * shell starts the player on them and waits for it to end. The output is then parsed line by line
 * into a PlayerRun, which the tests search by log text or member name. RunPlayerScript must be
 * called inside a running test, because it asks for that test's name. It deletes its files before
 * returning, so one test may call it repeatedly.
 */
#pragma once
// Runs the player binary on a script and collects its JSON lines, its errors and its exit status.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Quorvane::Testing {

struct PlayerRun
{
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string errors;

    bool HasLog(const std::string& text) const
    {
        for (const auto& line : lines)
        {
            if (line.value("text", "") == text)
            {
                return true;
            }
        }
        return false;
    }
    bool HasLog(const std::string& level, const std::string& text) const
    {
        for (const auto& line : lines)
        {
            if (line.value("log", "") == level && line.value("text", "") == text)
            {
                return true;
            }
        }
        return false;
    }
    // The lines that carry `field`.
    std::vector<nlohmann::json> With(const std::string& field) const
    {
        std::vector<nlohmann::json> found;
        for (const auto& line : lines)
        {
            if (line.contains(field))
            {
                found.push_back(line);
            }
        }
        return found;
    }
};

inline PlayerRun RunPlayerScript(const std::string& script, const std::string& options = "")
{
    std::string stem = (std::filesystem::temp_directory_path() /
                        ("player-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
    std::string scriptPath = stem + "-script.jsonl";
    std::string outPath = stem + "-out.jsonl";
    std::string errPath = stem + "-err.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the player opens it.
    std::ofstream(scriptPath) << script;
    std::string command = std::string(QUORVANE_PLAYER_PATH) + " --script " + scriptPath + " --out " +
                          outPath + " " + options + " 2> " + errPath;
    PlayerRun run;
    int raw = std::system(command.c_str());
    // An exit code exists only if the process ended normally; after a signal the status is -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(outPath);
    for (std::string line; std::getline(out, line);)
    {
        run.lines.push_back(nlohmann::json::parse(line));
    }
    std::stringstream errors;
    errors << std::ifstream(errPath).rdbuf();
    run.errors = errors.str();
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace Quorvane::Testing

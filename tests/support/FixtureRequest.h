#pragma once
// A host request from tests/fixtures/model with its picture server ("{server}") filled in.

#include <fstream>
#include <sstream>
#include <string>

namespace Quorvane::Testing {

inline std::string FixtureRequest(const std::string& name, const std::string& server)
{
    std::ifstream file(std::string(QUORVANE_FIXTURES_DIR) + "/model/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string request = text.str();
    for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
    {
        request.replace(at, 8, server);
    }
    return request;
}

}  // namespace Quorvane::Testing

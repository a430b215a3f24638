/*
 * Takes the branch and token out of the host's JSON, and separately produces a copy of such JSON
 * with the token hidden for logging. Input that isn't an object or lacks either key changes
 * nothing. MaskToken works on its argument alone and reads no manager state, so it can be used
 * before Initialize.
 */
#include "module/services/FirebaseManager.h"

#include <cctype>

#include "engine/json/JsonRead.h"
#include "engine/runtime/Log.h"
#include "module/core/TokenMask.h"

using Quorvane::Engine::Json;
using Quorvane::Engine::JsonRead;
using Quorvane::Engine::Log;

namespace {

constexpr const char* kMask = "***";

}  // namespace

void FirebaseManager::Initialize(const std::string& dataJSON)
{
    // None acts as an off switch: the JSON isn't read at all, and since no branch name maps to
    // None, the host can't set it.
    if (mBranch == BranchTarget::None)
    {
        return;
    }
    SetBranchTargetAndToken(dataJSON);
}

void FirebaseManager::SetBranchTargetAndToken(const std::string& dataJSON)
{
    std::optional<Json> document = JsonRead::TryParse(dataJSON);
    if (!document || !document->is_object())
    {
        // Not an object: branch and token stay as they were.
        Log::Warning("[FirebaseManager.SetBranchTarget] JSON is not an object; branch and token are kept");
        return;
    }
    if (!document->contains("branchName") || !document->contains("token"))
    {
        Log::Error("[FirebaseManager.SetBranchTarget] JSON doesn't contain key [branchName] or [token]");
        return;
    }
    std::string branchName = JsonRead::AsText((*document)["branchName"]).value_or("");
    std::optional<std::string> token = JsonRead::AsText((*document)["token"]);
    // Names are matched exactly, including case, so "production" is invalid. An invalid name keeps
    // the current branch, while the token is still replaced.
    if (branchName == "Production")
    {
        mBranch = BranchTarget::Production;
    }
    else if (branchName == "Develop")
    {
        mBranch = BranchTarget::Develop;
    }
    else if (branchName == "Test")
    {
        mBranch = BranchTarget::Test;
    }
    else
    {
        Log::Error("[FirebaseManager.SetBranchTarget] Invalid branch name = " + branchName);
    }
    mSecrets.Add((*document)["token"]);
    mToken = token;
}

std::string FirebaseManager::MaskToken(const std::string& dataJSON)
{
    std::optional<Json> document = JsonRead::TryParse(dataJSON);
    if (document && document->is_object())
    {
        if (document->contains("token"))
        {
            (*document)["token"] = kMask;
        }
        // Writes one compact line; the replace handler substitutes invalid UTF-8, where the
        // default handler would throw.
        return document->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    // Broken text may still carry a token: mask each "token" member's value, quoted or not,
    // however the key is spelled and whatever the value is.
    std::string masked =
        Quorvane::Module::TokenMask::MaskMember(dataJSON, "token", std::string("\"") + kMask + "\"");
    const std::string key = "\"token\"";
    // Taken alone, this scan turns {"token": 12ab, x into {"token": "***", x: it finds the key,
    // passes the colon and blanks, and replaces the value up to the comma.
    for (std::size_t at = masked.find(key); at != std::string::npos; at = masked.find(key, at + 1))
    {
        std::size_t i = at + key.size();
        auto skipBlanks = [&] {
            while (i < masked.size() && std::isspace(static_cast<unsigned char>(masked[i])) != 0)
            {
                ++i;
            }
        };
        skipBlanks();
        if (i >= masked.size() || masked[i] != ':')
        {
            continue;
        }
        ++i;
        skipBlanks();
        std::size_t valueStart = i;
        if (i < masked.size() && masked[i] == '"')
        {
            for (++i; i < masked.size() && masked[i] != '"'; ++i)
            {
                // A backslash skips the character after it, so an escaped quote doesn't end the
                // value.
                i += masked[i] == '\\' ? 1 : 0;
            }
            // An unclosed string is masked to the end of the text. The bound also matters after a
            // final backslash, which pushes i past the size.
            i = i < masked.size() ? i + 1 : masked.size();
        }
        else
        {
            while (i < masked.size() && masked[i] != ',' && masked[i] != '}' &&
                   std::isspace(static_cast<unsigned char>(masked[i])) == 0)
            {
                ++i;
            }
        }
        masked.replace(valueStart, i - valueStart, std::string("\"") + kMask + "\"");
    }
    return masked;
}

const char* FirebaseManager::BranchName(BranchTarget branch)
{
    switch (branch)
    {
        case BranchTarget::None:
            return "None";
        case BranchTarget::Test:
            return "Test";
        case BranchTarget::Develop:
            return "Develop";
        case BranchTarget::Production:
            return "Production";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "None";
}

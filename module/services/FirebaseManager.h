#pragma once
// Records which branch of the remote data service the host works against and the access token
// for it. The module makes no remote queries of its own; the token is kept, never logged.

#include <cstdint>
#include <optional>
#include <string>

#include "module/core/LoggedSecrets.h"
#include "module/core/Singleton.h"

class FirebaseManager : public Singleton<FirebaseManager>
{
public:
    enum class BranchTarget : std::int32_t
    {
        None = 0,
        Test = 1,
        Develop = 2,
        Production = 3,
    };

    // Scene setting: the branch before the host names one; None turns the branch setting off.
    BranchTarget mBranch = BranchTarget::Production;

    // The host's branch JSON {"branchName": ..., "token": ...}.
    void Initialize(const std::string& dataJSON);
    BranchTarget CurrentBranch() const { return mBranch; }
    bool HasToken() const { return mToken.has_value(); }
    // For the parts that talk to the service; never for a log line.
    const std::optional<std::string>& Token() const { return mToken; }

    // The branch JSON with the value of its "token" member replaced by "***", for log lines. Text
    // that is not JSON has anything that looks like a token member masked the same way.
    static std::string MaskToken(const std::string& dataJSON);
    static const char* BranchName(BranchTarget branch);

private:
    void SetBranchTargetAndToken(const std::string& dataJSON);

    std::optional<std::string> mToken;
    // Every token this manager was given stays out of the log.
    Quorvane::Module::LoggedSecrets mSecrets;
};

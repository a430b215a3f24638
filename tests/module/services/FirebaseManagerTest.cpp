/*
 * Checks how a JSON document passed to Initialize changes a manager's branch and token, and how
 * the token is kept out of text. The fixture adds the manager to a scene object, and the tests set
 * mBranch by hand before Initialize, since a branch of None makes that call change nothing.
 * Parsing and masking run from tables of cases, with MaskToken tested on plain strings. The last
 * test goes through the log instead, where a stored token is masked until its manager is
 * destroyed.
 */
#include "module/services/FirebaseManager.h"

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "tests/support/PlayerFixture.h"

using Branch = FirebaseManager::BranchTarget;

namespace {

class FirebaseManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    FirebaseManagerTest() { firebase = GetScene().CreateObject("Firebase")->AddComponent<FirebaseManager>(); }
    // Belongs to its scene object, so it must not be used once that object is destroyed.
    FirebaseManager* firebase = nullptr;
};

// The same message is expected whichever of the two keys is absent.
const char* kMissing = "[FirebaseManager.SetBranchTarget] JSON doesn't contain key [branchName] or [token]";

}  // namespace

TEST_F(FirebaseManagerTest, TheBranchDocumentSetsBranchAndToken)
{
    struct Case
    {
        const char* name;
        const char* json;
        Branch expectedBranch;
        const char* expectedToken;  // none: unchanged from "old"
        // Null skips the log check, so such a row says nothing about what was logged.
        const char* log;
    };
    // Names match by exact case, and an unknown one still stores the token: "production" ends at
    // Develop with t4. A missing key blocks both values: the document with only "Test" stays at
    // Develop with "old".
    const Case cases[] = {
        {"production", R"({"branchName":"Production","token":"t1"})", Branch::Production, "t1", nullptr},
        {"develop", R"({"branchName":"Develop","token":"t2"})", Branch::Develop, "t2", nullptr},
        {"test", R"({"branchName":"Test","token":"t3"})", Branch::Test, "t3", nullptr},
        {"lower case name", R"({"branchName":"production","token":"t4"})", Branch::Develop, "t4",
         "[FirebaseManager.SetBranchTarget] Invalid branch name = production"},
        {"no token", R"({"branchName":"Test"})", Branch::Develop, nullptr, kMissing},
        {"no branch name", R"({"token":"t5"})", Branch::Develop, nullptr, kMissing},
        {"not an object", R"(["Test","t6"])", Branch::Develop, nullptr, nullptr},
        {"not JSON", R"({"branchName":"Test","token":"t7")", Branch::Develop, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // One manager serves all rows, so branch and token are put back first; the "test" row, for
        // instance, leaves Test and t3 behind.
        firebase->mBranch = Branch::Develop;
        firebase->Initialize(R"({"branchName":"Develop","token":"old"})");
        // Cleared after the baseline call, so that a matching line can only come from the row's
        // own document.
        Logs().Clear();
        firebase->Initialize(c.json);
        EXPECT_EQ(firebase->CurrentBranch(), c.expectedBranch) << c.name;
        EXPECT_EQ(firebase->Token().value_or(""), c.expectedToken != nullptr ? c.expectedToken : "old")
            << c.name;
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logs().Has(c.log)) << c.name;
        }
    }
}

TEST_F(FirebaseManagerTest, WithTheSceneBranchAtNoneNothingChanges)
{
    // The document is valid, so only the None set here can keep its branch and token from being
    // taken.
    firebase->mBranch = Branch::None;
    firebase->Initialize(R"({"branchName":"Test","token":"secret"})");
    EXPECT_EQ(firebase->CurrentBranch(), Branch::None);
    EXPECT_FALSE(firebase->HasToken());
}

TEST_F(FirebaseManagerTest, MaskingHidesTheTokenInGoodAndBrokenDocuments)
{
    struct Case
    {
        const char* json;
        const char* masked;
    };
    // Documents that parse come back compact, with key order kept and even the number 12345
    // replaced by the text "***". Broken ones keep their own spacing and key spelling, and only
    // the value changes. An escaped quote does not end a value, and an unclosed string gains a
    // closing quote after the mask.
    const Case cases[] = {
        {R"({"branchName":"Test","token":"s3cr3t"})", R"({"branchName":"Test","token":"***"})"},
        {R"({"token": 12345, "branchName": "Test"})", R"({"token":"***","branchName":"Test"})"},
        {R"({"branchName":"Test"})", R"({"branchName":"Test"})"},
        {R"({"branchName":"Test","token":"s3cr\"3t")", R"({"branchName":"Test","token":"***")"},
        {R"({"token" : s3cr3t, "branchName":"Test")", R"({"token" : "***", "branchName":"Test")"},
        {R"({"token":"s3cr3t)", R"({"token":"***")"},
        {"not json at all", "not json at all"},
        // Every spelling of the name, and values that are not text.
        {R"({"branchName":"Test","\u0074oken":"s3cr3t"})", R"({"branchName":"Test","token":"***"})"},
        {R"({"branchName":"Test","\u0074oken":"s3cr3t")", R"({"branchName":"Test","\u0074oken":"***")"},
        {R"({"token":{"v":"s3cr3t","w":[1]},"branchName":"Test")", R"({"token":"***","branchName":"Test")"},
        {R"({"token":["s3cr3t", "x"], "branchName":"Test")", R"({"token":"***", "branchName":"Test")"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FirebaseManager::MaskToken(c.json), c.masked) << c.json;
    }
}

TEST_F(FirebaseManagerTest, AStoredTokenStaysOutOfEveryLaterLogLineWhileTheManagerLives)
{
    firebase->mBranch = Branch::Test;
    // The token is an object here, yet it is the string inside it that later lines must hide.
    firebase->Initialize(R"({"branchName":"Test","token":{"inner":"s3cr3t-inner"}})");
    Quorvane::Engine::Log::Info("later s3cr3t-inner, escaped \"s3cr3t-inner\"");
    EXPECT_TRUE(Logs().Has("later ***, escaped \"***\""));
    // Removed at once, because the next log line must already find the manager gone.
    GetScene().DestroyImmediate(&firebase->GetSceneObject());
    Quorvane::Engine::Log::Info("gone s3cr3t-inner");
    EXPECT_TRUE(Logs().Has("gone s3cr3t-inner"));
}

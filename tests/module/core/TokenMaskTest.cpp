#include "module/core/TokenMask.h"

#include <gtest/gtest.h>

#include "module/core/LoggedSecrets.h"
#include "tests/support/LogCapture.h"

using Quorvane::Module::LoggedSecrets;
using Quorvane::Module::TokenMask;

namespace {

TEST(TokenMaskTest, HidesTheMemberValueWhereverTheKeyStands)
{
    struct Case
    {
        std::string text;
        std::string masked;
    };
    const std::vector<Case> cases = {
        {R"({"Quorvane-Token":"abc123","url":"u"})", R"({"Quorvane-Token":"***","url":"u"})"},
        {R"({"Quorvane-Token" :  "a\"b" , "x":1})", R"({"Quorvane-Token" :  "***" , "x":1})"},
        // A document held as a string: the quotes are escaped.
        {R"({"serverInfo":"{\"Quorvane-Token\":\"abc123\",\"Quorvane-Token-Type\":\"Bearer\"}"})",
         R"({"serverInfo":"{\"Quorvane-Token\":\"***\",\"Quorvane-Token-Type\":\"Bearer\"}"})"},
        // Not a string, and text cut off in the middle of the value.
        {R"({"Quorvane-Token": 123456, "a": 1})", R"({"Quorvane-Token": ***, "a": 1})"},
        {R"({"Quorvane-Token": "abc12)", R"({"Quorvane-Token": "***)"},
        {R"({"Quorvane-Token":)", R"({"Quorvane-Token":***)"},
        // Other members are left alone: the type, the bare word, a key without a colon.
        {R"({"Quorvane-Token-Type":"Bearer","note":"Quorvane-Token"})",
         R"({"Quorvane-Token-Type":"Bearer","note":"Quorvane-Token"})"},
        {"", ""},
        // Every spelling JSON allows for the name; values that are objects or arrays go whole.
        {R"({"Quorvane-\u0054oken":"abc123"})", R"({"Quorvane-\u0054oken":"***"})"},
        {R"({"\u0051uorvane\u002dToken" : 42})", R"({"\u0051uorvane\u002dToken" : ***})"},
        {R"({"Quorvane-Token":{"v":"abc123","w":["x}",{"y":2}]},"url":"u"})",
         R"({"Quorvane-Token":***,"url":"u"})"},
        {R"({"Quorvane-Token":["abc123","def456")", R"({"Quorvane-Token":***)"},
        {R"({"serverInfo":"{\"Quorvane-\\u0054oken\":\"abc123\"}"})",
         R"({"serverInfo":"{\"Quorvane-\\u0054oken\":\"***\"}"})"},
        {R"({"serverInfo":"{\"Quorvane-Token\":{\"v\":\"abc123\"}}","x":1)",
         R"({"serverInfo":"{\"Quorvane-Token\":***}","x":1)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TokenMask::MaskMember(c.text, "Quorvane-Token"), c.masked) << c.text;
    }
}

TEST(TokenMaskTest, HidesKnownValuesAndTheQuotedInputOfParserMessages)
{
    EXPECT_EQ(TokenMask::MaskValues("a secret1 b secret1", {"secret1", "no"}), "a *** b ***");
    EXPECT_EQ(TokenMask::MaskValues("keep abc", {"abc", ""}), "keep abc");
    std::string message = "syntax error while parsing value - invalid literal; last read: '\"sec'";
    EXPECT_EQ(TokenMask::MaskParserMessage(message, R"({"Quorvane-Token":"sec)", "Quorvane-Token"),
              "syntax error while parsing value - invalid literal");
    EXPECT_EQ(TokenMask::MaskParserMessage(message, R"({"other":"x)", "Quorvane-Token"), message);
}

TEST(LoggedSecretsTest, KnownValuesAreHiddenWhileTheHolderLivesAndTheOldestGoBeyondTheBound)
{
    Quorvane::Testing::LogCapture logs;
    {
        LoggedSecrets secrets;
        secrets.Add(Quorvane::Engine::Json{{"inner", "deep-secret"}, {"n", 5}});
        // The object's text and its one string, then tokens up to the bound.
        for (std::size_t i = 0; i < LoggedSecrets::kMaxKept - 2; ++i)
        {
            secrets.Add("token-" + std::to_string(i));
        }
        Quorvane::Engine::Log::Info("a deep-secret and token-0");
        EXPECT_TRUE(logs.Has("a *** and ***"));
        // One more: the oldest value (the object's text) goes; its inner string is still kept.
        secrets.Add(std::string("token-last"));
        Quorvane::Engine::Log::Info("token-last, token-0, deep-secret");
        EXPECT_TRUE(logs.Has("***, ***, ***"));
        secrets.Add(std::string("token-newer"));
        Quorvane::Engine::Log::Info("deep-secret");
        EXPECT_TRUE(logs.Has("deep-secret"));
    }
    Quorvane::Engine::Log::Info("token-last gone");
    EXPECT_TRUE(logs.Has("token-last gone"));
}

}  // namespace

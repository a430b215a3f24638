/*
 * Follows a user profile from text to its feature flags, which takes two steps. Decode parses the
 * record and keeps the permission data; Initialize then decodes customSetting from it, and until
 * that call the flags read false. customSetting takes effect when deviceSetting is present beside
 * it. Errors split the same way: wrong shapes throw from Decode, a broken setting text from
 * Initialize.
 */
#include "module/scheme/UserProfile.h"

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::Scheme {
namespace {

TEST(UserProfileTest, InitializeDecodesTheCustomSettingWhenBothMembersArePresent)
{
    Testing::LogCapture logs;
    const std::string text =
        R"({"objectId":"U1","permission":{"deviceSetting":{"limit":3},)"
        R"("customSetting":{"customBranding":true,"inAppEdit":true,"floorplanWatermarkHide":false}}})";
    UserProfile profile = UserProfile::Decode(text);
    EXPECT_TRUE(logs.Has("[UserProfile.Decode] Permission data = " + text));
    EXPECT_EQ(profile.UID(), "U1");
    EXPECT_FALSE(profile.IsCustomBranding());  // until Initialize runs
    profile.Initialize();
    EXPECT_TRUE(profile.IsCustomBranding());
    EXPECT_TRUE(profile.IsInAPPEdit());
    EXPECT_FALSE(profile.IsHideFloorPlanWaterMark());
}

TEST(UserProfileTest, CustomSettingGivenAsTextIsDecodedToo)
{
    // customSetting is a string that holds JSON here, so its content is parsed in a second pass. A
    // flag it leaves out reads false.
    UserProfile profile = UserProfile::Decode(
        R"({"permission":{"deviceSetting":{},"customSetting":"{\"floorplanWatermarkHide\":true}"}})");
    profile.Initialize();
    EXPECT_TRUE(profile.IsHideFloorPlanWaterMark());
    EXPECT_FALSE(profile.IsCustomBranding());
}

TEST(UserProfileTest, AMissingMemberGivesAllFlagsFalseAndNamesTheFirstMissingKey)
{
    struct Case
    {
        const char* json;
        const char* missing;
    };
    // The first row asks for customBranding, yet the flag stays false because deviceSetting is
    // missing. An empty permission names deviceSetting alone, as the check stops at the first
    // missing key. Without a permission no key is looked up, so nothing is logged.
    const Case cases[] = {
        {R"({"permission":{"customSetting":{"customBranding":true}}})", "deviceSetting"},
        {R"({"permission":{"deviceSetting":{}}})", "customSetting"},
        {R"({"permission":{}})", "deviceSetting"},
        {R"({"objectId":"U2"})", nullptr},
    };
    for (const Case& c : cases)
    {
        Testing::LogCapture logs;
        UserProfile profile = UserProfile::Decode(std::string(c.json));
        profile.Initialize();
        EXPECT_FALSE(profile.IsCustomBranding()) << c.json;
        EXPECT_FALSE(profile.IsInAPPEdit()) << c.json;
        EXPECT_FALSE(profile.IsHideFloorPlanWaterMark()) << c.json;
        if (c.missing != nullptr)
        {
            EXPECT_EQ(
                logs.Count(std::string("[Utility.IsContainsKey] Current data map doesn't contain key = ") +
                           c.missing),
                1)
                << c.json;
        }
        EXPECT_EQ(logs.CountPrefix("[Utility.IsContainsKey]"), c.missing != nullptr ? 1 : 0) << c.json;
    }
}

TEST(UserProfileTest, EmptyAbsentOrNullTextGivesADefaultProfile)
{
    // The text null is valid JSON, but it is treated like no text at all and does not throw.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("null")})
    {
        UserProfile profile = UserProfile::Decode(text);
        EXPECT_EQ(profile.UID(), std::nullopt);
        EXPECT_EQ(profile.GetCustomSetting(), CustomSetting());
    }
}

TEST(UserProfileTest, BadJsonFailsInTheDecoder)
{
    for (const char* bad :
         {"{", "[]", R"({"permission":[1]})", R"({"permission":"text"})", R"({"objectId":[]})"})
    {
        EXPECT_THROW(UserProfile::Decode(std::string(bad)), Engine::JsonError) << bad;
    }
    // Decode accepts this record because customSetting may be text; the lone brace is parsed in
    // Initialize, which is where it throws. deviceSetting is just the number 1 here: its presence
    // is enough to get that far.
    UserProfile profile =
        UserProfile::Decode(std::string(R"({"permission":{"deviceSetting":1,"customSetting":"{"}})"));
    EXPECT_THROW(profile.Initialize(), Engine::JsonError);
    EXPECT_THROW(CustomSetting::Decode(R"({"inAppEdit":"perhaps"})"), Engine::JsonError);
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

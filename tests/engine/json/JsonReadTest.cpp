/*
 * Checks how JSON text is parsed and how its members are read into typed values. Text has to pass
 * a nesting check before it is decoded; Parse reports a failure by throwing JsonError, TryParse by
 * an empty result. The typed reads write into a variable that already holds a default: an absent
 * key leaves it alone, a convertible value replaces it, and a wrong type throws an error naming
 * the key. Null empties the optional types but is an error for int and bool.
 */
#include "engine/json/JsonRead.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(JsonReadTest, MembersReadAsTextGiveStringsThemselvesAndOtherValuesTheirJson)
{
    Json request = JsonRead::Parse(
        R"({"flow":"preview","buildingsData":{"objectId":"B1","index":2},"panoramasData":"[{\"objectId\":\"P1\"}]",)"
        R"("markersData":[1,2.5,true],"isTopLogo":true,"count":7,"none":null})");
    EXPECT_EQ(JsonRead::MemberAsText(request, "flow"), "preview");
    // The members keep the order of the source text; sorted keys would put index before objectId.
    EXPECT_EQ(JsonRead::MemberAsText(request, "buildingsData"), R"({"objectId":"B1","index":2})");
    // This member is a string that itself contains JSON. It comes back without outer quotes and
    // escapes, so a caller gets the same kind of text whether the sender nested the value or
    // encoded it as a string.
    EXPECT_EQ(JsonRead::MemberAsText(request, "panoramasData"), R"([{"objectId":"P1"}])");
    EXPECT_EQ(JsonRead::MemberAsText(request, "markersData"), "[1,2.5,true]");
    EXPECT_EQ(JsonRead::MemberAsText(request, "isTopLogo"), "true");
    EXPECT_EQ(JsonRead::MemberAsText(request, "count"), "7");
    // Null and missing give the same result, so a caller cannot tell them apart here. A value that
    // is not an object gives it too, without throwing.
    EXPECT_EQ(JsonRead::MemberAsText(request, "none"), std::nullopt);
    EXPECT_EQ(JsonRead::MemberAsText(request, "missing"), std::nullopt);
    EXPECT_EQ(JsonRead::MemberAsText(Json::array(), "flow"), std::nullopt);
}

TEST(JsonReadTest, ParseReportsTheReadersErrorAndBlankTextIsNull)
{
    EXPECT_TRUE(JsonRead::Parse("").is_null());
    EXPECT_TRUE(JsonRead::Parse("  \n").is_null());
    // Covers text that breaks off, a member without a value, plain words, and an extra brace after
    // a complete document.
    for (const char* bad : {"{", "{\"a\":}", "[1,2", "not json", "{\"a\":1}}"})
    {
        try
        {
            JsonRead::Parse(bad);
            // Reached only when Parse returned without throwing.
            ADD_FAILURE() << "parsed: " << bad;
        }
        catch (const JsonError& e)
        {
            EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(JsonRead::TryParse(bad).has_value());
    }
}

TEST(JsonReadTest, DocumentsNestedDeeperThanTheLimitAreRefusedBeforeDecoding)
{
    // An empty close leaves the brackets open: nested(3, "[", "") gives "[[[".
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
        {
            text += open;
        }
        for (int i = 0; i < depth; ++i)
        {
            text += close;
        }
        return text;
    };
    const int limit = JsonRead::kMaxDepth;
    // Exactly at the limit is still accepted: 64 opening and 64 closing brackets make 128
    // characters.
    EXPECT_EQ(JsonRead::Parse(nested(limit, "[", "]")).dump().size(), static_cast<std::size_t>(2 * limit));
    std::string objects;
    for (int i = 0; i < limit; ++i)
    {
        objects += "{\"a\":";
    }
    // Objects count towards the same limit as arrays; the innermost value 1 adds no level.
    EXPECT_TRUE(
        JsonRead::Parse(objects + "1" + std::string(static_cast<std::size_t>(limit), '}')).is_object());
    // Brackets inside strings do not count; escaped quotes do not end a string.
    EXPECT_TRUE(JsonRead::Parse("{\"a\":\"" + nested(100000, "[", "") + "\\\"{\"}").is_object());
    // The first text is one level too deep. The third is also unclosed, yet must be refused for
    // its depth and not as a parse error, which shows that the check runs first. The last hides
    // its depth inside a member of an ordinary object.
    for (const std::string& deep : {nested(limit + 1, "[", "]"), nested(10000, "{\"a\":", "}"),
                                    nested(100000, "[", ""), "{\"extra\":" + nested(10000, "[", "]") + "}"})
    {
        EXPECT_FALSE(JsonRead::IsWithinDepth(deep));
        try
        {
            JsonRead::Parse(deep);
            ADD_FAILURE() << "parsed " << deep.size() << " bytes";
        }
        catch (const JsonError& e)
        {
            EXPECT_EQ(std::string(e.what()), "JSON nests deeper than 64 levels");
        }
        EXPECT_FALSE(JsonRead::TryParse(deep).has_value());
    }
}

TEST(JsonReadTest, TypedReadsConvertCompatibleValuesAndLeaveDefaultsForAbsentKeys)
{
    Json object = JsonRead::Parse(
        R"({"s":"text","sNum":12,"sFloat":1.5,"sBool":false,"sNull":null,"i":35,"iFloat":150.0,"iText":" -7 ",)"
        R"("b":true,"bText":"False","bInt":1,"map":{"x":1,"y":"2.5","w":-3.25}})");
    // One variable goes through all the reads, so each check depends on the read just before it,
    // and the null at the end has to clear the text "false".
    std::optional<std::string> s = "default";
    JsonRead::ReadString(object, "absent", s);
    EXPECT_EQ(s, "default");
    JsonRead::ReadString(object, "s", s);
    EXPECT_EQ(s, "text");
    JsonRead::ReadString(object, "sNum", s);
    EXPECT_EQ(s, "12");
    JsonRead::ReadString(object, "sFloat", s);
    EXPECT_EQ(s, "1.5");
    JsonRead::ReadString(object, "sBool", s);
    EXPECT_EQ(s, "false");
    JsonRead::ReadString(object, "sNull", s);
    EXPECT_EQ(s, std::nullopt);

    std::int32_t i = 4;
    JsonRead::ReadInt(object, "absent", i);
    EXPECT_EQ(i, 4);
    JsonRead::ReadInt(object, "i", i);
    EXPECT_EQ(i, 35);
    // A number written as 150.0 is whole and fits an int. The text member after it is accepted
    // despite the blanks around -7.
    JsonRead::ReadInt(object, "iFloat", i);
    EXPECT_EQ(i, 150);
    JsonRead::ReadInt(object, "iText", i);
    EXPECT_EQ(i, -7);

    bool b = false;
    JsonRead::ReadBool(object, "b", b);
    EXPECT_TRUE(b);
    // The variable is true at this point, so the false must come from the text, capital letter
    // included. The integer 1 then turns it back.
    JsonRead::ReadBool(object, "bText", b);
    EXPECT_FALSE(b);
    JsonRead::ReadBool(object, "bInt", b);
    EXPECT_TRUE(b);

    // Reading merges into the map that is there. Known keys keep their place and take the new
    // value, z keeps 0 because the JSON lacks it, and the new key w goes to the end.
    std::optional<FloatMap> map = FloatMap{{"x", 0.0f}, {"y", 0.0f}, {"z", 0.0f}};
    JsonRead::ReadFloatMap(object, "map", map);
    ASSERT_TRUE(map.has_value());
    ASSERT_EQ(map->size(), 4u);
    auto it = map->begin();
    EXPECT_EQ(it->first, "x");
    EXPECT_EQ(it->second, 1.0f);
    ++it;
    EXPECT_EQ(it->first, "y");
    EXPECT_EQ(it->second, 2.5f);
    ++it;
    EXPECT_EQ(it->first, "z");
    EXPECT_EQ(it->second, 0.0f);
    ++it;
    EXPECT_EQ(it->first, "w");
    EXPECT_EQ(it->second, -3.25f);
}

TEST(JsonReadTest, WrongValueTypesFailNamingTheKey)
{
    struct Case
    {
        const char* json;
        const char* kind;
    };
    // The integer 4294967296 is 2 to the power 32, which a plain narrowing to 32 bits would turn
    // into 0. For bool, 1.0 is refused although the integer 1 is accepted. A map fails as a whole
    // when one of its values is not a number.
    const Case cases[] = {
        {R"({"k":{}})", "string"},      {R"({"k":[1]})", "string"},     {R"({"k":"abc"})", "int"},
        {R"({"k":1.5})", "int"},        {R"({"k":null})", "int"},       {R"({"k":true})", "int"},
        {R"({"k":4294967296})", "int"}, {R"({"k":"yes"})", "bool"},     {R"({"k":null})", "bool"},
        {R"({"k":1.0})", "bool"},       {R"({"k":[1]})", "map"},        {R"({"k":"x"})", "map"},
        {R"({"k":{"x":"a"}})", "map"},  {R"({"k":{"x":null}})", "map"}, {R"({"k":5})", "object"},
    };
    for (const Case& c : cases)
    {
        Json object = JsonRead::Parse(c.json);
        std::optional<std::string> s;
        std::int32_t i = 0;
        bool b = false;
        std::optional<FloatMap> map;
        std::optional<Json> any;
        // Chooses the reader to call; a kind not named in the chain below goes to ReadObject.
        std::string kind = c.kind;
        try
        {
            if (kind == "string")
            {
                JsonRead::ReadString(object, "k", s);
            }
            else if (kind == "int")
            {
                JsonRead::ReadInt(object, "k", i);
            }
            else if (kind == "bool")
            {
                JsonRead::ReadBool(object, "k", b);
            }
            else if (kind == "map")
            {
                JsonRead::ReadFloatMap(object, "k", map);
            }
            else
            {
                JsonRead::ReadObject(object, "k", any);
            }
            ADD_FAILURE() << "accepted " << c.json << " as " << kind;
        }
        catch (const JsonError& e)
        {
            // The search text has no closing quote, so a path that goes on below k, as it may for
            // a bad map entry, matches too.
            EXPECT_NE(std::string(e.what()).find("Path 'k"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonReadTest, NullMapsAndObjectsReadAsNone)
{
    Json object = JsonRead::Parse(R"({"map":null,"permission":null,"other":{"a":[1]}})");
    // Starts with a value, so the check fails if null merely leaves the variable alone.
    std::optional<FloatMap> map = FloatMap{{"x", 1.0f}};
    JsonRead::ReadFloatMap(object, "map", map);
    EXPECT_FALSE(map.has_value());
    std::optional<Json> any = Json::object();
    JsonRead::ReadObject(object, "permission", any);
    EXPECT_FALSE(any.has_value());
    JsonRead::ReadObject(object, "other", any);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ((*any)["a"][0], 1);
}

}  // namespace
}  // namespace Quorvane::Engine

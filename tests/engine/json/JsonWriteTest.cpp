/*
 * Checks the exact text of compact JSON and that floats survive a round trip. Values pass through
 * a JsonWrite helper or straight into a Json value, Compact turns that into text, and the float
 * tests hand the result to JsonRead.
 */
#include "engine/json/JsonWrite.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/json/JsonRead.h"

namespace Quorvane::Engine {
namespace {

TEST(JsonWriteTest, FloatsPrintInTheirShortestFormWithADecimalPoint)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Whole numbers keep ".0", so they still read as floats. 147.7925f must print with just these
    // digits; widened to double first, it would show a long tail.
    const Case cases[] = {
        {0.0f, "0.0"}, {209.0f, "209.0"}, {-209.0f, "-209.0"}, {147.7925f, "147.7925"}, {0.1f, "0.1"},
        {1.5f, "1.5"}, {60.0f, "60.0"},   {-0.5f, "-0.5"},     {123456.7f, "123456.7"}, {0.0001f, "0.0001"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(JsonWrite::Compact(JsonWrite::Float(c.value)), c.text);
    }
}

TEST(JsonWriteTest, FloatsSurviveWriteThenRead)
{
    // Includes the largest negative float and the smallest normal one. The comparison has no
    // tolerance, so a single lost bit fails.
    for (float value : {0.0f, 147.79248f, -3.4028235e38f, 1.17549435e-38f, 0.333333343f, 89.99999f, 1e-7f})
    {
        std::string text = JsonWrite::Compact(JsonWrite::Float(value));
        EXPECT_EQ(JsonRead::ToFloat(JsonRead::Parse(text), "v"), value) << text;
    }
}

TEST(JsonWriteTest, NonFiniteFloatsAreWrittenAsTextTheReaderTakesBack)
{
    // JSON has no number for infinity or NaN, hence the quoted words.
    EXPECT_EQ(JsonWrite::Compact(JsonWrite::Float(std::numeric_limits<float>::infinity())), R"("Infinity")");
    EXPECT_EQ(JsonWrite::Compact(JsonWrite::Float(-std::numeric_limits<float>::infinity())),
              R"("-Infinity")");
    EXPECT_EQ(JsonWrite::Compact(JsonWrite::Float(std::numeric_limits<float>::quiet_NaN())), R"("NaN")");
    // NaN is unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(JsonRead::ToFloat(Json("NaN"), "v")));
    EXPECT_EQ(JsonRead::ToFloat(Json("-Infinity"), "v"), -std::numeric_limits<float>::infinity());
}

TEST(JsonWriteTest, ObjectsAreCompactInInsertionOrderWithNullsForAbsentValues)
{
    Json object = Json::object();
    object["objectId"] = JsonWrite::String("M1");
    // An absent value is written as null; the key is not left out.
    object["currentPanoramaId"] = JsonWrite::String(std::nullopt);
    object["position"] = JsonWrite::Map(FloatMap{{"x", 0.0f}, {"y", 0.0f}, {"z", -209.0f}});
    object["nextRotation"] = JsonWrite::Map(std::nullopt);
    // Quotes and the line break are escaped, while letters outside ASCII stay as they are.
    object["name"] = JsonWrite::String("Sofa \"Ålesund\" — 沙发 أريكة\n");
    object["useCustomIcon"] = false;
    EXPECT_EQ(JsonWrite::Compact(object),
              R"({"objectId":"M1","currentPanoramaId":null,"position":{"x":0.0,"y":0.0,"z":-209.0},)"
              R"("nextRotation":null,"name":"Sofa \"Ålesund\" — 沙发 أريكة\n","useCustomIcon":false})");
}

TEST(JsonWriteTest, InvalidUtf8IsReplacedInsteadOfFailing)
{
    // The literal is split because b is a hex digit and would otherwise join the \xff escape. The
    // byte 0xff never occurs in UTF-8 and becomes U+FFFD, the three bytes EF BF BD.
    Json value = std::string(
        "a\xff"
        "b");
    EXPECT_EQ(JsonWrite::Compact(value),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

}  // namespace
}  // namespace Quorvane::Engine

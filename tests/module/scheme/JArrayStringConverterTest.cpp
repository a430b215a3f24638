/*
 * Checks the converter that carries a JSON array as compact text, with ReadJson turning the array
 * into a string and WriteJson parsing the string back.
 */
#include "module/scheme/JArrayStringConverter.h"

#include <gtest/gtest.h>

#include "engine/json/JsonError.h"
#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "tests/support/LogCapture.h"

namespace Quorvane::Module::Scheme {
namespace {

TEST(JArrayStringConverterTest, CarriesAnArrayAsItsText)
{
    EXPECT_EQ(JArrayStringConverter::ReadJson(Engine::JsonRead::Parse(R"([1,"two",{"x":3.5}])")),
              R"([1,"two",{"x":3.5}])");
    EXPECT_EQ(JArrayStringConverter::ReadJson(Engine::JsonRead::Parse(R"({"a":1})")), std::nullopt);
    // The kind of the JSON value decides, not its content: a string that looks like an array is
    // still refused.
    EXPECT_EQ(JArrayStringConverter::ReadJson(Engine::JsonRead::Parse(R"("[1]")")), std::nullopt);

    std::optional<Engine::Json> array = JArrayStringConverter::WriteJson(std::string(R"([ 1 , "two" ])"));
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(Engine::JsonWrite::Compact(*array), R"([1,"two"])");
    // Text that does not parse to an array throws, whereas a C++ argument of the wrong type, or an
    // empty optional, just logs and gives nothing.
    EXPECT_THROW(JArrayStringConverter::WriteJson(std::string(R"({"a":1})")), Engine::JsonError);
    EXPECT_THROW(JArrayStringConverter::WriteJson(std::string("[1,")), Engine::JsonError);

    Testing::LogCapture logs;
    EXPECT_FALSE(JArrayStringConverter::WriteJson(7).has_value());
    EXPECT_FALSE(JArrayStringConverter::WriteJson(std::optional<std::string>()).has_value());
    EXPECT_EQ(logs.Count("[JArrayStringConverter.WriteJson] Invalid value type"), 2);
}

}  // namespace
}  // namespace Quorvane::Module::Scheme

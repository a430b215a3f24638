/*
 * Checks the two text steps that read shader source: collecting property declarations from comment
 * lines and replacing include lines by file contents. Both work on plain strings and report
 * failures with a line number counted from 1. The include test writes its files to a temporary
 * folder, resolves them and removes the folder at the end.
 */
#include "engine/graphics/Shader.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(ShaderTest, ParsesEveryKindOfPropertyDeclaration)
{
    const std::string source =
        "// @property texture _MainTex\n"
        "// @property texture _Mask white\n"
        "// @property float _isRightEye 0\n"
        "// @property float _U_Angle_Range 90\n"
        "// @property int _isTranspose 3\n"
        "// @property color _Tint 0.5 0.25 1 0\n"
        "uniform float notDeclared;\n";
    std::vector<ShaderProperty> properties;
    ASSERT_TRUE(Shader::ParseProperties(source, properties));
    // Seven lines give six properties, in source order; a plain uniform is not a declaration.
    ASSERT_EQ(properties.size(), 6u);
    EXPECT_EQ(properties[0].name, "_MainTex");
    EXPECT_EQ(properties[0].type, ShaderPropertyType::Texture);
    EXPECT_FALSE(properties[0].whiteTexture);
    EXPECT_TRUE(properties[1].whiteTexture);
    EXPECT_EQ(properties[3].type, ShaderPropertyType::Float);
    EXPECT_FLOAT_EQ(properties[3].floatValue, 90.0f);
    EXPECT_EQ(properties[4].type, ShaderPropertyType::Int);
    EXPECT_EQ(properties[4].intValue, 3);
    EXPECT_EQ(properties[5].colorValue, Color(0.5f, 0.25f, 1.0f, 0.0f));
}

TEST(ShaderTest, RejectsMalformedDeclarations)
{
    // In turn: an unknown type, a missing name, a default that is no number, a colour with too few
    // values and a texture default that is not known.
    const std::vector<std::string> cases = {
        "// @property vector _Bad\n",           "// @property float\n",
        "// @property float _Speed fast\n",     "// @property color _Tint 1 1\n",
        "// @property texture _MainTex grey\n",
    };
    for (const std::string& source : cases)
    {
        std::vector<ShaderProperty> properties;
        std::string error;
        EXPECT_FALSE(Shader::ParseProperties(source, properties, &error)) << source;
        EXPECT_NE(error.find("line 1"), std::string::npos) << source;
    }
}

}  // namespace
// Shared shader code comes in through include lines, from the include folder only.
TEST(ShaderTest, IncludeLinesAreReplacedByTheirFiles)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane_shader_includes";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before it is read back.
    auto write = [&folder](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write("Inner.glsl", "float inner;\n");
    write("Outer.glsl", "float outer;\n#include \"Inner.glsl\"\n");
    // Includes itself, so only a limit on the nesting depth ends the expansion.
    write("Loop.glsl", "#include \"Loop.glsl\"\n");

    std::string resolved;
    ASSERT_TRUE(Shader::ResolveIncludes("a\n  #include \"Outer.glsl\"\nb\n", folder.string(), resolved));
    EXPECT_EQ(resolved, "a\nfloat outer;\nfloat inner;\n#line 3\n#line 3\nb\n");

    struct Case
    {
        const char* source;
        const char* error;
    };
    // The line number is that of the include in the outermost source. Names with a folder part are
    // refused, whether they lead up or down.
    const Case cases[] = {
        {"#include \"Missing.glsl\"\n", "line 1: no include file "},
        {"x\n#include \"../Outer.glsl\"\n", "line 2: bad include line: "},
        {"#include \"sub/Outer.glsl\"\n", "line 1: bad include line: "},
        {"#include Outer.glsl\n", "line 1: bad include line: "},
        {"#include \"Outer.glsl\" trailing\n", "line 1: bad include line: "},
        {"#include \"Loop.glsl\"\n", "line 1: includes nested too deep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        std::string error;
        EXPECT_FALSE(Shader::ResolveIncludes(c.source, folder.string(), resolved, &error));
        // Compares only the start, since the messages may go on with a name or path.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace Quorvane::Engine

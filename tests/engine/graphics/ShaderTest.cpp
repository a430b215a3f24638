#include "engine/graphics/Shader.h"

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
}  // namespace Quorvane::Engine

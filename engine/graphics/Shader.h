#pragma once
// A GLSL ES 3.00 program found by name in the assets' shaders folder. Each file carries both
// stages (between `#ifdef VERTEX` and `#ifdef FRAGMENT`) and declares the properties a material
// may set, one per line:
//     // @property texture _MainTex black
//     // @property float _isRightEye 0
//     // @property int _isTranspose 0
//     // @property color _Tint 1 1 1 1
// so that a material can tell which properties its shader has. Shaders are shared and cached.
// Code shared by several shaders lives in "<shaders>/include/" and is pulled in by a line
//     #include "FullScreenVertex.glsl"
// which the loader replaces by that file's text before compiling.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/GLObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"

namespace Quorvane::Engine {

enum class ShaderPropertyType
{
    Texture,
    Float,
    Int,
    Color,
};

struct ShaderProperty
{
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    Color colorValue = Color::White();
    bool whiteTexture = false;  // an unset texture samples white instead of black
    int location = -1;
    int scaleOffsetLocation = -1;  // "<name>_ScaleOffset" (vec4: scale x, y, offset x, y), if used
};

class Shader : public Object
{
public:
    // The shader in "<assets>/shaders/<name>.glsl", compiled once; null (and an error line) when
    // the file is missing or does not compile.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Compiles a shader from source text; null and the reason on failure.
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& source,
                                              std::string* error = nullptr);
    // Replaces every `#include "file.glsl"` line by the text of <includeFolder>/file.glsl (itself
    // resolved, a few levels deep at most); false and the reason for a missing or bad include.
    static bool ResolveIncludes(const std::string& source, const std::string& includeFolder,
                                std::string& resolved, std::string* error = nullptr);
    // Reads the property declarations of a source text; false and the reason for a bad line.
    static bool ParseProperties(const std::string& source, std::vector<ShaderProperty>& properties,
                                std::string* error = nullptr);

    Shader(std::string name, GLProgram program, std::vector<ShaderProperty> properties);

    const std::vector<ShaderProperty>& GetProperties() const { return mProperties; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

    unsigned int GetProgram() const { return mProgram.Get(); }
    // Location of the engine's view uniform (mat4 uClipToWorld), -1 when the shader does not use it.
    int GetClipToWorldLocation() const { return mClipToWorldLocation; }

private:
    GLProgram mProgram;
    std::vector<ShaderProperty> mProperties;
    int mClipToWorldLocation = -1;
};

}  // namespace Quorvane::Engine

/*
 * Turns shader text into linked GL programs with a list of the properties they declare. Find goes
 * from a name to a file, expands its includes and passes the result to FromSource, which parses
 * the declarations, compiles the two stages and looks up uniform locations. Include expansion and
 * property parsing share one line walker and report the first bad line through an optional error
 * string. Successful shaders enter a process-wide cache that has no lock of its own, and compiling
 * needs a graphics device.
 */
#include "engine/graphics/Shader.h"

#include <GLES3/gl3.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Quorvane::Engine {

namespace {

// The trailing space belongs to the marker, so the type word starts right after it.
constexpr std::string_view kDeclaration = "// @property ";

bool ParseType(const std::string& word, ShaderPropertyType& type)
{
    static const std::map<std::string, ShaderPropertyType> types = {
        {"texture", ShaderPropertyType::Texture},
        {"float", ShaderPropertyType::Float},
        {"int", ShaderPropertyType::Int},
        {"color", ShaderPropertyType::Color},
    };
    auto found = types.find(word);
    if (found == types.end())
    {
        return false;
    }
    type = found->second;
    return true;
}

// Reads the default that may follow the name. A texture without one stays black, while a color
// must give all four channels or the line is bad.
bool ParseDefault(std::istringstream& words, ShaderProperty& property)
{
    std::string word;
    switch (property.type)
    {
        case ShaderPropertyType::Texture:
            if (words >> word)
            {
                if (word != "black" && word != "white")
                {
                    return false;
                }
                property.whiteTexture = word == "white";
            }
            return true;
        case ShaderPropertyType::Float:
            // A missing number fails with the stream at its end, which is accepted and keeps the 0
            // from ShaderProperty. A word such as "wide" fails before the end and makes the
            // declaration bad.
            return !(words >> property.floatValue).fail() || words.eof();
        case ShaderPropertyType::Int:
            return !(words >> property.intValue).fail() || words.eof();
        case ShaderPropertyType::Color:
        {
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (float& channel : channels)
            {
                if (!(words >> channel))
                {
                    return false;
                }
            }
            property.colorValue = {channels[0], channels[1], channels[2], channels[3]};
            return true;
        }
    }
    return false;
}

GLuint CompileStage(GLenum stage, const std::string& source, std::string& log)
{
    const char* define = stage == GL_VERTEX_SHADER ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    std::string text = std::string("#version 300 es\n") + define + "#line 1\n" + source;
    const char* pointer = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::map<std::string, std::shared_ptr<Shader>>& Cache()
{
    // Kept to the end of the process, like the device whose programs it holds.
    static auto* cache = new std::map<std::string, std::shared_ptr<Shader>>();
    return *cache;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
    {
        *error = std::move(text);
    }
}

// The top text is depth 0, so files may nest four deep and an include inside the fourth is an
// error. The limit also ends the recursion when a file includes itself.
constexpr int kMaxIncludeDepth = 4;

// The file named by an include line, or empty when the line is no include. A name is one plain
// file in the include folder: no folders, so an include cannot reach outside it.
bool IncludeName(const std::string& line, std::string& name, bool& malformed)
{
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
    {
        return false;
    }
    // From here on the line counts as an include even if it is badly written: the result is true
    // and `malformed` tells the caller to reject it. In `#include "a.glsl"` the quotes are at 9
    // and 16, so the name is the 6 characters from 10.
    std::size_t open = line.find('"', start + 8);
    std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    // A carriage return may follow the closing quote, because files are opened in binary mode and
    // keep their Windows line ends.
    malformed = close == std::string::npos || line.find_first_not_of(" \t\r", close + 1) != std::string::npos;
    if (!malformed)
    {
        name = line.substr(open + 1, close - open - 1);
        malformed = name.empty() || name.find('/') != std::string::npos ||
                    name.find('\\') != std::string::npos || name.starts_with(".");
    }
    return true;
}

// Calls `visit(line, number)` for each line of a source text (numbered from 1) until it says stop;
// false when it did.
template <typename Visit>
bool EachLine(const std::string& source, Visit visit)
{
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    // An empty source has no lines and counts as success; a last line without a newline is still
    // visited.
    while (std::getline(lines, line))
    {
        if (!visit(line, ++number))
        {
            return false;
        }
    }
    return true;
}

// Appends to `out` as it goes, so after a failure it holds the text up to the bad line. Line
// numbers in errors count within the file that contains the line, and outer levels pass the inner
// message on unchanged.
bool ResolveAt(const std::string& source, const std::string& folder, int depth, std::string& out,
               std::string* error)
{
    return EachLine(source, [&](const std::string& line, int number) {
        std::string name;
        bool malformed = false;
        if (!IncludeName(line, name, malformed))
        {
            out += line;
            // The newline is added even if the text ended without one, so an included file's last
            // line cannot run into the #line directive after it.
            out += '\n';
            return true;
        }
        if (malformed || depth >= kMaxIncludeDepth)
        {
            SetError(error, "line " + std::to_string(number) + ": " +
                                (malformed ? "bad include line: " + line : "includes nested too deep"));
            return false;
        }
        std::ifstream file(folder + "/" + name, std::ios::binary);
        if (!file)
        {
            SetError(error, "line " + std::to_string(number) + ": no include file " + folder + "/" + name);
            return false;
        }
        std::ostringstream text;
        text << file.rdbuf();
        if (!ResolveAt(text.str(), folder, depth + 1, out, error))
        {
            return false;
        }
        // Compiler messages after the included text count the including file's lines again.
        out += "#line " + std::to_string(number + 1) + "\n";
        return true;
    });
}

}  // namespace

bool Shader::ResolveIncludes(const std::string& source, const std::string& includeFolder,
                             std::string& resolved, std::string* error)
{
    // `resolved` must be a different string from `source`, which this would otherwise empty before
    // it is read.
    resolved.clear();
    return ResolveAt(source, includeFolder, 0, resolved, error);
}

bool Shader::ParseProperties(const std::string& source, std::vector<ShaderProperty>& properties,
                             std::string* error)
{
    return EachLine(source, [&](const std::string& line, int number) {
        // The marker may stand anywhere in the line, so indented declarations count too.
        std::size_t at = line.find(kDeclaration);
        if (at == std::string::npos)
        {
            return true;
        }
        std::istringstream words(line.substr(at + kDeclaration.size()));
        std::string typeWord;
        ShaderProperty property;
        // The order matters: the words are consumed left to right, and the type must be known
        // before the default can be read.
        if (!(words >> typeWord) || !ParseType(typeWord, property.type) || !(words >> property.name) ||
            !ParseDefault(words, property))
        {
            // The number counts lines of the text passed in, which from Find already has its
            // includes expanded.
            SetError(error, "line " + std::to_string(number) + ": bad property declaration");
            return false;
        }
        properties.push_back(std::move(property));
        return true;
    });
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& source,
                                           std::string* error)
{
    std::vector<ShaderProperty> properties;
    if (!ParseProperties(source, properties, error))
    {
        return nullptr;
    }
    if (GraphicsDevice::Get() == nullptr)
    {
        SetError(error, "no graphics device");
        return nullptr;
    }
    std::string log;
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, source, log);
    // The fragment stage is skipped after a vertex failure, so `log` keeps the vertex message.
    GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER, source, log) : 0;
    if (fragment == 0)
    {
        if (vertex != 0)
        {
            glDeleteShader(vertex);
        }
        SetError(error, log);
        return nullptr;
    }
    GLProgram program = GLProgram::Create();
    glAttachShader(program.Get(), vertex);
    glAttachShader(program.Get(), fragment);
    glLinkProgram(program.Get());
    // GL only marks an attached shader for deletion, so the stages live on until the program
    // itself goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char buffer[2048] = {};
        glGetProgramInfoLog(program.Get(), sizeof buffer, nullptr, buffer);
        SetError(error, std::string("link: ") + buffer);
        return nullptr;
    }
    for (ShaderProperty& property : properties)
    {
        // Lookup has to wait for the link, which assigns the locations. A declared property the
        // program does not use gets -1, a location GL ignores in uniform writes. A texture
        // _MainTex also looks for _MainTex_ScaleOffset.
        property.location = glGetUniformLocation(program.Get(), property.name.c_str());
        if (property.type == ShaderPropertyType::Texture)
        {
            property.scaleOffsetLocation =
                glGetUniformLocation(program.Get(), (property.name + "_ScaleOffset").c_str());
        }
    }
    return std::make_shared<Shader>(name, std::move(program), std::move(properties));
}

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    auto& cache = Cache();
    auto found = cache.find(name);
    if (found != cache.end())
    {
        return found->second;
    }
    std::string folder = Application::GetAssetsPath().empty() ? "assets" : Application::GetAssetsPath();
    std::string path = folder + "/shaders/" + name + ".glsl";
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        Log::Error("[Shader.Find] No shader file " + path);
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    std::string source;
    // Includes are expanded before FromSource, which does not handle them itself; this also lets
    // an included file declare properties.
    if (!ResolveIncludes(text.str(), folder + "/shaders/include", source, &error))
    {
        Log::Error("[Shader.Find] Shader " + name + " failed: " + error);
        return nullptr;
    }
    std::shared_ptr<Shader> shader = FromSource(name, source, &error);
    if (shader == nullptr)
    {
        Log::Error("[Shader.Find] Shader " + name + " failed: " + error);
        return nullptr;
    }
    // Only successes are stored, so a name that failed is read from disk again on the next call.
    cache.emplace(name, shader);
    return shader;
}

Shader::Shader(std::string name, GLProgram program, std::vector<ShaderProperty> properties)
    : Object(std::move(name)), mProgram(std::move(program)), mProperties(std::move(properties))
{
    // The program must already be linked when it arrives here, or the lookup fails.
    mClipToWorldLocation = glGetUniformLocation(mProgram.Get(), "uClipToWorld");
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const
{
    // The first match wins if a name was declared twice. The pointer refers into this shader's own
    // list, so it must not outlive the shader.
    for (const ShaderProperty& property : mProperties)
    {
        if (property.name == name)
        {
            return &property;
        }
    }
    return nullptr;
}

}  // namespace Quorvane::Engine

/*
 * Turns canvases and sprite renderers into coloured, textured triangles and draws them with OpenGL
 * ES. A draw has two phases. Staging walks the scene and fills shared lists: vertices, runs of
 * vertices with one texture, and groups of runs that sort as a unit. Submit then sorts the groups
 * and copies their runs into batches, which Flush draws with up to eight textures at a time.
 * DrawScreen and DrawWorld keep this order: Ready builds the shaders, StageOnce fills the lists,
 * Submit empties them onto the target. Masks live on a stack during staging and cut the triangles
 * on the CPU, so they cause no extra draw calls.
 */
#include "engine/graphics/InterfaceRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"

namespace Quorvane::Engine {

namespace {

// The largest shader variant built in Ready must have at least this many slots: Flush picks the
// variant by the number of textures, and eight of them select variant 4 with 1 << 3 slots.
constexpr std::size_t kTextureSlots = 8;
// The slot of a vertex that reads no texture (plain colour).
constexpr float kUntextured = -1.0f;
// A plain-colour run covering more than this share of the target is drawn by the program that
// reads no texture: a software rasteriser reads every slot's texture for every fragment.
constexpr float kPlainBatchShare = 0.25f;

std::uint8_t ToByte(float channel) { return Color::ToByte(channel); }

// A group's alpha multiplies what its ancestors passed down, unless it ignores them: under an
// inherited 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores parent groups. An object without
// a group passes the value on unchanged.
float GroupAlpha(const SceneObject& object, float alpha)
{
    if (const UiGroup* group = object.GetComponent<UiGroup>())
    {
        return group->IsIgnoringParentGroups() ? group->GetAlpha() : alpha * group->GetAlpha();
    }
    return alpha;
}

// Outermost enabled canvases of one mode, in sort order (equal orders keep scene order).
std::vector<Canvas*> RootCanvases(const Scene& scene, CanvasMode mode)
{
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : scene.FindComponents<Canvas>())
    {
        Transform* parent = canvas->GetTransform().GetParent();
        // The search starts at the parent, so a canvas does not find itself and count as nested.
        bool nested = parent != nullptr && Canvas::FindCanvas(parent->GetSceneObject()) != nullptr;
        if (canvas->IsActiveAndEnabled() && !nested && canvas->GetMode() == mode)
        {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->GetSortOrder() < b->GetSortOrder(); });
    return canvases;
}

// Rich-text tags (<b>, <i>, <size=..>, <color=..> and their ends) are not drawn.
std::string StripRichText(const std::string& text)
{
    static const char* const kTags[] = {"b", "i", "size", "color"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '<')
        {
            // A '<' with no '>' after it is ordinary text and is copied like other characters.
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos)
            {
                std::string tag = text.substr(i + 1, close - i - 1);
                // Dropping the slash here and whatever follows '=' below reduces "</size>" and
                // "<size=20>" to the same name, "size". The comparison is exact, so an unknown tag
                // such as "<x>" stays in the text.
                if (!tag.empty() && tag[0] == '/')
                {
                    tag.erase(0, 1);
                }
                tag = tag.substr(0, tag.find('='));
                if (std::any_of(std::begin(kTags), std::end(kTags),
                                [&](const char* name) { return tag == name; }))
                {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Lines of a text: its own line breaks, and with wrapping breaks at spaces before `maxWidth`.
std::vector<std::u32string> BreakLines(const std::u32string& text, const Font& font, float size, bool wrap,
                                       float maxWidth)
{
    // The result has at least one line, because the last paragraph is flushed even when it is
    // empty: "a\n" gives "a" and an empty line, which still takes up height in StageText.
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flushParagraph = [&]() {
        // A width of zero or less turns wrapping off for the paragraph, since no word could fit in
        // it.
        if (!wrap || maxWidth <= 0.0f || font.MeasureWidth(paragraph, size) <= maxWidth)
        {
            lines.push_back(paragraph);
            return;
        }
        std::u32string line;
        std::size_t start = 0;
        // Start may equal the size: after a trailing space one last empty word is read, and the
        // loop then ends at the break below.
        while (start <= paragraph.size())
        {
            std::size_t space = paragraph.find(U' ', start);
            std::size_t end = space == std::u32string::npos ? paragraph.size() : space;
            std::u32string word = paragraph.substr(start, end - start);
            // An empty line takes the next word without a space, so leading spaces vanish when a
            // paragraph is wrapped. A paragraph that fits whole keeps them.
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // The test for an empty line lets a word wider than maxWidth stand alone on its line.
            // Words are not split, and no empty line is pushed before such a word.
            if (!line.empty() && font.MeasureWidth(candidate, size) > maxWidth)
            {
                lines.push_back(line);
                line = word;
            }
            else
            {
                line = candidate;
            }
            if (space == std::u32string::npos)
            {
                break;
            }
            start = space + 1;
        }
        lines.push_back(line);
    };
    for (char32_t code : text)
    {
        // Carriage returns are dropped, so "\r\n" counts as one break.
        if (code == U'\n')
        {
            flushParagraph();
            paragraph.clear();
        }
        else if (code != U'\r')
        {
            paragraph.push_back(code);
        }
    }
    flushParagraph();
    return lines;
}

// Used by the best fit of unwrapped text, where nothing else keeps a line inside the rectangle.
float WidestLine(const std::vector<std::u32string>& lines, const Font& font, float size)
{
    float widest = 0.0f;
    for (const std::u32string& line : lines)
    {
        widest = std::max(widest, font.MeasureWidth(line, size));
    }
    return widest;
}

// The length of a column's upper three entries is the scale the matrix gives that axis.
// StageWorldTree uses column 1 to learn how long one local unit upward is in the world.
float ColumnLength(const Matrix4x4& m, int column)
{
    return Vector3(m.At(0, column), m.At(1, column), m.At(2, column)).Magnitude();
}

// Finds where a ray from the rectangle's centre leaves it, with angles counterclockwise from the
// right. The nearer of the vertical and horizontal sides wins: in a 200 x 100 rectangle at the
// origin, 45 degrees reaches the top after 70.7 and the right side only after 141.4, so the point
// is (150, 100).
Vector2 RadialPoint(const Rect& rect, float degrees)
{
    const float radians = degrees * MathUtil::Deg2Rad;
    const float dx = std::cos(radians);
    const float dy = std::sin(radians);
    const float halfWidth = rect.width * 0.5f;
    const float halfHeight = rect.height * 0.5f;
    // Starting at infinity lets the first side tested set the distance. A unit vector has at least
    // one component above the threshold, so the result is finite.
    float t = std::numeric_limits<float>::infinity();
    if (std::fabs(dx) > 1e-6f)
    {
        t = std::min(t, halfWidth / std::fabs(dx));
    }
    if (std::fabs(dy) > 1e-6f)
    {
        t = std::min(t, halfHeight / std::fabs(dy));
    }
    return {rect.x + halfWidth + dx * t, rect.y + halfHeight + dy * t};
}

// Carries a point's relative place in the rectangle over to the texture rectangle. A side of zero
// length gives the fraction 0 instead of dividing by zero.
Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 point)
{
    const float fx = rect.width != 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
    const float fy = rect.height != 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
    return {uv.x + uv.width * fx, uv.y + uv.height * fy};
}

// World-space text changes its pixel size with every step of a zoom or a walk; sizes above 16
// are rounded to a few steps per octave (within 6%) so that the atlas is not filled with one set of
// glyphs per frame.
int SnappedGlyphSize(int pixels)
{
    if (pixels <= 16)
    {
        return pixels;
    }
    // The step doubles with each octave, and adding half a step rounds to the nearest: 45 uses
    // step 4 and becomes 47 / 4 * 4 = 44, while 150 uses step 16 and becomes 144.
    const int step = pixels <= 32 ? 2 : (pixels <= 64 ? 4 : (pixels <= 128 ? 8 : 16));
    return std::min(256, (pixels + step / 2) / step * step);
}

// The same projection with its far plane at infinity: z becomes w - 2 near, which keeps the near
// plane where it was. The interface is drawn without depth, so only clipping reads z, and badges
// and stickers far out on a large sphere (the headset's) must not vanish behind the far plane.
Matrix4x4 WithoutFarPlane(const Matrix4x4& worldToClip, float nearPlane)
{
    Matrix4x4 toClip = worldToClip;
    for (int column = 0; column < 4; ++column)
    {
        // With a perspective projection w is the depth in front of the camera, so z / w becomes 1
        // - 2 near / w. For near = 0.1 that is -1 at depth 0.1, 0.98 at depth 10, and stays below
        // 1 however far the point is.
        toClip.At(2, column) = worldToClip.At(3, column) - (column == 3 ? 2.0f * nearPlane : 0.0f);
    }
    return toClip;
}

}  // namespace

// The device holds the renderer, so callers must expect null while there is no device and must not
// delete the result.
InterfaceRenderer* InterfaceRenderer::Get()
{
    GraphicsDevice* device = GraphicsDevice::Get();
    return device != nullptr ? &device->GetInterfaceRenderer() : nullptr;
}

InterfaceRenderer::InterfaceRenderer() = default;
InterfaceRenderer::~InterfaceRenderer() = default;

// Builds the shaders and the vertex layout on the first call, which therefore needs a current GL
// context. A failure is remembered and not retried. The loop stops at the first variant that fails
// and leaves the later ones null, so testing the last variant at the end answers for the whole
// setup.
bool InterfaceRenderer::Ready()
{
    if (!mTriedSetup)
    {
        mTriedSetup = true;
        const std::string path = Application::GetAssetsPath() + "/shaders/Interface.glsl";
        std::ifstream file(path, std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (std::size_t i = 0; i < std::size(mVariants); ++i)
        {
            // Variant 0 reads no texture; the following ones have 1, 2, 4, 8 slots and so on.
            // Flush relies on this numbering to choose a program.
            const int slots = i == 0 ? 0 : 1 << (i - 1);
            std::string error;
            // The variants share one source and differ in the SLOTS definition put in front of it.
            mVariants[i].shader =
                Shader::FromSource("Interface" + std::to_string(slots),
                                   "#define SLOTS " + std::to_string(slots) + "\n" + source, &error);
            if (mVariants[i].shader == nullptr)
            {
                Log::Error("[InterfaceRenderer] Shader " + path + " failed: " + error);
                return false;
            }
            const GLuint program = mVariants[i].shader->GetProgram();
            // glUniform1i writes to the program in use, so the program is made current first. The
            // sampler units are stored in the program, and Flush later has only to bind textures
            // to those units.
            glUseProgram(program);
            for (int unit = 0; unit < slots; ++unit)
            {
                const std::string name = "uTexture" + std::to_string(unit);
                glUniform1i(glGetUniformLocation(program, name.c_str()), unit);
            }
            mVariants[i].toClipLocation = glGetUniformLocation(program, "uToClip");
        }
        glUseProgram(0);
        mVertexArray = GLVertexArray::Create();
        mBuffer = GLBuffer::Create();
        // The vertex array records the attribute layout and the buffer bound while each pointer is
        // set. Flush can therefore refill the same buffer and bind this array without describing
        // the layout again. A change to Vertex must be matched in the calls below.
        glBindVertexArray(mVertexArray.Get());
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer.Get());
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // Normalised bytes: the shader sees 255 as 1.0, which keeps a colour at four bytes per
        // vertex.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, slot)));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return mVariants[std::size(mVariants) - 1].shader != nullptr;
}

// The lists are emptied together because groups hold indices into the primitives and primitives
// hold indices into the vertices. A part left over would point into the wrong data.
void InterfaceRenderer::BeginStage()
{
    mClips.clear();
    mStage.clear();
    mPrimitives.clear();
    mGroups.clear();
}

// When the glyph atlas fills up while a draw is staged it starts over, and the glyphs staged
// before that point at texels it hands out again: the draw is then staged once more.
void InterfaceRenderer::StageOnce(const std::function<void()>& stage)
{
    // The callback may run twice, so it must do nothing lasting besides staging. A changed reset
    // count means that texture coordinates staged earlier in this run may refer to overwritten
    // glyphs.
    const int resets = mAtlas.GetResets();
    BeginStage();
    stage();
    if (mAtlas.GetResets() != resets)
    {
        BeginStage();
        stage();
    }
}

// Opens a group at the current end of the primitive list. Its count stays 0 until EndGroup, so a
// group that is not closed would draw nothing.
void InterfaceRenderer::BeginGroup(int order, float distance)
{
    mGroups.push_back({order, distance, mPrimitives.size(), 0});
}

// Sets the count of the last group from the list's present length. A second call with nothing
// staged in between gives the same count, and without groups the call does nothing.
void InterfaceRenderer::EndGroup()
{
    if (!mGroups.empty())
    {
        mGroups.back().primitiveCount = mPrimitives.size() - mGroups.back().firstPrimitive;
    }
}

void InterfaceRenderer::AddVertex(Texture* texture, Vector3 world, Vector2 uv, Color color)
{
    // A run is extended only if its texture matches and it began inside the current group. Right
    // after BeginGroup with 5 primitives staged, firstPrimitive is 5 and the size is 5, so a new
    // run starts. Otherwise the vertices would join the previous group's run and be sorted with
    // it.
    const bool sameRun = !mPrimitives.empty() && mPrimitives.back().texture == texture && !mGroups.empty() &&
                         mPrimitives.size() > mGroups.back().firstPrimitive;
    if (!sameRun)
    {
        mPrimitives.push_back({texture, mStage.size(), 0});
    }
    // The slot is a placeholder. Submit fills it in, because the texture's slot is not known until
    // the batches are formed.
    mStage.push_back({world.x, world.y, world.z, uv.x, uv.y, ToByte(color.r), ToByte(color.g),
                      ToByte(color.b), ToByte(color.a), 0.0f});
    ++mPrimitives.back().count;
}

// Points lie in the element's plane at z = 0, and the frame takes them to pixels for screen
// canvases or to world space for the others. The corners are transformed before clipping, since
// nested masks may each have a plane of their own.
void InterfaceRenderer::AddTriangle(Texture* texture, const Matrix4x4& frame, const Vector2 (&points)[3],
                                    const Vector2 (&uvs)[3], Color color)
{
    Vector3 world[3];
    for (int i = 0; i < 3; ++i)
    {
        world[i] = frame.MultiplyPoint({points[i].x, points[i].y, 0.0f});
    }
    if (!mClips.empty())
    {
        AddClippedTriangle(texture, world, uvs, color);
        return;
    }
    for (int i = 0; i < 3; ++i)
    {
        AddVertex(texture, world[i], uvs[i], color);
    }
}

// Cuts the triangle by each mask's four edges in the mask's own plane (the maps are affine, so
// positions and texture coordinates interpolate alike) and adds what is left as a fan.
void InterfaceRenderer::AddClippedTriangle(Texture* texture, const Vector3 (&world)[3],
                                           const Vector2 (&uvs)[3], Color color)
{
    // The two work lists are members so that their memory is reused from triangle to triangle.
    // They swap roles after every edge.
    std::vector<ClipVertex>& polygon = mPolygon;
    std::vector<ClipVertex>& next = mNextPolygon;
    polygon.clear();
    for (int i = 0; i < 3; ++i)
    {
        polygon.push_back({world[i], {}, uvs[i]});
    }
    for (const Clip& clip : mClips)
    {
        for (ClipVertex& vertex : polygon)
        {
            // Local coordinates are recomputed from the world position for each mask, because
            // those left from the previous mask belong to a different frame.
            const Vector3 local = clip.toLocal.MultiplyPoint(vertex.world);
            vertex.local = {local.x, local.y};
        }
        // Signed distances inside each edge: left, right, bottom, top.
        const auto inside = [&clip](const ClipVertex& v, int edge) {
            switch (edge)
            {
                case 0:
                    return v.local.x - clip.rect.x;
                case 1:
                    return clip.rect.x + clip.rect.width - v.local.x;
                case 2:
                    return v.local.y - clip.rect.y;
                default:
                    return clip.rect.y + clip.rect.height - v.local.y;
            }
        };
        // Each pass keeps the part of the polygon inside one edge and hands it to the next pass. A
        // cut adds at most one corner, so a triangle leaves a single mask with up to 3 + 4 = 7
        // corners.
        for (int edge = 0; edge < 4 && !polygon.empty(); ++edge)
        {
            next.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i)
            {
                const ClipVertex& a = polygon[i];
                const ClipVertex& b = polygon[(i + 1) % polygon.size()];
                const float da = inside(a, edge);
                const float db = inside(b, edge);
                // A corner exactly on the edge counts as inside, so shapes that just touch the
                // mask's border keep it.
                if (da >= 0.0f)
                {
                    next.push_back(a);
                }
                if ((da >= 0.0f) != (db >= 0.0f))
                {
                    // The two distances lie on different sides of the test, so the divisor is not
                    // zero. With da = 3 and db = -1, t is 0.75: the new corner lies three quarters
                    // of the way from a to b.
                    const float t = da / (da - db);
                    next.push_back({a.world + (b.world - a.world) * t, a.local + (b.local - a.local) * t,
                                    a.uv + (b.uv - a.uv) * t});
                }
            }
            polygon.swap(next);
        }
        // Nothing with an area is left, and further masks could only cut more away.
        if (polygon.size() < 3)
        {
            return;
        }
    }
    // The polygon is convex, so a fan from its first corner covers it: n corners give n - 2
    // triangles.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
    {
        AddVertex(texture, polygon[0].world, polygon[0].uv, color);
        AddVertex(texture, polygon[i].world, polygon[i].uv, color);
        AddVertex(texture, polygon[i + 1].world, polygon[i + 1].uv, color);
    }
}

// Returns whether a mask was pushed. The caller must then pop it once the object's children are
// staged, or it would go on clipping the siblings. Masks on the stack add up, so a nested element
// shows only where all of them overlap.
bool InterfaceRenderer::PushMask(const SceneObject& object, const Matrix4x4& frame, const Rect& rect)
{
    const RectMask* mask = object.GetComponent<RectMask>();
    if (mask == nullptr || !mask->IsEnabled())
    {
        return false;
    }
    // The inverse frame brings world positions back into the plane in which the rectangle is
    // given.
    mClips.push_back({frame.Inverse(), rect});
    return true;
}

// Splits the rectangle along the diagonal from its lower left to its upper right corner. The
// texture rectangle may have a negative width or height, which mirrors the picture without moving
// the quad.
void InterfaceRenderer::AddQuad(Texture* texture, const Matrix4x4& frame, const Rect& rect, const Rect& uv,
                                Color color)
{
    const Vector2 p00{rect.x, rect.y};
    const Vector2 p01{rect.x, rect.y + rect.height};
    const Vector2 p11{rect.x + rect.width, rect.y + rect.height};
    const Vector2 p10{rect.x + rect.width, rect.y};
    const Vector2 t00{uv.x, uv.y};
    const Vector2 t01{uv.x, uv.y + uv.height};
    const Vector2 t11{uv.x + uv.width, uv.y + uv.height};
    const Vector2 t10{uv.x + uv.width, uv.y};
    AddTriangle(texture, frame, {p00, p01, p11}, {t00, t01, t11}, color);
    AddTriangle(texture, frame, {p00, p11, p10}, {t00, t11, t10}, color);
}

void InterfaceRenderer::StageImage(const Image& image, const Place& place, float alpha)
{
    Color color = image.GetColor();
    color.a *= alpha;
    if (color.a <= 0.0f)
    {
        return;
    }
    // An image without a usable sprite is staged with the white texture. Submit recognises that
    // texture by its address and treats the run as plain colour.
    Texture* texture = &GraphicsDevice::Get()->GetWhiteTexture();
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    const std::shared_ptr<Sprite>& sprite = image.GetSprite();
    const bool hasSprite = sprite != nullptr && !sprite->IsDestroyed() && sprite->GetTexture() != nullptr;
    if (hasSprite)
    {
        texture = sprite->GetTexture().get();
        uv = sprite->GetTextureRect();
    }
    Rect rect = place.rect;
    if (image.GetType() == ImageType::Sliced && hasSprite)
    {
        StageSliced(image, *sprite, texture, place, color);
        return;
    }
    // A sliced image without a sprite also arrives here and becomes one plain quad.
    if (image.GetType() != ImageType::Filled)
    {
        if (hasSprite && image.IsPreservingAspect() && sprite->GetRect().height > 0.0f && rect.height > 0.0f)
        {
            const float aspect = sprite->GetRect().width / sprite->GetRect().height;
            // The longer side is cut to the sprite's proportions and the result is centred. A
            // square sprite in a 300 x 100 rectangle has aspect 1 against 3, so the width becomes
            // 100 and x moves by 100.
            if (rect.width / rect.height > aspect)
            {
                const float width = rect.height * aspect;
                rect = {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
            }
            else
            {
                const float height = rect.width / aspect;
                rect = {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
            }
        }
        AddQuad(texture, place.frame, rect, uv, color);
        return;
    }
    const float fill = image.GetFillAmount();
    if (fill <= 0.0f)
    {
        return;
    }
    // For the straight fills an odd origin means starting from the right or the top. The radial
    // fill below uses the origin as an index instead.
    const bool fromFar = image.GetFillOrigin() % 2 == 1;
    switch (image.GetFillMethod())
    {
        case FillMethod::Horizontal:
            if (fromFar)
            {
                // Rectangle and texture coordinates shrink by the same share, so the picture is
                // uncovered and not squeezed. At fill 0.25 from the right, a width of 200 becomes
                // 50 and x moves by 150.
                rect.x += rect.width * (1.0f - fill);
                uv.x += uv.width * (1.0f - fill);
            }
            rect.width *= fill;
            uv.width *= fill;
            AddQuad(texture, place.frame, rect, uv, color);
            return;
        case FillMethod::Vertical:
            if (fromFar)
            {
                rect.y += rect.height * (1.0f - fill);
                uv.y += uv.height * (1.0f - fill);
            }
            rect.height *= fill;
            uv.height *= fill;
            AddQuad(texture, place.frame, rect, uv, color);
            return;
        case FillMethod::Radial360:
            break;
    }
    // Radial: a fan from the centre, with a stop at every corner the sweep passes, so each
    // triangle's outer side lies on one edge of the rectangle.
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // The origins 0 to 3 start at the bottom, right, top and left. The value indexes the table
    // directly, so it must stay in that range.
    const float start = starts[image.GetFillOrigin()];
    const float direction = image.IsFillClockwise() ? -1.0f : 1.0f;
    const float sweep = 360.0f * fill;
    std::vector<float> stops{0.0f};
    const float halfWidth = rect.width * 0.5f;
    const float halfHeight = rect.height * 0.5f;
    for (float sx : {-1.0f, 1.0f})
    {
        for (float sy : {-1.0f, 1.0f})
        {
            const float corner = std::atan2(sy * halfHeight, sx * halfWidth) * MathUtil::Rad2Deg;
            // Turns the corner's angle into the distance swept from the start in the fill's
            // direction, brought into 0 to 360 below. In a square filled clockwise from the
            // bottom, the upper left corner at 135 degrees gives -225, then 135.
            float delta = std::fmod(direction * (corner - start), 360.0f);
            if (delta < 0.0f)
            {
                delta += 360.0f;
            }
            // Corners at the very start or end of the sweep are left out, since those stops are in
            // the list already and would add triangles without area. In a square at fill 0.25, the
            // stops are 0, 45 and 90.
            if (delta > 0.0f && delta < sweep)
            {
                stops.push_back(delta);
            }
        }
    }
    stops.push_back(sweep);
    std::sort(stops.begin(), stops.end());
    const Vector2 centre{rect.x + halfWidth, rect.y + halfHeight};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
    {
        // Stops are swept distances, so the direction turns them back into angles. UvAt then ties
        // each point to its place in the full picture, which stays still while the fill changes.
        const Vector2 a = RadialPoint(rect, start + direction * stops[i]);
        const Vector2 b = RadialPoint(rect, start + direction * stops[i + 1]);
        AddTriangle(texture, place.frame, {centre, a, b},
                    {UvAt(rect, uv, centre), UvAt(rect, uv, a), UvAt(rect, uv, b)}, color);
    }
}

// Cuts the sprite into three by three cells: the corners keep their proportions unless the borders
// must shrink, the edges stretch along one axis and the centre along both.
void InterfaceRenderer::StageSliced(const Image& image, const Sprite& sprite, Texture* texture,
                                    const Place& place, Color color)
{
    const Rect& rect = place.rect;
    const Rect uv = sprite.GetTextureRect();
    const Rect& pixels = sprite.GetRect();
    const Vector4 border = sprite.GetBorder();
    // A border pixel measures one canvas unit at 100 sprite pixels per unit and half a unit at
    // 200.
    const float unitsPerPixel = 100.0f / sprite.GetPixelsPerUnit();
    // Borders wider than the element shrink together, so the two sides meet in the middle.
    const auto sides = [unitsPerPixel](float low, float high, float size) {
        const float total = (low + high) * unitsPerPixel;
        // For example, borders of 30 and 30 units in an element 40 wide shrink by 40 / 60 to 20
        // each.
        const float shrink = total > size && total > 0.0f ? size / total : 1.0f;
        return std::pair{low * unitsPerPixel * shrink, high * unitsPerPixel * shrink};
    };
    const auto [left, right] = sides(border.x, border.z, rect.width);
    const auto [bottom, top] = sides(border.y, border.w, rect.height);
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    const float width = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float height = pixels.height > 0.0f ? pixels.height : 1.0f;
    // Texture coordinates use the full border widths even when the borders on screen were shrunk,
    // so a corner is drawn smaller but not cropped. A sprite side of zero was replaced by 1 above
    // to avoid a division by zero.
    const float us[4] = {uv.x, uv.x + uv.width * border.x / width,
                         uv.x + uv.width * (1.0f - border.z / width), uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * border.y / height,
                         uv.y + uv.height * (1.0f - border.w / height), uv.y + uv.height};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const bool middle = row == 1 && column == 1;
            // Empty cells are skipped. They occur where a border is 0 and where shrunken borders
            // meet and leave no middle.
            if ((middle && !image.IsFillingCenter()) || xs[column + 1] <= xs[column] ||
                ys[row + 1] <= ys[row])
            {
                continue;
            }
            AddQuad(texture, place.frame,
                    {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                    {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color);
        }
    }
}

// Lays out the text in the element's own units but takes glyphs from the atlas at the pixel size
// they will have on the target. Lines are broken first, then the size is reduced if best fit asks
// for it, and each line is measured before it is placed.
void InterfaceRenderer::StageText(const TextLabel& label, const Place& place, float alpha)
{
    Color color = label.GetColor();
    color.a *= alpha;
    std::shared_ptr<Font> font = label.GetFont();
    // StageWorldTree passes 0 pixels per unit for elements at or before the camera's near plane,
    // and this test drops their text.
    if (color.a <= 0.0f || font == nullptr || label.GetText().empty() || place.pixelsPerUnit <= 0.0f)
    {
        return;
    }
    const std::u32string text =
        Utf8::Decode(label.IsRichText() ? StripRichText(label.GetText()) : label.GetText());
    const Rect& rect = place.rect;
    float size = static_cast<float>(std::max(1, label.GetFontSize()));
    const float spacing = label.GetLineSpacing();
    std::vector<std::u32string> lines = BreakLines(text, *font, size, label.IsWrapping(), rect.width);
    if (label.IsBestFit())
    {
        // Best fit starts at the label's font size and only shrinks, one unit per step down to
        // about 1. The text is broken again each time, because a smaller size lets more words onto
        // a line and can lower the line count.
        for (int step = 0; step < 256 && size > 1.0f; ++step)
        {
            const bool tooWide = !label.IsWrapping() && WidestLine(lines, *font, size) > rect.width;
            const bool tooTall =
                font->LineHeight(size) * spacing * static_cast<float>(lines.size()) > rect.height;
            if (!tooWide && !tooTall)
            {
                break;
            }
            size -= 1.0f;
            lines = BreakLines(text, *font, size, label.IsWrapping(), rect.width);
        }
    }
    // Screen text is rasterised at this size as it is; world text is rounded further below. The
    // upper limit of 256 matches the one in SnappedGlyphSize.
    int pixelSize = std::clamp(static_cast<int>(std::lround(size * place.pixelsPerUnit)), 1, 256);
    if (place.snapGlyphSizes)
    {
        pixelSize = SnappedGlyphSize(pixelSize);
    }
    // Converts glyph metrics from atlas pixels back to layout units, so rounding the glyph size
    // does not change the size of the text. Size 20 at 2.25 pixels per unit gives 45 pixels,
    // snapped to 44, and each atlas pixel then measures 20 / 44 units.
    const float unitsPerPixel = size / static_cast<float>(pixelSize);
    const float lineHeight = font->LineHeight(size) * spacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    const TextAlignment alignment = label.GetAlignment();
    // Top is the upper edge of the whole block of lines, with y pointing up. It stays at the
    // rectangle's top unless the alignment is a middle or lower one.
    float top = rect.y + rect.height;
    if (alignment == TextAlignment::MiddleLeft || alignment == TextAlignment::MiddleCenter ||
        alignment == TextAlignment::MiddleRight)
    {
        top = rect.y + rect.height * 0.5f + total * 0.5f;
    }
    else if (alignment == TextAlignment::LowerLeft || alignment == TextAlignment::LowerCenter ||
             alignment == TextAlignment::LowerRight)
    {
        top = rect.y + total;
    }
    // The ascender sits in the line's box below the gap the line height leaves above it.
    const float ascender = font->Ascender(size) + (lineHeight / spacing - font->LineHeight(size)) * 0.5f;
    Texture* atlas = mAtlas.GetTexture().get();
    for (std::size_t index = 0; index < lines.size(); ++index)
    {
        const std::u32string& line = lines[index];
        float width = 0.0f;
        // This pass adds up the same advances and kerning as the drawing pass below. The two must
        // stay alike, or centred and right-aligned lines would be shifted.
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            const GlyphAtlas::Glyph* glyph = mAtlas.Find(*font, line[i], pixelSize);
            width += (glyph != nullptr ? glyph->advance * unitsPerPixel : 0.0f) +
                     (i > 0 ? font->Kerning(line[i - 1], line[i], size) : 0.0f);
        }
        float x = rect.x;
        if (!TextLabel::IsLeft(alignment))
        {
            x = TextLabel::IsRight(alignment) ? rect.x + rect.width - width
                                              : rect.x + (rect.width - width) * 0.5f;
        }
        const float baseline = top - ascender - lineHeight * static_cast<float>(index);
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            if (i > 0)
            {
                x += font->Kerning(line[i - 1], line[i], size);
            }
            const GlyphAtlas::Glyph* glyph = mAtlas.Find(*font, line[i], pixelSize);
            // A character without a glyph takes no width, in keeping with the measuring pass.
            if (glyph == nullptr)
            {
                continue;
            }
            // A glyph that is not marked as drawn adds no quad but still moves x on.
            if (glyph->drawn)
            {
                // The glyph's top is measured upward from the baseline, so its lower edge is top
                // minus height.
                const Rect quad{x + glyph->left * unitsPerPixel,
                                baseline + (glyph->top - glyph->height) * unitsPerPixel,
                                glyph->width * unitsPerPixel, glyph->height * unitsPerPixel};
                AddQuad(atlas, place.frame, quad, glyph->uv, color);
            }
            x += glyph->advance * unitsPerPixel;
        }
    }
}

// Images are staged before labels whatever their order on the object. Staging order is drawing
// order within a group, so an object's text lies over its own images.
void InterfaceRenderer::StageElement(const SceneObject& object, const Place& place, float alpha)
{
    for (const Image* image : object.GetComponents<Image>())
    {
        if (image->IsEnabled())
        {
            StageImage(*image, place, alpha);
        }
    }
    for (const TextLabel* label : object.GetComponents<TextLabel>())
    {
        if (label->IsEnabled())
        {
            StageText(*label, place, alpha);
        }
    }
}

// Stages an object and then its children, so children cover their parents and later siblings cover
// earlier ones. An inactive or fully transparent object ends the walk for its whole subtree.
void InterfaceRenderer::StageScreenTree(const SceneObject& object, Rect parentRect, float alpha, float scale,
                                        bool isRoot)
{
    if (!object.IsActiveInHierarchy())
    {
        return;
    }
    const Rect rect = isRoot ? parentRect : Canvas::ChildLayoutRect(parentRect, object);
    alpha = GroupAlpha(object, alpha);
    if (alpha <= 0.0f)
    {
        return;
    }
    // Rectangles already hold positions in canvas units, so the same scale serves at every depth.
    // At scale 2, x = 10 lands on pixel 20.
    const Matrix4x4 frame = Matrix4x4::Scale({scale, scale, 1.0f});
    // The mask is pushed before the object's own element is staged, so it clips that element as
    // well as the children.
    const bool masked = PushMask(object, frame, rect);
    StageElement(object, {frame, rect, scale, false}, alpha);
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        StageScreenTree(child->GetSceneObject(), rect, alpha, scale, false);
    }
    if (masked)
    {
        mClips.pop_back();
    }
}

void InterfaceRenderer::StageWorldTree(const SceneObject& object, const Canvas& canvas, const Camera& camera,
                                       Matrix4x4 frame, Rect rect, float alpha, float viewportHeight,
                                       bool isRoot)
{
    if (!object.IsActiveInHierarchy())
    {
        return;
    }
    if (!isRoot)
    {
        // Frame and rectangle are this call's own copies. They arrive as the parent's and are
        // replaced by the child's, and the siblings still start from the parent's values.
        Canvas::ChildWorldFrame(object, canvas.IsFacingCamera(), &camera, frame, rect);
    }
    alpha = GroupAlpha(object, alpha);
    if (alpha <= 0.0f)
    {
        return;
    }
    const Vector3 origin = frame.MultiplyPoint(Vector3::Zero());
    const Vector3 cameraPosition = camera.GetTransform().GetPosition();
    // A placed element starts its own group, ordered by its distance from the camera.
    const bool placed = isRoot || object.GetTransform().GetLocalPosition() != Vector3::Zero();
    // A copy is needed, because the groups added below can move the list's memory and would leave
    // a reference dangling.
    const Group outer = mGroups.empty() ? Group{canvas.GetSortOrder(), 0.0f, 0, 0} : mGroups.back();
    if (placed)
    {
        EndGroup();
        BeginGroup(canvas.GetSortOrder(), Vector3::Distance(origin, cameraPosition));
    }
    const float depth = camera.WorldToViewportPoint(origin).z;
    const float halfHeight = std::tan(camera.GetFieldOfView() * MathUtil::Deg2Rad * 0.5f);
    // The frame's scale times the pixels one world unit covers at this depth. With a 90 degree
    // field of view the half height is 1, so at depth 5 in a viewport 1000 high, a unit of 0.01
    // gives 0.01 * 1000 / 10 = 1 pixel. At or before the near plane the result is 0, which avoids
    // dividing by a depth of zero.
    const float pixelsPerUnit = depth > camera.GetNearClip()
                                    ? ColumnLength(frame, 1) * viewportHeight / (2.0f * halfHeight * depth)
                                    : 0.0f;
    const bool masked = PushMask(object, frame, rect);
    StageElement(object, {frame, rect, pixelsPerUnit, true}, alpha);
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        StageWorldTree(child->GetSceneObject(), canvas, camera, frame, rect, alpha, viewportHeight, false);
    }
    if (masked)
    {
        mClips.pop_back();
    }
    // What follows belongs to the parent again, so a new group opens with the outer sorting
    // values. Equal values keep staging order, so it still draws after the parent's earlier part.
    // The root needs no such group, as DrawWorld closes its last one.
    if (placed && !isRoot)
    {
        EndGroup();
        BeginGroup(outer.order, outer.distance);
    }
}

// The sprite must not be null; DrawWorld filters out renderers without one.
void InterfaceRenderer::StageSpriteRenderer(const SpriteRenderer& renderer)
{
    std::shared_ptr<Sprite> sprite = renderer.GetSprite();
    const float unitsPerPixel = 1.0f / sprite->GetPixelsPerUnit();
    const float width = sprite->GetRect().width * unitsPerPixel;
    const float height = sprite->GetRect().height * unitsPerPixel;
    // Places the pivot at the object's origin. A sprite of 200 x 100 pixels at 100 pixels per unit
    // measures 2 x 1, and with its pivot at 0.5, 0.5 it runs from -1 to 1 and from -0.5 to 0.5.
    const Rect rect{-sprite->GetPivot().x * width, -sprite->GetPivot().y * height, width, height};
    Rect uv = sprite->GetTextureRect();
    if (renderer.GetFlipX())
    {
        // Starting at the far side with a negative width mirrors the picture while the quad and
        // its pivot stay in place.
        uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    }
    if (renderer.GetFlipY())
    {
        uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    }
    if (renderer.GetColor().a > 0.0f)
    {
        AddQuad(sprite->GetTexture().get(), renderer.GetTransform().GetLocalToWorldMatrix(), rect, uv,
                renderer.GetColor());
    }
}

// Draws the collected batch in one call and empties it together with its slots. It leaves
// mPlainBatch alone; Submit changes that after flushing, so the batch is drawn with the kind it
// was collected under.
void InterfaceRenderer::Flush(const Matrix4x4& toClip)
{
    if (mBatch.empty())
    {
        mSlots.clear();
        return;
    }
    GraphicsDevice* device = GraphicsDevice::Get();
    std::size_t variant = 1;
    // Finds the smallest variant with enough slots: three textures select variant 3, which has
    // four. A batch of small plain runs with no texture stays at variant 1 and relies on the
    // negative slot index.
    while ((std::size_t{1} << (variant - 1)) < mSlots.size())
    {
        ++variant;
    }
    if (mPlainBatch)
    {
        variant = 0;
    }
    glUseProgram(mVariants[variant].shader->GetProgram());
    glUniformMatrix4fv(mVariants[variant].toClipLocation, 1, GL_FALSE, toClip.m.data());
    for (std::size_t i = 0; i < mSlots.size(); ++i)
    {
        // A texture that cannot be bound is replaced by white, so its slot does not sample
        // whatever an earlier draw left on that unit.
        if (!mSlots[i]->BindForSampling(static_cast<int>(i)))
        {
            device->GetWhiteTexture().BindForSampling(static_cast<int>(i));
        }
    }
    glBindVertexArray(mVertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer.Get());
    // Allocating the data store anew for each batch lets the driver keep the old contents for
    // draws still in progress instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBatch.size() * sizeof(Vertex)), mBatch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mBatch.size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Binding the slots may have left another unit active, so unit 0 is selected again for the
    // code that follows.
    glActiveTexture(GL_TEXTURE0);
    ++mDrawCalls;
    mBatch.clear();
    mSlots.clear();
}

// Estimates a run's share of the target. Parts outside the target and overlapping triangles count
// in full, so the sum can exceed the real coverage. The answer chooses the program, not the
// picture, and an estimate is enough.
bool InterfaceRenderer::CoversMuch(const Primitive& primitive, const Matrix4x4& toClip) const
{
    // Its triangles' area on the target, in clip space (the whole target is 2 x 2).
    float area = 0.0f;
    for (std::size_t v = primitive.first; v + 2 < primitive.first + primitive.count; v += 3)
    {
        Vector2 corners[3];
        for (std::size_t c = 0; c < 3; ++c)
        {
            const Vertex& vertex = mStage[v + c];
            const Vector4 clip = toClip * Vector4(vertex.x, vertex.y, vertex.z, 1.0f);
            // Dividing by a w of zero or less gives no usable position, so such a run stays with
            // the textured program.
            if (clip.w <= 0.0f)
            {
                return false;
            }
            corners[c] = {clip.x / clip.w, clip.y / clip.w};
        }
        area += std::abs((corners[1].x - corners[0].x) * (corners[2].y - corners[0].y) -
                         (corners[2].x - corners[0].x) * (corners[1].y - corners[0].y)) *
                0.5f;
    }
    // The full target has an area of 4, so the limit is 1. A full-screen quad sums to 4 and
    // passes; one of half the width and half the height gives exactly 1 and does not.
    return area > 4.0f * kPlainBatchShare;
}

// Takes the staged lists to the target that is bound at the time. It reorders the groups in place,
// so a new stage is needed before the next call.
void InterfaceRenderer::Submit(const Matrix4x4& toClip)
{
    EndGroup();
    if (mStage.empty())
    {
        return;
    }
    // Glyphs looked up during staging must be in the atlas texture before the first draw reads
    // them.
    mAtlas.Upload();
    // Lower orders draw first, and within an order the farthest group does, because without a
    // depth test later triangles cover earlier ones. The stable sort keeps staging order for equal
    // groups, which parents and children rely on.
    std::stable_sort(mGroups.begin(), mGroups.end(), [](const Group& a, const Group& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    // Depth testing and face culling stay off afterwards, so a later pass that needs them must
    // enable them. Mirrored or turned elements are visible because culling is off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha gathers coverage: a half-transparent
    // pixel over alpha 0 leaves 0.5, where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mBatch.clear();
    mSlots.clear();
    mPlainBatch = false;
    const Texture* white = &GraphicsDevice::Get()->GetWhiteTexture();
    for (const Group& group : mGroups)
    {
        for (std::size_t p = group.firstPrimitive; p < group.firstPrimitive + group.primitiveCount; ++p)
        {
            const Primitive& primitive = mPrimitives[p];
            // Plain colour (the white texture) reads no texture at all.
            const bool plain = primitive.texture == white;
            // A large plain run opens a plain batch, and plain runs of whatever size then join it.
            // A small one in a textured batch stays there to save a draw call. Flushing at each
            // change of kind keeps the drawing order.
            if (const bool plainBatch = plain && (mPlainBatch || CoversMuch(primitive, toClip));
                plainBatch != mPlainBatch)
            {
                Flush(toClip);
                mPlainBatch = plainBatch;
            }
            float index = kUntextured;
            if (!plain)
            {
                auto slot = std::find(mSlots.begin(), mSlots.end(), primitive.texture);
                if (slot == mSlots.end())
                {
                    // With eight textures in use, a ninth forces a draw. Flush empties the slots,
                    // so the new texture gets slot 0.
                    if (mSlots.size() == kTextureSlots)
                    {
                        Flush(toClip);
                    }
                    mSlots.push_back(primitive.texture);
                    slot = mSlots.end() - 1;
                }
                index = static_cast<float>(slot - mSlots.begin());
            }
            for (std::size_t v = primitive.first; v < primitive.first + primitive.count; ++v)
            {
                // The slot is written into a copy; it is an index into the current batch's
                // textures and has no meaning in another batch.
                Vertex vertex = mStage[v];
                vertex.slot = index;
                mBatch.push_back(vertex);
            }
        }
    }
    Flush(toClip);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void InterfaceRenderer::DrawScreen(const Scene& scene, int width, int height)
{
    std::vector<Canvas*> canvases = RootCanvases(scene, CanvasMode::ScreenSpace);
    // Ready comes last, so shaders are not built until there is something to draw.
    if (canvases.empty() || width <= 0 || height <= 0 || !Ready())
    {
        return;
    }
    StageOnce([&] {
        for (std::size_t i = 0; i < canvases.size(); ++i)
        {
            Canvas* canvas = canvases[i];
            // The canvas is fitted before its scale factor is read, as the layout rectangle below
            // depends on it.
            canvas->FitToScreen();
            const float scale = canvas->GetScaleFactor();
            // The position in the sorted list serves as the order, so Submit keeps one canvas
            // entirely below the next.
            BeginGroup(static_cast<int>(i), 0.0f);
            // The root rectangle is the target in canvas units: 1920 pixels at scale 1.5 are 1280
            // units. The frame's scale turns them back into pixels.
            StageScreenTree(
                canvas->GetSceneObject(),
                {0.0f, 0.0f, static_cast<float>(width) / scale, static_cast<float>(height) / scale}, 1.0f,
                scale, true);
            EndGroup();
        }
    });
    Matrix4x4 toClip;
    // Maps pixels to clip space with the origin at the lower left: for a width of 1920, x = 0
    // becomes -1, 960 becomes 0 and 1920 becomes 1.
    toClip.At(0, 0) = 2.0f / static_cast<float>(width);
    toClip.At(1, 1) = 2.0f / static_cast<float>(height);
    toClip.At(0, 3) = -1.0f;
    toClip.At(1, 3) = -1.0f;
    Submit(toClip);
}

void InterfaceRenderer::DrawScreenOver(RenderTexture& target, const Scene& scene)
{
    // The active target is remembered and set again at the end, so the caller's choice survives
    // this call.
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(&target);
    int width = 0;
    int height = 0;
    // Binds the target that was just made active and reports its size, from which DrawScreen takes
    // its pixel layout.
    GraphicsDevice::Get()->BindActiveTarget(width, height);
    DrawScreen(scene, width, height);
    RenderTexture::SetActive(previous);
}

void InterfaceRenderer::DrawWorld(const Scene& scene, const Camera& camera, const Matrix4x4& worldToClip,
                                  float viewportHeight)
{
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : RootCanvases(scene, CanvasMode::WorldSpace))
    {
        // A canvas without a camera of its own is drawn for whichever camera calls; one with a
        // camera is left out for the others.
        if (canvas->GetWorldCamera() == nullptr || canvas->GetWorldCamera() == &camera)
        {
            canvases.push_back(canvas);
        }
    }
    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* renderer : scene.FindComponents<SpriteRenderer>())
    {
        if (renderer->IsActiveAndEnabled() && renderer->GetSprite() != nullptr)
        {
            sprites.push_back(renderer);
        }
    }
    if ((canvases.empty() && sprites.empty()) || !Ready())
    {
        return;
    }
    const Vector3 cameraPosition = camera.GetTransform().GetPosition();
    StageOnce([&] {
        for (Canvas* canvas : canvases)
        {
            Matrix4x4 frame;
            Rect rect;
            Canvas::RootWorldFrame(*canvas, frame, rect);
            BeginGroup(canvas->GetSortOrder(),
                       Vector3::Distance(frame.MultiplyPoint(Vector3::Zero()), cameraPosition));
            StageWorldTree(canvas->GetSceneObject(), *canvas, camera, frame, rect, 1.0f, viewportHeight,
                           true);
            EndGroup();
        }
        for (SpriteRenderer* renderer : sprites)
        {
            // Sprites use the same sorting values as canvases, so the two can interleave by order
            // and distance. With both equal, sprites come after canvases because they are staged
            // later.
            BeginGroup(renderer->GetSortingOrder(),
                       Vector3::Distance(renderer->GetTransform().GetPosition(), cameraPosition));
            StageSpriteRenderer(*renderer);
            EndGroup();
        }
    });
    // Vertices were staged in world space, so the camera's matrix applies directly, with its far
    // plane removed. The near clip must belong to the same projection, or the near plane would
    // move.
    Submit(WithoutFarPlane(worldToClip, camera.GetNearClip()));
}

}  // namespace Quorvane::Engine

#pragma once
// The panorama values phone and camera panoramas carry in their XMP ("GPano:" properties): where
// the stored picture sits in the full 360 x 180 degree panorama (cropped area and full sizes, in
// pixels) and the compass headings of the panorama's centre and of the initial view. Read from
// the main XMP packet; values that are missing, not numbers or inconsistent count as absent.

#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/Material.h"

namespace Quorvane::Module::Panorama {

class GPanoInfo
{
public:
    // Fractions of the full panorama: left and top edges, width and height.
    struct Area
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    // Sky material properties the cropped area is written to (see assets/shaders/README.md).
    static constexpr std::string_view mPropertyLeft = "_CroppedLeft";
    static constexpr std::string_view mPropertyTop = "_CroppedTop";
    static constexpr std::string_view mPropertyWidth = "_CroppedWidth";
    static constexpr std::string_view mPropertyHeight = "_CroppedHeight";
    // How much of a file's start is read for its main XMP packet.
    static constexpr std::size_t mHeadBytes = std::size_t{256} * 1024;

    // From an XMP packet's text.
    static GPanoInfo Read(std::string_view xmp);
    // From the start of the picture file at the path; empty for a missing or non-regular file.
    static GPanoInfo ReadFile(const std::string& path);

    // True when the picture covers only part of the full panorama.
    bool IsPartial() const { return mArea.has_value(); }
    // The picture's place in the full panorama; the whole sphere when it is not partial.
    Area GetArea() const { return mArea.value_or(Area{}); }
    // The turn, in engine degrees to the right of the panorama's centre, that the initial view
    // faces: InitialViewHeadingDegrees minus PoseHeadingDegrees (0 when absent). None without an
    // initial view heading.
    std::optional<float> GetInitialYaw() const;

    // Writes the area to a sky material (the whole sphere when not partial).
    void SetOn(Engine::Material& material) const;

private:
    std::optional<Area> mArea;
    std::optional<float> mPoseHeading;
    std::optional<float> mInitialViewHeading;
};

}  // namespace Quorvane::Module::Panorama

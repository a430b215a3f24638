/*
 * Reads the panorama tags from a picture's XMP text and turns them into the part of the sphere the
 * picture covers and the yaw to start looking at. ReadFile takes the packet from the head of the
 * file and passes it to Read, which parses the area and both headings independently, so a missing
 * or bad one leaves the others usable. SetOn hands the area to a material as fractions of the full
 * panorama.
 */
#include "module/panorama/GPanoInfo.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/runtime/Log.h"
#include "module/panorama/XMPFormationParser.h"

namespace Quorvane::Module::Panorama {

namespace {

std::optional<double> Number(std::string_view xmp, std::string_view name)
{
    std::string text = XMPFormationParser::GetProperty(xmp, name);
    std::string_view digits = text;
    // from_chars accepts neither leading spaces nor a plus sign, so both are stripped.
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '+'))
    {
        digits.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The finite check is needed because from_chars also parses "inf" and "nan". Text after the
    // number is ignored, so "12.5 deg" reads as 12.5.
    if (digits.empty() || error != std::errc() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::optional<GPanoInfo::Area> ReadArea(std::string_view xmp)
{
    std::optional<double> width = Number(xmp, "GPano:CroppedAreaImageWidthPixels");
    std::optional<double> height = Number(xmp, "GPano:CroppedAreaImageHeightPixels");
    std::optional<double> fullWidth = Number(xmp, "GPano:FullPanoWidthPixels");
    std::optional<double> fullHeight = Number(xmp, "GPano:FullPanoHeightPixels");
    if (!width || !height || !fullWidth || !fullHeight)
    {
        return std::nullopt;
    }
    // Missing offsets count as 0, while any of the four sizes missing means no area at all.
    double left = Number(xmp, "GPano:CroppedAreaLeftPixels").value_or(0.0);
    double top = Number(xmp, "GPano:CroppedAreaTopPixels").value_or(0.0);
    bool fits = *width > 0 && *height > 0 && left >= 0 && top >= 0 && left + *width <= *fullWidth &&
                top + *height <= *fullHeight;
    if (!fits)
    {
        Engine::Log::Warning(
            "[GPanoInfo.Read] The cropped area does not fit in the full panorama; the picture "
            "covers the whole sphere");
        return std::nullopt;
    }
    // Since the crop fits, equal sizes force both offsets to 0: the picture is the full panorama
    // and needs no area.
    if (*width == *fullWidth && *height == *fullHeight)
    {
        return std::nullopt;
    }
    // For example, a 4000 by 2000 crop at left 2000, top 1000 in an 8000 by 4000 panorama gives
    // 0.25, 0.25, 0.5 and 0.5.
    return GPanoInfo::Area{static_cast<float>(left / *fullWidth), static_cast<float>(top / *fullHeight),
                           static_cast<float>(*width / *fullWidth),
                           static_cast<float>(*height / *fullHeight)};
}

std::optional<float> Heading(std::string_view xmp, std::string_view name)
{
    std::optional<double> value = Number(xmp, name);
    return value ? std::optional(static_cast<float>(*value)) : std::nullopt;
}

}  // namespace

GPanoInfo GPanoInfo::Read(std::string_view xmp)
{
    GPanoInfo info;
    info.mArea = ReadArea(xmp);
    info.mPoseHeading = Heading(xmp, "GPano:PoseHeadingDegrees");
    info.mInitialViewHeading = Heading(xmp, "GPano:InitialViewHeadingDegrees");
    return info;
}

GPanoInfo GPanoInfo::ReadFile(const std::string& path)
{
    std::error_code error;
    // The error_code overload returns false for a missing or unreadable path instead of throwing,
    // and the result is then an info with nothing set.
    if (!std::filesystem::is_regular_file(path, error))
    {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string head(mHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer would otherwise leave zero bytes at the end of the text
    // searched.
    head.resize(static_cast<std::size_t>(file.gcount()));
    return Read(XMPFormationParser::GetMainPacket(head));
}

std::optional<float> GPanoInfo::GetInitialYaw() const
{
    if (!mInitialViewHeading)
    {
        return std::nullopt;
    }
    // The yaw is relative to the picture's own heading. A view heading of 10 with a pose of 350
    // gives -340; fmod keeps the minus sign, so 360 is added and the result is 20.
    float yaw = std::fmod(*mInitialViewHeading - mPoseHeading.value_or(0.0f), 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

void GPanoInfo::SetOn(Engine::Material& material) const
{
    Area area = GetArea();
    material.SetFloat(mPropertyLeft, area.left);
    material.SetFloat(mPropertyTop, area.top);
    material.SetFloat(mPropertyWidth, area.width);
    material.SetFloat(mPropertyHeight, area.height);
}

}  // namespace Quorvane::Module::Panorama

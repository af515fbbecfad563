/*
 * Converts colours between RGB bytes and HSV, and blends two end colours in HSV space. The setters
 * store their colours already converted, so GetColor only interpolates the three components and
 * converts the result back. Both HSVToRGB overloads handle greys themselves and leave the other
 * colours to one sector routine.
 */
#include "Orvel/Graphics/HSVColorRange.h"

#include <algorithm>

namespace Orvel::Graphics
{

namespace
{

// The low byte of the truncated channel.
uint8_t ToByte(float x)
{
    // Wraps instead of clamping: 300 becomes 44.
    return static_cast<uint8_t>(static_cast<uint32_t>(TruncateToInt32(x)) & 0xFFu);
}

CHSVColor Interpolate(const CHSVColor& from, const CHSVColor& to, float t)
{
    CHSVColor c;
    // A grey end has hue 0, which takes part in the blend: halfway from white to pure blue the hue
    // is 2 and the saturation 0.5, a light green.
    c.hue = (to.hue - from.hue) * t + from.hue;
    c.saturation = (to.saturation - from.saturation) * t + from.saturation;
    c.value = (to.value - from.value) * t + from.value;
    return c;
}

// The six sectors; returns false (and leaves rgb alone) for any other one.
bool SectorChannels(float h, float s, float v, float* rgb)
{
    // Only NaN differs from itself. TruncateToInt32 would turn it into 0 and so select the first
    // sector.
    if (!(h == h))
        return false;
    // p is the smallest channel and d the span up to the largest. Hue 0.5, saturation 0.5 and
    // value 200 give p = 100 and d = 100, hence (200, 150, 100).
    const float p = (1.0f - s) * v;
    const float d = v - p;
    switch (TruncateToInt32(h) & 0xFF)
    {
    case 0:
        rgb[0] = v;
        rgb[1] = d * h + p;
        rgb[2] = p;
        return true;
    case 1:
        rgb[0] = d * (2.0f - h) + p;
        rgb[1] = v;
        rgb[2] = p;
        return true;
    case 2:
        rgb[0] = p;
        rgb[1] = v;
        rgb[2] = d * (h - 2.0f) + p;
        return true;
    case 3:
        rgb[0] = p;
        rgb[1] = d * (4.0f - h) + p;
        rgb[2] = v;
        return true;
    case 4:
        rgb[0] = d * (h - 4.0f) + p;
        rgb[1] = p;
        rgb[2] = v;
        return true;
    case 5:
        rgb[0] = v;
        rgb[1] = p;
        rgb[2] = d * (6.0f - h) + p;
        return true;
    default:
        return false;
    }
}

} // namespace

CHSVColorRange::CHSVColorRange() : start{0.0f, 0.0f, 0.0f}, end{0.0f, 0.0f, 255.0f} {}

void CHSVColorRange::SetStartColor(const CRGBColor& color)
{
    start = RGBToHSV(color);
}

void CHSVColorRange::SetEndColor(const CRGBColor& color)
{
    end = RGBToHSV(color);
}

void CHSVColorRange::GetColor(float t, float* rgb) const
{
    const CHSVColor c = Interpolate(start, end, t);
    // The stored value runs to 255; the factor brings it to about 1 for the float output.
    HSVToRGB(c.hue, c.saturation, c.value * 0.003921569f, rgb);
}

CRGBColor CHSVColorRange::GetColor(float t) const
{
    const CHSVColor c = Interpolate(start, end, t);
    // Starts black, and stays black when the interpolated hue lies in none of the sectors.
    CRGBColor color;
    HSVToRGB(c.hue, c.saturation, c.value, color);
    return color;
}

CHSVColor CHSVColorRange::RGBToHSV(const CRGBColor& color)
{
    const int r = color.r;
    const int g = color.g;
    const int b = color.b;
    const int max = std::max(r, std::max(g, b));
    const int min = std::min(r, std::min(g, b));
    CHSVColor hsv{0.0f, 0.0f, static_cast<float>(max)};
    const float delta = static_cast<float>(max - min);
    // Greys leave here with hue and saturation 0, which avoids dividing by zero below.
    if (max == 0 || delta == 0.0f)
        return hsv;
    hsv.saturation = delta / hsv.value;
    if (r == max)
        hsv.hue = static_cast<float>(g - b) / delta;
    else if (g == max)
        hsv.hue = static_cast<float>(b - r) / delta + 2.0f;
    else
        hsv.hue = static_cast<float>(r - g) / delta + 4.0f;
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -0.5, which becomes 5.5.
    if (hsv.hue < 0.0f)
        hsv.hue += 6.0f;
    return hsv;
}

void CHSVColorRange::HSVToRGB(float hue, float saturation, float value, float* rgb)
{
    if (saturation == 0.0f)
    {
        rgb[0] = rgb[1] = rgb[2] = value;
        return;
    }
    SectorChannels(hue, saturation, value, rgb);
}

void CHSVColorRange::HSVToRGB(float hue, float saturation, float value, CRGBColor& color)
{
    if (saturation == 0.0f)
    {
        const uint8_t v = ToByte(value);
        color = CRGBColor(v, v, v);
        return;
    }
    float rgb[3];
    if (SectorChannels(hue, saturation, value, rgb))
        color = CRGBColor(ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]));
}

} // namespace Orvel::Graphics

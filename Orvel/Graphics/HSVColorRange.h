#pragma once

#include <cstdint>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// A colour in HSV form: hue as a sector number in [0, 6) (one unit per 60
// degrees, 0 red, 2 green, 4 blue), saturation in [0, 1] and value in
// [0, 255] (the largest channel).
struct CHSVColor
{
    float hue;
    float saturation;
    float value;
};

// Maps a position onto a colour between two end colours, interpolated in HSV
// space (hue without wrap-around), so that a range from one hue to another
// passes through the hues between them. Starts as a grey ramp from black to
// white.
class CHSVColorRange
{
public:
    CHSVColorRange();

    void SetStartColor(const CRGBColor& color);
    void SetEndColor(const CRGBColor& color);

    // The colour at position t (not limited to [0, 1]) as three floats
    // (red, green, blue) in [0, 1].
    void GetColor(float t, float* rgb) const;
    // The colour at position t as bytes, every channel truncated.
    CRGBColor GetColor(float t) const;

    static CHSVColor RGBToHSV(const CRGBColor& color);
    // Channels (red, green, blue) on the scale of the value passed. A hue
    // outside the six sectors leaves the output unchanged.
    static void HSVToRGB(float hue, float saturation, float value, float* rgb);
    // The same with every channel truncated to a byte.
    static void HSVToRGB(float hue, float saturation, float value, CRGBColor& color);

private:
    CHSVColor start;
    CHSVColor end;
};

} // namespace Orvel::Graphics

/*
 * Holds a font description by value and tells listeners when it really changes. Single setters
 * compare first, then store, then notify; whole-description assignment compares all fields, copies
 * them in one go and notifies once. Because storing comes before notifying, a listener that reads
 * the description sees the new state. The hash and the key equality at the top let descriptions
 * serve as map keys.
 */
#include "Orvel/Graphics/FontDescription.h"

#include <cstring>

namespace Orvel::Graphics
{

bool AreEqual(const IFontDescription& a, const IFontDescription& b)
{
    // A NaN angle makes a description unequal even to itself here, so assigning it always copies
    // and notifies.
    return a.GetAngle() == b.GetAngle() && std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 &&
           a.GetHeight() == b.GetHeight() && a.GetWeight() == b.GetWeight() &&
           a.GetQuality() == b.GetQuality() && a.GetWidth() == b.GetWidth() &&
           a.IsStrikeOut() == b.IsStrikeOut() && a.IsUnderline() == b.IsUnderline() &&
           a.IsItalic() == b.IsItalic();
}

bool CFontDescriptionEqual::operator()(const CFontDescription& a, const CFontDescription& b) const
{
    const float x = a.GetAngle();
    const float y = b.GetAngle();
    // Only NaN differs from itself. With a single NaN the plain comparison below already answers
    // false.
    if (x != x && y != y)
    {
        // Copies with the angle set to 0 let the remaining fields decide; the copies have no
        // listeners, so SetAngle disturbs nobody.
        CFontDescription c(b);
        c.SetAngle(0.0f);
        CFontDescription d(a);
        d.SetAngle(0.0f);
        return AreEqual(c, d);
    }
    return AreEqual(a, b);
}

uint32_t HashOf(const IFontDescription& description)
{
    uint32_t h = 0;
    // "AB" gives 65 * 5 + 66 = 391. Descriptions differing only in size or weight collide on
    // purpose of nothing but the name counting, and equality separates them.
    for (const char* p = description.GetFaceName(); *p; ++p)
        h = h * 5u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h;
}

CFontDescription::CFontDescription()
    : width(0), height(0), quality(1), weight(400), italic(false), underline(false), strikeOut(false),
      angle(0.0f)
{
}

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(), faceName(other.faceName), width(other.width), height(other.height),
      quality(other.quality), weight(other.weight), italic(other.italic), underline(other.underline),
      strikeOut(other.strikeOut), angle(other.angle)
{
}

CFontDescription::CFontDescription(const IFontDescription& other) : CFontDescription()
{
    CopyFields(other);
}

CFontDescription::~CFontDescription() {}

// Writes the fields directly rather than through the setters, which would notify once per changed
// field.
void CFontDescription::CopyFields(const IFontDescription& other)
{
    faceName.Assign(other.GetFaceName());
    width = other.GetWidth();
    height = other.GetHeight();
    quality = other.GetQuality();
    weight = other.GetWeight();
    italic = other.IsItalic();
    underline = other.IsUnderline();
    strikeOut = other.IsStrikeOut();
    angle = other.GetAngle();
}

void CFontDescription::Assign(const CFontDescription& other)
{
    // The cast selects the other overload; without it this method would call itself forever.
    Assign(static_cast<const IFontDescription&>(other));
}

void CFontDescription::Assign(const IFontDescription& other)
{
    if (AreEqual(*this, other))
        return;
    CopyFields(other);
    changeEvent.Notify();
}

void CFontDescription::SetFaceName(const char* newFaceName)
{
    const char* text = newFaceName ? newFaceName : "";
    if (std::strcmp(faceName.GetText(), text) == 0)
        return;
    faceName.Assign(text);
    changeEvent.Notify();
}

namespace
{

// Returns true only when the field changed, so setting weight 700 twice notifies once.
template <class T> bool Store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void CFontDescription::SetWidth(int32_t newWidth)
{
    if (Store(width, newWidth))
        changeEvent.Notify();
}

void CFontDescription::SetHeight(int32_t newHeight)
{
    if (Store(height, newHeight))
        changeEvent.Notify();
}

void CFontDescription::SetQuality(int32_t newQuality)
{
    if (Store(quality, newQuality))
        changeEvent.Notify();
}

void CFontDescription::SetWeight(int32_t newWeight)
{
    if (Store(weight, newWeight))
        changeEvent.Notify();
}

void CFontDescription::SetItalic(bool newItalic)
{
    if (Store(italic, newItalic))
        changeEvent.Notify();
}

void CFontDescription::SetUnderline(bool newUnderline)
{
    if (Store(underline, newUnderline))
        changeEvent.Notify();
}

void CFontDescription::SetStrikeOut(bool newStrikeOut)
{
    if (Store(strikeOut, newStrikeOut))
        changeEvent.Notify();
}

void CFontDescription::SetAngle(float newAngle)
{
    // Plain != on purpose: a NaN angle differs from everything.
    if (!(angle != newAngle))
        return;
    // Reached for NaN over NaN too, so that notifies each time; 0.0 and -0.0 compare equal and do
    // not get here.
    angle = newAngle;
    changeEvent.Notify();
}

} // namespace Orvel::Graphics

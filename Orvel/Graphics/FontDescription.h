#pragma once

#include <cstddef>
#include <cstdint>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::Graphics
{

// A font described by value. Every setter stores the value and notifies the
// description's change listeners only when the value differs (face names
// byte by byte, the angle as a float with !=).
//
// Width and height go to GDI unchanged (a negative height is a character
// height in logical units, 0 the default size); weight 400 is normal, 700
// bold; quality 0 default, 1 anti-aliased, 2 ClearType, 3 not anti-aliased;
// the angle is the text's escapement in degrees.
class IFontDescription
{
public:
    // Null is taken as the empty name.
    virtual void SetFaceName(const char* faceName) = 0;
    // Never null: the empty text when no name is set.
    virtual const char* GetFaceName() const = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetQuality(int32_t quality) = 0;
    virtual int32_t GetQuality() const = 0;
    virtual void SetWeight(int32_t weight) = 0;
    virtual int32_t GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual bool IsStrikeOut() const = 0;
    virtual void SetAngle(float angle) = 0;
    virtual float GetAngle() const = 0;
    virtual ~IFontDescription() {}
};

// Equal angles (float ==), face names equal byte for byte (case matters),
// equal height, weight, quality and width and equal flags.
bool AreEqual(const IFontDescription& a, const IFontDescription& b);

// Over the bytes of the face name: h = h * 5 + c, c as a signed byte,
// starting at 0 (the empty name hashes to 0).
uint32_t HashOf(const IFontDescription& description);

// The description as a value: face "", width 0, height 0, quality 1
// (anti-aliased), weight 400, no italic, underline or strike-out, angle 0.
class CFontDescription : public virtual IFontDescription
{
public:
    CFontDescription();
    // Copies the fields; listeners are never copied.
    CFontDescription(const CFontDescription& other);
    // The defaults, then Assign(other).
    explicit CFontDescription(const IFontDescription& other);
    CFontDescription& operator=(const CFontDescription&) = delete;
    ~CFontDescription() override;

    // When the source equals this description nothing happens; otherwise all
    // fields are copied and the listeners are notified once.
    virtual void Assign(const CFontDescription& other);
    virtual void Assign(const IFontDescription& other);

    void SetFaceName(const char* faceName) override;
    const char* GetFaceName() const override { return faceName.GetText(); }
    void SetWidth(int32_t newWidth) override;
    int32_t GetWidth() const override { return width; }
    void SetHeight(int32_t newHeight) override;
    int32_t GetHeight() const override { return height; }
    void SetQuality(int32_t newQuality) override;
    int32_t GetQuality() const override { return quality; }
    void SetWeight(int32_t newWeight) override;
    int32_t GetWeight() const override { return weight; }
    void SetItalic(bool newItalic) override;
    bool IsItalic() const override { return italic; }
    void SetUnderline(bool newUnderline) override;
    bool IsUnderline() const override { return underline; }
    void SetStrikeOut(bool newStrikeOut) override;
    bool IsStrikeOut() const override { return strikeOut; }
    void SetAngle(float newAngle) override;
    float GetAngle() const override { return angle; }

    // Notified after every effective change of the description.
    Core::IEventProvider& GetChangeEventProvider() { return changeEvent; }

    bool operator==(const IFontDescription& other) const { return AreEqual(*this, other); }
    bool operator!=(const IFontDescription& other) const { return !AreEqual(*this, other); }

private:
    void CopyFields(const IFontDescription& other);

    Core::CCharString faceName;
    int32_t width;
    int32_t height;
    int32_t quality;
    int32_t weight;
    bool italic;
    bool underline;
    bool strikeOut;
    float angle;
    Core::CEventProvider changeEvent;
};

// Hash and equality for maps keyed by descriptions.
struct CFontDescriptionHash
{
    size_t operator()(const CFontDescription& d) const { return HashOf(d); }
};

// As AreEqual, except that two NaN angles make the same key: a description
// with a NaN angle finds its own entry again.
struct CFontDescriptionEqual
{
    bool operator()(const CFontDescription& a, const CFontDescription& b) const;
};

} // namespace Orvel::Graphics

/*
 * Tests the font description as a plain value: its defaults, its change events, copying and
 * assignment, and the equality, hash and key comparison used for lookups. The fixture ties a
 * counting listener to one description, so a test changes values and then reads how many events
 * arrived. The equality, hash and key tests use descriptions with no listener. Lambda tables run
 * the same steps for each field, so a new field needs a row in both tables to be covered.
 */
#include "Orvel/Graphics/FontDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Orvel/Core/Command.h"

using Orvel::Graphics::AreEqual;
using Orvel::Graphics::CFontDescription;
using Orvel::Graphics::HashOf;
using Orvel::Graphics::IFontDescription;

namespace
{

struct CCounter
{
    void OnEvent() { ++count; }
    int count = 0;
};

// Members are built in declaration order and destroyed in reverse. The listener points at the
// counter, so it is declared after it.
class FontDescription : public ::testing::Test
{
protected:
    FontDescription() : listener(&counter, &CCounter::OnEvent)
    {
        description.GetChangeEventProvider().AddListener(&listener);
    }
    // Runs before the members are destroyed, so the listener is unhooked while both it and the
    // description still exist.
    ~FontDescription() override { description.GetChangeEventProvider().RemoveListener(&listener); }

    CFontDescription description;
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener;
};

// Takes the interface, so the values are read as a user of IFontDescription sees them. Weight 400
// is the normal weight in GDI.
void ExpectDefaults(const IFontDescription& d)
{
    EXPECT_STREQ("", d.GetFaceName());
    EXPECT_EQ(0, d.GetWidth());
    EXPECT_EQ(0, d.GetHeight());
    EXPECT_EQ(1, d.GetQuality());
    EXPECT_EQ(400, d.GetWeight());
    EXPECT_FALSE(d.IsItalic());
    EXPECT_FALSE(d.IsUnderline());
    EXPECT_FALSE(d.IsStrikeOut());
    EXPECT_EQ(0.0f, d.GetAngle());
}

} // namespace

TEST_F(FontDescription, Defaults)
{
    ExpectDefaults(description);
}

TEST_F(FontDescription, EverySetterNotifiesOnlyOnChange)
{
    struct Row
    {
        const char* name;
        std::function<void(IFontDescription&)> set;
        std::function<bool(const IFontDescription&)> check;
    };
    // Each value must differ from the default. Setting weight 400 here, for example, would raise
    // no event and put every later count off by one.
    const Row rows[] = {
        {"face", [](IFontDescription& d) { d.SetFaceName("Arial"); },
         [](const IFontDescription& d) { return std::string(d.GetFaceName()) == "Arial"; }},
        {"width", [](IFontDescription& d) { d.SetWidth(7); },
         [](const IFontDescription& d) { return d.GetWidth() == 7; }},
        {"height", [](IFontDescription& d) { d.SetHeight(-13); },
         [](const IFontDescription& d) { return d.GetHeight() == -13; }},
        {"quality", [](IFontDescription& d) { d.SetQuality(3); },
         [](const IFontDescription& d) { return d.GetQuality() == 3; }},
        {"weight", [](IFontDescription& d) { d.SetWeight(700); },
         [](const IFontDescription& d) { return d.GetWeight() == 700; }},
        {"italic", [](IFontDescription& d) { d.SetItalic(true); },
         [](const IFontDescription& d) { return d.IsItalic(); }},
        {"underline", [](IFontDescription& d) { d.SetUnderline(true); },
         [](const IFontDescription& d) { return d.IsUnderline(); }},
        {"strike-out", [](IFontDescription& d) { d.SetStrikeOut(true); },
         [](const IFontDescription& d) { return d.IsStrikeOut(); }},
        {"angle", [](IFontDescription& d) { d.SetAngle(12.5f); },
         [](const IFontDescription& d) { return d.GetAngle() == 12.5f; }},
    };
    int expected = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one description and one counter, so the count grows through the table: 1
        // after the face name, 9 after the angle.
        row.set(description);
        EXPECT_TRUE(row.check(description));
        EXPECT_EQ(++expected, counter.count);
        // Setting the value a second time changes nothing, so the count must stay where it was.
        row.set(description);
        EXPECT_EQ(expected, counter.count);
    }
}

TEST_F(FontDescription, NullFaceNameIsTheEmptyName)
{
    description.SetFaceName(nullptr);
    // The name was already empty, so null is no change and raises no event.
    EXPECT_EQ(0, counter.count);
    EXPECT_STREQ("", description.GetFaceName());
    description.SetFaceName("Tahoma");
    description.SetFaceName(nullptr);
    // One event for Tahoma and one for going back to the empty name.
    EXPECT_EQ(2, counter.count);
    EXPECT_STREQ("", description.GetFaceName());
}

TEST_F(FontDescription, AssignNotifiesOnceOrNotAtAll)
{
    // Has no listener, so its four setters leave the counter at 0.
    CFontDescription other;
    other.SetFaceName("Verdana");
    other.SetHeight(-11);
    other.SetWeight(700);
    other.SetAngle(90.0f);
    // Four fields differ, yet the listener hears a single event for the whole assignment.
    description.Assign(other);
    EXPECT_EQ(1, counter.count);
    EXPECT_TRUE(AreEqual(other, description));
    description.Assign(static_cast<const IFontDescription&>(other));
    EXPECT_EQ(1, counter.count);
}

TEST_F(FontDescription, CopiesDoNotTakeListeners)
{
    description.SetFaceName("Verdana");
    CFontDescription copy(description);
    EXPECT_TRUE(AreEqual(copy, description));
    // Taken after the copy is made, so only an event caused by changing the copy could move the
    // count.
    const int before = counter.count;
    copy.SetFaceName("Arial");
    EXPECT_EQ(before, counter.count);

    const CFontDescription fromInterface(static_cast<const IFontDescription&>(description));
    EXPECT_STREQ("Verdana", fromInterface.GetFaceName());
}

TEST(FontDescriptionEquality, EachFieldCounts)
{
    const CFontDescription base;
    struct Row
    {
        const char* name;
        std::function<void(IFontDescription&)> change;
    };
    const Row rows[] = {
        {"face", [](IFontDescription& d) { d.SetFaceName("a"); }},
        {"width", [](IFontDescription& d) { d.SetWidth(1); }},
        {"height", [](IFontDescription& d) { d.SetHeight(1); }},
        {"quality", [](IFontDescription& d) { d.SetQuality(0); }},
        {"weight", [](IFontDescription& d) { d.SetWeight(700); }},
        {"italic", [](IFontDescription& d) { d.SetItalic(true); }},
        {"underline", [](IFontDescription& d) { d.SetUnderline(true); }},
        {"strike-out", [](IFontDescription& d) { d.SetStrikeOut(true); }},
        {"angle", [](IFontDescription& d) { d.SetAngle(0.5f); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new object for each row, so the two descriptions differ in just one field when they
        // are compared.
        CFontDescription changed;
        EXPECT_TRUE(AreEqual(base, changed));
        row.change(changed);
        EXPECT_FALSE(AreEqual(base, changed));
    }
}

TEST(FontDescriptionEquality, FaceNameCaseMatters)
{
    CFontDescription a;
    CFontDescription b;
    a.SetFaceName("Arial");
    b.SetFaceName("arial");
    EXPECT_FALSE(AreEqual(a, b));
}

TEST(FontDescriptionHash, OverTheFaceNameBytes)
{
    CFontDescription d;
    EXPECT_EQ(0u, HashOf(d));
    d.SetFaceName("Ab");
    // Each step multiplies the hash by 5 and adds the next byte: 65 * 5 + 98 = 423.
    EXPECT_EQ(uint32_t('A') * 5u + uint32_t('b'), HashOf(d));
    // bytes above 127 count as negative values
    d.SetFaceName("\xE9");
    // 0xE9 is 233, or 233 - 256 = -23 as a signed byte, which then wraps around in 32 bits.
    EXPECT_EQ(uint32_t(-23), HashOf(d));
    d.SetFaceName("a\xFF");
    EXPECT_EQ(uint32_t('a') * 5u - 1u, HashOf(d));
    // only the name enters the hash
    CFontDescription other;
    other.SetFaceName("a\xFF");
    other.SetHeight(-20);
    // Equal hashes do not mean equal descriptions: the heights differ here, so a lookup must still
    // compare all fields.
    EXPECT_EQ(HashOf(d), HashOf(other));
}

TEST(FontDescriptionKey, NaNAnglesMakeTheSameKey)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Orvel::Graphics::CFontDescriptionEqual sameKey;
    CFontDescription a;
    CFontDescription b;
    a.SetAngle(nan);
    b.SetAngle(nan);
    // the description's own equality keeps float ==
    EXPECT_FALSE(AreEqual(a, b));
    // A key must equal itself, or a hash table could never find the entry again.
    EXPECT_TRUE(sameKey(a, b));
    EXPECT_TRUE(sameKey(a, a));
    // the other fields still count
    b.SetHeight(-12);
    EXPECT_FALSE(sameKey(a, b));
    CFontDescription c;
    // Only the angle differs, NaN against 0. Both argument orders are tried, since the comparison
    // must be symmetric.
    EXPECT_FALSE(sameKey(a, c));
    EXPECT_FALSE(sameKey(c, a));
    EXPECT_TRUE(sameKey(c, CFontDescription()));
}

/*
 * Tests the three converters that turn a float into text: one with a printf-style format and a
 * template, one with a list of item names, and one that also fills in the fields of a bound
 * parameter descriptor. For the first, a value may be rounded to significant digits and scaled to
 * a k, M or m suffix, is then formatted, and the result replaces the {value} token. Table-driven
 * cases pin the edges of these steps. Other tests cover refused formats, change events and what a
 * clone takes along.
 */
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/ParamDataToText.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

using namespace Orvel::DataModel::Objects;

namespace
{

std::string Text(const IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    // This check does not stop the test, so a missing text falls back to "" below; building a
    // string from null is undefined.
    EXPECT_NE(nullptr, text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

// The number as printf gives it in the "C" locale.
std::string Printf(const char* format, double value)
{
    char buffer[600];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

struct CCounter
{
    int count = 0;
    void OnEvent() { ++count; }
};

} // namespace

// ---- format validation ----------------------------------------------------------

TEST(ValueFormat, AcceptsOneFloatingConversionOfSaneSize)
{
    // The format is run with a single floating value, so it may hold at most one conversion, and
    // that of a floating type. A '*' or a second conversion would read an argument that is not
    // passed, and "%Lf" expects a long double. Width and precision go up to 64; flags come before
    // the width. Text without a conversion, an empty format and null are accepted.
    struct
    {
        const char* format;
        bool valid;
    } const cases[] = {
        {"%.2f", true},
        {"%+.1f", true},
        {"%.0f", true},
        {"%+.0f", true},
        {"%f", true},
        {"%.f", true},
        {"%lf", true},
        {"%-08.3e", true},
        {"%#g", true},
        {"% G", true},
        {"%a", true},
        {"%64.64f", true},
        {"%.2f dB", true},
        {"100%% %.0f", true},
        {"%%", true},
        {"abc", true},
        {"", true},
        {nullptr, true},
        {"%1.2.3f", false},
        {"%5-f", false},
        {"%65f", false},
        {"%.65f", false},
        {"%*f", false},
        {"%.*f", false},
        {"%s", false},
        {"%d", false},
        {"%n", false},
        {"%Lf", false},
        {"%llf", false},
        {"%f%f", false},
        {"%f %s", false},
        {"%", false},
        {"%.2", false},
        {"%.2f%", false},
        {"%99999999999f", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format ? c.format : "(null)");
        EXPECT_EQ(c.valid, IsValidValueFormat(c.format));
    }
}

TEST(ValueFormat, TheMessageTailIsTheWarningText)
{
    // The text opens with a closing quote because it is appended to a message that has already
    // quoted something.
    EXPECT_STREQ("' : Invalid value format. Using default.", InvalidValueFormatMessage);
}

// ---- CParamValueToText --------------------------------------------------------

TEST(ParamValueToText, DefaultsAreWholeNumbersInTheValueTemplate)
{
    CParamValueToText converter;
    EXPECT_STREQ("%.0f", converter.GetFormat());
    EXPECT_STREQ("{value}", converter.GetText());
    EXPECT_FALSE(converter.IsValueSuffix());
    // Minus one leaves the value without rounding to significant digits.
    EXPECT_EQ(-1, converter.GetSignificantDigits());
    EXPECT_EQ("3", Text(converter, 2.6f));
}

TEST(ParamValueToText, SignedOneDecimal)
{
    CParamValueToText converter("%+.1f", "{value}");
    EXPECT_EQ("+2.5", Text(converter, 2.5f));
    EXPECT_EQ("-3.0", Text(converter, -3.0f));
}

TEST(ParamValueToText, TemplateExpansion)
{
    // "{{" gives one '{' and the rest is plain text, so "{{value}" does not expand. Unknown tokens
    // are copied with their braces, and names are case-sensitive. In "a{b{value}" the token is
    // "{b{value}", which is unknown, so the inner {value} stays as it is.
    struct
    {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"{value}", "1.50"},
        {"{{value}", "{value}"},
        {"a{{b", "a{b"},
        {"plain text", "plain text"},
        {"", ""},
        {"{foo}", "{foo}"},
        {"x {foo} {value} y", "x {foo} 1.50 y"},
        {"{Value}", "{Value}"},
        {"abc{", "abc{"},
        {"{", "{"},
        {"{{", "{"},
        {"}", "}"},
        {"{value} dB", "1.50 dB"},
        {"{value}{value}", "1.501.50"},
        // A '{' without a closing brace is copied once, also when more follow.
        {"a{b{c", "a{b{c"},
        {"x{ {{y", "x{ {y"},
        // The token reaches to the first '}' after its '{'.
        {"a{b{value}", "a{b{value}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CParamValueToText converter("%.2f", c.text);
        EXPECT_EQ(c.expected, Text(converter, 1.5f));
    }
}

TEST(ParamValueToText, SignificantDigits)
{
    // The digits before the point are trunc(log10(|value|) + 1). For 12345 that is 5, so with 3
    // significant digits the last two are rounded away: 123.45 becomes 123, then 12300. Zero has
    // no logarithm and must bypass this. A count of 0 or -1 turns rounding off. 0.25 with one
    // digit becomes 0.30, so halves round away from zero.
    struct
    {
        int digits;
        float value;
        const char* format;
        std::string expected;
    } const cases[] = {
        {3, 12345.0f, "%.0f", "12300"},
        {3, 0.0f, "%.0f", "0"},
        {3, -12345.0f, "%.0f", "-12300"},
        {2, 987.0f, "%.0f", "990"},
        {1, 0.25f, "%.2f", "0.30"}, // log10(0.25) + 1 truncates to 0: one digit after the point
        {-1, 12345.0f, "%.0f", "12345"},
        {0, 12345.0f, "%.0f", "12345"},
        // Beyond what a float carries the value is kept.
        {9, 3e38f, "%.0f", Printf("%.0f", double(3e38f))},
        {9, 1e-45f, "%.3g", Printf("%.3g", double(1e-45f))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.digits);
        SCOPED_TRACE(c.value);
        CParamValueToText converter(c.format, "{value}");
        converter.SetSignificantDigits(c.digits);
        EXPECT_EQ(c.expected, Text(converter, c.value));
    }
}

TEST(ParamValueToText, SignificantDigitsAreCappedToWhatAFloatCarries)
{
    CParamValueToText converter("%.0f", "{value}");
    // A value of 3e38 has 39 digits, so 400 significant digits would call for scaling by about
    // 10^361, beyond the range of a double. The setter stores the cap instead, and the getter
    // returns the capped count.
    converter.SetSignificantDigits(400);
    EXPECT_EQ(MaxSignificantDigits, converter.GetSignificantDigits());
    EXPECT_EQ(Printf("%.0f", double(3e38f)), Text(converter, 3e38f));
    EXPECT_EQ(Printf("%.0f", double(-3e38f)), Text(converter, -3e38f));
}

TEST(ParamValueToText, ValueSuffix)
{
    // The group is trunc(log10(value)) / 3, cut toward zero, and the value is divided by 1000 to
    // that power. 1500 gives 3 / 3 = 1, hence "1.50k"; 5e-4 gives -3 / 3 = -1, hence "0.50m"; 1e13
    // gives 13 / 3 = 4, hence "10.00T". Zero and negative values are not scaled.
    struct
    {
        float value;
        std::string expected;
    } const cases[] = {
        {1500.0f, "1.50k"},
        {5e-4f, "0.50m"},
        // 0.005f lies just below 0.005: group 0, and "%.2f" rounds it down.
        {0.005f, Printf("%.2f", double(0.005f))},
        {-2000.0f, "-2000.00"},
        {0.0f, "0.00"},
        {5.0f, "5.00"},
        {2.5e6f, "2.50M"},
        {4e9f, "4.00G"},
        {1e13f, "10.00T"},
        {3e-8f, "0.03\xB5"},
        {5e-10f, "0.50n"},
        // trunc(log10(2e-9)) is -8: group -2.
        {2e-9f, "0.00\xB5"},
        // Groups beyond the table get no suffix.
        {1e16f, Printf("%.2f", double(1e16f))},
        {1e-12f, Printf("%.2f", double(1e-12f))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        CParamValueToText converter("%.2f", "{value}");
        converter.SetValueSuffix(true);
        EXPECT_EQ(c.expected, Text(converter, c.value));
    }
}

TEST(ParamValueToText, ValuesThatAreNotFiniteAreNeitherRoundedNorScaled)
{
    // Both options are on because each needs a logarithm, and converting an infinite or NaN
    // logarithm to an integer is undefined. Such values must go straight to the formatting.
    CParamValueToText converter("%.2f", "{value}");
    converter.SetValueSuffix(true);
    converter.SetSignificantDigits(3);
    EXPECT_EQ("inf", Text(converter, std::numeric_limits<float>::infinity()));
    EXPECT_EQ("-inf", Text(converter, -std::numeric_limits<float>::infinity()));
    const std::string nan = Text(converter, std::numeric_limits<float>::quiet_NaN());
    // The C library may add a sign or further characters to a NaN, so only the core of the text is
    // compared.
    EXPECT_NE(std::string::npos, nan.find("nan"));
}

TEST(ParamValueToText, NumbersAreWrittenInTheCForm)
{
    CParamValueToText converter("%.3f", "{value}");
    EXPECT_EQ("1234.500", Text(converter, 1234.5f));
}

TEST(ParamValueToText, AnEmptyFormatGivesAnEmptyNumber)
{
    CParamValueToText converter("", "[{value}]");
    EXPECT_EQ("[]", Text(converter, 1.0f));
    // The suffix is added after the number even when the number itself is empty.
    converter.SetValueSuffix(true);
    EXPECT_EQ("[k]", Text(converter, 1500.0f));
}

TEST(ParamValueToText, TheNumberTextIsCutAt511Characters)
{
    const std::string literal(600, 'x');
    // The format is valid, as it holds one conversion, but expands to 601 characters. Only the
    // number is cut: the closing '>' of the template must still appear.
    CParamValueToText converter((literal + "%.0f").c_str(), "<{value}>");
    EXPECT_EQ("<" + std::string(MaxNumberTextLength, 'x') + ">", Text(converter, 1.0f));
}

TEST(ParamValueToText, ARefusedFormatKeepsTheCurrentOne)
{
    CParamValueToText converter("%.1f", "{value}");
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::OnEvent);
    converter.GetChangedEvent().AddListener(&listener);
    for (const char* bad : {"%1.2.3f", "%5-f", "%s", "%d %d", "%*f"})
    {
        SCOPED_TRACE(bad);
        // A refusal is reported by the return value alone; format and output stay, and no event is
        // raised.
        EXPECT_FALSE(converter.SetFormat(bad));
        EXPECT_STREQ("%.1f", converter.GetFormat());
        EXPECT_EQ("2.5", Text(converter, 2.5f));
    }
    EXPECT_EQ(0, counter.count);
    converter.GetChangedEvent().RemoveListener(&listener);
}

TEST(ParamValueToText, ARefusedFormatAtConstructionGivesTwoDecimals)
{
    // A constructor has no return value to refuse with, so it falls back to "%.2f". This differs
    // from the "%.0f" of a converter built without arguments.
    CParamValueToText converter("%s", "{value}");
    EXPECT_STREQ("%.2f", converter.GetFormat());
    EXPECT_EQ("2.50", Text(converter, 2.5f));
}

TEST(ParamValueToText, SettersNotifyOnlyOnAChange)
{
    CParamValueToText converter("%.2f", "{value}");
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::OnEvent);
    converter.GetChangedEvent().AddListener(&listener);

    EXPECT_TRUE(converter.SetFormat("%.1f"));
    // The result says that the format is valid, not that it changed: true again, but no second
    // event.
    EXPECT_TRUE(converter.SetFormat("%.1f"));
    EXPECT_EQ(1, counter.count);
    EXPECT_STREQ("%.1f", converter.GetFormat());
    // Null is stored as "", so setting "" next is no change. The same holds for the text below.
    converter.SetFormat(nullptr);
    EXPECT_STREQ("", converter.GetFormat());
    converter.SetFormat("");
    EXPECT_EQ(2, counter.count);

    converter.SetText("{value} Hz");
    converter.SetText("{value} Hz");
    EXPECT_EQ(3, counter.count);
    converter.SetText(nullptr);
    converter.SetText("");
    EXPECT_EQ(4, counter.count);

    converter.SetValueSuffix(true);
    converter.SetValueSuffix(true);
    EXPECT_EQ(5, counter.count);

    converter.SetSignificantDigits(3);
    converter.SetSignificantDigits(3);
    EXPECT_EQ(6, counter.count);
    converter.SetSignificantDigits(9);
    converter.SetSignificantDigits(12); // stored as 9: no change
    EXPECT_EQ(7, counter.count);

    converter.GetChangedEvent().RemoveListener(&listener);
}

TEST(ParamValueToText, AListenerReadsTheNewSetting)
{
    CParamValueToText converter("%.2f", "{value}");
    struct CReader
    {
        CParamValueToText* converter;
        std::string seen;
        void Read() { seen = Text(*converter, 1.0f); }
    } reader{&converter, ""};
    Orvel::Core::TCommand<CReader> listener(&reader, &CReader::Read);
    converter.GetChangedEvent().AddListener(&listener);
    // The event is raised after the format is stored, and the listener may convert a value from
    // inside it: the old format would give "1.00".
    converter.SetFormat("%.3f");
    EXPECT_EQ("1.000", reader.seen);
    converter.GetChangedEvent().RemoveListener(&listener);
}

TEST(ParamValueToText, CloneCopiesEverySettingButNoListener)
{
    CParamValueToText converter("%.1f", "<{value}>");
    converter.SetValueSuffix(true);
    converter.SetSignificantDigits(2);
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::OnEvent);
    converter.GetChangedEvent().AddListener(&listener);

    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    auto* copy = dynamic_cast<CParamValueToText*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("%.1f", copy->GetFormat());
    EXPECT_STREQ("<{value}>", copy->GetText());
    EXPECT_TRUE(copy->IsValueSuffix());
    EXPECT_EQ(2, copy->GetSignificantDigits());
    // 1234 rounded to two digits is 1200, or 1.2 in the k group. Without the rounding "%.1f" would
    // print the same, so the digit count is checked by its getter above.
    EXPECT_EQ("<1.2k>", Text(*copy, 1234.0f));
    copy->SetFormat("%.2f");
    EXPECT_EQ(0, counter.count);
    converter.GetChangedEvent().RemoveListener(&listener);
}

// ---- CEnumToText ----------------------------------------------------------------

TEST(EnumToText, OffOn)
{
    CEnumToText converter("Off;On", 0);
    ASSERT_EQ(2, converter.GetCount());
    // Adding 0.5 and cutting toward zero makes -1.0 into -0.5 and then 0, so it still shows "Off",
    // while -1.6 becomes -1 and 1.5 becomes 2, both outside the list. NaN, infinities and 3e9 do
    // not fit an int; they must be sorted out before the cast, which would be undefined for them.
    struct
    {
        float value;
        const char* expected;
    } const cases[] = {
        {0.0f, "Off"},
        {0.4f, "Off"},
        {-0.4f, "Off"},
        {-1.0f, "Off"},
        {0.5f, "On"},
        {1.2f, "On"},
        {1.5f, "Out Of Bounds"},
        {-1.6f, "Out Of Bounds"},
        {std::numeric_limits<float>::quiet_NaN(), "Out Of Bounds"},
        {std::numeric_limits<float>::infinity(), "Out Of Bounds"},
        {-std::numeric_limits<float>::infinity(), "Out Of Bounds"},
        {3e9f, "Out Of Bounds"},
        {-3e9f, "Out Of Bounds"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, Text(converter, c.value));
    }
}

TEST(EnumToText, TheHalfIsAddedWithoutRounding)
{
    // index = (int)(value + 0.5) - first value, the sum taken exactly.
    CEnumToText offOn("Off;On", 0);
    // In float arithmetic 0.49999997 + 0.5 rounds up to 1 and would select "On"; in double the sum
    // stays below 1.
    EXPECT_EQ("Off", Text(offOn, 0.49999997f));
    EXPECT_EQ("On", Text(offOn, 1.4999999f));
    // At this size neighbouring floats are 1 apart, so 8388609 + 0.5 would round to 8388610 in
    // float and select "b" instead of "a".
    CEnumToText large("a;b", 8388609);
    EXPECT_EQ("a", Text(large, 8388609.0f));
    EXPECT_EQ("b", Text(large, 8388610.0f));
}

TEST(EnumToText, AFirstValueShiftsTheList)
{
    CEnumToText converter("wireframe;solid", 1);
    EXPECT_EQ("wireframe", Text(converter, 1.0f));
    EXPECT_EQ("solid", Text(converter, 2.0f));
    // 0 minus the first value 1 gives index -1, and 3 gives index 2, one past the end.
    EXPECT_EQ("Out Of Bounds", Text(converter, 0.0f));
    EXPECT_EQ("Out Of Bounds", Text(converter, 3.0f));
}

TEST(EnumToText, AnExtremeFirstValueDoesNotOverflow)
{
    // 2e9 minus the smallest int is about 4.1e9, which an int cannot hold, so the difference has
    // to be taken in a wider type. The second case mirrors it on the negative side.
    CEnumToText low("a;b", std::numeric_limits<int>::min());
    EXPECT_EQ("Out Of Bounds", Text(low, 2e9f));
    CEnumToText high("a;b", std::numeric_limits<int>::max());
    EXPECT_EQ("Out Of Bounds", Text(high, -2e9f));
}

TEST(EnumToText, ItemsKeepTheirSpacesAndEmptyItems)
{
    CEnumToText converter("left; center;;right", 0);
    ASSERT_EQ(4, converter.GetCount());
    EXPECT_EQ(" center", Text(converter, 1.0f));
    EXPECT_EQ("", Text(converter, 2.0f));
    EXPECT_EQ("right", Text(converter, 3.0f));
}

TEST(EnumToText, AnEmptyListHasNoItems)
{
    CEnumToText empty;
    EXPECT_EQ(0, empty.GetCount());
    EXPECT_EQ("Out Of Bounds", Text(empty, 0.0f));
    // An empty text gives no items, although an empty stretch between two separators counts as
    // one.
    CEnumToText fromEmptyText("", 0);
    EXPECT_EQ(0, fromEmptyText.GetCount());
}

TEST(EnumToText, RebuildReplacesTheItems)
{
    CEnumToText converter("Off;On", 0);
    converter.Rebuild("left;center;right", 2);
    EXPECT_EQ(3, converter.GetCount());
    EXPECT_EQ(2, converter.GetFirstValue());
    EXPECT_EQ("center", Text(converter, 3.0f));
    EXPECT_EQ("Out Of Bounds", Text(converter, 0.0f));
    // The argument points into the list being replaced, so the new items must be built before the
    // old ones are released.
    converter.Rebuild(converter.GetItem(0), 0);
    ASSERT_EQ(1, converter.GetCount());
    EXPECT_STREQ("left", converter.GetItem(0));
    converter.Rebuild(nullptr, 0);
    EXPECT_EQ(0, converter.GetCount());
}

TEST(EnumToText, CloneCopiesTheItemsAndTheFirstValue)
{
    auto* source = new CEnumToText("No Clip;Clip", 0);
    std::unique_ptr<IParamValueToText> clone(source->Clone());
    delete source;
    EXPECT_EQ("Clip", Text(*clone, 1.0f));
    EXPECT_EQ("No Clip", Text(*clone, 0.0f));
}

TEST(EnumToText, TheOutOfBoundsTextIsShared)
{
    EXPECT_STREQ("Out Of Bounds", CEnumToText::GetOutOfBoundsText());
    // EXPECT_EQ on two char pointers compares addresses, so both calls must return the same text
    // and not a new copy.
    EXPECT_EQ(CEnumToText::GetOutOfBoundsText(), CEnumToText::GetOutOfBoundsText());
}

// ---- CParamDataToText -----------------------------------------------------------

TEST(ParamDataToText, Defaults)
{
    CParamDataToText converter;
    EXPECT_STREQ("{text_value} {unit}", converter.GetText());
    EXPECT_STREQ("%.1f", converter.GetFormat());
    EXPECT_FALSE(converter.IsValueSuffix());
    EXPECT_EQ(-1, converter.GetSignificantDigits());
    EXPECT_EQ(2, converter.GetParamInfo().GetType());
    EXPECT_EQ(0.0f, converter.GetParamInfo().GetMax());
}

TEST(ParamDataToText, TextValueAndUnit)
{
    CParamDataToText converter;
    // {text_value} goes through the bound descriptor's converter, giving "440"; the outer "%.1f"
    // would give "440.0". The descriptor is a temporary, so the binding must not refer to it.
    converter.SetParamInfo(CParamInfo(2, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz", nullptr,
                                      new CParamValueToText("%.0f", "{value}")));
    EXPECT_EQ("440 Hz", Text(converter, 440.0f));
    converter.SetParamInfo(CParamInfo(1, 0.0f, 10.0f, 0.0f, "Count", nullptr, nullptr));
    // A null unit expands to nothing, but the space before it in the template remains.
    EXPECT_EQ("440 ", Text(converter, 440.0f));
}

TEST(ParamDataToText, EveryToken)
{
    CParamDataToText converter;
    // The enum converter tells the two value tokens apart: 1.0 is "b" through {text_value} and
    // "1.0" through {value}. The minimum, maximum and default also use the outer "%.1f".
    converter.SetParamInfo(
        CParamInfo(2, -12.0f, 12.0f, 0.5f, "Gain", "dB", "Output gain", new CEnumToText("a;b;c", 0)));
    struct
    {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"{value}", "1.0"},     {"{unit}", "dB"},
        {"{min}", "-12.0"},     {"{max}", "12.0"},
        {"{default}", "0.5"},   {"{comment}", "Output gain"},
        {"{name}", "Gain"},     {"{text_value}", "b"},
        {"{other}", "{other}"}, {"{name}: {value} {unit} [{min}, {max}]", "Gain: 1.0 dB [-12.0, 12.0]"},
        {"{{name}", "{name}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        converter.SetText(c.text);
        EXPECT_EQ(c.expected, Text(converter, 1.0f));
    }
}

TEST(ParamDataToText, MissingTextsExpandToNothing)
{
    CParamDataToText converter;
    converter.SetText("[{unit}|{comment}|{name}]");
    EXPECT_EQ("[||]", Text(converter, 1.0f));
}

TEST(ParamDataToText, RangeValuesUseTheConverterSettings)
{
    CParamDataToText converter;
    converter.SetParamInfo(CParamInfo(2, 0.0f, 20000.0f, 0.0f));
    converter.SetText("{max}");
    // The suffix setting applies to {max} as well: 20000 falls in group 1 and prints as "20.0k",
    // whatever value is converted.
    converter.SetValueSuffix(true);
    EXPECT_EQ("20.0k", Text(converter, 0.0f));
}

TEST(ParamDataToText, BindingNotifiesTheConverterAndTheBoundDescriptor)
{
    CParamDataToText converter;
    CCounter converterCounter, infoCounter;
    Orvel::Core::TCommand<CCounter> converterListener(&converterCounter, &CCounter::OnEvent);
    Orvel::Core::TCommand<CCounter> infoListener(&infoCounter, &CCounter::OnEvent);
    converter.GetChangedEvent().AddListener(&converterListener);
    converter.GetParamInfo().GetInfoChangedEvent().AddListener(&infoListener);

    CParamInfo source(0, 0.0f, 1.0f, 0.0f, "Bypass", nullptr, nullptr, new CEnumToText("Off;On", 0));
    // The source is copied into the descriptor the converter already holds. Exchanging that object
    // for another would lose the listener attached to it above, and references obtained from
    // GetParamInfo would no longer be valid.
    converter.SetParamInfo(source);
    EXPECT_EQ(1, converterCounter.count);
    EXPECT_EQ(1, infoCounter.count);
    EXPECT_EQ("On ", Text(converter, 1.0f));

    converter.GetChangedEvent().RemoveListener(&converterListener);
    converter.GetParamInfo().GetInfoChangedEvent().RemoveListener(&infoListener);
}

TEST(ParamDataToText, TheBindingIsACopy)
{
    CParamDataToText converter;
    {
        CParamInfo source(2, 0.0f, 1.0f, 0.0f, nullptr, "Hz", nullptr,
                          new CParamValueToText("%.0f", "{value}"));
        converter.SetParamInfo(source);
    }
    EXPECT_EQ("3 Hz", Text(converter, 3.0f));
}

TEST(ParamDataToText, CloneCopiesTheSettingsButNotTheBinding)
{
    CParamDataToText converter;
    converter.SetParamInfo(
        CParamInfo(2, 0.0f, 1.0f, 0.0f, nullptr, "Hz", nullptr, new CParamValueToText("%.0f", "{value}")));
    converter.SetText("{text_value}|{unit}|{value}");
    converter.SetFormat("%.3f");
    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    auto* copy = dynamic_cast<CParamDataToText*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("{text_value}|{unit}|{value}", copy->GetText());
    EXPECT_EQ(nullptr, copy->GetParamInfo().GetUnit());
    // The clone holds an empty descriptor of kind 2, so {text_value} prints "2.00" and the unit is
    // empty, while {value} follows the copied "%.3f". The original would give "2|Hz|2.000".
    EXPECT_EQ("2.00||2.000", Text(*copy, 2.0f));
}

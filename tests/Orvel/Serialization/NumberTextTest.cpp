/*
 * Pins the exact text the number formatters give and the values the parsers take back. Tables of
 * fixed cases cover the edges, and random bit patterns are formatted, compared with snprintf where
 * the forms agree, and parsed back to the same value. The parse tables load the output variable
 * with a marker first, so that a refused text can be seen to leave it alone. The last test swaps
 * the process-wide locale, so it has to put the old one back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "Orvel/Serialization/NumberText.h"

using namespace Orvel::Serialization;

namespace
{

struct SDoubleCase
{
    double value;
    const char* text;
};

struct SFloatCase
{
    float value;
    const char* text;
};

// The exponent of the first significant digit, as %e shows it.
int DecimalExponent(double value)
{
    char buffer[64];
    // Sixteen digits after the point make 17 significant digits, so the value is rounded as %.17g
    // rounds it before the exponent is read. For 1e17 the text is "1.0000000000000000e+17" and
    // atoi takes "+17" as 17. The value must be finite: "inf" has no 'e' to find.
    std::snprintf(buffer, sizeof(buffer), "%.16e", value);
    return std::atoi(std::strchr(buffer, 'e') + 1);
}

} // namespace

// Up to 17 significant digits are given, without trailing zeros. From 1e17 to below 1e20 the text
// stays in fixed notation and the places after the seventeenth digit are zeros, so
// 12345678901234567890 becomes "12345678901234567000"; 1e20 is the first to take an exponent.
// Negative zero loses its sign, while infinity and NaN keep theirs.
TEST(NumberText, DoubleTexts)
{
    const SDoubleCase cases[] = {
        {0.1, "0.10000000000000001"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {1e-4, "0.0001"},
        {1e-5, "1.0000000000000001e-05"},
        {1e17, "100000000000000000"},
        {1e19, "10000000000000000000"},
        {1e20, "1e+20"},
        {12345678901234567890.0, "12345678901234567000"},
        {123.456, "123.456"},
        {-1e-300, "-1e-300"},
        {1e300, "1.0000000000000001e+300"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
    };
    for (const SDoubleCase& c : cases)
        EXPECT_EQ(FormatDoubleText(c.value), c.text) << c.text;
}

// A float gets eleven significant digits of its exact value: 0.1f is stored as
// 0.10000000149011..., hence "0.10000000149". 1e12f is stored as 999999995904, twelve digits, so
// it is rounded and moves to exponent form.
TEST(NumberText, FloatTexts)
{
    const SFloatCase cases[] = {
        {0.1f, "0.10000000149"},
        {44100.0f, "44100"},
        {1e-5f, "9.9999997474e-06"},
        {-0.5f, "-0.5"},
        {123456792.0f, "123456792"},
        {1e12f, "9.999999959e+11"},
        {0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const SFloatCase& c : cases)
        EXPECT_EQ(FormatFloatText(c.value), c.text) << c.text;
}

TEST(NumberText, FloatTextsMatchGeneralNotationWithElevenDigits)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i)
    {
        // Drawing bits instead of values spreads the cases over all exponents, signs and
        // subnormals. About one pattern in 256 is an infinity or NaN and is skipped below.
        const uint32_t b = bits(random);
        float value;
        std::memcpy(&value, &b, sizeof(value));
        if (!std::isfinite(value))
            continue;
        char expected[64];
        std::snprintf(expected, sizeof(expected), "%.11g", static_cast<double>(value));
        // printf writes negative zero as "-0" but the formatter gives "0". Both zeros compare
        // equal to 0, so both take this branch.
        if (value == 0)
            std::strcpy(expected, "0");
        ASSERT_EQ(FormatFloatText(value), expected) << expected;
        float back = 0;
        // Nine significant digits are enough to identify a float, so eleven must bring back
        // exactly the same value. A negative zero returns as positive zero, which still compares
        // equal.
        ASSERT_TRUE(ParseFloatText(FormatFloatText(value).c_str(), back));
        ASSERT_EQ(back, value);
    }
}

TEST(NumberText, DoubleTextsReadBackExactly)
{
    std::mt19937_64 random(987);
    for (int i = 0; i < 20000; ++i)
    {
        const uint64_t b = random();
        double value;
        std::memcpy(&value, &b, sizeof(value));
        if (!std::isfinite(value))
            continue;
        const std::string text = FormatDoubleText(value);
        double back = 0;
        ASSERT_TRUE(ParseDoubleText(text.c_str(), back)) << text;
        // Seventeen significant digits identify a double, so the comparison is exact and needs no
        // tolerance.
        ASSERT_EQ(back, value) << text;
        // Outside 17 <= X < 20 the form is that of %.17g.
        const int x = DecimalExponent(value);
        // In the excluded range %.17g already uses an exponent: 1e17 would be "1e+17" there,
        // against "100000000000000000" from the formatter. Zero is left out because printf keeps
        // the sign of negative zero.
        if (value != 0 && (x < 17 || x >= 20))
        {
            char expected[64];
            std::snprintf(expected, sizeof(expected), "%.17g", value);
            ASSERT_EQ(text, expected);
        }
    }
}

TEST(NumberText, IntAndBoolTexts)
{
    EXPECT_EQ(FormatIntText(0), "0");
    EXPECT_EQ(FormatIntText(-17), "-17");
    // The minimum has no positive counterpart in int32_t, so a formatter that negates first would
    // overflow on it.
    EXPECT_EQ(FormatIntText(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(FormatIntText(std::numeric_limits<int32_t>::max()), "2147483647");
    EXPECT_EQ(FormatBoolText(true), "1");
    EXPECT_EQ(FormatBoolText(false), "0");
}

// White space, one optional sign and then decimal digits are taken, and whatever follows is
// ignored: "12.7" stops at the point and gives 12, "0x10" stops at the x and gives 0. A text
// without digits after the sign is refused, and so is a number outside int32_t, which must not
// wrap or be clamped.
TEST(NumberText, IntParsingTakesTheLongestPrefix)
{
    struct SCase
    {
        const char* text;
        bool ok;
        // What the variable holds after the call; for refused texts that is the 99 it started
        // with.
        int32_t value;
    } cases[] = {
        {"12", true, 12},
        {"12.7", true, 12},
        {"  -3x", true, -3},
        {"+5", true, 5},
        {"007", true, 7},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 99},
        {"-99999999999999999999", false, 99},
        {"abc", false, 99},
        {"", false, 99},
        {"-", false, 99},
        {"+-1", false, 99},
        {"0x10", true, 0},
        {" \t\n\v\f\r9", true, 9},
    };
    for (const auto& c : cases)
    {
        int32_t value = 99;
        EXPECT_EQ(ParseIntText(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t value = 4;
    EXPECT_FALSE(ParseIntText(nullptr, value));
    EXPECT_EQ(value, 4);
}

// The prefix rule of the integer parser holds here too, so "01" and " 1abc" are both 1. A readable
// number other than 0 or 1 is still refused.
TEST(NumberText, BoolParsingAcceptsOnlyZeroAndOne)
{
    struct SCase
    {
        const char* text;
        bool ok;
        // Has no meaning when ok is false; the loop then expects the earlier value.
        bool value;
    } cases[] = {
        {"1", true, true},  {"0", true, false},  {"01", true, true},    {" 1abc", true, true},
        {"2", false, true}, {"-1", false, true}, {"true", false, true}, {"99999999999", false, true},
    };
    for (const auto& c : cases)
    {
        // Both starting values are tried, since a refused parse that wrote true would go unnoticed
        // if the variable were already true.
        for (const bool before : {false, true})
        {
            bool value = before;
            EXPECT_EQ(ParseBoolText(c.text, value), c.ok) << c.text;
            EXPECT_EQ(value, c.ok ? c.value : before) << c.text;
        }
    }
}

// Every text the writer gives for infinities and NaN reads back as the value.
TEST(NumberText, SpecialValuesReadBackAsWritten)
{
    const double doubles[] = {
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (const double written : doubles)
    {
        const std::string text = FormatDoubleText(written);
        SCOPED_TRACE(text);
        double value = 7.0;
        ASSERT_TRUE(ParseDoubleText(text.c_str(), value));
        // NaN is unequal even to itself, so it is recognized by isnan, and only signbit can tell
        // "-nan" from "nan".
        EXPECT_EQ(std::isnan(value), std::isnan(written));
        EXPECT_EQ(std::signbit(value), std::signbit(written));
        if (!std::isnan(written))
        {
            EXPECT_EQ(value, written);
        }
    }
    const float floats[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (const float written : floats)
    {
        const std::string text = FormatFloatText(written);
        SCOPED_TRACE(text);
        float value = 7.0f;
        ASSERT_TRUE(ParseFloatText(text.c_str(), value));
        EXPECT_EQ(std::isnan(value), std::isnan(written));
        EXPECT_EQ(std::signbit(value), std::signbit(written));
        if (!std::isnan(written))
        {
            EXPECT_EQ(value, written);
        }
    }
}

// Numbers follow the longest-prefix rule, so "  -2.5e2xyz" is -250 and an exponent without digits,
// as in "1e+", is dropped to leave 1. The special words must be the whole text in lower case, with
// no space or plus before them. Underflow succeeds with zero but overflow is refused. Hexadecimal
// is not read: "0x1p3" gives 0, where strtod would give 8.
TEST(NumberText, FloatingParsing)
{
    struct SCase
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},
        {"  -2.5e2xyz", true, -250.0},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1e", true, 1.0},
        {"1e+", true, 1.0},
        {"1E3", true, 1000.0},
        {"1e-400", true, 0.0},
        {"inf", true, std::numeric_limits<double>::infinity()},
        {"-inf", true, -std::numeric_limits<double>::infinity()},
        {"info", false, 7.0},
        {" inf", false, 7.0},
        {"Inf", false, 7.0},
        {"infinity", false, 7.0},
        {"+inf", false, 7.0},
        {"nanx", false, 7.0},
        {"NaN", false, 7.0},
        {"-", false, 7.0},
        {".", false, 7.0},
        {"e5", false, 7.0},
        {"1e400", false, 7.0},
        {"", false, 7.0},
        {"0x1p3", true, 0.0},
        {"4.9406564584124654e-324", true, std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases)
    {
        double value = 7.0;
        EXPECT_EQ(ParseDoubleText(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double negativeZero = 1.0;
    EXPECT_TRUE(ParseDoubleText("-1e-999", negativeZero));
    // -0.0 equals 0.0, so the sign that survives the underflow has to be checked by signbit.
    EXPECT_TRUE(negativeZero == 0.0 && std::signbit(negativeZero));

    float f = 3.0f;
    EXPECT_TRUE(ParseFloatText("0.10000000149", f));
    EXPECT_EQ(f, 0.1f);
    f = 3.0f;
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the float parser must
    // refuse it and leave f at 3.
    EXPECT_FALSE(ParseFloatText("1e39", f));
    EXPECT_EQ(f, 3.0f);
    // Rounded to float directly, not through double.
    EXPECT_TRUE(ParseFloatText("1.00000005960464477539062501", f));
    // The text lies just above 1 + 2^-24, the midpoint between 1 and the next float, 1 + 2^-23. A
    // double cannot hold the last digits and would land on the midpoint itself, which then rounds
    // to even, giving 1.
    EXPECT_EQ(f, 1.00000011920928955078125f);
}

namespace
{
// Number punctuation that differs from the classic locale in each respect: with grouping by three,
// a stream using it would write 1234567 as "1.234.567" and 1234.5 as "1.234,5".
struct SCommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(NumberText, IndependentOfTheGlobalLocale)
{
    // The new locale owns the facet and deletes it with its last reference, so there is no delete
    // here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new SCommaDecimal));
    EXPECT_EQ(FormatDoubleText(1234.5), "1234.5");
    EXPECT_EQ(FormatFloatText(0.25f), "0.25");
    EXPECT_EQ(FormatIntText(1234567), "1234567");
    double value = 0;
    EXPECT_TRUE(ParseDoubleText("1234.5", value));
    EXPECT_EQ(value, 1234.5);
    // The checks above are EXPECT and not ASSERT because a failed ASSERT would leave the function
    // before the old locale is restored.
    std::locale::global(previous);
}

/*
 * Tests the framework's string, a character buffer whose count includes the terminating zero. An
 * empty string either has no buffer or has one that holds just the terminator; both read as "",
 * and many tests fix which operation leaves which state. Others pass a string its own text as the
 * argument, where the source must survive the change of the buffer. The rest covers searching,
 * number parsing and a printf-like Format, which is compared with written-out results, around the
 * limits of the capacity and at very long precisions.
 */
#include "Orvel/Core/CharString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

using namespace Orvel::Core;

TEST(CharString, EmptyStatesReadAsEmptyText)
{
    CCharString defaulted;
    CCharString fromNull(nullptr);
    for (const CCharString* s : {&defaulted, &fromNull})
    {
        ASSERT_NE(nullptr, s->GetText());
        EXPECT_STREQ("", s->GetText());
        EXPECT_EQ(0, s->GetLength());
        EXPECT_EQ(0, s->GetCount());
        // GetData shows the real buffer, and there is none here, while GetText puts a shared empty
        // text in its place.
        EXPECT_EQ(nullptr, s->GetData());
        EXPECT_TRUE(*s == "");
        EXPECT_TRUE(*s == static_cast<const char*>(nullptr));
        EXPECT_TRUE(s->IsEmpty());
    }
    // every empty string hands out the same shared text
    EXPECT_EQ(defaulted.GetText(), fromNull.GetText());
}

TEST(CharString, AssignEmptyAndNull)
{
    CCharString s("abc");
    s.Assign("");
    // The one element is the terminator. Assigning "" keeps a buffer, while assigning null below
    // gives it up.
    EXPECT_EQ(1, s.GetCount());
    EXPECT_NE(nullptr, s.GetData());
    EXPECT_STREQ("", s.GetText());

    s.Assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(nullptr, s.GetData());
    EXPECT_STREQ("", s.GetText());

    CCharString empty;
    CCharString t("xyz");
    t = empty; // an empty other gives a buffer holding only the terminator
    EXPECT_EQ(1, t.GetCount());
    EXPECT_STREQ("", t.GetText());
}

TEST(CharString, AssignRecomputesCapacity)
{
    CCharString s;
    s.Assign(std::string(50, 'x').c_str());
    EXPECT_EQ(51, s.GetCount());
    // 50 characters and the terminator need 51, and the capacity is rounded up to a multiple of 4.
    // In the same way, the 3 needed for "ab" become 4.
    EXPECT_EQ(52, s.GetCapacity());
    s.Assign("ab"); // 3 < 2/3 of 52: reallocated smaller
    EXPECT_EQ(3, s.GetCount());
    EXPECT_EQ(4, s.GetCapacity());

    CCharString t;
    t.Assign(std::string(50, 'x').c_str());
    t.Assign("ab", false); // no shrink allowed
    EXPECT_EQ(52, t.GetCapacity());
    EXPECT_STREQ("ab", t.GetText());
}

TEST(CharString, EmptyingReleasesAOneByteBuffer)
{
    // An attached empty text leaves a buffer of capacity 1; emptying
    // operations still return the string to the state without a buffer.
    struct Case
    {
        const char* name;
        void (*empty)(CCharString&);
    };
    const Case cases[] = {
        {"Assign(null)", [](CCharString& s) { s.Assign(static_cast<const char*>(nullptr)); }},
        {"Assign(null, false)", [](CCharString& s) { s.Assign(static_cast<const char*>(nullptr), false); }},
        {"AssignMid past the end", [](CCharString& s) { s.AssignMid(CCharString("ab"), 5, 9); }},
        {"AssignLeft of 0", [](CCharString& s) { s.AssignLeft(CCharString("ab"), 0); }},
    };
    for (const Case& c : cases)
    {
        CCharString s;
        // GetTextCopy allocates exactly one character here and Attach takes that buffer over, so
        // the capacity is 1 and not rounded up to 4.
        s.Attach(CCharString("").GetTextCopy());
        ASSERT_EQ(1, s.GetCapacity());
        c.empty(s);
        EXPECT_EQ(nullptr, s.GetData()) << c.name;
        EXPECT_EQ(0, s.GetCapacity()) << c.name;
        EXPECT_EQ(0, s.GetCount()) << c.name;
        EXPECT_STREQ("", s.GetText()) << c.name;
    }
}

TEST(CharString, CopyAndMove)
{
    CCharString a("hello");
    CCharString b(a);
    EXPECT_STREQ("hello", b.GetText());
    // Each string has its own buffer, so changing or destroying one leaves the other alone.
    EXPECT_NE(a.GetData(), b.GetData());

    CCharString c(std::move(b));
    EXPECT_STREQ("hello", c.GetText());
    // A string that was moved from still reads as an empty text.
    EXPECT_STREQ("", b.GetText());

    CCharString empty;
    CCharString emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.GetData());

    // Assigning a string to itself must not release the buffer before the text is read from it.
    c = c;
    EXPECT_STREQ("hello", c.GetText());
    c = "other";
    EXPECT_STREQ("other", c.GetText());
}

TEST(CharString, AttachDetachAndTextCopy)
{
    CCharString s("old");
    // Allocated with new[] because Attach passes ownership to the string. The size of 6 is five
    // letters and the terminator.
    char* buffer = new char[6];
    std::strcpy(buffer, "fresh");
    s.Attach(buffer);
    EXPECT_STREQ("fresh", s.GetText());
    // Attach is given no size, so both numbers come from the length of the text plus 1.
    EXPECT_EQ(6, s.GetCount());
    EXPECT_EQ(6, s.GetCapacity());

    char* copy = s.GetTextCopy();
    EXPECT_STREQ("fresh", copy);
    EXPECT_NE(copy, s.GetText());
    delete[] copy;

    char* detached = s.Detach();
    // The same pointer comes back without a copy, and the caller has to release it again.
    EXPECT_EQ(buffer, detached);
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(nullptr, s.GetData());
    delete[] detached;

    s.Attach(nullptr);
    EXPECT_EQ(nullptr, s.GetData());
    EXPECT_EQ(nullptr, s.Detach());

    // Even without a buffer the copy is a real allocation, so the caller can use delete[] on it
    // like on any other copy.
    char* emptyCopy = s.GetTextCopy();
    EXPECT_STREQ("", emptyCopy);
    delete[] emptyCopy;

    // attaching the string's own buffer is harmless
    CCharString own("self");
    own.Attach(own.GetData());
    EXPECT_STREQ("self", own.GetText());
}

TEST(CharString, FindAndReverseFind)
{
    const CCharString s("hello");
    EXPECT_EQ(3, s.Find("lo", 0));
    // The second argument is the first position at which a match may begin: "lo" begins at 3, so a
    // search from 4 misses it.
    EXPECT_EQ(-1, s.Find("lo", 4));
    EXPECT_EQ(3, s.Find('l', 3));
    EXPECT_EQ(2, s.Find('l', 0));
    // The terminator can be found, at the position equal to the length. A search that starts
    // behind it, at 6, finds nothing.
    EXPECT_EQ(5, s.Find('\0', 0));
    EXPECT_EQ(-1, s.Find('h', 6));
    // An empty text matches right at the start position, as long as that is below the length of 5.
    EXPECT_EQ(2, s.Find("", 2));
    EXPECT_EQ(-1, s.Find("", 5));
    EXPECT_EQ(-1, s.Find(static_cast<const char*>(nullptr), 0));
    EXPECT_EQ(3, s.ReverseFind('l'));
    EXPECT_EQ(-1, s.ReverseFind('z'));
    EXPECT_EQ(5, s.ReverseFind('\0'));

    const CCharString empty;
    EXPECT_EQ(-1, empty.Find("a", 0));
    EXPECT_EQ(0, empty.Find('\0', 0));
    EXPECT_EQ(-1, empty.ReverseFind('a'));
}

TEST(CharString, CountAndReplace)
{
    EXPECT_EQ(2, CCharString("aaaa").CountOccurrences("aa"));
    // Matches do not overlap. After the one at 0 the search goes on at 2, where a single character
    // is left; in "aaaa" it finds a second match there.
    EXPECT_EQ(1, CCharString("aaa").CountOccurrences("aa"));
    EXPECT_EQ(0, CCharString("aaa").CountOccurrences(""));
    EXPECT_EQ(0, CCharString("aaa").CountOccurrences(nullptr));

    struct Case
    {
        const char* source;
        const char* text;
        const char* replacement;
        const char* expected;
        int count;
    };
    // Replaced text is not searched again. In the first row "aa" at 0 becomes "b" and the search
    // goes on behind it, so the last "a" stays and the result is "ba" with a count of 1.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba", 1},
        {"a-b--c", "-", "+", "a+b++c", 3},
        {"x.y.z", ".", "::", "x::y::z", 2},
        {"abcabc", "abc", "", "", 2},
        {"one two", "two", "three", "one three", 1},
        {"nothing", "zz", "y", "nothing", 0},
        {"", "a", "b", "", 0},
    };
    for (const Case& c : cases)
    {
        CCharString s(c.source);
        EXPECT_EQ(c.count, s.ReplaceAll(c.text, c.replacement)) << c.source;
        EXPECT_STREQ(c.expected, s.GetText()) << c.source;
        // The length comes from the stored count, so it has to agree with the real terminator
        // after growing and after shrinking.
        EXPECT_EQ(s.GetLength(), int(std::strlen(s.GetText())));
    }

    CCharString s("abc");
    EXPECT_EQ(1, s.ReplaceAll("abc", ""));
    // When the whole text is removed, the string returns to the state without a buffer.
    EXPECT_EQ(nullptr, s.GetData());
    EXPECT_EQ(0, s.GetCount());

    CCharString t("a-b");
    EXPECT_EQ(1, t.ReplaceAll("-", "++"));
    // "a++b" and its terminator need 5, and the new buffer has exactly that size, with no rounding
    // to a multiple of 4.
    EXPECT_EQ(t.GetCount(), t.GetCapacity());
    EXPECT_EQ(0, t.ReplaceAll(nullptr, "x"));
    EXPECT_EQ(1, t.ReplaceAll("++", nullptr)); // a null replacement deletes
    EXPECT_STREQ("ab", t.GetText());

    // the replacement may be the string's own text
    CCharString self("ab");
    // The replacement points into the buffer being rewritten, so it has to be read or copied
    // before that buffer is changed or released.
    EXPECT_EQ(1, self.ReplaceAll("a", self.GetText()));
    EXPECT_STREQ("abb", self.GetText());
}

TEST(CharString, AppendVariants)
{
    CCharString s;
    s.Append("ab", true);
    s.Append(static_cast<const char*>(nullptr), true);
    s.Append("", true);
    EXPECT_STREQ("ab", s.GetText());
    s.Append(CCharString("cd"));
    EXPECT_STREQ("abcd", s.GetText());
    // An int as second argument gives the number of characters to take, while a bool selects the
    // form that appends the whole text. So true and 1 are not interchangeable here: 1 would add a
    // single character.
    s.Append("efgh", 2);
    EXPECT_STREQ("abcdef", s.GetText());
    EXPECT_EQ(7, s.GetCount());
    // The length has to be fixed before the text grows, or the copy would run after its own end. A
    // new buffer must also not leave the source pointer stale.
    s.Append(s);
    EXPECT_STREQ("abcdefabcdef", s.GetText());
    // Points at the last six characters of the string's own text, so that part is appended once
    // more.
    s.Append(s.GetText() + 6, true);
    EXPECT_STREQ("abcdefabcdefabcdef", s.GetText());
    s.Append("x", -1);
    EXPECT_STREQ("abcdefabcdefabcdef", s.GetText());

    CCharString grow;
    // 200 times 10 characters give a length of 2000, so the last one is at 1999. The buffer has to
    // grow along the way without losing text.
    for (int i = 0; i < 200; ++i)
        grow.Append("0123456789");
    EXPECT_EQ(2000, grow.GetLength());
    EXPECT_EQ('9', grow.GetText()[1999]);
}

TEST(CharString, Insert)
{
    struct Case
    {
        int position;
        const char* expected;
    };
    // Position 3 equals the length and appends. Positions 4 and -1 are outside the text and change
    // nothing.
    const Case cases[] = {{1, "aXYbc"}, {0, "XYabc"}, {3, "abcXY"}, {4, "abc"}, {-1, "abc"}};
    for (const Case& c : cases)
    {
        CCharString s("abc");
        s.Insert("XY", c.position);
        EXPECT_STREQ(c.expected, s.GetText()) << c.position;
        EXPECT_EQ(int(std::strlen(c.expected)), s.GetLength());
    }
    CCharString s("abc");
    s.Insert(nullptr, 1);
    EXPECT_STREQ("abc", s.GetText());
    // The inserted text "bc" lies in the same buffer that has to shift right to make room, so it
    // must be kept from being overwritten.
    s.Insert(s.GetText() + 1, 0);
    EXPECT_STREQ("bcabc", s.GetText());

    CCharString empty;
    empty.Insert("z", 0);
    EXPECT_STREQ("z", empty.GetText());
}

TEST(CharString, TruncateAndToLower)
{
    CCharString s("abc");
    // Truncate only shortens: 5 is more than the length of 3, so the text stays. A negative
    // length, below, acts as 0.
    s.Truncate(5);
    EXPECT_STREQ("abc", s.GetText());
    s.Truncate(2);
    EXPECT_STREQ("ab", s.GetText());
    EXPECT_EQ(3, s.GetCount());
    s.Truncate(-3);
    EXPECT_STREQ("", s.GetText());
    EXPECT_EQ(0, s.GetLength());

    // Only A to Z may change. The characters [ and @ are the direct neighbours of Z and A in
    // ASCII, so a range that is off by one shows up, and the byte above 127 shows that no locale
    // rule is applied.
    CCharString mixed("AbC-Z\xC9[@");
    mixed.ToLower();
    EXPECT_STREQ("abc-z\xC9[@", mixed.GetText());
}

TEST(CharString, TextAt)
{
    CCharString s("abc");
    EXPECT_EQ('b', *s.GetTextAt(1));
    // The position equal to the length is valid and gives the terminator; one further gives null.
    ASSERT_NE(nullptr, s.GetTextAt(3));
    EXPECT_EQ('\0', *s.GetTextAt(3));
    EXPECT_EQ(nullptr, s.GetTextAt(4));
    EXPECT_EQ(nullptr, s.GetTextAt(-1));

    const CCharString empty;
    ASSERT_NE(nullptr, empty.GetTextAt(0));
    EXPECT_EQ('\0', *empty.GetTextAt(0));
    EXPECT_EQ(nullptr, empty.GetTextAt(1));
}

TEST(CharString, WritableTextAtOfAnEmptyStringWithABufferIsItsOwnBuffer)
{
    // This text is shared by the strings without a buffer, so a write into it would appear in each
    // of them. An empty string that has a buffer must therefore hand out its own.
    const char* shared = CCharString().GetText();
    struct Case
    {
        const char* name;
        void (*make)(CCharString&);
    };
    const Case cases[] = {
        {"reserved", [](CCharString& s) { s.Reserve(16); }},
        {"assigned an empty string", [](CCharString& s) { s.Assign(CCharString()); }},
        {"truncated to nothing",
         [](CCharString& s)
         {
             s.Assign("abc");
             s.Truncate(0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCharString s;
        c.make(s);
        ASSERT_TRUE(s.IsEmpty());
        ASSERT_NE(nullptr, s.GetData());
        char* text = s.GetTextAt(0);
        ASSERT_NE(nullptr, text);
        EXPECT_NE(shared, text);
        EXPECT_EQ(s.GetData(), text);
        EXPECT_EQ('\0', *text);
        EXPECT_EQ(nullptr, s.GetTextAt(1));
        // A write through it stays in this string.
        text[0] = 'x';
        EXPECT_STREQ("", CCharString().GetText());
        EXPECT_STREQ("", shared);
        if (text == shared)
            text[0] = 0; // keep the other tests running after a failure
    }
}

TEST(CharString, Comparisons)
{
    EXPECT_TRUE(CCharString("a") < CCharString("b"));
    EXPECT_FALSE(CCharString("b") < CCharString("a"));
    EXPECT_FALSE(CCharString("a") < CCharString("a"));
    // Bytes compare as unsigned: 'z' is 122 and \xE9 is 233. As a signed char, \xE9 would be -23
    // and sort before 'z'.
    EXPECT_TRUE(CCharString("z") < CCharString("\xE9"));
    EXPECT_TRUE(CCharString("") < CCharString("a"));
    EXPECT_TRUE(CCharString("ab") == CCharString("ab"));
    EXPECT_TRUE(CCharString("ab") != CCharString("abc"));
    EXPECT_TRUE(CCharString("ab") == "ab");
    EXPECT_TRUE("ab" == CCharString("ab"));
    EXPECT_TRUE(CCharString("ab") != "a");
    EXPECT_TRUE(CCharString() == CCharString(""));
}

TEST(CharString, ToDouble)
{
    struct Case
    {
        const char* text;
        double value;
        bool ok;
    };
    // Parsing takes the longest number at the start and ignores what follows, so "1,5" gives 1 and
    // "0xg" gives the 0 before the x. An exponent without digits is left out, as in "1e". Values
    // out of range still count as success and give infinity or zero. In the last row, 0x.8 is 0.5
    // and p-1 halves it, which gives -0.25.
    const Case cases[] = {
        {"12.5abc", 12.5, true},
        {"abc", 0.0, false},
        {"", 0.0, false},
        {"  -3.25", -3.25, true},
        {"+4", 4.0, true},
        {"1e3", 1000.0, true},
        {"1e", 1.0, true},
        {".5", 0.5, true},
        {"-", 0.0, false},
        {"0x10", 16.0, true},
        {"0xg", 0.0, true},
        {"\t\n7", 7.0, true},
        {"1,5", 1.0, true},
        {"1e999", HUGE_VAL, true},
        {"1e-999", 0.0, true},
        {"--1", 0.0, false},
        // a hexadecimal exponent with two signs is not one: the number ends
        // before the "p" (found by fuzzing)
        {"0x1p+-3", 1.0, true},
        {"0x1.8P-+3", 1.5, true},
        {"0x.8p--1", 0.5, true},
        {"0x1p", 1.0, true},
        {"0x1p+", 1.0, true},
        {"0x1p+3", 8.0, true},
        {"-0x.8p-1", -0.25, true},
    };
    for (const Case& c : cases)
    {
        CCharString s(c.text);
        // A start value that no row expects shows that a failed parse also writes the output,
        // setting it to 0.
        double value = 99.0;
        EXPECT_EQ(c.ok, s.ToDouble(value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    double value = 0.0;
    EXPECT_TRUE(CCharString("inf").ToDouble(value));
    EXPECT_TRUE(std::isinf(value));
    // A NaN is not equal to itself, so it cannot be a row of the table above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(CCharString("nan").ToDouble(value));
    EXPECT_TRUE(std::isnan(value));
}

TEST(CharString, ReserveKeepsText)
{
    CCharString s("abc");
    s.Reserve(50);
    EXPECT_STREQ("abc", s.GetText());
    // Reserve takes a text length, and the terminator comes on top of it: 50 needs at least 51.
    EXPECT_GE(s.GetCapacity(), 51);
    s.Reserve(1); // below the present length: counts as the present length
    EXPECT_STREQ("abc", s.GetText());

    CCharString empty;
    empty.Reserve(50);
    EXPECT_STREQ("", empty.GetText());
    EXPECT_EQ(52, empty.GetCapacity());
}

TEST(CharString, FormatIntoReservedBuffer)
{
    CCharString s;
    // The first call makes a buffer of 52 and the second lowers the count without shrinking, which
    // leaves an empty text with room for 51 characters.
    s.SetSize(51, true);
    s.SetSize(1, false);
    ASSERT_EQ(52, s.GetCapacity());
    const char* buffer = s.GetData();
    s.Format("%d-%s", 42, "x");
    EXPECT_STREQ("42-x", s.GetText());
    EXPECT_EQ(5, s.GetCount());
    EXPECT_EQ(52, s.GetCapacity());
    // The result fits in the buffer, so Format has to write into the existing one and not allocate
    // another.
    EXPECT_EQ(buffer, s.GetData());
}

TEST(CharString, FormatLongerThanBufferGrows)
{
    CCharString s("ab");
    const std::string longText(300, 'q');
    s.Format("<%s>", longText.c_str());
    // 300 characters and the two brackets. The buffer of "ab" is far too small, so Format has to
    // grow it and still deliver the whole text.
    EXPECT_EQ(302, s.GetLength());
    EXPECT_EQ('<', s.GetText()[0]);
    EXPECT_EQ('>', s.GetText()[301]);
    EXPECT_GE(s.GetCapacity(), s.GetCount());

    CCharString none;
    none.Format("%s", "");
    EXPECT_STREQ("", none.GetText());
    // A null format gives an empty text.
    none.Format(nullptr);
    EXPECT_STREQ("", none.GetText());
}

TEST(CharString, FormatMatchesPrintf)
{
    struct Case
    {
        const char* expected;
        std::string actual;
    };
    // The string ends with this call, so its text is copied into a std::string before the return.
    auto f = [](const char* format, auto... args)
    {
        CCharString s;
        s.Format(format, args...);
        return std::string(s.GetText());
    };
    // The results are written out and not taken from the platform's printf, because a null for %s
    // and the unknown %y have no result there to rely on. Precision is applied before width: %5.3d
    // makes 042 of 42 and then adds two spaces. Rounding can change the exponent: 9.99 with one
    // digit becomes 10, hence 1e+01. Zero padding does not apply to infinity, which gets spaces.
    const Case cases[] = {
        {"42", f("%d", 42)},
        {"-42", f("%i", -42)},
        {"+7", f("%+d", 7)},
        {" 7", f("% d", 7)},
        {"   42", f("%5d", 42)},
        {"42   |", f("%-5d|", 42)},
        {"00042", f("%05d", 42)},
        {"  042", f("%5.3d", 42)},
        {"-0042", f("%05d", -42)},
        {"", f("%.0d", 0)},
        {"-2147483648", f("%d", int(0x80000000u))},
        {"4294967295", f("%u", 0xffffffffu)},
        {"18446744073709551615", f("%llu", 18446744073709551615ull)},
        {"-9223372036854775808", f("%lld", (long long)(-9223372036854775807ll - 1))},
        {"ff", f("%x", 255)},
        {"0XFF", f("%#X", 255)},
        {"0x00ff", f("%#06x", 255)},
        {"017", f("%#o", 15)},
        {"0", f("%#o", 0)},
        {"-1", f("%hhd", 255)},
        {"65535", f("%hu", 0xffff)},
        {"12345", f("%zu", size_t(12345))},
        {"   ab", f("%5s", "ab")},
        {"ab   ", f("%-5s", "ab")},
        {"he", f("%.2s", "hello")},
        {"   he", f("%*.*s", 5, 2, "hello")},
        {"he   ", f("%*s", -5, "he")},
        {"x", f("%c", 'x')},
        {"100%", f("%d%%", 100)},
        {"(null)", f("%s", static_cast<const char*>(nullptr))},
        {"3.141593", f("%f", 3.14159265)},
        {"3.14", f("%.2f", 3.14159265)},
        {"3", f("%.0f", 3.14159265)},
        {"3.", f("%#.0f", 3.14159265)},
        {"  3.1", f("%5.1f", 3.14159265)},
        {"003.1", f("%05.1f", 3.14159265)},
        {"-0.000000", f("%f", -0.0)},
        {"+1.500000", f("%+f", 1.5)},
        {"1.234568e+02", f("%e", 123.456789)},
        {"1.23E+02", f("%.2E", 123.456789)},
        {"1e+100", f("%.0e", 1e100)},
        {"123.457", f("%g", 123.456789)},
        {"1e+06", f("%g", 1e6)},
        {"100000", f("%g", 1e5)},
        {"0.0001", f("%g", 1e-4)},
        {"1e-05", f("%g", 1e-5)},
        {"0.5", f("%g", 0.5)},
        {"0", f("%g", 0.0)},
        {"1.00000", f("%#g", 1.0)},
        {"1E+20", f("%G", 1e20)},
        {"0.3333", f("%.4g", 1.0 / 3.0)},
        {"1e+01", f("%.1g", 9.99)},
        {"inf", f("%f", HUGE_VAL)},
        {"-INF", f("%F", -HUGE_VAL)},
        {"  inf", f("%05f", HUGE_VAL)},
        {"nan", f("%g", std::nan(""))},
        {"0x1p+0", f("%a", 1.0)},
        {"0X1.8P+1", f("%A", 3.0)},
        {"2.5", f("%Lg", 2.5L)},
        {"%y", f("%y")},
        {"1.5 and 2", f("%g and %d", 1.5, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.expected), c.actual);

    // 1e300 prints 301 digits, a point and 6 decimals, 308 characters in all, so 400 are enough.
    char reference[400];
    std::snprintf(reference, sizeof(reference), "%f", 1e300);
    EXPECT_EQ(std::string(reference), f("%f", 1e300));
    std::snprintf(reference, sizeof(reference), "%.17g|%.3e|%10.4f", 0.1, 6.02214076e23, -2.5);
    EXPECT_EQ(std::string(reference), f("%.17g|%.3e|%10.4f", 0.1, 6.02214076e23, -2.5));
}

TEST(CharString, FormatNearTheCapacityBoundary)
{
    // Results of every length around the capacity of strings in every state
    // the text operations leave behind: no buffer, the reserved buffer of the
    // callers, attached buffers whose capacity is not a multiple of 4, and a
    // count below the capacity. Nothing may be written past the buffer (the
    // sanitizers watch) and the result must be whole and terminated.
    struct State
    {
        const char* name;
        void (*prepare)(CCharString&, int);
    };
    // The number passed in is a text length. An attached buffer gets a capacity of exactly that
    // length plus 1, so over the loop below the capacities take every remainder modulo 4.
    const State states[] = {
        {"no buffer", [](CCharString& s, int) { s.Assign(static_cast<const char*>(nullptr)); }},
        {"reserved",
         [](CCharString& s, int size)
         {
             s.Assign(static_cast<const char*>(nullptr));
             s.Reserve(size);
         }},
        {"attached", [](CCharString& s, int size)
         { s.Attach(CCharString(std::string(size, 'z').c_str()).GetTextCopy()); }},
        {"attached, count 0",
         [](CCharString& s, int size)
         {
             s.Attach(CCharString(std::string(size, 'z').c_str()).GetTextCopy());
             // Lowers only the count. Format then has to judge the room by the capacity, because
             // the count says nothing about the buffer here.
             s.CCharBuffer::SetSize(0, false);
         }},
        {"attached, count 1",
         [](CCharString& s, int size)
         {
             s.Attach(CCharString(std::string(size, 'z').c_str()).GetTextCopy());
             s.CCharBuffer::SetSize(1, false);
         }},
    };
    struct Format
    {
        const char* name;
        void (*format)(CCharString&, int);
        std::string (*expected)(int);
    };
    // The length of nearly every result depends on n, and the expected text is built without
    // Format. For "%0*.2f" with n = 8 it is a minus sign, 8 - 5 = 3 zeros and "1.50", which makes
    // 8 characters. The last format ignores n and covers the empty result.
    const Format formats[] = {
        {"literal", [](CCharString& s, int n) { s.Format(std::string(size_t(n), 'a').c_str()); },
         [](int n) { return std::string(size_t(n), 'a'); }},
        {"%*d", [](CCharString& s, int n) { s.Format("%*d", n, 7); },
         [](int n) { return std::string(size_t(n > 1 ? n - 1 : 0), ' ') + "7"; }},
        {"%-*d|", [](CCharString& s, int n) { s.Format("%-*d|", n, -7); },
         [](int n) { return "-7" + std::string(size_t(n > 2 ? n - 2 : 0), ' ') + "|"; }},
        {"%.*d", [](CCharString& s, int n) { s.Format("%.*d", n, 12); },
         [](int n) { return std::string(size_t(n > 2 ? n - 2 : 0), '0') + "12"; }},
        {"%0*.2f", [](CCharString& s, int n) { s.Format("%0*.2f", n, -1.5); },
         [](int n) { return "-" + std::string(size_t(n > 5 ? n - 5 : 0), '0') + "1.50"; }},
        {"%.*f", [](CCharString& s, int n) { s.Format("%.*f", n, 1.0); },
         [](int n) { return n == 0 ? std::string("1") : "1." + std::string(size_t(n), '0'); }},
        {"%#*.*e", [](CCharString& s, int n) { s.Format("%#*.*e", n, 0, 2.0); },
         [](int n) { return std::string(size_t(n > 6 ? n - 6 : 0), ' ') + "2.e+00"; }},
        {"%.*s%c", [](CCharString& s, int n) { s.Format("%.*s%c", n, std::string(200, 'q').c_str(), '!'); },
         [](int n) { return std::string(size_t(n), 'q') + "!"; }},
        {"", [](CCharString& s, int) { s.Format("%s", ""); }, [](int) { return std::string(); }},
    };
    // For each size, n goes from three below to three above it, starting at 0 for small sizes.
    // Results thus end just before, at and just behind the end of the buffer, where a terminator
    // that was not counted would be written outside.
    for (const State& state : states)
        for (int size = 0; size < 70; ++size)
            for (const Format& format : formats)
                for (int n = size > 3 ? size - 3 : 0; n <= size + 3; ++n)
                {
                    CCharString s;
                    state.prepare(s, size);
                    format.format(s, n);
                    const std::string expected = format.expected(n);
                    const int length = int(expected.size());
                    ASSERT_EQ(expected, s.GetText())
                        << state.name << " " << size << " " << format.name << " " << n;
                    ASSERT_EQ(length + 1, s.GetCount()) << state.name << " " << size << " " << format.name;
                    ASSERT_GE(s.GetCapacity(), s.GetCount())
                        << state.name << " " << size << " " << format.name;
                    // Also after an empty result the string has its own buffer, with just the
                    // terminator in it.
                    ASSERT_NE(nullptr, s.GetData());
                    // Reads the buffer itself, since GetText may hand out the shared text for an
                    // empty string and hide a wrong state.
                    ASSERT_EQ('\0', s.GetData()[length]) << state.name << " " << size << " " << format.name;
                }
}

TEST(CharString, FormatLongPrecisions)
{
    // Digits that no double has are zeros, also beyond the precision that is
    // computed exactly.
    struct Case
    {
        std::string expected;
        std::string actual;
    };
    auto f = [](const char* format, int precision, double value)
    {
        CCharString s;
        s.Format(format, precision, value);
        return std::string(s.GetText());
    };
    // The zeros are counted from the precision. -0.25 is -2.5E-01, so the 5 uses one of the 3000
    // decimals and 2999 zeros follow. For %g the precision counts significant digits, so 0.5 has
    // one digit and 1299 zeros; without the # flag those zeros are dropped.
    const Case cases[] = {
        {"1." + std::string(1500, '0'), f("%.*f", 1500, 1.0)},
        {"1." + std::string(1200, '0') + "e+00", f("%.*e", 1200, 1.0)},
        {"-2.5" + std::string(2999, '0') + "E-01", f("%.*E", 3000, -0.25)},
        {"0.5" + std::string(1299, '0'), f("%#.*g", 1300, 0.5)},
        {"0.5", f("%.*g", 1300, 0.5)},
        {"0x1." + std::string(1200, '0') + "p+0", f("%.*a", 1200, 1.0)},
        {"3." + std::string(1100, '0'), f("%.*f", 1100, 3.0)},
        {"3." + std::string(1101, '0'), f("%.*f", 1101, 3.0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual);

    // The smallest double has 1074 digits after the point, ending in ...625.
    const std::string tiny = f("%.*f", 1080, 5e-324);
    // "0." and 1080 decimals.
    ASSERT_EQ(size_t(1082), tiny.size());
    EXPECT_EQ("0.000", tiny.substr(0, 5));
    // Six of the 1080 decimals lie behind the last real digit, so the final 16 characters are ten
    // digits and six zeros.
    EXPECT_EQ("3447265625000000", tiny.substr(tiny.size() - 16));
    // 1076 characters are "0." and the 1074 decimals that the value really has, so asking for
    // exactly that many must give the same text without rounding.
    EXPECT_EQ(tiny.substr(0, 1076), f("%.*f", 1074, 5e-324));

    CCharString padded;
    // The number takes 1202 characters, which leaves 8 of the width of 1210 for spaces on the
    // right. In the zero-padded case below, the minus sign takes one of them, so 7 zeros remain,
    // placed behind the sign.
    padded.Format("[%-*.*f]", 1210, 1200, 1.0);
    EXPECT_EQ("[1." + std::string(1200, '0') + std::string(8, ' ') + "]", std::string(padded.GetText()));
    padded.Format("[%0*.*f]", 1210, 1200, -1.0);
    EXPECT_EQ("[-" + std::string(7, '0') + "1." + std::string(1200, '0') + "]",
              std::string(padded.GetText()));
}

TEST(CharString, FormatIgnoresUserLocale)
{
    // With null, setlocale only reports the current locale. The result is copied because a later
    // setlocale call may overwrite the text it points to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // Locale names differ between platforms, so several names of locales with a decimal comma are
    // tried, and the first one installed is used.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252", "de-DE"};
    bool changed = false;
    for (const char* name : candidates)
    {
        if (std::setlocale(LC_NUMERIC, name))
        {
            changed = true;
            break;
        }
    }

    CCharString s;
    s.Format("%.2f|%g|%e", 1.5, 0.25, 1.5);
    EXPECT_STREQ("1.50|0.25|1.500000e+00", s.GetText());
    double value = 0.0;
    EXPECT_TRUE(CCharString("2.75").ToDouble(value));
    EXPECT_EQ(2.75, value);

    // The locale belongs to the whole process. It is put back before the skip below leaves the
    // test, or later tests could run with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!changed)
        GTEST_SKIP() << "no comma-decimal locale installed; checked in the C locale only";
}

TEST(CharString, FormatHostileWidthIsBounded)
{
    CCharString s;
    // Asks for a width of more than two billion characters. The width has to be applied in part,
    // giving more than 1000 characters, but limited to at most 1 << 24, which is 16777216.
    s.Format("%*d", 0x7fffffff, 1);
    EXPECT_GT(s.GetLength(), 1000);
    EXPECT_LE(s.GetLength(), 1 << 24);
    s.Format("%.99999f", 1.0);
    EXPECT_EQ('1', s.GetText()[0]);
}

TEST(CharString, FormatArgumentMayBeOwnText)
{
    CCharString s("abc");
    // Both arguments point into the buffer that receives the result, so it must not be overwritten
    // or released before they are read.
    s.Format("%s-%s", s.GetText(), s.GetText());
    EXPECT_STREQ("abc-abc", s.GetText());
}

TEST(CharString, SubStrings)
{
    const CCharString source("hello");
    CCharString s;
    // The two numbers are the first and the last index, both included: 1 to 3 of "hello" is "ell".
    // They are cut to the text, so 99 means the last character and -2 means 0. A start at the
    // length, or a last index below the first, gives a string without a buffer.
    s.AssignMid(source, 1, 3);
    EXPECT_STREQ("ell", s.GetText());
    s.AssignMid(source, 1, 99);
    EXPECT_STREQ("ello", s.GetText());
    s.AssignMid(source, 5, 9);
    EXPECT_EQ(nullptr, s.GetData());
    s.AssignMid(source, 3, 2);
    EXPECT_EQ(nullptr, s.GetData());
    s.AssignMid(source, -2, 1);
    EXPECT_STREQ("he", s.GetText());

    source.GetMid(2, 3, s);
    EXPECT_STREQ("ll", s.GetText());

    s.AssignLeft(source, 2);
    EXPECT_STREQ("he", s.GetText());
    s.AssignLeft(source, 99);
    EXPECT_STREQ("hello", s.GetText());
    s.AssignLeft(source, 0);
    EXPECT_EQ(nullptr, s.GetData());

    CCharString self("abcdef");
    // Source and target are the same string, so the range has to be copied out before the buffer
    // is replaced or shortened.
    self.AssignMid(self, 2, 4);
    EXPECT_STREQ("cde", self.GetText());
    self.AssignLeft(self, 2);
    EXPECT_STREQ("cd", self.GetText());
}

TEST(CharString, SelfReferencingAssign)
{
    CCharString s("prefix-body");
    // Skips the seven characters of "prefix-" and assigns the rest, which lies in the string's own
    // buffer and overlaps the place it moves to.
    s.Assign(s.GetText() + 7);
    EXPECT_STREQ("body", s.GetText());
    s.Assign(s);
    EXPECT_STREQ("body", s.GetText());
}

TEST(CharString, InStandardContainers)
{
    std::unordered_map<CCharString, int> map;
    map[CCharString("one")] = 1;
    map[CCharString("two")] = 2;
    EXPECT_EQ(2, map[CCharString("two")]);
    // A string without a buffer equals one that holds only the terminator, so both need the same
    // hash; otherwise a map could keep them as two keys.
    EXPECT_EQ(std::hash<CCharString>()(CCharString()), std::hash<CCharString>()(CCharString("")));

    TDynamicVector<CCharString> list(2);
    list[0] = "Off";
    list[1] = "On";
    // Growing may move the elements to a new buffer, and the texts stored before have to survive
    // that. The new third element starts as a usable string that can be assigned to.
    list.SetSize(3, false);
    list[2] = "Auto";
    EXPECT_STREQ("Off", list[0].GetText());
    EXPECT_STREQ("Auto", list[2].GetText());
    TDynamicVector<CCharString> copy(list);
    EXPECT_STREQ("On", copy[1].GetText());
}

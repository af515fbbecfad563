/*
 * Checks how skin attributes are turned into parameter descriptions, value formats and id lists.
 * The tests build an attribute set from literal pairs, hand it to ReadParamInfo or
 * ReadValueFormat, and compare the filled object and the logged messages with expected values.
 * ReadParamInfo returns null unless the attributes describe an enumeration; then it returns a
 * string parameter holding the value names, and writing to it changes the texts of the described
 * parameter. Table rows run under SCOPED_TRACE, so a failure tells which row it came from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/ModelAttributes.h"
#include "SkinTestSupport.h"

using Orvel::Containers::CNamedAttributes;
using Orvel::CoreUtilities::CMemMessageLog;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::CParamValueToText;
using namespace Orvel::SkinEngine;

namespace
{

// Lets a test write its attributes as a literal list. The pairs hold plain pointers, so a null
// value would be passed on to SetAttribute unchecked.
CNamedAttributes Attributes(const std::vector<std::pair<const char*, const char*>>& items)
{
    CNamedAttributes attributes;
    for (const auto& item : items)
        attributes.SetAttribute(item.first, item.second);
    return attributes;
}

// Converts a value with the info's own converter. The converter is used without a null check, so
// call this only for an info that has one, as the enumeration tests do.
std::string Text(const Orvel::DataModel::Objects::IConstParamInfo& info, float value)
{
    // ValueToText hands back an array through this pointer and the caller has to free it with
    // delete[]. The text is copied into the string first; a pointer left null gives an empty
    // string.
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

} // namespace

TEST(ModelAttributes, KindsAndRanges)
{
    struct SRow
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        // Expected GetType() result: 0 for boolean, 1 for integer, 2 for continuous and also for a
        // missing or unknown type.
        int kind;
        float min, max, defaultValue;
    };
    // A boolean starts with the range 0 to 1, but an explicit max of 5 replaces the upper end.
    // Type names are case sensitive, so "Boolean" falls back to 2. Numbers may have leading blanks
    // and trailing text: " -1.5e1" reads as -15 and "2.5dB" as 2.5. Text without a leading number,
    // such as "x1" or "abc", reads as 0.
    const std::vector<SRow> rows = {
        {{}, 2, 0, 0, 0},
        {{{"type", "boolean"}}, 0, 0, 1, 0},
        {{{"type", "boolean"}, {"max", "5"}}, 0, 0, 5, 0},
        {{{"type", "integer"}, {"min", "-3"}, {"max", "7"}, {"default", "2"}}, 1, -3, 7, 2},
        {{{"type", "Boolean"}}, 2, 0, 0, 0},
        {{{"type", "continuous"}, {"min", " -1.5e1"}, {"max", "2.5dB"}}, 2, -15, 2.5f, 0},
        {{{"min", "x1"}, {"max", ""}, {"default", "abc"}}, 2, 0, 0, 0},
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        CParamInfo info;
        CMemMessageLog log;
        const auto attributes = Attributes(rows[i].attributes);
        EXPECT_EQ(ReadParamInfo(info, attributes, "", &log), nullptr);
        EXPECT_EQ(info.GetType(), rows[i].kind);
        EXPECT_EQ(info.GetMin(), rows[i].min);
        EXPECT_EQ(info.GetMax(), rows[i].max);
        EXPECT_EQ(info.GetDefault(), rows[i].defaultValue);
        // Unreadable numbers and unknown types are passed over silently; not even the last row
        // logs anything.
        EXPECT_EQ(log.GetAllMessagesCount(), 0u);
    }
}

TEST(ModelAttributes, NonFiniteAndInvertedBoundsAreRefusedOrOrdered)
{
    struct SRow
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        // Put in front of every attribute name looked up; the range warning names the attributes
        // with it, as in "x_min".
        const char* prefix;
        float min, max, defaultValue;
        // Compared as a whole list, so the order counts: the message for max comes before the one
        // for min, and default is last.
        std::vector<std::string> warnings;
    };
    // A refused number leaves the value that the type had set before: 0 for the continuous rows,
    // but 1 for the max of a boolean. 1e39 is a valid double yet above the largest float, about
    // 3.4e38, so it's refused like "inf". A finite but inverted range isn't refused; its ends are
    // swapped, 5 and 1 becoming 1 to 5.
    const std::vector<SRow> rows = {
        {{{"min", "nan"}, {"max", "inf"}, {"default", "-inf"}},
         "",
         0,
         0,
         0,
         {"max: 'inf' is not a finite number; 0 is kept.", "min: 'nan' is not a finite number; 0 is kept.",
          "default: '-inf' is not a finite number; 0 is kept."}},
        // Beyond the float range: as infinite.
        {{{"min", "1e39"}, {"max", "-1e39"}, {"default", "1"}},
         "",
         0,
         0,
         1,
         {"max: '-1e39' is not a finite number; 0 is kept.",
          "min: '1e39' is not a finite number; 0 is kept."}},
        {{{"x_min", "5"}, {"x_max", "1"}, {"x_default", "2"}},
         "x_",
         1,
         5,
         2,
         {"x_min 5 is above x_max 1: the range is taken as 1 to 5."}},
        {{{"type", "boolean"}, {"max", "nan"}},
         "",
         0,
         1,
         0,
         {"max: 'nan' is not a finite number; 1 is kept."}},
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        CParamInfo info;
        CMemMessageLog log;
        EXPECT_EQ(ReadParamInfo(info, Attributes(rows[i].attributes), rows[i].prefix, &log), nullptr);
        EXPECT_EQ(info.GetMin(), rows[i].min);
        EXPECT_EQ(info.GetMax(), rows[i].max);
        EXPECT_EQ(info.GetDefault(), rows[i].defaultValue);
        EXPECT_EQ(SkinTest::Texts(log, Orvel::Core::IMessageLog::eWarning), rows[i].warnings);
    }
}

// Only names with the exact prefix are read: the plain "name" and "max" in the same set must not
// win over "x_name" and "x_max", nor serve as a fallback when the prefix matches nothing.
TEST(ModelAttributes, TextsWithPrefix)
{
    CParamInfo info;
    const auto attributes = Attributes({{"x_name", "Frequency"},
                                        {"x_comment", "Band centre"},
                                        {"x_unit", "Hz"},
                                        {"x_max", "20000"},
                                        {"name", "other"},
                                        {"max", "3"}});
    // The log is optional; null is passed here and in several tests below.
    ReadParamInfo(info, attributes, "x_", nullptr);
    EXPECT_STREQ(info.GetName(), "Frequency");
    EXPECT_STREQ(info.GetDescription(), "Band centre");
    EXPECT_STREQ(info.GetUnit(), "Hz");
    EXPECT_EQ(info.GetMax(), 20000.0f);

    CParamInfo bare;
    ReadParamInfo(bare, attributes, "y_", nullptr);
    EXPECT_STREQ(bare.GetName(), "");
    EXPECT_STREQ(bare.GetDescription(), "");
    // Unlike name and description, which are empty strings when absent, a missing unit is a null
    // pointer, so code that prints it has to check first.
    EXPECT_EQ(bare.GetUnit(), nullptr);
}

TEST(ModelAttributes, EnumerationWithoutRange)
{
    CParamInfo info;
    CMemMessageLog log;
    auto names =
        ReadParamInfo(info, Attributes({{"type", "enumeration"}, {"enum_values", "Off;On"}}), "", &log);
    // ASSERT and not EXPECT, since the pointer is dereferenced further down.
    ASSERT_NE(names, nullptr);
    // An enumeration has the same type number as an integer. Its range follows from the list: two
    // names starting at 0 give 0 to 1.
    EXPECT_EQ(info.GetType(), 1);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    EXPECT_EQ(log.GetAllMessagesCount(), 0u);
    EXPECT_EQ(Text(info, 0.0f), "Off");
    EXPECT_EQ(Text(info, 1.0f), "On");
    EXPECT_STREQ(names->GetInfo().GetName(), "Enum Values");
    EXPECT_STREQ(names->GetValue(), "Off;On");
    // Writing the string renames the values.
    names->SetValue("No;Yes");
    EXPECT_EQ(Text(info, 1.0f), "Yes");
}

// The number of names wins over the given max, while min is kept: two names from 1 end at 1 + 2 -
// 1 = 2, not at 5. The mismatch is reported once.
TEST(ModelAttributes, EnumerationRangeMismatchWarns)
{
    CParamInfo info;
    CMemMessageLog log;
    auto names = ReadParamInfo(
        info, Attributes({{"type", "enumeration"}, {"enum_values", "a;b"}, {"min", "1"}, {"max", "5"}}), "",
        &log);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(info.GetMin(), 1.0f);
    EXPECT_EQ(info.GetMax(), 2.0f);
    EXPECT_EQ(
        SkinTest::Messages(log),
        (std::vector<std::pair<uint32_t, std::string>>{
            {1u, "the number of values in the enumeration list is different from specified min/max range"}}));
    // The first name stands for the minimum.
    EXPECT_EQ(Text(info, 1.0f), "a");
    EXPECT_EQ(Text(info, 2.0f), "b");
}

// The list of names counts only with the exact type "enumeration". With another spelling, an empty
// type or none, the result is null and max stays 0 instead of becoming 2 for the three names.
TEST(ModelAttributes, EnumValuesNeedTheEnumerationType)
{
    for (const char* type : {"integer", "Enumeration", ""})
    {
        SCOPED_TRACE(type);
        CParamInfo info;
        EXPECT_EQ(ReadParamInfo(info, Attributes({{"type", type}, {"enum_values", "a;b;c"}}), "", nullptr),
                  nullptr);
        EXPECT_EQ(info.GetMax(), 0.0f);
    }
    CParamInfo info;
    EXPECT_EQ(ReadParamInfo(info, Attributes({{"enum_values", "a;b;c"}}), "", nullptr), nullptr);
    EXPECT_EQ(info.GetType(), 2);
    // A range that fits gives no warning.
    CMemMessageLog log;
    CParamInfo fits;
    // Three names starting at the default min of 0 end at 2, which equals the given max.
    EXPECT_NE(ReadParamInfo(fits,
                            Attributes({{"type", "enumeration"}, {"enum_values", "a;b;c"}, {"max", "2"}}), "",
                            &log),
              nullptr);
    EXPECT_EQ(log.GetAllMessagesCount(), 0u);
}

TEST(ModelAttributes, ValueFormats)
{
    struct SRow
    {
        const char* value;
        const char* format; // expected format afterwards
        bool warned;
    };
    // The attribute holds only what stands between '%' and 'f', so ".3" becomes "%.3f". Flags,
    // width and precision are accepted. Anything that would alter the conversion itself is
    // refused: ".2f%s" would add a second one and ".*" would ask for an extra argument that a
    // single value doesn't supply.
    const std::vector<SRow> rows = {
        {".3", "%.3f", false},   {"+.1", "%+.1f", false}, {"-8.2", "%-8.2f", false}, {" .0", "% .0f", false},
        {"5", "%5f", false},     {"x.2", "%.0f", true},   {"", "%.0f", true},        {"s%n%", "%.0f", true},
        {".2f%s", "%.0f", true}, {"999.1", "%.0f", true}, {".*", "%.0f", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        CParamValueToText converter("%.0f", "{value}");
        CMemMessageLog log;
        // The result is true for refused formats as well, so a caller can't detect them by the
        // return value; only the log tells.
        EXPECT_TRUE(ReadValueFormat(converter, Attributes({{"value_format", row.value}}),
                                    "PARAM_TO_STRING_LINK", &log));
        EXPECT_STREQ(converter.GetFormat(), row.format);
        if (row.warned)
            EXPECT_EQ(SkinTest::Messages(log), (std::vector<std::pair<uint32_t, std::string>>{
                                                   {1u, std::string("PARAM_TO_STRING_LINK, '") + row.value +
                                                            "' : Invalid value format. Using default."}}));
        else
            EXPECT_EQ(log.GetAllMessagesCount(), 0u);
    }
}

// One converter passes through three reads, so the order of the calls matters. Suffix and
// significant digits are set anew by every read and fall back to false and -1 when absent, while
// the text changes only if "content" is given.
TEST(ModelAttributes, ValueFormatOtherSettings)
{
    CParamValueToText converter("%.0f", "{value}");
    converter.SetValueSuffix(true);
    converter.SetSignificantDigits(3);
    ReadValueFormat(converter, Attributes({{"content", "{value} dB"}}), "E", nullptr);
    EXPECT_STREQ(converter.GetText(), "{value} dB");
    EXPECT_FALSE(converter.IsValueSuffix());
    EXPECT_EQ(converter.GetSignificantDigits(), -1);

    ReadValueFormat(converter, Attributes({{"value_suffix", "true"}, {"significant_digits", "4"}}), "E",
                    nullptr);
    EXPECT_TRUE(converter.IsValueSuffix());
    EXPECT_EQ(converter.GetSignificantDigits(), 4);
    EXPECT_STREQ(converter.GetText(), "{value} dB");

    // Only the lower case "true" switches the suffix on, and digits that aren't a number give -1.
    // Both settings were on after the previous read, so this shows that bad values reset them.
    ReadValueFormat(converter, Attributes({{"value_suffix", "TRUE"}, {"significant_digits", "many"}}), "E",
                    nullptr);
    EXPECT_FALSE(converter.IsValueSuffix());
    EXPECT_EQ(converter.GetSignificantDigits(), -1);
}

// A null id adds nothing, not even a separator. The ';' is put only between entries, and an
// argument that is itself a list is appended as it stands: "a" and "b;c" give "a;b;c".
TEST(ModelAttributes, IdLists)
{
    Orvel::Core::CCharString list;
    AppendToIdList(list, nullptr);
    EXPECT_STREQ(list.GetText(), "");
    AppendToIdList(list, "a");
    AppendToIdList(list, "b;c");
    EXPECT_STREQ(list.GetText(), "a;b;c");
}

/*
 * Checks the text side of the controls: what a viewer shows for a parameter or string, and what
 * typing into a control does to it. A change in the model travels to the viewer, which reports it
 * only when the shown text differs; typed text travels the other way, is read as a number for
 * parameters, and is held to the range. Captures pass from a control to its model, and CCounter
 * and journal listeners record how often and in what order. Controls are also built on a null
 * model, where calls must be harmless until Connect supplies one.
 */
#include "Orvel/DataModel/Controls/ParamTextViewer.h"
#include "Orvel/DataModel/Controls/StringViewer.h"

#include "Orvel/DataModel/Objects/CaptureString.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using namespace Orvel::DataModel::Controls;
using namespace Orvel::DataModel::Objects;
using namespace ControlsTestSupport;

namespace
{

// The text of the standard converter of a continuous descriptor ("%.2f")
// followed by a blank and the unit.
std::string Formatted(float value, const char* unit)
{
    // snprintf cuts longer text at the buffer's end and still terminates it, so units in the tests
    // should stay short.
    char text[64];
    // The decimal sign comes from the process locale, so an expected text built while
    // CDecimalCommaLocale is active would contain a comma.
    std::snprintf(text, sizeof text, "%.2f %s", double(value), unit);
    return text;
}

// Switches the process to a locale with a decimal comma while it lives, when
// one is installed.
class CDecimalCommaLocale
{
public:
    // Tries the names in turn and stops at the first one installed. setlocale returns null for an
    // unknown name and leaves the locale as it was, so with none installed the process stays where
    // it was and IsActive is false.
    CDecimalCommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "fr_FR.UTF-8"})
            if ((active = std::setlocale(LC_ALL, name)) != nullptr)
                break;
    }
    // Goes back to "C", the locale in which a C++ program starts, and not to one that was read
    // beforehand.
    ~CDecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool IsActive() const { return active != nullptr; }

private:
    // Only compared with null. The string belongs to the C library, and a later setlocale call may
    // overwrite it.
    const char* active = nullptr;
};

} // namespace

// The text depends on value and unit alike, so a new unit reports a change without a new value.
// The comparison is made on the finished text: 2.251 prints as 2.25 again and stays silent.
TEST(ParamTextViewer, ShowsTheDescriptorsTextAndUnit)
{
    CJournaledParam p(eParamContinuous, 0.0f, 10.0f, 1.5f);
    p.param.GetOwnInfo().SetUnit("dB");
    CParamTextViewer viewer(p.param);
    // Formatted returns a std::string, which makes EXPECT_EQ compare characters; two plain char
    // pointers would be compared by address.
    EXPECT_EQ(Formatted(1.5f, "dB"), viewer.GetValue());

    CCounter changed;
    viewer.GetValueChangedEvent().AddListener(&changed);
    p.param.GetOwnInfo().SetUnit("Hz");
    EXPECT_EQ(Formatted(1.5f, "Hz"), viewer.GetValue());
    EXPECT_EQ(1, changed.count);
    p.param.SetValue(2.25f);
    EXPECT_EQ(Formatted(2.25f, "Hz"), viewer.GetValue());
    EXPECT_EQ(2, changed.count);
    // the same text reports nothing
    p.param.SetValue(2.251f);
    EXPECT_EQ(2, changed.count);
    viewer.GetValueChangedEvent().RemoveListener(&changed);
}

// A viewer built on a continuous parameter prints one decimal, and one built on the other kinds
// prints none. The choice is made once, in the constructor.
TEST(ParamTextViewer, NumberFormatFollowsTheKindAtConstruction)
{
    struct SRow
    {
        int kind;
        float value;
        const char* text;
    };
    const SRow rows[] = {
        {eParamContinuous, 2.5f, "2.5"},
        {eParamInteger, 2.0f, "2"},
        {eParamSwitch, 1.0f, "1"},
        {eParamTrigger, 1.0f, "1"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.kind);
        CJournaledParam p(row.kind, 0.0f, 4.0f, row.value);
        CParamTextViewer viewer(p.param);
        // Reduces the text to the bare number, so that the number format is visible without the
        // descriptor's own "%.2f" text.
        viewer.GetConverter().SetText("{value}");
        EXPECT_STREQ(row.text, viewer.GetValue());
    }

    // connecting later to another kind keeps the format
    CJournaledParam continuous(eParamContinuous, 0.0f, 4.0f, 2.5f);
    CJournaledParam list(eParamInteger, 0.0f, 4.0f, 3.0f);
    CParamTextViewer viewer(continuous.param);
    viewer.GetConverter().SetText("{value}");
    // The list value 3 appears as "3.0" because the viewer was built on a continuous parameter.
    viewer.Connect(list.param);
    EXPECT_STREQ("3.0", viewer.GetValue());
}

// The viewer passes on captures that it did not begin, and IsCaptured follows the parameter. A
// string viewer behaves differently, see FollowsTheString.
TEST(ParamTextViewer, RepeatsTheParametersCaptures)
{
    CJournaledParam p(eParamContinuous, 0.0f, 1.0f);
    CParamTextViewer viewer(p.param);
    CCounter begins;
    CCounter ends;
    viewer.GetCaptureBeginEvent().AddListener(&begins);
    viewer.GetCaptureEndEvent().AddListener(&ends);

    p.param.BeginCapture();
    EXPECT_EQ(1, begins.count);
    EXPECT_TRUE(viewer.IsCaptured());
    p.param.EndCapture();
    EXPECT_EQ(1, ends.count);
    EXPECT_FALSE(viewer.IsCaptured());
    viewer.GetCaptureBeginEvent().RemoveListener(&begins);
    viewer.GetCaptureEndEvent().RemoveListener(&ends);
}

// Value, unit and capture of the old parameter are each changed after the switch. The counter
// joins after Connect, so the report of the switch itself is not counted.
TEST(ParamTextViewer, ConnectFollowsTheNewParameterOnly)
{
    CJournaledParam first(eParamContinuous, 0.0f, 10.0f, 1.0f);
    CJournaledParam second(eParamContinuous, 0.0f, 10.0f, 3.0f);
    first.param.GetOwnInfo().SetUnit("dB");
    second.param.GetOwnInfo().SetUnit("dB");
    CParamTextViewer viewer(first.param);
    viewer.Connect(second.param);
    EXPECT_EQ(Formatted(3.0f, "dB"), viewer.GetValue());

    CCounter reports;
    viewer.GetValueChangedEvent().AddListener(&reports);
    viewer.GetCaptureBeginEvent().AddListener(&reports);
    first.param.SetValue(7.0f);
    first.param.GetOwnInfo().SetUnit("Hz");
    first.param.BeginCapture();
    first.param.EndCapture();
    EXPECT_EQ(0, reports.count);
    EXPECT_EQ(Formatted(3.0f, "dB"), viewer.GetValue());
    viewer.GetValueChangedEvent().RemoveListener(&reports);
    viewer.GetCaptureBeginEvent().RemoveListener(&reports);
}

// The longest number at the start of the text counts; leading blanks and an exponent are accepted
// and the rest is dropped, so the k of "12.5kHz" does not multiply. The result is then held to 20
// to 20000, with NaN going to the minimum and infinity to the maximum. Without a number, as in
// "abc" or a null pointer, the parameter keeps its 1000.
TEST(ParamTextControl, TypedTextSetsTheParameter)
{
    struct SRow
    {
        const char* typed;
        float value;
    };
    const SRow rows[] = {
        {"440 Hz", 440.0f},  {"  1.5e3", 1500.0f}, {"12.5kHz", 20.0f}, // 12.5, held to the minimum
        {"30000", 20000.0f}, {"-5", 20.0f},        {"1,5", 20.0f},     // a comma ends the number: 1
        {"nan", 20.0f},      {"inf", 20000.0f},    {"abc", 1000.0f},
        {"-", 1000.0f},      {"", 1000.0f},        {nullptr, 1000.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.typed ? row.typed : "(null)");
        CJournaledParam p(eParamContinuous, 20.0f, 20000.0f, 1000.0f);
        p.param.GetOwnInfo().SetUnit("Hz");
        CParamTextControl control(&p.param);
        CCounter changed;
        control.GetValueChangedEvent().AddListener(&changed);
        control.SetValue(row.typed);
        EXPECT_EQ(row.value, p.param.GetValue());
        EXPECT_EQ(Formatted(row.value, "Hz"), control.GetValue());
        // At least one report is due even if the value stayed the same, since a listener that
        // displays the text has to replace what was typed, for example "abc", with the valid text.
        EXPECT_GE(changed.count, 1);
        control.GetValueChangedEvent().RemoveListener(&changed);
    }
}

// Under a locale with a decimal comma, strtod would read "1.5" as 1 and "2,5" as 2.5. The expected
// 1.5 and 2 hold in both kinds of locale, which shows that the reading does not depend on it.
TEST(ParamTextControl, TypedNumbersIgnoreTheProcessLocale)
{
    CJournaledParam p(eParamContinuous, 0.0f, 10.0f, 0.0f);
    CParamTextControl control(&p.param);
    CDecimalCommaLocale locale;
    control.SetValue("1.5");
    EXPECT_EQ(1.5f, p.param.GetValue());
    control.SetValue("2,5");
    EXPECT_EQ(2.0f, p.param.GetValue());
    // The skip comes last, so the checks above have run in either case; it only marks that the
    // comma locale was not exercised.
    if (!locale.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma is installed; read under \"C\" only";
}

// The typed value must arrive between begin and end, so that it belongs to one gesture. The second
// begin leaves no trace in the journal or at the control's listeners.
TEST(ParamTextControl, CapturesGoToTheParameter)
{
    CJournaledParam p(eParamContinuous, 0.0f, 10.0f);
    CParamTextControl control(&p.param);
    CCounter begins;
    control.GetCaptureBeginEvent().AddListener(&begins);
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    control.SetValue("4");
    control.EndCapture();
    EXPECT_EQ((std::vector<std::string>{"begin", "value", "end"}), p.journal);
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(&p.param, &control.GetControlledParam());
    control.GetCaptureBeginEvent().RemoveListener(&begins);
}

// Without a parameter, typing, capturing and updating are ignored, and the text is still a valid
// pointer that can be compared.
TEST(ParamTextControl, WithoutAParameterNothingHappensAndNothingIsReported)
{
    CJournaledParam p(eParamContinuous, 0.0f, 10.0f, 4.0f); // connected later
    CParamTextControl control(nullptr);
    CCounter reports;
    control.GetValueChangedEvent().AddListener(&reports);
    control.GetCaptureBeginEvent().AddListener(&reports);
    control.SetValue("5");
    control.BeginCapture();
    control.EndCapture();
    control.Update();
    EXPECT_EQ(0, reports.count);
    EXPECT_STREQ("", control.GetValue());
    EXPECT_FALSE(control.IsCaptured());

    control.Connect(p.param);
    // Only the number is compared, because no unit is set here and what follows the digits is not
    // the point of the test.
    EXPECT_EQ("4.00", std::string(control.GetValue()).substr(0, 4));
    control.SetValue("5");
    EXPECT_EQ(5.0f, p.param.GetValue());
    control.GetValueChangedEvent().RemoveListener(&reports);
    control.GetCaptureBeginEvent().RemoveListener(&reports);
}

TEST(StringViewer, FollowsTheString)
{
    CCaptureString string;
    string.SetValue("one");
    CStringViewer viewer(&string);
    EXPECT_STREQ("one", viewer.GetValue());
    // Compares addresses: the viewer hands out the string's own descriptor and not a copy.
    EXPECT_EQ(&string.GetInfo(), &viewer.GetInfo());
    CCounter changed;
    viewer.GetValueChangedEvent().AddListener(&changed);
    string.SetValue("two");
    EXPECT_EQ(1, changed.count);
    EXPECT_STREQ("two", viewer.GetValue());
    // the string's captures are not the viewer's
    string.BeginCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    string.EndCapture();
    viewer.GetValueChangedEvent().RemoveListener(&changed);
}

// Connect compares the old and the new text. Moving between two strings that both hold "same" is
// silent, moving to "other" reports once, and a later change of the first string no longer
// arrives.
TEST(StringViewer, ConnectNotifiesOnlyForAnotherText)
{
    CCaptureString first;
    first.SetValue("same");
    CCaptureString second;
    second.SetValue("same");
    CCaptureString third;
    third.SetValue("other");
    CStringViewer viewer(&first);
    CCounter changed;
    viewer.GetValueChangedEvent().AddListener(&changed);
    viewer.Connect(second);
    EXPECT_EQ(0, changed.count);
    viewer.Connect(third);
    EXPECT_EQ(1, changed.count);
    EXPECT_STREQ("other", viewer.GetValue());
    first.SetValue("gone");
    EXPECT_EQ(1, changed.count);
    viewer.GetValueChangedEvent().RemoveListener(&changed);
}

// The string and the control each have capture events of their own, and one gesture fires both.
// Two begins followed by one end leave the string free.
TEST(StringControl, SetsAndCapturesTheString)
{
    CCaptureString string;
    CCounter stringBegins;
    CCounter stringEnds;
    string.GetCaptureBeginEvent().AddListener(&stringBegins);
    string.GetCaptureEndEvent().AddListener(&stringEnds);
    CStringControl control(&string);
    CCounter begins;
    control.GetCaptureBeginEvent().AddListener(&begins);

    control.BeginCapture();
    control.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(string.IsCaptured());
    control.SetValue("typed");
    control.EndCapture();
    EXPECT_STREQ("typed", string.GetValue());
    EXPECT_STREQ("typed", control.GetValue());
    EXPECT_EQ(1, stringBegins.count);
    EXPECT_EQ(1, stringEnds.count);
    EXPECT_EQ(1, begins.count);
    EXPECT_FALSE(string.IsCaptured());
    control.GetCaptureBeginEvent().RemoveListener(&begins);
    string.GetCaptureBeginEvent().RemoveListener(&stringBegins);
    string.GetCaptureEndEvent().RemoveListener(&stringEnds);
}

TEST(StringControl, WithoutAStringNothingHappensAndNothingIsReported)
{
    CCaptureString string; // connected later
    string.SetValue("later");
    CStringControl control(nullptr);
    CStringViewer viewer(nullptr);
    // Shared by the control and the viewer, so one number covers the events of both.
    CCounter reports;
    control.GetValueChangedEvent().AddListener(&reports);
    control.GetCaptureBeginEvent().AddListener(&reports);
    viewer.GetValueChangedEvent().AddListener(&reports);
    control.SetValue("typed");
    control.BeginCapture();
    control.EndCapture();
    EXPECT_EQ(0, reports.count);
    EXPECT_STREQ("", control.GetValue());
    EXPECT_STREQ("", viewer.GetValue());
    EXPECT_FALSE(control.IsCaptured());

    control.Connect(string);
    // The report comes from Connect, because the control's text changes to "later".
    EXPECT_EQ(1, reports.count);
    control.SetValue("typed");
    EXPECT_STREQ("typed", string.GetValue());
    control.GetValueChangedEvent().RemoveListener(&reports);
    control.GetCaptureBeginEvent().RemoveListener(&reports);
    viewer.GetValueChangedEvent().RemoveListener(&reports);
}

// A gesture that is under way survives the switch: the old string is released before the new one
// is captured, so there is no moment with both held. Without this handover the first string would
// stay captured, as the closing EndCapture goes to the second.
TEST(StringControl, ConnectMovesAHeldCaptureToTheNewString)
{
    CCaptureString first;
    CCaptureString second;
    std::vector<std::string> journal;
    CJournalEntry firstBegin(journal, "first begin");
    CJournalEntry firstEnd(journal, "first end");
    CJournalEntry secondBegin(journal, "second begin");
    CJournalEntry secondEnd(journal, "second end");
    first.GetCaptureBeginEvent().AddListener(&firstBegin);
    first.GetCaptureEndEvent().AddListener(&firstEnd);
    second.GetCaptureBeginEvent().AddListener(&secondBegin);
    second.GetCaptureEndEvent().AddListener(&secondEnd);
    CStringControl control(&first);
    CCounter controlCaptures;

    control.BeginCapture();
    // Attached after BeginCapture, so the counter sees just the handover and what follows it. Its
    // final 1 is the end of the gesture.
    control.GetCaptureBeginEvent().AddListener(&controlCaptures);
    control.GetCaptureEndEvent().AddListener(&controlCaptures);
    control.Connect(second);
    EXPECT_FALSE(first.IsCaptured());
    EXPECT_TRUE(second.IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    // the gesture goes on: the control reports no capture of its own
    EXPECT_EQ(0, controlCaptures.count);
    control.SetValue("typed");
    control.EndCapture();
    EXPECT_FALSE(second.IsCaptured());
    EXPECT_EQ(1, controlCaptures.count);
    EXPECT_STREQ("typed", second.GetValue());
    EXPECT_EQ((std::vector<std::string>{"first begin", "first end", "second begin", "second end"}), journal);

    // without a capture, connecting captures nothing
    journal.clear();
    control.Connect(first);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(control.IsCaptured());

    // The strings are declared before the journal entries and so outlive them; the entries are
    // therefore removed here.
    control.GetCaptureBeginEvent().RemoveListener(&controlCaptures);
    control.GetCaptureEndEvent().RemoveListener(&controlCaptures);
    first.GetCaptureBeginEvent().RemoveListener(&firstBegin);
    first.GetCaptureEndEvent().RemoveListener(&firstEnd);
    second.GetCaptureBeginEvent().RemoveListener(&secondBegin);
    second.GetCaptureEndEvent().RemoveListener(&secondEnd);
}

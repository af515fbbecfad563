/*
 * Checks the adapters that let an edit box read and write a parameter or a string as text through
 * a binder. Text goes from the entry to the binder and on to the object, and the tests look at the
 * object to see what arrived. Besides the parsing they cover who owns a capture and how long the
 * passed text has to stay valid.
 */
#include "Orvel/DataModel/GUIWidgets/ParamTextEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

struct CEntrySetup
{
    // The control needs the parameter and the entry needs the control, so the members must stay
    // declared in this order.
    CEntrySetup() : control(&param), entry(control)
    {
        param.GetOwnInfo().SetType(Objects::eParamContinuous);
        param.GetOwnInfo().SetMin(-100.0f);
        param.GetOwnInfo().SetMax(100.0f);
        param.GetOwnInfo().SetUnit("Hz");
        // More decimals than the text shows, so that a write of the shown text could be noticed as
        // a loss.
        param.SetValue(12.3456f);
    }
    Objects::CCaptureParam param;
    Controls::CParamTextControl control;
    CParamTextEntry entry;
};

} // namespace

TEST(ParamTextEntry, TheShownTextWrittenBackLeavesTheExactValue)
{
    CEntrySetup setup;
    // the descriptor's standard converter shows two decimals
    EXPECT_STREQ("12.35 Hz", setup.entry.GetValue());
    // Equal to the shown text, so nothing may be written; parsing it would turn 12.3456 into
    // 12.35.
    setup.entry.SetValue("12.35 Hz");
    EXPECT_EQ(12.3456f, setup.param.GetValue());
    setup.entry.SetValue(setup.entry.GetValue());
    EXPECT_EQ(12.3456f, setup.param.GetValue());
}

TEST(ParamTextEntry, AnyOtherTextIsWrittenAsTheBinderReadsIt)
{
    struct Case
    {
        const char* typed;
        float expected;
    };
    // Values outside -100..100 end at the limit, as 440 and the overflowing 1e999 do at 100. Text
    // with no leading decimal number keeps 12.3456, and that includes nan and inf. In \" +.5e1x\"
    // the blank and the x are dropped and .5e1 gives 5.
    for (const Case& c :
         {Case{"12.35", 12.35f}, Case{"440 Hz", 100.0f}, Case{"-1e3", -100.0f}, Case{"letters", 12.3456f},
          Case{"", 12.3456f}, Case{" +.5e1x", 5.0f}, Case{"-.25", -0.25f}, Case{"7.", 7.0f}, Case{"3e", 3.0f},
          Case{"0x10", 0.0f}, Case{"nan", 12.3456f}, Case{"inf", 12.3456f}, Case{"-infinity", 12.3456f},
          Case{".", 12.3456f}, Case{"-", 12.3456f}, Case{"1e999", 100.0f}})
    {
        // A new setup for each case, so that unchanged means 12.3456 and not the result of the
        // case before.
        CEntrySetup setup;
        setup.entry.SetValue(c.typed);
        EXPECT_EQ(c.expected, setup.param.GetValue()) << c.typed;
    }
}

TEST(ParamTextEntry, CapturesAndEventsAreTheBindersOwn)
{
    CEntrySetup setup;
    // Compares addresses: the entry hands on the binder's event and has none of its own that could
    // fire separately.
    EXPECT_EQ(&setup.control.GetValueChangedEvent(), &setup.entry.GetValueChangedEvent());
    setup.entry.BeginCapture();
    EXPECT_TRUE(setup.param.IsCaptured());
    EXPECT_TRUE(setup.entry.IsCaptured());
    setup.entry.EndCapture();
    EXPECT_FALSE(setup.param.IsCaptured());
}

TEST(ParamTextEntry, HeldCapturesLeaveTheHoldersCaptureAsItIs)
{
    CEntrySetup setup;
    Objects::CCaptureString string;
    Controls::CStringControl stringControl(&string);
    CStringTextEntry stringEntry(stringControl);
    setup.entry.SetCapturesHeld(true);
    stringEntry.SetCapturesHeld(true);
    // nobody holds one: the entries begin none
    setup.entry.BeginCapture();
    stringEntry.BeginCapture();
    EXPECT_FALSE(setup.param.IsCaptured());
    EXPECT_FALSE(string.IsCaptured());
    // the holder's capture outlives an Enter (end, then begin) of the entries
    setup.param.BeginCapture();
    stringControl.BeginCapture();
    // With captures held this end must do nothing, as the capture belongs to the holder.
    setup.entry.EndCapture();
    stringEntry.EndCapture();
    EXPECT_TRUE(setup.param.IsCaptured());
    EXPECT_TRUE(string.IsCaptured());
    // text still goes through
    setup.entry.SetValue("50");
    stringEntry.SetValue("typed");
    EXPECT_EQ(50.0f, setup.param.GetValue());
    EXPECT_STREQ("typed", string.GetValue());
    // released, they capture again
    setup.entry.SetCapturesHeld(false);
    stringEntry.SetCapturesHeld(false);
    // The entries never began these captures, yet their end now reaches the binders and closes
    // them.
    setup.entry.EndCapture();
    stringEntry.EndCapture();
    EXPECT_FALSE(setup.param.IsCaptured());
    EXPECT_FALSE(string.IsCaptured());
}

namespace
{

// A string whose write first lets a hook run (as the notifications of a link
// ahead of it would), then stores what it was given.
class CHookedString : public Objects::CCaptureString
{
public:
    std::function<void()> beforeStore;
    void SetValue(const char* value) override
    {
        if (beforeStore)
            beforeStore();
        Objects::CCaptureString::SetValue(value);
    }
};

} // namespace

TEST(ParamTextEntry, AStringEntryWritesTheTextAsTypedWhenItsBufferIsRefilledMeanwhile)
{
    CHookedString string;
    Controls::CStringControl control(&string);
    CStringTextEntry entry(control);
    // the edit box's buffer, read again while the write runs
    std::vector<char> buffer = {'W', 'a', 'r', 'm', '\0'};
    // The new content has the same five characters, so the vector keeps its storage and the
    // pointer given to SetValue stays valid while the text behind it changes. The entry passes if
    // it made its own copy before the write.
    string.beforeStore = [&buffer] { buffer.assign({'-', '-', '-', '-', '\0'}); };
    entry.SetValue(buffer.data());
    EXPECT_STREQ("Warm", string.GetValue());
}

TEST(ParamTextEntry, TheLeadingDecimalNumberStopsWhereTheNumberEnds)
{
    struct Case
    {
        const char* text;
        const char* number;
    };
    // An exponent counts only with digits, so \"1e+\" yields \"1\". Leading white space is
    // skipped, hexadecimal stops after the 0, and a lone sign or a bare exponent yields an empty
    // string.
    for (const Case& c : {Case{"  -12.5e-3 dB", "-12.5e-3"}, Case{"42Hz", "42"}, Case{"1e+", "1"},
                          Case{"0x1F", "0"}, Case{"e5", ""}, Case{"+", ""}, Case{"\t\n9", "9"}})
        EXPECT_EQ(c.number, CParamTextEntry::LeadingDecimalNumber(c.text)) << c.text;
    // A null pointer is allowed and counts as text without a number.
    EXPECT_EQ("", CParamTextEntry::LeadingDecimalNumber(nullptr));
}

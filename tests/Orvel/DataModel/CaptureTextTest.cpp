#include "Orvel/DataModel/CaptureText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;

namespace
{

// Counts notifications and records what the text and the flag were then.
class CProbe : public virtual Core::ICommand
{
public:
    explicit CProbe(CCaptureText& text) : text(text) {}
    void Execute() override
    {
        ++count;
        seenText = text.GetValue();
        seenCaptured = text.IsCaptured();
    }
    CCaptureText& text;
    int count = 0;
    std::string seenText;
    bool seenCaptured = false;
};

} // namespace

TEST(CaptureTextTest, StartsEmptyAndUncaptured)
{
    CCaptureText fromNull;
    ASSERT_NE(nullptr, fromNull.GetValue());
    EXPECT_STREQ("", fromNull.GetValue());
    EXPECT_FALSE(fromNull.IsCaptured());

    CCaptureText withText("abc");
    EXPECT_STREQ("abc", withText.GetValue());
}

TEST(CaptureTextTest, EverySetNotifiesAfterCopying)
{
    CCaptureText text;
    CProbe probe(text);
    text.GetValueChangedEvent().AddListener(&probe);

    char buffer[] = "hello";
    text.SetValue(buffer);
    buffer[0] = 'j';
    EXPECT_STREQ("hello", text.GetValue());
    EXPECT_EQ(1, probe.count);
    EXPECT_EQ("hello", probe.seenText);

    text.SetValue("hello");
    EXPECT_EQ(2, probe.count);

    // its own text, read back through GetValue
    text.SetValue(text.GetValue());
    EXPECT_STREQ("hello", text.GetValue());
    EXPECT_EQ(3, probe.count);

    text.SetValue(nullptr);
    ASSERT_NE(nullptr, text.GetValue());
    EXPECT_STREQ("", text.GetValue());
    EXPECT_EQ(4, probe.count);
}

TEST(CaptureTextTest, CaptureBeginsAndEndsOnce)
{
    CCaptureText text;
    CProbe begin(text), end(text);
    text.GetCaptureBeginEvent().AddListener(&begin);
    text.GetCaptureEndEvent().AddListener(&end);

    text.EndCapture();
    EXPECT_EQ(0, end.count);

    text.BeginCapture();
    text.BeginCapture();
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);
    EXPECT_TRUE(text.IsCaptured());

    text.EndCapture();
    text.EndCapture();
    EXPECT_EQ(1, end.count);
    EXPECT_FALSE(end.seenCaptured);
    EXPECT_FALSE(text.IsCaptured());
}

TEST(CaptureTextTest, DestructionNotifiesNothing)
{
    CCaptureText* text = new CCaptureText;
    CProbe end(*text);
    text->GetCaptureEndEvent().AddListener(&end);
    text->BeginCapture();
    delete text;
    EXPECT_EQ(0, end.count);
}

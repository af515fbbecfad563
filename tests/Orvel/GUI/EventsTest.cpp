/*
 * Checks how raw window messages are decoded into the toolkit's events and how the targets pass
 * those events on. The messages are built by hand with a null window, so no real window is needed;
 * a typed event wraps a native one and reads its parameters. For the targets, a recording window
 * procedure stands in for the default processing, and the number of messages it has seen tells
 * which handlers forward and which do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/Targets.h"

using namespace Orvel::GUI;

namespace
{
// The casts to 16 bits keep the sign of x out of the upper half: Pack(-1, 5) gives 0x0005FFFF, not
// a value with all upper bits set.
LPARAM Pack(int x, int y)
{
    return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}
// The signed delta goes into the high word: -120 becomes 0xFF88 and then 0xFF880000. The low word
// stays free for flags.
WPARAM WheelDelta(int delta)
{
    return WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16);
}
constexpr uint32_t kKeyDown = 0x0100, kChar = 0x0102, kMouseWheel = 0x020A, kGetDialogCode = 0x0087;
} // namespace

TEST(Events, NativeEventAndCopy)
{
    CWin32NativeEvent event(nullptr, 0x0201, 7, Pack(3, 4));
    event.SetResult(42);
    EXPECT_EQ(&event.GetNativeEvent(), &event);
    // The cast selects the constructor that takes the interface. It copies the message and its
    // parameters but not the result, which starts at 0 again instead of 42.
    CWin32NativeEvent copy(static_cast<const INativeEvent&>(event));
    EXPECT_EQ(copy.GetMessage(), 0x0201u);
    EXPECT_EQ(copy.GetWParam(), 7u);
    EXPECT_EQ(copy.GetLParam(), Pack(3, 4));
    EXPECT_EQ(copy.GetResult(), 0);
}

TEST(Events, PositionsAndSizesAreSigned16Bit)
{
    // Includes both ends of the signed 16-bit range; -32768 travels as 0x8000 and has to come back
    // negative.
    struct
    {
        int x, y;
    } cases[] = {{0, 0}, {5, 9}, {-1, 0}, {0, -1}, {-32768, 32767}, {320, 200}};
    for (const auto& c : cases)
    {
        CWin32NativeEvent native(nullptr, 0x0200, 0, Pack(c.x, c.y));
        CWin32MouseEvent mouse(native);
        CWin32SizeEvent size(native);
        CWin32PositionEvent position(native);
        EXPECT_EQ(mouse.GetPosition(), Orvel::Core::C2DPoint(c.x, c.y));
        EXPECT_EQ(position.GetPosition(), Orvel::Core::C2DPoint(c.x, c.y));
        EXPECT_EQ(size.GetSize(), Orvel::Graphics::C2DSize(c.x, c.y));
    }
    // x = 0xFFFF in lParam reads as -1
    CWin32NativeEvent native(nullptr, 0x0200, 0, LPARAM(0x0005FFFF));
    EXPECT_EQ(CWin32MouseEvent(native).GetPosition(), Orvel::Core::C2DPoint(-1, 5));
}

TEST(Events, WheelNotchesTruncateTowardZero)
{
    // One notch is 120. Division drops the remainder toward zero, so -250 gives -2 rather than -3,
    // and half a notch gives 0 in both directions.
    const struct
    {
        int delta, notches;
    } cases[] = {{-120, -1}, {240, 2}, {60, 0}, {-60, 0}, {-250, -2}, {120, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        // The flag in the low word must not influence the delta, which is taken from the high word
        // alone.
        CWin32NativeEvent native(nullptr, kMouseWheel, WheelDelta(c.delta) | 0x0008, 0);
        EXPECT_EQ(CWin32MouseWheelEvent(native).GetDelta(), c.notches) << c.delta;
    }
}

TEST(Events, ButtonsFromWParam)
{
    // Two different flags, 0x0020 and 0x0040, both count as the extra button. The bits of 0x000C
    // belong to no button, so even the check for any button stays false.
    const struct
    {
        WPARAM flags;
        bool left, right, middle, extra, any;
    } cases[] = {{0x0000, false, false, false, false, false}, {0x0001, true, false, false, false, true},
                 {0x0002, false, true, false, false, true},   {0x0010, false, false, true, false, true},
                 {0x0020, false, false, false, true, true},   {0x0040, false, false, false, true, true},
                 {0x000C, false, false, false, false, false}, {0x0013, true, true, true, false, true}};
    for (const auto& c : cases)
    {
        CWin32NativeEvent native(nullptr, 0x0200, c.flags, 0);
        CWin32MouseEvent mouse(native);
        EXPECT_EQ(mouse.IsButtonDown(eButtonLeft), c.left) << c.flags;
        EXPECT_EQ(mouse.IsButtonDown(eButtonRight), c.right) << c.flags;
        EXPECT_EQ(mouse.IsButtonDown(eButtonMiddle), c.middle) << c.flags;
        EXPECT_EQ(mouse.IsButtonDown(eButtonExtra), c.extra) << c.flags;
        // One past the last button index, 3; an unknown button is reported as not pressed.
        EXPECT_FALSE(mouse.IsButtonDown(4));
        EXPECT_EQ(mouse.IsAnyButtonDown(), c.any) << c.flags;
    }
}

// The toolkit's key codes, modifiers and buttons are fixed numbers (skins and
// keyboard targets compare them).
static_assert(eKeyCharacter == 0 && eKeyReturn == 1 && eKeySpace == 2 && eKeyTab == 3 && eKeyEscape == 4 &&
              eKeyShift == 5 && eKeyAlt == 6 && eKeyUp == 7 && eKeyDown == 8 && eKeyLeft == 9 &&
              eKeyRight == 10 && eKeyPageUp == 11 && eKeyPageDown == 12 && eKeyDelete == 13 &&
              eKeyBackspace == 14 && eKeyOther == 15);
static_assert(eModifierAlt == 0 && eModifierShift == 1 && eModifierControl == 2);
static_assert(eButtonLeft == 0 && eButtonRight == 1 && eButtonMiddle == 2 && eButtonExtra == 3);

TEST(Events, KeyCodes)
{
    // Codes without a toolkit key of their own, such as 17, 65 and 0, have to fall back to
    // eKeyOther.
    const struct
    {
        uint32_t vk;
        int code;
    } cases[] = {{13, eKeyReturn}, {32, eKeySpace},    {9, eKeyTab},     {27, eKeyEscape},   {16, eKeyShift},
                 {18, eKeyAlt},    {38, eKeyUp},       {40, eKeyDown},   {37, eKeyLeft},     {39, eKeyRight},
                 {33, eKeyPageUp}, {34, eKeyPageDown}, {46, eKeyDelete}, {8, eKeyBackspace}, {17, eKeyOther},
                 {65, eKeyOther},  {0, eKeyOther}};
    for (const auto& c : cases)
    {
        // The repeat count is the low word only: 0x00030001 has to give 1, although bits are set
        // above it.
        CWin32NativeEvent native(nullptr, kKeyDown, c.vk, 0x00030001);
        CWin32KeyEvent key(native);
        EXPECT_EQ(key.GetKey(), c.code) << c.vk;
        // A key message carries no character, which is reported as char(-1).
        EXPECT_EQ(key.GetCharacter(), char(-1));
        EXPECT_EQ(key.GetRepeatCount(), 1);
        EXPECT_FALSE(key.IsModifierDown(3));
    }
    // In a character message wParam is the character itself, so the key is eKeyCharacter and no
    // key code is looked up.
    CWin32NativeEvent character(nullptr, kChar, 'a', 0x00000005);
    CWin32KeyEvent key(character);
    EXPECT_EQ(key.GetKey(), eKeyCharacter);
    EXPECT_EQ(key.GetCharacter(), 'a');
    EXPECT_EQ(key.GetRepeatCount(), 5);
}

TEST(Events, HotKeyAndEnable)
{
    // The key sits in the high word and the modifiers in the low word, so 0x00410003 splits into
    // 0x41 and 3.
    CWin32NativeEvent hot(nullptr, 0x0312, 1, LPARAM((0x41u << 16) | 0x0003u));
    EXPECT_EQ(CWin32HotKeyEvent(hot).GetKey(), 0x41u);
    EXPECT_EQ(CWin32HotKeyEvent(hot).GetModifiers(), 3u);
    // Only a wParam of exactly 1 counts as enabled; 2 does not, so this is no test for nonzero.
    CWin32NativeEvent on(nullptr, 0x000A, 1, 0), off(nullptr, 0x000A, 0, 0), other(nullptr, 0x000A, 2, 0);
    EXPECT_TRUE(CWin32EnableEvent(on).IsEnabled());
    EXPECT_FALSE(CWin32EnableEvent(off).IsEnabled());
    EXPECT_FALSE(CWin32EnableEvent(other).IsEnabled());
}

namespace
{
// Records what reaches the default processing and answers WM_GETDLGCODE.
class CRecordingWindowProc : public IWindowProc
{
public:
    void CallDefault(INativeEvent& event) override
    {
        messages.push_back(event.GetMessage());
        // The extra high bits make sure that the reader tests single bits of the answer: with a
        // dialog code of 0 the result is still not zero.
        if (event.GetMessage() == kGetDialogCode)
            event.SetResult(LRESULT(dialogCode | 0xABCD0000u));
        else
            event.SetResult(77);
    }
    std::vector<uint32_t> messages;
    uint32_t dialogCode = 0;
};
} // namespace

TEST(Targets, NativeTargetsDefaultEveryNativeCounterpart)
{
    CRecordingWindowProc proc;
    CNativeMouseTarget mouse(proc);
    // All handlers below get events over this one native message, so the recorded number is the
    // same each time and only the count tells who forwarded.
    CWin32NativeEvent native(nullptr, 0x0201, 0, 0);
    CWin32MouseEvent event(native);
    CWin32MouseWheelEvent wheel(native);
    mouse.OnLeftButtonDown(event);
    mouse.OnLeftButtonUp(event);
    mouse.OnLeftDoubleClick(event);
    mouse.OnRightButtonDown(event);
    mouse.OnRightButtonUp(event);
    mouse.OnRightDoubleClick(event);
    mouse.OnMouseMove(event);
    mouse.OnMouseHover(event);
    mouse.OnMouseLeave(event);
    mouse.OnMouseWheel(wheel);
    EXPECT_EQ(proc.messages.size(), 10u);
    // The result was written through the typed events and shows up here, so they refer to the
    // native event instead of holding a copy.
    EXPECT_EQ(native.GetResult(), 77);
    // These four have no window message of their own, so nothing is forwarded and the count stays
    // at 10.
    mouse.OnLeftClick(event);
    mouse.OnRightClick(event);
    mouse.OnMouseEnter(event);
    mouse.OnMouseDrag(event);
    EXPECT_EQ(proc.messages.size(), 10u);

    CNativeWidgetEventsHandler events(proc);
    CWin32OpenEvent open(native);
    // Creation is accepted without asking the default processing.
    EXPECT_TRUE(events.OnCreate(open));
    EXPECT_EQ(proc.messages.size(), 10u);
    events.OnDestroy(event);
    events.OnSize(CWin32SizeEvent(native));
    events.OnMove(CWin32PositionEvent(native));
    events.OnEnable(CWin32EnableEvent(native));
    events.OnNotification(event);
    events.OnOther(event);
    // The six calls above forward one message each: 10 + 6 = 16. The update that follows adds
    // none.
    EXPECT_EQ(proc.messages.size(), 16u);
    events.OnUpdate(event);
    EXPECT_EQ(proc.messages.size(), 16u);
}

TEST(Targets, WantsKeyByDialogCode)
{
    // Pairs an answer to the dialog code query with a key. For example, 0x0008 alone refuses
    // return, escape and tab but lets eKeyOther through; with 0x0002 added (0x000A) tab is wanted,
    // and with 0x0004 added (0x000C) return is wanted. 0x0001 covers the arrow keys, but not space
    // or escape.
    const struct
    {
        uint32_t code;
        int key;
        bool wanted;
    } cases[] = {
        {0x0004, eKeyOther, true},      {0x0008, eKeyReturn, false}, {0x0008, eKeyEscape, false},
        {0x0008, eKeyTab, false},       {0x000A, eKeyTab, true},     {0x0008, eKeyOther, true},
        {0x000C, eKeyReturn, true},     {0x0000, eKeyOther, false},  {0x0080, eKeyCharacter, true},
        {0x0000, eKeyCharacter, false}, {0x0010, eKeyReturn, true},  {0x0000, eKeyReturn, false},
        {0x2000, eKeySpace, true},      {0x0010, eKeySpace, true},   {0x0020, eKeySpace, true},
        {0x0040, eKeySpace, true},      {0x0001, eKeySpace, false},  {0x0002, eKeyTab, true},
        {0x0001, eKeyUp, true},         {0x0001, eKeyRight, true},   {0x0000, eKeyLeft, false},
        {0x0001, eKeyEscape, false},
    };
    for (const auto& c : cases)
    {
        CRecordingWindowProc proc;
        proc.dialogCode = c.code;
        CNativeKeyboardTarget keyboard(proc);
        // The event is built from a virtual key code, so the toolkit key is translated back. 17
        // decodes to eKeyOther; for eKeyCharacter the message decides and the code does not
        // matter.
        const uint32_t vk = c.key == eKeyReturn   ? 13
                            : c.key == eKeyEscape ? 27
                            : c.key == eKeyTab    ? 9
                            : c.key == eKeySpace  ? 32
                            : c.key == eKeyUp     ? 38
                            : c.key == eKeyRight  ? 39
                            : c.key == eKeyLeft   ? 37
                                                  : 17;
        CWin32NativeEvent native(nullptr, c.key == eKeyCharacter ? kChar : kKeyDown, vk, 0);
        CWin32KeyEvent key(native);
        EXPECT_EQ(keyboard.WantsKey(key), c.wanted) << std::hex << c.code << " key " << c.key;
        // The dialog code is asked for exactly once, whatever the key. The assertion also protects
        // the access to the first element below.
        ASSERT_EQ(proc.messages.size(), 1u);
        EXPECT_EQ(proc.messages[0], kGetDialogCode);
    }
}

namespace
{
class CCountingMouseTarget : public CMouseTarget
{
public:
    void OnLeftClick(const IMouseEvent&) override { ++clicks; }
    int clicks = 0;
};
} // namespace

TEST(Targets, ForwardingTargets)
{
    CRecordingWindowProc proc;
    CNativeMouseTarget native(proc);
    CMouseTarget forward;
    CWin32NativeEvent nativeEvent(nullptr, 0x0200, 0, 0);
    CWin32MouseEvent event(nativeEvent);
    forward.OnMouseMove(event); // no inner target: nothing
    EXPECT_TRUE(proc.messages.empty());
    forward.SetTarget(&native);
    forward.OnMouseMove(event);
    forward.OnMouseWheel(CWin32MouseWheelEvent(nativeEvent));
    EXPECT_EQ(proc.messages.size(), 2u);
    // The native target forwards no clicks, so a target that counts them is needed to show that
    // the outer one passes them on.
    CCountingMouseTarget counting;
    CMouseTarget outer(&counting);
    outer.OnLeftClick(event);
    EXPECT_EQ(counting.clicks, 1);

    CNativeWidgetEventsHandler handler(proc);
    CWidgetEventsTarget events(&handler);
    CWin32OpenEvent open(nativeEvent);
    EXPECT_TRUE(events.OnCreate(open));
    events.OnDestroy(event);
    // Only the destruction added a message, 2 + 1 = 3; the creation went through the handler
    // without one.
    EXPECT_EQ(proc.messages.size(), 3u);
    // With no handler behind it, creation is still accepted and the other events are dropped.
    CWidgetEventsTarget empty(nullptr);
    EXPECT_TRUE(empty.OnCreate(open));
    empty.OnDestroy(event);
    EXPECT_EQ(proc.messages.size(), 3u);
}

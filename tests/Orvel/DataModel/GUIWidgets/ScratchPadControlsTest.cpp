/*
 * Feeds hand-built Windows messages to the scratch pad's mouse and keyboard controls and to the
 * drop-down list's user control, then checks parameter values together with capture marks. In the
 * fixture both scratch pad controls act on the same three binders, and one counter per binder
 * listens for captures beginning and ending. A step adds its count divided by a range (40 unless a
 * test sets another) to the normalised value, so 4 pixels move a 0..100 parameter by 10. The
 * drop-down list's item arithmetic is checked with plain numbers.
 */
#include "Orvel/DataModel/GUIWidgets/ScratchPadControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/DropDownListControls.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using DataModel::Controls::CParamControl;
using DataModel::Objects::CCaptureParam;
using GUI::Testing::CMouseAt;

namespace
{

constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLeftDown = 0x0201;
constexpr uint32_t kLeftUp = 0x0202;
constexpr uint32_t kRightDown = 0x0204;
constexpr uint32_t kRightUp = 0x0205;
constexpr uint32_t kWheel = 0x020A;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr WPARAM kUp = 0x26;
constexpr WPARAM kRight = 0x27;
constexpr WPARAM kPageUp = 0x21;

// A key or character event (repeat count 'repeat').
class CKeyAt
{
public:
    // The low 16 bits of a key message's LPARAM hold its repeat count, so one event can stand for
    // several auto-repeated strokes.
    CKeyAt(uint32_t message, WPARAM key, int repeat = 1)
        : native(nullptr, message, key, LPARAM(repeat & 0xFFFF)), event(native)
    {
    }
    // Lets a temporary be passed straight to a handler. The reference is valid only until the end
    // of that statement.
    operator const GUI::IKeyEvent&() const { return event; }

private:
    // Must stay ahead of event, which is built from it: members are initialised in declaration
    // order.
    GUI::CWin32NativeEvent native;
    GUI::CWin32KeyEvent event;
};

class CWheelOf
{
public:
    // Windows puts a signed wheel distance, 120 per notch, in the high word of WPARAM. The 16-bit
    // casts keep a negative distance inside that word: 2 notches give 0x00F00000, -1 gives
    // 0xFF880000.
    explicit CWheelOf(int notches)
        : native(nullptr, kWheel, WPARAM(uint32_t(uint16_t(int16_t(notches * 120))) << 16), 0), event(native)
    {
    }
    operator const GUI::IMouseWheelEvent&() const { return event; }

private:
    GUI::CWin32NativeEvent native;
    GUI::CWin32MouseWheelEvent event;
};

// Counts the capture marks of a binder and whether they nested properly.
class CMarks
{
public:
    explicit CMarks(Core::IConstCapture& source)
        : source(source), begin(this, &CMarks::OnBegin), end(this, &CMarks::OnEnd)
    {
        source.GetCaptureBeginEvent().AddListener(&begin);
        source.GetCaptureEndEvent().AddListener(&end);
    }
    // The source was given the addresses of begin and end, so a counter has to be destroyed before
    // the source it listens to.
    ~CMarks()
    {
        source.GetCaptureBeginEvent().RemoveListener(&begin);
        source.GetCaptureEndEvent().RemoveListener(&end);
    }
    // Both counts must equal n, so Pairs(0) means no capture took place, and Pairs(1) fails while
    // the first capture is still open.
    bool Pairs(int n) const { return begins == n && ends == n && !bad; }

private:
    void OnBegin()
    {
        // Once set, bad stays set. Begin, begin, end, end gives balanced counts of 2 but is still
        // rejected.
        bad = bad || open;
        open = true;
        ++begins;
    }
    void OnEnd()
    {
        bad = bad || !open;
        open = false;
        ++ends;
    }
    Core::IConstCapture& source;
    Core::TCommand<CMarks> begin, end;
    int begins = 0, ends = 0;
    bool open = false, bad = false;
};

// The minimum is left as constructed; the expected values below rely on its being 0.
std::unique_ptr<CCaptureParam> MakeParam(float def, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetOwnInfo().SetType(DataModel::Objects::eParamContinuous);
    param->GetOwnInfo().SetMax(100.0f);
    param->GetOwnInfo().SetDefault(def);
    param->SetValue(value);
    return param;
}

// The two controls over three parameters 0..100 at 50 (defaults 10, 20, 30)
// on a 100 x 100 test widget.
class ScratchPadControls : public ::testing::Test
{
protected:
    ScratchPadControls()
        : px(MakeParam(10.0f, 50.0f)), py(MakeParam(20.0f, 50.0f)), pz(MakeParam(30.0f, 50.0f)), x(px.get()),
          y(py.get()), z(pz.get()), widget("P", log, 100, 100), mouse(nullptr, widget, x, y, z),
          keys(nullptr, widget, x, y, z), mx(x), my(y), mz(z)
    {
    }

    // Declaration order is lifetime order: the binders point at the parameters, and the controls
    // and counters use the binders. Destruction runs backwards, so the counters unregister while
    // their binders still exist.
    std::unique_ptr<CCaptureParam> px, py, pz;
    CParamControl x, y, z;
    GUI::Testing::CLog log;
    GUI::Testing::CTestWidget widget;
    CScratchPadMouseControl mouse;
    CScratchPadKeyboardControl keys;
    CMarks mx, my, mz;
};

} // namespace

TEST_F(ScratchPadControls, ADragWithARightPressInsideIsOneCapturePerParameter)
{
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 50, 50, 1));
    // Window y grows downwards, so going from 50 to 46 raises the second parameter.
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 60, 46, 1));
    // 0.5 + 10 / 40 and 0.5 + 4 / 40
    EXPECT_NEAR(75.0f, px->GetValue(), 1e-3f);
    EXPECT_NEAR(60.0f, py->GetValue(), 1e-3f);
    // The press returns all three parameters to their defaults in the middle of the drag. Only z
    // opens a capture for it: x and y are already captured, and a second begin would break their
    // nesting.
    mouse.OnRightButtonDown(CMouseAt(kRightDown, 60, 46, 3));
    EXPECT_NEAR(10.0f, px->GetValue(), 1e-3f);
    EXPECT_NEAR(30.0f, pz->GetValue(), 1e-3f);
    mouse.OnRightButtonUp(CMouseAt(kRightUp, 60, 46, 1));
    EXPECT_TRUE(px->IsCaptured());
    EXPECT_FALSE(pz->IsCaptured());
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 60, 46));
    EXPECT_TRUE(mx.Pairs(1) && my.Pairs(1) && mz.Pairs(1));
    EXPECT_FALSE(px->IsCaptured() || py->IsCaptured() || pz->IsCaptured());
}

TEST_F(ScratchPadControls, EndGestureClosesAnOpenDragOnce)
{
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 50, 50, 1));
    mouse.EndGesture();
    // Neither this call nor the late button release finds an open drag. Closing again would show
    // up as an end without a begin.
    mouse.EndGesture();
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 50, 50));
    EXPECT_TRUE(mx.Pairs(1) && my.Pairs(1) && mz.Pairs(0));
    EXPECT_FALSE(mouse.IsDragging());
}

TEST_F(ScratchPadControls, TheWheelStepsZAndASinglePositionOrARangeOfZeroIsNoGesture)
{
    mouse.OnMouseWheel(CWheelOf(2));
    EXPECT_NEAR(55.0f, pz->GetValue(), 1e-3f); // 2 / 40
    EXPECT_TRUE(mz.Pairs(1));
    z.SetPositionsCount(1);
    mouse.OnMouseWheel(CWheelOf(1));
    EXPECT_NEAR(55.0f, pz->GetValue(), 1e-3f) << "not moved to the single position's value";
    // Lifts the single position again, so that the zero range alone has to stop the next wheel
    // event.
    z.SetPositionsCount(-1);
    mouse.SetWheelRange(0.0f);
    mouse.OnMouseWheel(CWheelOf(1));
    EXPECT_NEAR(55.0f, pz->GetValue(), 1e-3f);
    EXPECT_TRUE(mz.Pairs(1));
}

TEST_F(ScratchPadControls, KeysStepThroughTheirRangesAndEveryKeyIsOneCapture)
{
    // A held key arrives as several down messages and one up. Repeats of 2 and 1 make three steps:
    // 0.5 + 3 / 40 = 0.575.
    keys.OnKeyDown(CKeyAt(kKeyDown, kUp, 2));
    keys.OnKeyDown(CKeyAt(kKeyDown, kUp));
    keys.OnKeyUp(CKeyAt(kKeyUp, kUp));
    EXPECT_NEAR(57.5f, py->GetValue(), 1e-3f); // 3 / 40
    keys.SetXKeyRange(20.0f);
    keys.OnKeyDown(CKeyAt(kKeyDown, kRight));
    keys.OnKeyUp(CKeyAt(kKeyUp, kRight));
    EXPECT_NEAR(55.0f, px->GetValue(), 1e-3f); // 1 / 20
    // Page Up takes five steps at once: 57.5 + 100 * 5 / 40 = 70.
    keys.OnKeyDown(CKeyAt(kKeyDown, kPageUp));
    keys.OnKeyUp(CKeyAt(kKeyUp, kPageUp));
    EXPECT_NEAR(70.0f, py->GetValue(), 1e-3f); // 5 / 40
    // Characters also come in through OnKeyDown, but no release follows that could close their
    // capture.
    keys.OnKeyDown(CKeyAt(kChar, '+', 2));
    EXPECT_NEAR(55.0f, pz->GetValue(), 1e-3f);
    EXPECT_FALSE(pz->IsCaptured()) << "a character is a capture of its own";
    keys.OnKeyDown(CKeyAt(kChar, 'd'));
    EXPECT_NEAR(10.0f, px->GetValue(), 1e-3f);
    EXPECT_NEAR(20.0f, py->GetValue(), 1e-3f);
    EXPECT_NEAR(30.0f, pz->GetValue(), 1e-3f);
    // x has Right and the reset, y the held Up, Page Up and the reset, z the plus and the reset.
    EXPECT_TRUE(mx.Pairs(2) && my.Pairs(3) && mz.Pairs(2));
    EXPECT_FALSE(px->IsCaptured() || py->IsCaptured() || pz->IsCaptured());
}

TEST_F(ScratchPadControls, AKeyReleaseEndsNoCaptureOfTheMouse)
{
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 50, 50, 1));
    // x is already captured by the mouse when the key goes down. The key must neither open a
    // second capture nor close the drag's capture on release.
    keys.OnKeyDown(CKeyAt(kKeyDown, kRight));
    keys.OnKeyUp(CKeyAt(kKeyUp, kRight));
    EXPECT_TRUE(px->IsCaptured());
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 50, 50));
    EXPECT_TRUE(mx.Pairs(1) && my.Pairs(1));
}

TEST_F(ScratchPadControls, ADisabledBinderIsNeitherMovedNorCaptured)
{
    y.SetEnabled(false);
    z.SetEnabled(false);
    mouse.OnLeftButtonDown(CMouseAt(kLeftDown, 50, 50, 1));
    // Ten pixels up would take y to 75 if its binder were enabled.
    mouse.OnMouseDrag(CMouseAt(kMouseMove, 60, 40, 1));
    mouse.OnLeftButtonUp(CMouseAt(kLeftUp, 60, 40));
    EXPECT_NEAR(75.0f, px->GetValue(), 1e-3f); // 0.5 + 10 / 40
    mouse.OnRightButtonDown(CMouseAt(kRightDown, 60, 40, 2));
    mouse.OnRightButtonUp(CMouseAt(kRightUp, 60, 40));
    mouse.OnMouseWheel(CWheelOf(1));
    keys.OnKeyDown(CKeyAt(kKeyDown, kUp));
    keys.OnKeyUp(CKeyAt(kKeyUp, kUp));
    keys.OnKeyDown(CKeyAt(kChar, 'd'));
    EXPECT_NEAR(10.0f, px->GetValue(), 1e-3f);
    EXPECT_NEAR(50.0f, py->GetValue(), 1e-3f);
    EXPECT_NEAR(50.0f, pz->GetValue(), 1e-3f);
    EXPECT_TRUE(mx.Pairs(3)); // the drag, the right press, D
    EXPECT_TRUE(my.Pairs(0) && mz.Pairs(0));
    EXPECT_FALSE(px->IsCaptured() || py->IsCaptured() || pz->IsCaptured());
}

TEST_F(ScratchPadControls, LosingTheFocusWithAKeyHeldEndsItsCapture)
{
    keys.OnKeyDown(CKeyAt(kKeyDown, kUp));
    keys.OnKeyDown(CKeyAt(kKeyDown, kUp));
    EXPECT_TRUE(py->IsCaptured());
    GUI::CWin32NativeEvent focusLost(nullptr, 0x0008, 0, 0);
    // The release may go to another window once the focus is lost, so the held key's capture has
    // to close here.
    keys.OnFocusLost(focusLost);
    EXPECT_FALSE(py->IsCaptured());
    EXPECT_TRUE(my.Pairs(1));
    // the key's release, wherever it went, ends nothing more
    keys.OnKeyUp(CKeyAt(kKeyUp, kUp));
    EXPECT_TRUE(my.Pairs(1) && mx.Pairs(0) && mz.Pairs(0));
    EXPECT_NEAR(55.0f, py->GetValue(), 1e-3f); // 2 / 40
}

TEST(MenuButtonItems, CountsPositionsAndTheCurrentItem)
{
    // Converting NaN or a float beyond the int range is undefined in C++, so such counts have to
    // be caught before the cast. Ordinary ones are truncated: 3.5 gives 3.
    EXPECT_EQ(0, DropDownList::ItemCount(-1.0f));
    EXPECT_EQ(0, DropDownList::ItemCount(0.0f));
    EXPECT_EQ(0, DropDownList::ItemCount(1.0f)) << "a single position is no choice";
    EXPECT_EQ(2, DropDownList::ItemCount(2.0f));
    EXPECT_EQ(3, DropDownList::ItemCount(3.5f));
    EXPECT_EQ(DropDownList::MaxItems, DropDownList::ItemCount(1e9f));
    EXPECT_EQ(DropDownList::MaxItems, DropDownList::ItemCount(INFINITY));
    EXPECT_EQ(0, DropDownList::ItemCount(std::nanf("")));

    EXPECT_FLOAT_EQ(0.0f, DropDownList::ItemPosition(0, 1)) << "no division by zero";
    // Items are spread evenly as item / (count - 1), so item 1 of 5 sits at 1 / 4.
    EXPECT_FLOAT_EQ(0.25f, DropDownList::ItemPosition(1, 5));
    EXPECT_FLOAT_EQ(1.0f, DropDownList::ItemPosition(4, 5));

    struct Case
    {
        float p;
        int count;
        int item;
    };
    // The item is p * (count - 1) rounded half up: 0.75 of 3 gives 1.5, hence item 2, while 0.74
    // gives 1.48, hence item 1. Positions outside 0..1 go to the nearest end.
    const Case cases[] = {{0.0f, 2, 0},  {1.0f, 2, 1}, {0.75f, 3, 2}, {0.74f, 3, 1}, {0.5f, 5, 2},
                          {-3.0f, 5, 0}, {7.0f, 5, 4}, {0.5f, 1, 0},  {0.5f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.item, DropDownList::CurrentItem(c.p, c.count)) << c.p << " of " << c.count;
}

TEST(MenuButtonUserControl, DAndARightClickResetInOneCaptureAndOtherKeysGoOn)
{
    auto param = MakeParam(30.0f, 70.0f);
    CParamControl control(param.get());
    CMarks marks(control);
    CSkinParamDropDownUserControl user(nullptr, nullptr, control);
    EXPECT_TRUE(user.WantsKey(CKeyAt(kChar, 'D')));
    EXPECT_FALSE(user.WantsKey(CKeyAt(kChar, 'x')));
    user.OnKeyDown(CKeyAt(kChar, 'x'));
    EXPECT_NEAR(70.0f, param->GetValue(), 1e-3f);
    user.OnKeyDown(CKeyAt(kChar, 'd'));
    EXPECT_NEAR(30.0f, param->GetValue(), 1e-3f);
    // Setting the parameter directly leaves no capture mark, so the two pairs counted below are
    // the reset by key and the reset by click.
    param->SetValue(70.0f);
    user.OnRightClick(CMouseAt(kRightUp, 5, 5));
    EXPECT_NEAR(30.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(marks.Pairs(2));
}

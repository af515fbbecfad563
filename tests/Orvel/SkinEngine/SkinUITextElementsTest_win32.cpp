// The SKIN elements of the parameter text control, the text field, the
// action buttons and the image group box, read from skins the tests write.
// The widgets stay windowless under a root light widget.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/GUIWidgets/ActionButtons_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageGroupBox_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"
#include "Orvel/DataModel/GUIWidgets/StringEditableViewer_win32.h"
#include "Orvel/DataModel/GUIWidgets/TextViewers_win32.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/GUI/ResourcesManager_win32.h"
#include "Orvel/GUI/StandardLightWidgets.h"
#include "Orvel/Graphics/2DEmptyGraphics.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/SkinEngine/GUISkinData.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "SkinTestSupport.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using namespace Orvel::SkinEngine;
using namespace Orvel::DataModel::GUIWidgets;
using Containers::IConstNamedAttributes;
using Graphics::CRGBColor;

// The target of the fixture's action: count tells a test how often the action has really run.
struct CRuns
{
    void Run() { ++count; }
    int count = 0;
};

// The skin data of one window, its handler and a stand-in SKIN root that
// makes a root light widget and root cell the current containers.
class SkinUITextElements : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declarations, not of this list. The log has to
    // precede data, parser and handler, which take its address, and runs has to precede command
    // and command precede action. The root is made with new because its owner changes once it is
    // hosted.
    SkinUITextElements()
        : rootGraphics(new Graphics::C2DEmptyGraphics()),
          root(*new GUI::LightWidgets::CGraphicsLightWidget(rootGraphics)), data(nullptr, nullptr, &log),
          parser(&log), handler(&log, &parser, &data, &GUI::CResourcesManager::GetInstance()),
          command(&runs, &CRuns::Run), action(&command, 0)
    {
    }
    // The skin data is cleared first, while the root, the action and the log still exist, because
    // its widgets are bound to them. The adapter goes next and takes a hosted root with it; a null
    // top means there was no hosting, so the root is deleted here.
    ~SkinUITextElements() override
    {
        data.Clear();
        adapter.reset();
        if (top)
            ::DestroyWindow(top);
        else
            delete &root;
    }

    // Hosts the root in a window of its own (before Load), so that the
    // skin's native windows are made.
    void Host()
    {
        top = ::CreateWindowExA(0, "STATIC", "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        // The root gets its size before the handle is made, so the adapter's window starts with a
        // drawing area of 300 by 200.
        rootGraphics->SetSize(Graphics::C2DSize(300, 200));
        adapter = std::make_unique<GUI::CLightWidgetAdapter>(&root, true);
        adapter->CreateHandle(top, true, true, 0);
    }

    // Runs at the opening SKIN tag. The cell and the parent widget are set before the model opens,
    // so the elements nested in the tag find them as their containers.
    bool OpenRoot(const IConstNamedAttributes& attributes)
    {
        CSkinUIElementsHandler::CHandlerState& state = handler.GetHandlerState();
        state.layoutCell = &rootCell;
        state.lightParent = &root;
        return handler.GetModelFactory().OpenModel(attributes);
    }
    // Runs at the closing SKIN tag, when the whole body has been read. The result is also kept in
    // built, so that Load can tell a tag that was never closed from a successful build.
    bool CloseRoot()
    {
        built = handler.BuildWidgets();
        return built;
    }
    // Ties the SKIN tag to this fixture's two methods. ClearHandlers drops them, so Load calls
    // this again for each second pass.
    void RegisterRoot()
    {
        parser.RegisterOpenHandler(
            "SKIN", new Core::TArgReturnCommand<SkinUITextElements, bool, const IConstNamedAttributes&>(
                        this, &SkinUITextElements::OpenRoot));
        parser.RegisterCloseHandler(
            "SKIN", new Core::TReturnCommand<SkinUITextElements, bool>(this, &SkinUITextElements::CloseRoot));
    }

    // Both passes over "<SKIN>body</SKIN>", with the action "act" in the
    // model; true when both succeeded and the widgets were built.
    bool Load(const std::string& body)
    {
        const std::string path = folder.WriteText("skin.xml", "<SKIN>" + body + "</SKIN>");
        // Each pass starts from an empty handler table, so that handlers of the earlier pass, or
        // of an earlier Load, do not run in this one.
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName("SKIN");
        handler.RegisterPreParseHandlers();
        const bool preParsed = parser.ParseFile(path.c_str());
        // The action is added between the passes, so it is in the model by the time the second
        // pass meets elements that name "act" and builds the widgets.
        data.GetSkinModel().AddAction("act", &action, 0);
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        handler.RegisterParseHandlers();
        RegisterRoot();
        // Several tests call Load more than once. Without this reset, a true left by the previous
        // skin could hide that the new one was never built.
        built = false;
        const bool parsed = parser.ParseFile(path.c_str());
        // The results are joined only after both passes have run. A failed first pass does not
        // stop the second, so tests that expect false can still look at the widgets that were
        // made.
        return preParsed && parsed && built;
    }

    // The root's children of type W, in order.
    template <class W> std::vector<W*> Widgets()
    {
        // Looks at the direct children of the root and does not descend further. The dynamic_cast
        // also accepts classes derived from W, so the count for a base type would include them.
        std::vector<W*> result;
        std::unique_ptr<Containers::TI2WaysIterator<GUI::ILightWidget>> children(root.CreateChildIterator());
        for (children->MoveFirst(); !children->IsEnd(); children->MoveNext())
            if (W* widget = dynamic_cast<W*>(children->GetCurrent()))
                result.push_back(widget);
        return result;
    }
    // Gives null when no child matches; the tests assert on this before they use the widget.
    template <class W> W* First()
    {
        const std::vector<W*> all = Widgets<W>();
        return all.empty() ? nullptr : all.front();
    }

    // Finds the dynamic object by its id, then asks it for the parameter interface by GUID. An
    // unknown id gives null, so a wrong name shows up as a null pointer and not as a placeholder.
    TParam* FindParam(const char* id)
    {
        Runtime::IDynamicObject* object = data.GetSkinModel().GetDynamicObjects().Get(id);
        return object ? static_cast<TParam*>(object->GetInterface(TParam::InterfaceGuid)) : nullptr;
    }
    // The same lookup for strings. The object must be asked with TString's own GUID, as the cast
    // that follows relies on the pointer being of that interface.
    TString* FindString(const char* id)
    {
        Runtime::IDynamicObject* object = data.GetSkinModel().GetDynamicObjects().Get(id);
        return object ? static_cast<TString*>(object->GetInterface(TString::InterfaceGuid)) : nullptr;
    }
    // The logged errors as printable text, appended to failed Load assertions so that the reason
    // appears in the test output.
    std::string Errors() { return ::testing::PrintToString(SkinTest::Texts(log, Core::IMessageLog::eError)); }

    SkinTestFiles::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    // The same object that the root was constructed with, kept here so that Host can set its size.
    Graphics::C2DEmptyGraphics* rootGraphics;
    // Owned by the adapter once hosted.
    GUI::LightWidgets::CGraphicsLightWidget& root;
    // Stays null in windowless tests; the destructor reads it to decide who deletes the root.
    HWND top = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> adapter;
    Layout::CGroupLayoutCell rootCell;
    // Declared before runs, command and action, and therefore destroyed after them. The explicit
    // Clear in the destructor is what unbinds the widgets while the action is still alive.
    CGUISkinData data;
    CSkinParser parser;
    CSkinUIElementsHandler handler;
    // These three form a chain: the action holds the command's address, and the command calls Run
    // on runs. Reordering them would make one take the address of an object not yet constructed.
    CRuns runs;
    Core::TCommand<CRuns> command;
    DataModel::Objects::CAction action;
    bool built = false;
};

// The range from 0 to 10 with the middle as default is what the expected numbers in later tests
// are worked out from, such as 0.5 of the range being 5.
const char* const kParam = R"(<PARAM id="gain" min="0" max="10" default="5"/>)";

} // namespace

// The control's input side and its display side must both refer to the very parameter found by id.
// The format ".3" turns 2.5 into "2.500", which then replaces {value} in the content and gives
// "[2.500]".
TEST_F(SkinUITextElements, ParamTextControlIsBoundAndShowsItsParameterInTheValueFormat)
{
    ASSERT_TRUE(Load(std::string(kParam) +
                     R"(<PARAM_TEXT_CONTROL param_id="gain" value_format=".3" content="[{value}]"
        text_color="#102030"/>)"))
        << Errors();
    CGUIParamTextControl* text = First<CGUIParamTextControl>();
    ASSERT_NE(nullptr, text);
    TParam* gain = FindParam("gain");
    ASSERT_NE(nullptr, gain);
    // The casts bring both sides to the same interface type, so that the addresses compared are
    // those of the same base part of the object.
    EXPECT_EQ(static_cast<TParam*>(gain), &text->GetControl().GetControlledParam());
    EXPECT_EQ(static_cast<TConstParam*>(gain), &text->GetTextViewer().GetParam());
    gain->SetValue(2.5f);
    EXPECT_EQ(std::string("[2.500]"), text->GetTextViewer().GetValue());
    // Sized to its text, which is drawn over a transparent background.
    EXPECT_TRUE(text->GetGraphics().IsTransparent());
    EXPECT_GT(text->GetGraphics().GetSize().width, 0);
    EXPECT_EQ(CRGBColor(0x10, 0x20, 0x30), text->GetTextGraphics().GetStateColor(PushableWidget::eNormal));
}

// A missing state colour is taken from another state: pushed from focus, focus from hover, hover
// and disabled from normal. In the first row only normal and hover are given, so focus takes green
// from hover, and pushed takes the same green by way of focus.
TEST_F(SkinUITextElements, ParamTextControlStateColoursFallBackHoverToFocusToPushed)
{
    struct Case
    {
        const char* attributes;
        CRGBColor expected[PushableWidget::StateCount]; // disabled, normal, focus, hover, pushed
    };
    const CRGBColor red(0xFF, 0, 0), green(0, 0x80, 0), blue(0, 0, 0xFF), grey(0x40, 0x40, 0x40);
    // In the last row "green" lacks the hash and counts as not given, so hover falls back to the
    // red of normal, and focus follows it.
    const Case cases[] = {
        {R"(text_color="#FF0000" text_color_hover="#008000")", {red, red, green, green, green}},
        {R"(text_color="#FF0000")", {red, red, red, red, red}},
        {R"(text_color="#FF0000" text_color_disabled="#404040" text_color_focus="#0000FF")",
         {grey, red, blue, red, blue}},
        {R"(text_color="#FF0000" text_color_pushed="#0000FF" text_color_hover="green")",
         {red, red, red, red, blue}},
    };
    for (const Case& c : cases)
    {
        // The widgets of the previous row must leave the root first, or First would find the old
        // control in place of the new one.
        data.Clear();
        ASSERT_TRUE(
            Load(std::string(kParam) + "<PARAM_TEXT_CONTROL param_id=\"gain\" " + c.attributes + "/>"))
            << Errors();
        CGUIParamTextControl* text = First<CGUIParamTextControl>();
        ASSERT_NE(nullptr, text);
        for (int s = 0; s < PushableWidget::StateCount; ++s)
            EXPECT_EQ(c.expected[s], text->GetTextGraphics().GetStateColor(s))
                << c.attributes << " state " << s;
    }
}

// An absent, negative or non-numeric pixel range gives 60, and the orientation is horizontal for
// the exact lower-case word alone. The mouse and the keyboard control must end up with the same
// range.
TEST_F(SkinUITextElements, ParamTextControlPixelRangeAndOrientation)
{
    struct Case
    {
        const char* attributes;
        float range;
        bool horizontal;
    };
    const Case cases[] = {
        {"", 60.0f, false},
        {R"(pixel_range="-1")", 60.0f, false},
        {R"(pixel_range="120" orientation="horizontal")", 120.0f, true},
        {R"(pixel_range="x" orientation="Horizontal")", 60.0f, false},
    };
    for (const Case& c : cases)
    {
        data.Clear();
        ASSERT_TRUE(
            Load(std::string(kParam) + "<PARAM_TEXT_CONTROL param_id=\"gain\" " + c.attributes + "/>"))
            << Errors();
        CGUIParamTextControl* text = First<CGUIParamTextControl>();
        ASSERT_NE(nullptr, text);
        EXPECT_FLOAT_EQ(c.range, text->GetMouseControl().GetPixelRange()) << c.attributes;
        EXPECT_FLOAT_EQ(c.range, text->GetKeyboardControl().GetPixelRange()) << c.attributes;
        EXPECT_EQ(c.horizontal, text->GetMouseControl().IsHorizontal()) << c.attributes;
    }
}

// The binding is tested in both directions: a change to the string shows in the field, and a reset
// made through the field writes the declared default back to the string.
TEST_F(SkinUITextElements, TextFieldIsBoundToItsStringAndResetsToItsDefault)
{
    ASSERT_TRUE(Load(R"(<STRING id="name" default="preset one"/><TEXT_FIELD string_id="name"/>)"))
        << Errors();
    CGUIStringEditableViewer* field = First<CGUIStringEditableViewer>();
    ASSERT_NE(nullptr, field);
    TString* name = FindString("name");
    ASSERT_NE(nullptr, name);
    name->SetValue("changed");
    EXPECT_EQ(std::string("changed"), field->GetControl().GetValue());
    field->ResetToDefault();
    EXPECT_EQ(std::string("preset one"), name->GetValue());
    EXPECT_TRUE(field->IsMouseSensitive());
    EXPECT_GT(field->GetGraphics().GetSize().width, 0);
}

// The buttons name their action by either attribute, "action" or "action_id", and must end up
// pointing at the same object. Their enabled state is expected to follow the action at once, in
// both directions.
TEST_F(SkinUITextElements, ActionButtonsAreBoundByActionOrActionIdAndFollowItsEnableState)
{
    SkinTestFiles::WriteBmp24(folder, "b.bmp", 24, 16, [](int, int) { return SkinTestFiles::CRGB{9, 9, 9}; });
    // Wider but lower than the normal image. The button must take the larger value of each
    // dimension separately: 30 from this one and 16 from the other, a size that neither image has.
    SkinTestFiles::WriteBmp24(folder, "b_pushed.bmp", 30, 12,
                              [](int, int) {
                                  return SkinTestFiles::CRGB{1, 2, 3};
                              });
    ASSERT_TRUE(Load(R"(<IMAGE_ACTION_BUTTON action="act" image="b.bmp"/>
        <INVISIBLE_ACTION_BUTTON action_id="act" width="40" height="30"/>
        <INVISIBLE_ACTION_BUTTON action_id="act" width="-5" height="7"/>)"))
        << Errors();
    CGUIImageActionButton* image = First<CGUIImageActionButton>();
    const std::vector<CGUIInvisibleActionButton*> invisible = Widgets<CGUIInvisibleActionButton>();
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(2u, invisible.size());
    EXPECT_EQ(&action, image->GetActionPointer().Get());
    EXPECT_EQ(&action, invisible[0]->GetActionPointer().Get());
    // The largest state image.
    EXPECT_EQ(Graphics::C2DSize(30, 16), image->GetGraphics().GetSize());
    EXPECT_EQ(Graphics::C2DSize(40, 30), invisible[0]->GetGraphics().GetSize());
    // A negative width in the skin is held at 0.
    EXPECT_EQ(0, invisible[1]->GetGraphics().GetSize().width);
    action.SetEnabled(false);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_FALSE(invisible[0]->IsEnabled());
    action.SetEnabled(true);
    EXPECT_TRUE(image->IsEnabled());
    data.Clear(); // the buttons leave the action
    // The action outlives the buttons. A button still registered with it would be called here
    // after its destruction.
    action.SetEnabled(false);
}

// An unknown action makes Load return false, yet the button is still created and points at the
// model's placeholder action, so its pointer is not null.
TEST_F(SkinUITextElements, ActionButtonWithoutAnActionStaysOnThePlaceholder)
{
    ASSERT_FALSE(Load(R"(<INVISIBLE_ACTION_BUTTON action="nowhere" width="10" height="10"/>)"));
    CGUIInvisibleActionButton* button = First<CGUIInvisibleActionButton>();
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(data.GetSkinModel().GetNotFoundAction(), button->GetActionPointer().Get());
    EXPECT_NE("[]", Errors());
}

TEST_F(SkinUITextElements, GroupBoxLoadsItsNinePartsAndTakesItsExplicitSize)
{
    // The order must match the part numbers of GroupBox, because the loops below use one index for
    // both the file suffix and the part.
    const char* suffixes[] = {"_top_left", "_top_right", "_bottom_left", "_bottom_right", "_top",
                              "_left",     "_right",     "_bottom",      "_center"};
    // Every image is 8 high, and the corners and edges are 8 wide. The centre is given a width of
    // 5, so a layout that used its own size would show in the rectangles.
    for (int i = 0; i < GroupBox::PartCount; ++i)
        SkinTestFiles::WriteBmp24(folder, std::string("g") + suffixes[i] + ".bmp",
                                  i == GroupBox::eCenter ? 5 : 8, 8,
                                  [i](int, int) {
                                      return SkinTestFiles::CRGB{uint8_t(i + 1), 0, 0};
                                  });
    ASSERT_TRUE(Load(R"(<IMAGE_GROUP_BOX image="g.bmp" width="300" height="200"/>)")) << Errors();
    CGUIImageGroupBox* box = First<CGUIImageGroupBox>();
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->IsMouseSensitive());
    CImageGroupBoxGraphics& g = box->GetBoxGraphics();
    EXPECT_EQ(Graphics::C2DSize(300, 200), g.GetSize());
    for (int i = 0; i < GroupBox::PartCount; ++i)
        EXPECT_TRUE(g.HasPartImage(i)) << suffixes[i];
    // The corner keeps its 8 by 8 size and sits at 300 - 8 = 292 and 200 - 8 = 192. The centre
    // takes what the borders leave: 300 - 16 = 284 by 200 - 16 = 184, starting at 8, 8.
    EXPECT_EQ(Core::C2DRectangle(292, 192, 8, 8), g.GetPartRectangle(GroupBox::eBottomRight));
    EXPECT_EQ(Core::C2DRectangle(8, 8, 284, 184), g.GetPartRectangle(GroupBox::eCenter));
    EXPECT_FALSE(g.IsTransparent());
}

// A part without an image file is no error: Load still succeeds. Absent borders take up no room,
// so the centre covers the full 50 by 40 from 0, 0.
TEST_F(SkinUITextElements, GroupBoxWithMissingPartsKeepsThemEmpty)
{
    SkinTestFiles::WriteBmp24(folder, "h_center.bmp", 4, 4,
                              [](int, int) {
                                  return SkinTestFiles::CRGB{5, 5, 5};
                              });
    ASSERT_TRUE(Load(R"(<IMAGE_GROUP_BOX image="h.bmp" width="50" height="40"/>)")) << Errors();
    CGUIImageGroupBox* box = First<CGUIImageGroupBox>();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->GetBoxGraphics().HasPartImage(GroupBox::eCenter));
    EXPECT_FALSE(box->GetBoxGraphics().HasPartImage(GroupBox::eTopLeft));
    EXPECT_EQ(Core::C2DRectangle(0, 0, 50, 40), box->GetBoxGraphics().GetPartRectangle(GroupBox::eCenter));
}

// The second control refers to "t.value", the first one's id with a suffix, and that name must
// resolve to a parameter. It carries the position within the range from 0 to 1 and works both
// ways: gain 10 reads as 1, and writing 0.5 sets gain to 5.
TEST_F(SkinUITextElements, ParamTextControlPublishesItsValueWhenTheSkinRefersToIt)
{
    ASSERT_TRUE(Load(std::string(kParam) + R"(<PARAM_TEXT_CONTROL id="t" param_id="gain"/>
        <PARAM_TEXT_CONTROL param_id="t.value"/>)"))
        << Errors();
    TParam* value = FindParam("t.value");
    ASSERT_NE(nullptr, value);
    TParam* gain = FindParam("gain");
    gain->SetValue(10.0f);
    EXPECT_FLOAT_EQ(1.0f, value->GetValue());
    value->SetValue(0.5f);
    EXPECT_FLOAT_EQ(5.0f, gain->GetValue());
}

// Both fields ask for word break and multiple lines, so the width attribute is what makes them
// differ. Without it the field widens and keeps its height; with 60 it keeps the width and grows
// in height.
TEST_F(SkinUITextElements, AnAutomaticallySizedTextFieldFollowsItsTextAFixedWidthWraps)
{
    ASSERT_TRUE(Load(R"(<STRING id="a" default="short"/><STRING id="b" default="x"/>
        <TEXT_FIELD string_id="a" word_break="true" multiline="true"/>
        <TEXT_FIELD string_id="b" width="60" word_break="true" multiline="true"/>)"))
        << Errors();
    const std::vector<CGUIStringEditableViewer*> fields = Widgets<CGUIStringEditableViewer>();
    ASSERT_EQ(2u, fields.size());
    const Graphics::C2DSize shortSize = fields[0]->GetGraphics().GetSize();
    FindString("a")->SetValue("a much longer text than before, on one line");
    const Graphics::C2DSize longSize = fields[0]->GetGraphics().GetSize();
    EXPECT_GT(longSize.width, 60);
    EXPECT_GT(longSize.width, shortSize.width);
    EXPECT_EQ(shortSize.height, longSize.height); // not wrapped without a width

    const Graphics::C2DSize oneLine = fields[1]->GetGraphics().GetSize();
    EXPECT_EQ(60, oneLine.width);
    FindString("b")->SetValue("a much longer text than before, on one line");
    const Graphics::C2DSize wrapped = fields[1]->GetGraphics().GetSize();
    EXPECT_EQ(60, wrapped.width);
    EXPECT_GT(wrapped.height, oneLine.height);
}

// The attribute chooses the widget class: string_id gives a bound viewer, while a literal value,
// or none at all, gives a plain text widget. That is why three TEXT elements yield two plain
// widgets, the last one with empty text.
TEST_F(SkinUITextElements, PlainTextShowsItsValueAndABoundTextFollowsItsString)
{
    ASSERT_TRUE(Load(R"(<STRING id="s" default="bound"/><TEXT value="plain text"/><TEXT string_id="s"/>
        <TEXT/>)"))
        << Errors();
    const std::vector<GUI::LightWidgets::CTextLightWidget*> plain =
        Widgets<GUI::LightWidgets::CTextLightWidget>();
    CGUIStringViewer* bound = First<CGUIStringViewer>();
    ASSERT_EQ(2u, plain.size());
    ASSERT_NE(nullptr, bound);
    EXPECT_EQ(std::string("plain text"), plain[0]->text.GetValue());
    EXPECT_EQ(std::string(""), plain[1]->text.GetValue());
    EXPECT_FALSE(plain[0]->IsMouseSensitive());
    EXPECT_FALSE(bound->IsMouseSensitive());
    EXPECT_EQ(std::string("bound"), bound->GetViewer().GetValue());
    const int before = bound->GetGraphics().GetSize().width;
    EXPECT_GT(before, 0);
    FindString("s")->SetValue("a longer bound text");
    EXPECT_GT(bound->GetGraphics().GetSize().width, before);
}

// The display follows a change made after loading: 1.25 with three decimals becomes "1.250" inside
// the brackets of the content. Unlike the control, this widget takes no mouse input.
TEST_F(SkinUITextElements, ParamTextShowsItsParameterAndAnUnknownIdIsReportedAtLinkTime)
{
    ASSERT_TRUE(
        Load(std::string(kParam) + R"(<PARAM_TEXT param_id="gain" value_format=".3" content="[{value}]"/>)"))
        << Errors();
    CGUIParamTextWidget* text = First<CGUIParamTextWidget>();
    ASSERT_NE(nullptr, text);
    FindParam("gain")->SetValue(1.25f);
    EXPECT_EQ(std::string("[1.250]"), text->GetViewer().GetValue());
    EXPECT_FALSE(text->IsMouseSensitive());
}

// The missing id makes Load fail and appears by name in the log. The widget exists all the same
// and refers to the placeholder parameter, so reading its parameter remains possible.
TEST_F(SkinUITextElements, AnUnknownParamIdLeavesThePlaceholderAndIsReported)
{
    EXPECT_FALSE(Load(R"(<PARAM_TEXT param_id="missing"/>)"));
    EXPECT_NE(std::string::npos, Errors().find("missing")) << Errors();
    CGUIParamTextWidget* text = First<CGUIParamTextWidget>();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(static_cast<TConstParam*>(data.GetSkinModel().GetNotFoundParam()),
              &text->GetViewer().GetParam());
}

namespace
{

// The tooltip windows of this thread.
std::vector<HWND> TooltipWindows()
{
    // The callback has no captures, as a Windows callback must be a plain function, so the address
    // of this list travels through the LPARAM.
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL
        {
            char name[64] = {};
            ::GetClassNameA(window, name, sizeof name);
            if (std::string(name) == TOOLTIPS_CLASSA)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            // TRUE continues the enumeration, also after a match, so that every tooltip window of
            // the thread is collected.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

// Skins whose widgets get windows: they take the desktop in turn.
class SkinUIWinTextElements : public SkinUITextElements
{
};

// A tooltip bound to a string is expected without the balloon style even when the skin asks for
// it, while the parameter and fixed-text tooltips further down do have it. The background colour
// must reach the native window too.
TEST_F(SkinUIWinTextElements, TooltipsTakeTheirStyleAndColoursWhenTheirWindowsAreMade)
{
    // The thread may already own tooltip windows, so the tests compare with this count and do not
    // expect an exact total.
    const size_t before = TooltipWindows().size();
    Host();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<STRING id="s" default="tip"/>
        <TOOLTIP string_id="s" tip_style="balloon" background_color="#112233"/>)"))
        << Errors();
    std::vector<HWND> tips = TooltipWindows();
    ASSERT_EQ(before + 1, tips.size());
    HWND stringTip = tips.back();
    EXPECT_EQ(0, ::GetWindowLongA(stringTip, GWL_STYLE) & TTS_BALLOON);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), COLORREF(::SendMessageA(stringTip, TTM_GETTIPBKCOLOR, 0, 0)));

    data.Clear();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<PARAM_TOOLTIP param_id="gain" tip_style="balloon"
        text_color="#445566"/><TOOLTIP text="plain" tip_style="balloon"/>)"))
        << Errors();
    tips = TooltipWindows();
    // Two more than at the start, not three: this also shows that Clear has removed the window of
    // the first skin.
    ASSERT_EQ(before + 2, tips.size());
    for (size_t i = before; i < tips.size(); ++i)
        EXPECT_NE(0, ::GetWindowLongA(tips[i], GWL_STYLE) & TTS_BALLOON) << i;
}

namespace
{

// The edit controls inside a window, in the order the layout placed them
// (left to right, top to bottom).
std::vector<HWND> EditBoxes(HWND top)
{
    std::vector<HWND> found;
    ::EnumChildWindows(
        top,
        [](HWND window, LPARAM list) -> BOOL
        {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            if (std::string(name) == "Edit")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // The row comes first in the pair, so boxes are compared by their top edge and by their left
    // edge only when the tops are equal.
    auto place = [](HWND window)
    {
        RECT rect = {};
        ::GetWindowRect(window, &rect);
        return std::make_pair(rect.top, rect.left);
    };
    // The system lists child windows in its own order, not by position. Tests index the result, so
    // it is sorted by screen position.
    std::sort(found.begin(), found.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
    return found;
}

// Counts capture marks of a skin's capture source.
struct CMarks
{
    // The two commands hold this object's address and the source holds theirs, so a CMarks must
    // stay where it was constructed and must not be copied.
    explicit CMarks(Core::IConstCapture& source)
        : source(source), begin(this, &CMarks::Begin), end(this, &CMarks::End)
    {
        source.GetCaptureBeginEvent().AddListener(&begin);
        source.GetCaptureEndEvent().AddListener(&end);
    }
    // Removes both listeners, since the source would otherwise keep pointers to commands that are
    // gone. The source therefore has to outlive this object.
    ~CMarks()
    {
        source.GetCaptureBeginEvent().RemoveListener(&begin);
        source.GetCaptureEndEvent().RemoveListener(&end);
    }
    void Begin() { ++begins; }
    void End() { ++ends; }
    Core::IConstCapture& source;
    Core::TCommand<CMarks> begin;
    Core::TCommand<CMarks> end;
    int begins = 0;
    int ends = 0;
};

// Imitates a user by sending messages straight to the edit control: focus first, then an empty
// text, then one WM_CHAR for each character. Nothing takes the focus away afterwards, so the
// caller has to send WM_KILLFOCUS itself to end the edit.
void Type(HWND edit, const char* text, bool enter)
{
    ::SendMessageA(edit, WM_SETFOCUS, 0, 0);
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    // The cast to uint8_t keeps characters above 127 from being sign-extended into a huge WPARAM.
    for (const char* c = text; *c; ++c)
        ::SendMessageA(edit, WM_CHAR, WPARAM(uint8_t(*c)), 1);
    // 13 is the carriage return, the character that the Enter key produces.
    if (enter)
        ::SendMessageA(edit, WM_CHAR, 13, 1);
}

} // namespace

// The first and third boxes share one string but differ in change_on_type, so the same typing
// shows both ways of writing. The box in between edits the parameter and is used for the number
// cases.
TEST_F(SkinUIWinTextElements, EditBoxesWriteOnEnterAndFocusLossUnlessChangeOnTypeAndCaptureTheSkin)
{
    Host();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<STRING id="s" default="old"/>
        <TEXT_EDIT_BOX string_id="s" width="120"/>
        <PARAM_TEXT_EDIT_BOX param_id="gain"/>
        <TEXT_EDIT_BOX string_id="s" change_on_type="true" show_edges="false"/>)"))
        << Errors();
    const std::vector<HWND> edits = EditBoxes(top);
    ASSERT_EQ(3u, edits.size());
    RECT rect = {};
    ::GetWindowRect(edits[0], &rect);
    EXPECT_EQ(120, rect.right - rect.left);
    EXPECT_EQ(20, rect.bottom - rect.top);
    ::GetWindowRect(edits[1], &rect);
    // Without a width attribute the box is 100 wide; the first one above has its 120 from the
    // skin.
    EXPECT_EQ(100, rect.right - rect.left);
    EXPECT_NE(0, ::GetWindowLongA(edits[0], GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(0, ::GetWindowLongA(edits[2], GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    TString* s = FindString("s");
    TParam* gain = FindParam("gain");
    CMarks skin(data);
    // Typed without Enter: the string keeps its old text while the skin is marked as captured.
    // Losing the focus then writes the text and ends the capture, giving exactly one begin and one
    // end.
    Type(edits[0], "new", false);
    EXPECT_EQ(std::string("old"), s->GetValue());
    EXPECT_TRUE(data.IsCaptured());
    ::SendMessageA(edits[0], WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(std::string("new"), s->GetValue());
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_EQ(1, skin.begins);
    EXPECT_EQ(1, skin.ends);

    Type(edits[2], "typed", false);
    EXPECT_EQ(std::string("typed"), s->GetValue()); // at every keystroke
    ::SendMessageA(edits[2], WM_KILLFOCUS, 0, 0);

    struct Case
    {
        const char* typed;
        float expected;
    };
    // The order of the rows matters. "7.5 dB" is read up to the unit; "letters" holds no number
    // and must leave the 7.5 of the row before. 25 and -3 are held to the ends of the range, 10
    // and 0.
    for (const Case& c : {Case{"7.5 dB", 7.5f}, Case{"letters", 7.5f}, Case{"25", 10.0f}, Case{"-3", 0.0f}})
    {
        Type(edits[1], c.typed, true);
        EXPECT_FLOAT_EQ(c.expected, gain->GetValue()) << c.typed;
        ::SendMessageA(edits[1], WM_KILLFOCUS, 0, 0);
        // After Enter and the loss of focus, no capture may be left on the parameter, whether or
        // not the text was a number.
        EXPECT_FALSE(gain->IsCaptured()) << c.typed;
    }
}

namespace
{

// Packs x into the low and y into the high word, as mouse messages expect. Going through int16_t
// keeps negative positions intact: -20 becomes 0xFFEC, which reads back as -20 when taken as a
// signed word.
LPARAM At(const Core::C2DPoint& p)
{
    return MAKELPARAM(uint16_t(int16_t(p.x)), uint16_t(int16_t(p.y)));
}

} // namespace

// Drives the widgets through real mouse messages to the adapter's window, so the path from window
// to widget is tested along with the widgets themselves.
TEST_F(SkinUIWinTextElements, AnActionButtonRunsItsActionOnClickAndAParamTextControlTakesADrag)
{
    SkinTestFiles::WriteBmp24(folder, "b.bmp", 24, 16, [](int, int) { return SkinTestFiles::CRGB{9, 9, 9}; });
    Host();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<IMAGE_ACTION_BUTTON action="act" image="b.bmp"/>
        <PARAM_TEXT_CONTROL param_id="gain" pixel_range="100"/>)"))
        << Errors();
    CGUIImageActionButton* button = First<CGUIImageActionButton>();
    CGUIParamTextControl* text = First<CGUIParamTextControl>();
    ASSERT_NE(nullptr, button);
    ASSERT_NE(nullptr, text);
    const HWND window = adapter->GetHandle();
    const Core::C2DPoint b = button->GetPositionInRoot();
    // The middle of the 24 by 16 image, counted from the button's position in the root, since the
    // messages carry window coordinates.
    const Core::C2DPoint inButton(b.x + 12, b.y + 8);
    ::SendMessageA(window, WM_MOUSEMOVE, 0, At(inButton));
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(inButton));
    ::SendMessageA(window, WM_LBUTTONUP, 0, At(inButton));
    EXPECT_EQ(1, runs.count);
    // A click on a disabled action must not run it, so the count stays at 1.
    action.SetEnabled(false);
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(inButton));
    ::SendMessageA(window, WM_LBUTTONUP, 0, At(inButton));
    EXPECT_EQ(1, runs.count);
    action.SetEnabled(true);

    const Core::C2DPoint t = text->GetPositionInRoot();
    const Core::C2DPoint inText(t.x + 3, t.y + 3);
    TParam* gain = FindParam("gain");
    // Read before the drag, because the expected result is relative: 20 of 100 pixels is a fifth
    // of the range from 0 to 10, so 5 becomes 7. Moving up, to a smaller y, raises the value.
    const float before = gain->GetValue(); // 5 of 0..10
    ::SendMessageA(window, WM_MOUSEMOVE, 0, At(inText));
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(inText));
    ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(Core::C2DPoint(inText.x, inText.y - 20)));
    // The pushed state is checked while the button is still held down, before the release below
    // ends the drag.
    EXPECT_EQ(PushableWidget::ePushed, text->GetPushableState().GetValue());
    ::SendMessageA(window, WM_LBUTTONUP, 0, At(Core::C2DPoint(inText.x, inText.y - 20)));
    EXPECT_FLOAT_EQ(before + 2.0f, gain->GetValue()); // 20 of 100 pixels: a fifth of the range
    // The widgets are removed before the action changes once more, so that this change meets no
    // bound button.
    data.Clear();
    action.SetEnabled(false);
}

namespace
{

// The text of a tooltip window's first tool.
std::string TipText(HWND tip)
{
    char text[256] = {};
    TOOLINFOA info = {};
    // The tooltip control uses this size to tell which version of the structure it was given, so
    // it has to be set before the first message.
    info.cbSize = sizeof info;
    info.lpszText = text;
    // Index 0 asks for the first tool. The call fills in the window and id that identify it, which
    // the text request below needs; a tooltip without tools gives a marker text instead.
    if (!::SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info)))
        return "<no tool>";
    // The first message also writes to the text and its pointer. Both are set again, so that the
    // result comes from TTM_GETTEXTA alone.
    text[0] = '\0';
    info.lpszText = text;
    ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

} // namespace

// Each part checks the text held by the native tooltip window. Changes to the string or the
// parameter must arrive there without loading the skin again, while a tooltip with literal text
// just shows it.
TEST_F(SkinUIWinTextElements, TooltipTextsFollowTheirSources)
{
    const size_t before = TooltipWindows().size();
    Host();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<STRING id="s" default="first"/><TOOLTIP string_id="s"/>)"))
        << Errors();
    std::vector<HWND> tips = TooltipWindows();
    ASSERT_EQ(before + 1, tips.size());
    EXPECT_EQ("first", TipText(tips.back()));
    FindString("s")->SetValue("second");
    EXPECT_EQ("second", TipText(tips.back()));

    data.Clear();
    ASSERT_TRUE(Load(std::string(kParam) + R"(<PARAM_TOOLTIP param_id="gain" value_format=".1"
        content="gain {value}"/>)"))
        << Errors();
    tips = TooltipWindows();
    ASSERT_EQ(before + 1, tips.size());
    // One decimal turns 2 into "2.0", which takes the place of {value} in the content.
    FindParam("gain")->SetValue(2.0f);
    EXPECT_EQ("gain 2.0", TipText(tips.back()));

    data.Clear();
    ASSERT_TRUE(Load(R"(<TOOLTIP text="fixed text"/>)")) << Errors();
    tips = TooltipWindows();
    ASSERT_EQ(before + 1, tips.size());
    EXPECT_EQ("fixed text", TipText(tips.back()));
}

namespace
{

// The three times, in milliseconds, that a native tooltip keeps: before it first shows, before it
// shows for a neighbouring tool, and how long it stays.
struct SDelays
{
    LRESULT initial;
    LRESULT reshow;
    LRESULT autoPop;
};

SDelays DelaysOf(HWND tip)
{
    return {::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0),
            ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0),
            ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)};
}

} // namespace

// The native defaults depend on the user's double-click time, so they are measured on an
// unconfigured tooltip here and not written as numbers.
TEST_F(SkinUIWinTextElements, TooltipDelaysReachTheirWindowsAndAbsentOnesKeepTheNativeDefaults)
{
    // The defaults of a native tooltip nobody configured.
    HWND owner =
        ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    HWND bare = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(nullptr, bare);
    const SDelays native = DelaysOf(bare);
    ::DestroyWindow(bare);
    ::DestroyWindow(owner);

    // Taken after the reference tooltip has been destroyed, so that the list holds just the
    // windows that were there before the skin.
    const std::vector<HWND> before = TooltipWindows();
    // Finds the skin's tooltip as the first one absent from the earlier list, whatever order the
    // system reports them in. Null means that none was made.
    auto newTip = [&before]() -> HWND
    {
        for (HWND tip : TooltipWindows())
            if (std::find(before.begin(), before.end(), tip) == before.end())
                return tip;
        return nullptr;
    };
    Host();
    ASSERT_TRUE(Load(R"(<TOOLTIP text="a" delay_ms="300" show_time_ms="2500"/>)")) << Errors();
    HWND tip = newTip();
    ASSERT_NE(nullptr, tip);
    SDelays delays = DelaysOf(tip);
    // One attribute, delay_ms, sets both the initial and the reshow time, while show_time_ms sets
    // how long the tip stays.
    EXPECT_EQ(300, delays.initial);
    EXPECT_EQ(300, delays.reshow);
    EXPECT_EQ(2500, delays.autoPop);

    data.Clear();
    // A delay that is no number counts as absent, so all three times must equal those of the
    // unconfigured tooltip.
    ASSERT_TRUE(Load(std::string(kParam) + R"(<PARAM_TOOLTIP param_id="gain" delay_ms="x"/>)")) << Errors();
    tip = newTip();
    ASSERT_NE(nullptr, tip);
    delays = DelaysOf(tip);
    EXPECT_EQ(native.initial, delays.initial);
    EXPECT_EQ(native.reshow, delays.reshow);
    EXPECT_EQ(native.autoPop, delays.autoPop);
}

namespace
{

// Runs the thread's message loop until done returns true or about two seconds have passed. It does
// not report which of the two happened, so the caller has to check the condition again.
void Pump(const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    MSG message;
    // The unsigned subtraction gives the right elapsed time even when the tick counter wraps round
    // to 0 in between.
    while (!done() && ::GetTickCount() - start < 2000)
    {
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        ::Sleep(5);
    }
}

// The edit control of the first visible window that 'owner' owns.
HWND OwnedEditBox(HWND owner)
{
    // Carries the wanted owner into the callback and the found control out of it, since the
    // callback cannot capture.
    struct SSearch
    {
        HWND owner;
        HWND edit;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL
        {
            auto* s = reinterpret_cast<SSearch*>(data);
            // Hidden windows and those of other owners are passed over, and the search goes on.
            if (::GetWindow(window, GW_OWNER) != s->owner || !::IsWindowVisible(window))
                return TRUE;
            // The first box in layout order ends the search with FALSE. A visible window without
            // an edit control does not end it, and if none has one the result stays null.
            for (HWND edit : EditBoxes(window))
            {
                s->edit = edit;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.edit;
}

} // namespace

// Opens the field's edit dialog with a click, types into it and clears the skin while it is still
// open. The dialog has to close, and the text typed there must not be written to the placeholder
// string.
TEST_F(SkinUIWinTextElements, ATextFieldsDialogOpenWhenTheSkinGoesLeavesThePlaceholderStringAlone)
{
    Host();
    ASSERT_TRUE(Load(R"(<STRING id="s" default="abc"/><TEXT_FIELD string_id="s" width="60" height="20"/>)"))
        << Errors();
    CGUIStringEditableViewer* field = First<CGUIStringEditableViewer>();
    ASSERT_NE(nullptr, field);
    // This pointer is used again after Clear, so the test also relies on the placeholder outliving
    // the skin's own objects.
    TString* placeholder = data.GetSkinModel().GetNotFoundString();
    const std::string placeholderText = placeholder->GetValue();
    const HWND window = adapter->GetHandle();
    const Core::C2DPoint f = field->GetPositionInRoot();
    const Core::C2DPoint inField(f.x + 5, f.y + 5);
    ::SendMessageA(window, WM_MOUSEMOVE, 0, At(inField));
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(inField));
    ::SendMessageA(window, WM_LBUTTONUP, 0, At(inField));
    // Messages have to be processed for the dialog to appear, so the test pumps until its edit
    // control exists. The assertion below covers the case where the time runs out.
    Pump([&] { return OwnedEditBox(top) != nullptr; });
    HWND edit = OwnedEditBox(top);
    ASSERT_NE(nullptr, edit);
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    char shown[32] = {};
    ::GetWindowTextA(edit, shown, sizeof shown);
    // Confirms that the text really is in the control. Without it, an unchanged placeholder at the
    // end would prove nothing.
    EXPECT_EQ(std::string("typed"), shown);
    data.Clear();
    EXPECT_EQ(nullptr, OwnedEditBox(top));
    EXPECT_EQ(placeholderText, placeholder->GetValue());
}

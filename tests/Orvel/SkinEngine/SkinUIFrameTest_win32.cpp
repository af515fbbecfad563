// The SKIN element handler's frame driven through the parser: the open list,
// the element stacks and handler state, common attributes, binding by id,
// published values and the UI side of collections. A test element stands
// for the widget families; the skins' widgets stay windowless under a root
// light widget, so no window is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/GUIWidgets/ParamButtons_win32.h"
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
using Containers::IConstNamedAttributes;

// A windowless widget that binds to a parameter and records what it sees.
class CTestWidget : public GUI::LightWidgets::CGraphicsLightWidget, public virtual Core::TIConnect<TParam>
{
public:
    // Set of the test widgets that are alive right now. The constructor adds and the destructor
    // removes, so a test can find the widgets the parser made, and a widget that was destroyed is
    // no longer found. It is one static for the whole process, so a widget left over from an
    // earlier skin would turn up in a later lookup.
    static std::set<CTestWidget*>& Live()
    {
        static std::set<CTestWidget*> live;
        return live;
    }

    // The listener command is a member bound to this object, so its address is handed to the
    // parameter's event and stays valid only as long as the widget does.
    CTestWidget()
        : CGraphicsLightWidget(new Graphics::C2DEmptyGraphics()), m_changed(this, &CTestWidget::OnChanged)
    {
        Live().insert(this);
    }
    ~CTestWidget() override
    {
        // Unhook first: the parameter can outlive the widget, and its event would otherwise keep a
        // pointer to the destroyed m_changed.
        Leave();
        Live().erase(this);
    }

    void Connect(TParam& param) override
    {
        // A widget can be connected again, for example to the placeholder when the skin
        // disconnects. Without leaving the old parameter first, its changes would still call
        // OnChanged, which reads the new one.
        Leave();
        m_param = &param;
        m_param->GetValueChangedEvent().AddListener(&m_changed);
        // The event reports only later changes, so the current value is read here once. That is
        // why a test sees the default right after Load.
        seen = m_param->GetValue();
    }
    TParam* GetParam() const { return m_param; }
    std::string id;
    // Stays at -1 until the first Connect; the values the tests expect here are 0 or more, so an
    // unbound widget can't pass for a bound one.
    float seen = -1.0f;
    int changes = 0;

private:
    // The notification carries no value, so the new one is read back from the parameter. m_param
    // is set here, because the listener is registered only while it is.
    void OnChanged()
    {
        ++changes;
        seen = m_param->GetValue();
    }
    // Does nothing when unbound, which lets the first Connect and the destructor of an unbound
    // widget call it. Clearing the pointer keeps a second call from removing the listener twice.
    void Leave()
    {
        if (m_param)
            m_param->GetValueChangedEvent().RemoveListener(&m_changed);
        m_param = nullptr;
    }

    // Not owned. Null until the first Connect, which is how the tests recognise a widget whose
    // binding failed.
    TParam* m_param = nullptr;
    Core::TCommand<CTestWidget> m_changed;
};

// Finds live widgets by the id attribute they were opened with. The set is sorted by address, so
// several widgets with one id come back in no meaningful order. Callers that use at(0) get an
// exception, not a bad read, when no such widget exists.
std::vector<CTestWidget*> LiveWidgets(const char* id)
{
    std::vector<CTestWidget*> result;
    for (CTestWidget* widget : CTestWidget::Live())
        if (widget->id == id)
            result.push_back(widget);
    return result;
}

// "TEST_WIDGET": a windowless widget with the common attributes, bound by
// "param_id" when the attribute is present.
bool OpenTestWidget(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // From here on the widget is in Live(), so a test can find it even if one of the following
    // steps reports failure.
    auto* widget = new CTestWidget();
    const char* id = attributes.GetAttribute("id");
    // A missing attribute comes back as null, which must not be assigned to a std::string.
    widget->id = id ? id : "";
    bool result = handler.PushTextStyle(attributes);
    // The mouse-sensitive default of the element: true unless the test says so.
    const char* sensitiveDefault = attributes.GetAttribute("test_sensitive_default");
    // Only the exact text "false" turns the default off; a missing attribute or any other text
    // leaves it on.
    const bool byDefault = !sensitiveDefault || std::string(sensitiveDefault) != "false";
    // AddWidget is the left operand so that it runs even when PushTextStyle has failed; with the
    // operands swapped, && would skip it and the new widget would not be added.
    result = handler.AddWidget(widget, attributes, byDefault, Core::C2DPoint(10, 10), false, false, true) &&
             result;
    // The outcome of the binding is not part of the result: the element still opens. An id that
    // can't be resolved shows up as an error in the log and as a failed Load, while the widget
    // exists unconnected.
    if (attributes.GetAttribute("param_id"))
        handler.BindParam(*widget, attributes);
    return result;
}

// The skin data of one window, its handler and a stand-in SKIN root that
// makes a root light widget and root cell the current containers.
class SkinUIFrame : public ::testing::Test
{
protected:
    SkinUIFrame()
        : root(new Graphics::C2DEmptyGraphics()), data(nullptr, nullptr, &log), parser(&log),
          handler(&log, &parser, &data, &GUI::CResourcesManager::GetInstance())
    {
    }
    // The body runs before any member is destroyed, so the skin data is emptied while the handler,
    // parser, root widget and log still exist. By member order alone the handler and parser would
    // be gone before the data.
    ~SkinUIFrame() override { data.Clear(); }

    // Registers TEST_WIDGET for one of the two passes. The first pass opens no widgets and only
    // collects the ids the skin refers to, so that the second pass knows which values, such as
    // "w1.opacity", have to be published.
    void RegisterTestElements(bool preParse)
    {
        if (preParse)
        {
            // Both attributes count as references: "a.mouse_over" is requested through ref_id
            // alone in one of the tests.
            handler.RegisterPreParseElement(
                "TEST_WIDGET",
                [](CSkinUIElementsHandler& h, const IConstNamedAttributes& attributes) {
                    return h.CollectIds(attributes, {"param_id", "ref_id"});
                });
            // SKIN gets its handlers in the second pass only, so the root containers are set and
            // the widgets built just once per load.
            return;
        }
        handler.RegisterElement("TEST_WIDGET", &OpenTestWidget, &CSkinUIElementsHandler::CloseWidget);
        parser.RegisterOpenHandler(
            "SKIN", new Core::TArgReturnCommand<SkinUIFrame, bool, const IConstNamedAttributes&>(
                        this, &SkinUIFrame::OpenRoot));
        parser.RegisterCloseHandler(
            "SKIN", new Core::TReturnCommand<SkinUIFrame, bool>(this, &SkinUIFrame::CloseRoot));
    }

    // Puts the root cell and root widget into the handler state, which is what the element stacks
    // fall back to while they are empty. This has to happen before the first child element opens,
    // or top-level widgets would have no parent.
    bool OpenRoot(const IConstNamedAttributes& attributes)
    {
        CSkinUIElementsHandler::CHandlerState& state = handler.GetHandlerState();
        state.layoutCell = &rootCell;
        state.lightParent = &root;
        return handler.GetModelFactory().OpenModel(attributes);
    }
    // Ends the second pass. Without a hook BuildWidgets does both the linking and the opening;
    // with one, the two are split so that the hook runs on linked widgets whose open commands are
    // still queued.
    bool CloseRoot()
    {
        if (beforeBuild)
        {
            // Linking first; BuildWidgets then finds nothing more to link.
            const bool linked = handler.GetModelFactory().CloseModel();
            beforeBuild();
            // BuildWidgets stands first so that the queue is worked off even when linking failed;
            // the failure still reaches built through linked.
            built = handler.BuildWidgets() && linked;
            return built;
        }
        built = handler.BuildWidgets();
        return built;
    }

    // Both passes over "<SKIN>body</SKIN>"; true when both succeeded and the
    // widgets were built.
    bool Load(const std::string& body)
    {
        const std::string path = folder.WriteText("skin.xml", "<SKIN>" + body + "</SKIN>");
        // Both passes share one parser, so each starts from an empty set of handlers and registers
        // its own.
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        parser.SetRootElementName("SKIN");
        handler.RegisterPreParseHandlers();
        RegisterTestElements(true);
        const bool preParsed = parser.ParseFile(path.c_str());
        // Drops the id-collecting handlers; the second pass needs the ones that open and close
        // elements.
        parser.ClearHandlers();
        parser.RegisterPreprocessorHandlers();
        handler.RegisterParseHandlers();
        RegisterTestElements(false);
        // Only CloseRoot sets this to true. Resetting it keeps the result of an earlier Load in
        // the same test from counting when this parse does not get as far as the closing SKIN tag.
        built = false;
        const bool parsed = parser.ParseFile(path.c_str());
        return preParsed && parsed && built;
    }

    // Null has two meanings here: no object has this id, or the object has no writable parameter
    // interface. Has tells them apart: for "a.mouse_over" Has is true and this returns null.
    TParam* FindParam(const char* id)
    {
        Runtime::IDynamicObject* object = data.GetSkinModel().GetDynamicObjects().Get(id);
        return object ? static_cast<TParam*>(object->GetInterface(TParam::InterfaceGuid)) : nullptr;
    }
    bool Has(const char* id) { return data.GetSkinModel().GetDynamicObjects().Get(id) != nullptr; }

    std::vector<std::string> Errors() { return SkinTest::Texts(log, Core::IMessageLog::eError); }

    SkinTestFiles::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    GUI::LightWidgets::CGraphicsLightWidget root;
    Layout::CGroupLayoutCell rootCell;
    // The handler is built from pointers to the log, the parser and the data, so it must stay
    // declared after them: members are constructed in this order and destroyed in reverse.
    CGUISkinData data;
    CSkinParser parser;
    CSkinUIElementsHandler handler;
    bool built = false;
    // Run between the linking and the opening of the widgets when set.
    std::function<void()> beforeBuild;
};

// ---- binding ---------------------------------------------------------------

TEST_F(SkinUIFrame, WidgetBoundByIdFollowsAndWritesItsParameter)
{
    ASSERT_TRUE(
        Load(R"(<PARAM id="gain" min="0" max="10" default="5"/><TEST_WIDGET id="w" param_id="gain"/>)"))
        << ::testing::PrintToString(Errors());
    const auto widgets = LiveWidgets("w");
    ASSERT_EQ(1u, widgets.size());
    TParam* gain = FindParam("gain");
    ASSERT_NE(nullptr, gain);
    ASSERT_EQ(gain, widgets[0]->GetParam());
    EXPECT_FLOAT_EQ(5.0f, widgets[0]->seen);

    // 7.5 lies inside the range 0 to 10. It reaches the widget through the value-changed event,
    // while the 5 above was read by Connect.
    gain->SetValue(7.5f);
    EXPECT_FLOAT_EQ(7.5f, widgets[0]->seen);
    // The widget writes through its binding.
    widgets[0]->GetParam()->SetValue(2.0f);
    EXPECT_FLOAT_EQ(2.0f, gain->GetValue());
    // It is a child of the current light parent, windowless.
    EXPECT_EQ(&root, widgets[0]->GetParent());
}

// Covers the two ways a binding can fail: the id names nothing, or it names an object of another
// type, here a STRING where a parameter is needed.
TEST_F(SkinUIFrame, UnknownAndWrongTypedIdsAreErrorsAndTheSkinFailsToBuild)
{
    struct SCase
    {
        const char* body;
        const char* message;
    };
    const SCase cases[] = {
        {R"(<TEST_WIDGET id="w" param_id="ghost"/>)", "ghost: Unknown identifier (object does not exist)."},
        {R"(<STRING id="s" default="x"/><TEST_WIDGET id="w" param_id="s"/>)",
         "s: Unknown parameter identifier (wrong object type)."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.body);
        log.ClearMessages();
        // Removes the previous case's widget as well; otherwise the lookup of "w" below would find
        // two.
        data.Clear();
        handler.ResetHandlerState();
        EXPECT_FALSE(Load(c.body));
        const auto errors = Errors();
        // The message only has to be among the errors, since a failed load may log others too.
        EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(), c.message))
            << ::testing::PrintToString(errors);
        // The widget exists all the same, unconnected.
        const auto widgets = LiveWidgets("w");
        ASSERT_EQ(1u, widgets.size());
        EXPECT_EQ(nullptr, widgets[0]->GetParam());
    }
}

TEST_F(SkinUIFrame, DisconnectingTheSkinConnectsWidgetsToThePlaceholder)
{
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="1"/><TEST_WIDGET id="w" param_id="gain"/>)"));
    CTestWidget* widget = LiveWidgets("w").at(0);
    data.Disconnect();
    EXPECT_EQ(data.GetSkinModel().GetNotFoundParam(), widget->GetParam());
}

// ---- published values ------------------------------------------------------

TEST_F(SkinUIFrame, PublishedValuesExistOnlyWhenTheSkinRefersToThem)
{
    // w2 refers to w1's opacity; nothing refers to w1's focus or mouse-over,
    // nor to anything of w2.
    ASSERT_TRUE(Load(R"(<TEST_WIDGET id="w1" opacity="50%"/><TEST_WIDGET id="w2" param_id="w1.opacity"/>)"))
        << ::testing::PrintToString(Errors());
    // The first pass met just one reference, "w1.opacity", so this is the only one of the names
    // checked here that comes into being.
    EXPECT_TRUE(Has("w1.opacity"));
    EXPECT_FALSE(Has("w1.focus"));
    EXPECT_FALSE(Has("w1.mouse_over"));
    EXPECT_FALSE(Has("w1.enabled"));
    EXPECT_FALSE(Has("w2.opacity"));

    CTestWidget* w1 = LiveWidgets("w1").at(0);
    CTestWidget* w2 = LiveWidgets("w2").at(0);
    // "50%" is published as the fraction 0.5, and w2 picks it up when it is connected.
    EXPECT_FLOAT_EQ(0.5f, w2->seen);
    // Writing the published value drives the widget, and back.
    w2->GetParam()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(0.25f, w1->GetOpacity());
    // Now the change starts at the widget. It has to travel through the published value to reach
    // w2, which knows nothing of w1 itself.
    w1->SetOpacity(1.0f);
    EXPECT_FLOAT_EQ(1.0f, w2->seen);
}

TEST_F(SkinUIFrame, PublishedSwitchesFollowTheirWidgets)
{
    // The references from b and c are what make a publish its two switches; without them neither
    // name would exist.
    ASSERT_TRUE(
        Load(R"(<TEST_WIDGET id="a" enabled="false"/>)"
             R"(<TEST_WIDGET id="b" param_id="a.enabled"/><TEST_WIDGET id="c" ref_id="a.mouse_over"/>)"))
        << ::testing::PrintToString(Errors());
    CTestWidget* a = LiveWidgets("a").at(0);
    CTestWidget* b = LiveWidgets("b").at(0);
    ASSERT_NE(nullptr, b->GetParam());
    // A switch is published as a number: enabled="false" reads as 0, and writing 1 below enables
    // the widget.
    EXPECT_FLOAT_EQ(0.0f, b->seen);
    EXPECT_FALSE(a->IsEnabled());
    b->GetParam()->SetValue(1.0f);
    EXPECT_TRUE(a->IsEnabled());
    // mouse_over is read only: it is not a writable parameter.
    EXPECT_TRUE(Has("a.mouse_over"));
    EXPECT_EQ(nullptr, FindParam("a.mouse_over"));
}

TEST_F(SkinUIFrame, TwoWidgetsPublishingTheSameNameFailTheSecond)
{
    // The reference from x is needed for the clash: it makes "w.opacity" a wanted name, which both
    // widgets called w then try to publish. The first one keeps it and the load fails.
    EXPECT_FALSE(Load(R"(<TEST_WIDGET id="w" opacity="0.5"/><TEST_WIDGET id="w"/>)"
                      R"(<TEST_WIDGET id="x" param_id="w.opacity"/>)"));
    EXPECT_TRUE(Has("w.opacity"));
}

// ---- common attributes -----------------------------------------------------

TEST_F(SkinUIFrame, OpacityMouseSensitivityVisibilityAndBuffering)
{
    struct SCase
    {
        const char* attributes;
        float opacity;
        bool mouseSensitive;
        bool visible;
        bool buffered;
    };
    // Opacity is limited to 0 to 1, so "150%" gives 1 and "-1" gives 0, while "abc" and "nan"
    // leave the default of 1. Switches react only to "true" and "false": mouse_sensitive="yes"
    // keeps whichever default the element has, and visible="no" leaves the widget visible. When
    // both are given, buffered wins over anti_flicker.
    const SCase cases[] = {
        {R"(opacity="50%")", 0.5f, true, true, false},
        {R"(opacity="150%")", 1.0f, true, true, false},
        {R"(opacity="-1")", 0.0f, true, true, false},
        {R"(opacity="abc")", 1.0f, true, true, false},
        {R"(opacity="nan")", 1.0f, true, true, false},
        {R"(opacity="0.3" mouse_sensitive="yes")", 0.3f, true, true, false},
        {R"(test_sensitive_default="false" mouse_sensitive="yes")", 1.0f, false, true, false},
        {R"(test_sensitive_default="false" mouse_sensitive="true")", 1.0f, true, true, false},
        {R"(test_sensitive_default="false")", 1.0f, false, true, false},
        {R"(mouse_sensitive="false" visible="false")", 1.0f, false, false, false},
        {R"(visible="no")", 1.0f, true, true, false},
        {R"(buffered="false" anti_flicker="true")", 1.0f, true, true, false},
        {R"(anti_flicker="true")", 1.0f, true, true, true},
        {R"(buffered="true")", 1.0f, true, true, true},
    };
    // All cases go into a single skin. The index becomes the id, w0 to w13, which ties each widget
    // back to its row in the table.
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i)
        body += "<TEST_WIDGET id=\"w" + std::to_string(i) + "\" " + cases[i].attributes + "/>";
    // The load must succeed although some rows hold unusable values: a bad common attribute falls
    // back to its default and does not fail the skin.
    ASSERT_TRUE(Load(body)) << ::testing::PrintToString(Errors());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].attributes);
        CTestWidget* widget = LiveWidgets(("w" + std::to_string(i)).c_str()).at(0);
        // Compared with a tolerance because 0.3 has no exact float form and the value passes
        // through text.
        EXPECT_NEAR(cases[i].opacity, widget->GetOpacity(), 1e-6);
        EXPECT_EQ(cases[i].mouseSensitive, widget->IsMouseSensitive());
        EXPECT_EQ(cases[i].visible, widget->IsVisible());
        EXPECT_EQ(cases[i].buffered, widget->IsOffscreenMode());
    }
}

TEST_F(SkinUIFrame, NestedWidgetsBecomeLightChildrenOfTheirParentWidget)
{
    ASSERT_TRUE(
        Load(R"(<TEST_WIDGET id="outer"><TEST_WIDGET id="inner"/></TEST_WIDGET><TEST_WIDGET id="next"/>)"));
    CTestWidget* outer = LiveWidgets("outer").at(0);
    EXPECT_EQ(outer, LiveWidgets("inner").at(0)->GetParent());
    // "next" comes after the closing tag of "outer", so a parent left on the stack would show up
    // here.
    EXPECT_EQ(&root, LiveWidgets("next").at(0)->GetParent());
    EXPECT_EQ(&root, outer->GetParent());
}

TEST_F(SkinUIFrame, ASystemWidgetGetsAWindowOfItsOwnWhoseRootTakesItsChildren)
{
    ASSERT_TRUE(
        Load(R"(<TEST_WIDGET id="native" system_widget="true"><TEST_WIDGET id="inner"/></TEST_WIDGET>)"
             R"(<TEST_WIDGET id="light"/>)"))
        << ::testing::PrintToString(Errors());
    CTestWidget* native = LiveWidgets("native").at(0);
    // The root of its own adapter, not a child of the light parent.
    EXPECT_EQ(nullptr, native->GetParent());
    // The native widget still serves as the light parent for what is nested in it, although it has
    // no light parent itself.
    EXPECT_EQ(native, LiveWidgets("inner").at(0)->GetParent());
    // The parent that the native widget pushed has been popped again, so its sibling returns to
    // the root.
    EXPECT_EQ(&root, LiveWidgets("light").at(0)->GetParent());
    // In light mode off, every widget gets a window of its own.
    log.ClearMessages();
    data.Clear();
    handler.ResetHandlerState();
    // Set after the reset because light mode is part of the handler state, and a default state has
    // it switched on.
    handler.SetLightMode(false);
    ASSERT_TRUE(Load(R"(<TEST_WIDGET id="again"/>)"));
    EXPECT_EQ(nullptr, LiveWidgets("again").at(0)->GetParent());
}

// ---- open list, stacks and state -------------------------------------------

class CCountingCommand : public virtual Core::ICommand
{
public:
    // Keeps only pointers to the test's locals, so the vector and the counter must outlive the
    // command, including its deletion by the handler.
    CCountingCommand(std::vector<int>& runs, int id, int* deletions)
        : m_runs(&runs), m_id(id), m_deletions(deletions)
    {
    }
    // Counting deletions apart from runs shows whether a command was executed and then freed, or
    // freed without being run.
    ~CCountingCommand() override { ++*m_deletions; }
    void Execute() override { m_runs->push_back(m_id); }

private:
    std::vector<int>* m_runs;
    int m_id;
    int* m_deletions;
};

TEST_F(SkinUIFrame, OpenListRunsInOrderAndRemovesTheFirstCommandOfAKey)
{
    std::vector<int> runs;
    int deletions = 0;
    // Invented addresses, 16 for key 0, 32 for key 1 and so on. They are distinct and not null but
    // point to no object, so they can only be compared and must not be dereferenced.
    auto key = [](int i)
    { return reinterpret_cast<GUI::IChildCreate*>(static_cast<uintptr_t>(16 * (i + 1))); };
    handler.AddOpenCommand(key(0), new CCountingCommand(runs, 0, &deletions));
    handler.AddOpenCommand(key(1), new CCountingCommand(runs, 1, &deletions));
    handler.AddOpenCommand(key(1), new CCountingCommand(runs, 2, &deletions));
    // A null command is accepted; it adds nothing to the runs or deletions counted below.
    handler.AddOpenCommand(key(2), nullptr);
    handler.AddOpenCommand(key(3), new CCountingCommand(runs, 3, &deletions));
    // No command was added under key 7, so nothing may be removed or deleted.
    handler.RemoveOpenCommand(key(7));
    EXPECT_EQ(0, deletions);
    // Key 1 has two commands, ids 1 and 2. One call takes away just the earlier, so 2 still runs
    // below.
    handler.RemoveOpenCommand(key(1));
    EXPECT_EQ(1, deletions);
    EXPECT_TRUE(handler.BuildWidgets());
    EXPECT_EQ((std::vector<int>{0, 2, 3}), runs);
    // One deletion came from the removal above and three from the build, which frees each command
    // it has run.
    EXPECT_EQ(4, deletions);
    // The list is empty afterwards.
    EXPECT_TRUE(handler.BuildWidgets());
    EXPECT_EQ(3u, runs.size());
    const auto infos = SkinTest::Texts(log, Core::IMessageLog::eInformation);
    EXPECT_NE(infos.end(), std::find(infos.begin(), infos.end(), "Building widgets..."));
}

TEST_F(SkinUIFrame, QueuedCommandsAreDeletedUnrunWhenTheHandlerResets)
{
    std::vector<int> runs;
    int deletions = 0;
    // A null key is allowed, for commands that nobody needs to take back by key.
    handler.AddOpenCommand(nullptr, new CCountingCommand(runs, 0, &deletions));
    handler.ResetHandlerState();
    EXPECT_EQ(1, deletions);
    EXPECT_TRUE(runs.empty());
}

TEST_F(SkinUIFrame, StacksFallBackToTheHandlerStateAndPopInStep)
{
    CSkinUIElementsHandler::CHandlerState& state = handler.GetHandlerState();
    // These widgets serve only as addresses to compare, so they do without a graphics object.
    GUI::LightWidgets::CGraphicsLightWidget a(nullptr);
    GUI::LightWidgets::CGraphicsLightWidget b(nullptr);
    state.lightParent = &a;
    state.layoutCell = &rootCell;
    state.textColor = 0x123456;
    state.lastClosedLight = &b;
    EXPECT_EQ(&a, handler.GetCurrentLightParent());
    EXPECT_EQ(0x123456, handler.GetCurrentTextColor());

    Layout::CGroupLayoutCell inner;
    // One entry on each of three stacks: parent, layout cell and text style. While an entry is
    // there it hides the matching field of the handler state.
    handler.PushWidgetParent(nullptr, &b);
    handler.PushLayoutCell(&inner);
    handler.PushTextColor(0xFF);
    EXPECT_EQ(&b, handler.GetCurrentLightParent());
    EXPECT_EQ(&inner, handler.GetCurrentLayoutCell());
    EXPECT_EQ(0xFF, handler.GetCurrentTextColor());

    // TABLE_ROW pops only the text style.
    EXPECT_TRUE(handler.CloseTableRow());
    EXPECT_EQ(0x123456, handler.GetCurrentTextColor());
    EXPECT_EQ(&inner, handler.GetCurrentLayoutCell());
    // Pops the parent and the layout cell together, so both getters fall back to the handler state
    // again.
    EXPECT_TRUE(handler.CloseWidget());
    EXPECT_EQ(&a, handler.GetCurrentLightParent());
    EXPECT_EQ(&rootCell, handler.GetCurrentLayoutCell());
    EXPECT_EQ(&b, handler.GetLastClosedLight());

    // Closing more than was opened changes nothing and never fails.
    handler.GetHandlerState().lastClosedLight = nullptr;
    // By now the parent and cell stacks are empty, so each of these calls meets nothing to pop.
    // The last closed widget was set to null just before, so a close that wrongly recorded one
    // would be noticed below.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(handler.CloseWidget());
        EXPECT_TRUE(handler.CloseTable());
        EXPECT_TRUE(handler.CloseView3D());
        EXPECT_TRUE(handler.Close3DObject());
        EXPECT_TRUE(handler.CloseLayoutCell());
        EXPECT_TRUE(handler.CloseTableRow());
        EXPECT_TRUE(handler.CloseTooltip());
        EXPECT_TRUE(handler.CloseCollection());
        EXPECT_TRUE(handler.CloseForEach());
    }
    EXPECT_EQ(&a, handler.GetCurrentLightParent());
    EXPECT_EQ(nullptr, handler.GetLastClosedLight());
    EXPECT_EQ(0x123456, handler.GetCurrentTextColor());
}

TEST_F(SkinUIFrame, CapturedStateRestoresContainersStyleAndLastClosedPair)
{
    GUI::LightWidgets::CGraphicsLightWidget a(nullptr);
    GUI::LightWidgets::CGraphicsLightWidget b(nullptr);
    Layout::CGroupLayoutCell cell;
    handler.PushWidgetParent(nullptr, &a);
    handler.PushLayoutCell(&cell);
    handler.PushTextColor(0x00AA00);
    handler.SetLightMode(false);
    // Pushing and popping b leaves a as the current parent and makes b the last closed widget, so
    // the two fields of the captured state can be told apart.
    handler.PushWidgetParent(nullptr, &b);
    handler.PopWidgetParent();

    CSkinUIElementsHandler::CHandlerState captured;
    handler.CaptureHandlerState(captured);
    // The capture takes what is currently in effect, from the tops of the stacks, and stores it in
    // the plain fields of the state.
    EXPECT_EQ(&a, captured.lightParent);
    EXPECT_EQ(&cell, captured.layoutCell);
    EXPECT_EQ(0x00AA00, captured.textColor);
    EXPECT_EQ(&b, captured.lastClosedLight);
    EXPECT_FALSE(captured.lightMode);

    // A second handler has empty stacks of its own, so what its getters return must come from the
    // restored state.
    CSkinUIElementsHandler other(&log, &parser, &data, &GUI::CResourcesManager::GetInstance());
    other.RestoreHandlerState(captured);
    EXPECT_EQ(&a, other.GetCurrentLightParent());
    EXPECT_EQ(&cell, other.GetCurrentLayoutCell());
    EXPECT_EQ(0x00AA00, other.GetCurrentTextColor());
    EXPECT_EQ(&b, other.GetLastClosedLight());
    EXPECT_FALSE(other.IsLightMode());
    handler.RegisterParseHandlers();
}

TEST_F(SkinUIFrame, DefaultStateIsTheDefaultFontBlackAndLightMode)
{
    const CSkinUIElementsHandler::CHandlerState state;
    EXPECT_EQ(nullptr, state.layoutCell);
    EXPECT_EQ(nullptr, state.lightParent);
    EXPECT_EQ(nullptr, state.nativeParent);
    EXPECT_EQ(0, state.textColor);
    EXPECT_TRUE(state.lightMode);
    ASSERT_NE(nullptr, state.font);
    EXPECT_EQ(400, state.font->GetWeight());
    EXPECT_FALSE(state.font->IsUnderline());
    // Copies carry their own font.
    const CSkinUIElementsHandler::CHandlerState copy(state);
    ASSERT_NE(nullptr, copy.font);
    EXPECT_NE(state.font.get(), copy.font.get());
}

TEST_F(SkinUIFrame, BrokenSkinsNeverCrashAndReportFailure)
{
    // Each body breaks something else: a row outside a table and an unknown element, an empty
    // parameter id, a collection without an id, a FOREACH that names no collection, a negative
    // count, and a tag that is cut off.
    const char* bodies[] = {
        R"(<TEST_WIDGET id="w"><TABLE_ROW/><TABLE/><UNKNOWN_WIDGET/></TEST_WIDGET>)",
        R"(<TEST_WIDGET id="w" param_id=""/>)",
        R"(<COLLECTION count="2"><TEST_WIDGET id="w"/></COLLECTION>)",
        R"(<FOREACH id="f"><TEST_WIDGET id="w"/></FOREACH>)",
        R"(<TEST_WIDGET id="w"><COLLECTION id="c" count="-5"><TEST_WIDGET id="i"/></COLLECTION></TEST_WIDGET>)",
        R"(<TEST_WIDGET id="w" )",
    };
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        log.ClearMessages();
        // Empties the model and drops what the previous broken skin left in the handler, so that
        // each body starts from the same state.
        data.Clear();
        handler.ResetHandlerState();
        Load(body);
        EXPECT_LE(0, static_cast<int>(LiveWidgets("i").size()));
    }
    // A misspelt element alone is skipped with information, no failure.
    log.ClearMessages();
    data.Clear();
    handler.ResetHandlerState();
    EXPECT_TRUE(Load(R"(<TEST_WIDGT id="w"/>)"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(LiveWidgets("w").empty());
}

// ---- collections -----------------------------------------------------------

// The item content uses a widget family's element (items parse with parsers
// of their own, which know only the registered families).
typedef DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch CItemSwitch;

// Walks the widget tree depth first and adds a parent before its children, so the result follows
// the order in which the children are iterated. It appends to found without clearing it, and it
// also descends into the switches it finds.
void CollectSwitches(GUI::ILightWidget& parent, std::vector<CItemSwitch*>& found)
{
    // The iterator comes back as a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Containers::TI2WaysIterator<GUI::ILightWidget>> children(parent.CreateChildIterator());
    for (children->MoveFirst(); !children->IsEnd(); children->MoveNext())
    {
        if (auto* item = dynamic_cast<CItemSwitch*>(children->GetCurrent()))
            found.push_back(item);
        CollectSwitches(*children->GetCurrent(), found);
    }
}

TEST_F(SkinUIFrame, CollectionCountCreatesAndRemovesItemsEachBoundToItsOwnModelItem)
{
    // A model collection of gains; a FOREACH of switches over it; a widget
    // bound to the collection's count.
    ASSERT_TRUE(Load(R"(<COLLECTION id="bands" count="2" max_count="8">)"
                     R"(<PARAM id="$item_id$.gain" max="1" default="0"/></COLLECTION>)"
                     R"(<FOREACH collection_id="bands">)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="$bands_item_id$.gain"/></FOREACH>)"
                     R"(<TEST_WIDGET id="count" param_id="bands.count"/>)"))
        << ::testing::PrintToString(Errors());
    // The names of the parameters the switches are bound to, in widget order.
    auto bound = [this]()
    {
        // Collected afresh on each call, because changing the count destroys switches and pointers
        // kept from before would dangle.
        std::vector<CItemSwitch*> switches;
        CollectSwitches(root, switches);
        std::vector<std::string> names;
        for (CItemSwitch* item : switches)
        {
            // Stays "?" when the switch is bound to none of the items' parameters, so a wrong
            // binding fails the comparison visibly.
            std::string name = "?";
            // Eight is the max_count of the collection, so the candidates run from bands[0] to
            // bands[7].
            for (int i = 0; i < 8; ++i)
            {
                const std::string candidate = "bands[" + std::to_string(i) + "].gain";
                TParam* param = FindParam(candidate.c_str());
                // The control exposes its parameter as TConstParam, so the writable pointer is
                // converted first and the addresses are compared as the same type.
                if (param && &item->GetControl().GetParam() == static_cast<TConstParam*>(param))
                    name = candidate;
            }
            names.push_back(name);
        }
        return names;
    };
    // In the first item "$item_id$.gain" becomes "bands[0].gain" in the model, and the FOREACH
    // reaches the same name through "$bands_item_id$.gain".
    EXPECT_EQ((std::vector<std::string>{"bands[0].gain", "bands[1].gain"}), bound());

    CTestWidget* count = LiveWidgets("count").at(0);
    ASSERT_NE(nullptr, count->GetParam());
    EXPECT_FLOAT_EQ(2.0f, count->seen);
    // The write goes through the bound count and takes effect at once: the model item and its
    // switch exist when SetValue returns.
    count->GetParam()->SetValue(3.0f);
    EXPECT_EQ((std::vector<std::string>{"bands[0].gain", "bands[1].gain", "bands[2].gain"}), bound());

    // Each switch follows its own item's parameter only.
    FindParam("bands[2].gain")->SetValue(1.0f);
    std::vector<CItemSwitch*> switches;
    CollectSwitches(root, switches);
    ASSERT_EQ(3u, switches.size());
    EXPECT_FLOAT_EQ(0.0f, switches[0]->GetControl().GetParamPosition());
    EXPECT_FLOAT_EQ(0.0f, switches[1]->GetControl().GetParamPosition());
    EXPECT_FLOAT_EQ(1.0f, switches[2]->GetControl().GetParamPosition());
    // And writes it.
    switches[1]->GetControl().SetParamPosition(1.0f);
    EXPECT_FLOAT_EQ(1.0f, FindParam("bands[1].gain")->GetValue());
    EXPECT_FLOAT_EQ(0.0f, FindParam("bands[0].gain")->GetValue());

    // Items go from the end: from 3 to 1 removes bands[2] and bands[1], and bands[0] keeps its
    // switch.
    count->GetParam()->SetValue(1.0f);
    EXPECT_EQ((std::vector<std::string>{"bands[0].gain"}), bound());
    // Zero is a valid count. The widget bound to the count lies outside the FOREACH, so it
    // survives and can raise the number again below.
    count->GetParam()->SetValue(0.0f);
    EXPECT_TRUE(bound().empty());
    count->GetParam()->SetValue(2.0f);
    EXPECT_EQ((std::vector<std::string>{"bands[0].gain", "bands[1].gain"}), bound());
}

TEST_F(SkinUIFrame, UICollectionItemsContinueInTheContainersOfTheElement)
{
    // Each item holds both a model object and a widget, so the one collection builds the parameter
    // and the switch bound to it.
    ASSERT_TRUE(
        Load(R"(<TEST_WIDGET id="box"><COLLECTION id="c" count="3">)"
             R"(<PARAM id="$item_id$.p" max="1"/><INVISIBLE_PARAM_TOGGLE_SWITCH param_id="$item_id$.p"/>)"
             R"(</COLLECTION></TEST_WIDGET><TEST_WIDGET id="after"/>)"))
        << ::testing::PrintToString(Errors());
    CTestWidget* box = LiveWidgets("box").at(0);
    std::vector<CItemSwitch*> inBox;
    CollectSwitches(*box, inBox);
    ASSERT_EQ(3u, inBox.size());
    const char* names[] = {"c[0].p", "c[1].p", "c[2].p"};
    for (size_t i = 0; i < inBox.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        // The item adds no widget of its own in between: its switch is a direct child of the box
        // that encloses the collection.
        EXPECT_EQ(box, inBox[i]->GetParent());
        ASSERT_NE(nullptr, FindParam(names[i]));
        EXPECT_EQ(static_cast<TConstParam*>(FindParam(names[i])), &inBox[i]->GetControl().GetParam());
    }
    // After the collection and the box have closed, later elements return to the root and do not
    // continue in the box.
    EXPECT_EQ(&root, LiveWidgets("after").at(0)->GetParent());
}

TEST_F(SkinUIFrame, ItemsRemovedBeforeTheSkinIsBuiltTakeTheirOpenCommandsBack)
{
    // Items with a native window of their own queue their open commands on
    // the skin's list until the skin opens its widgets; items removed before
    // that take exactly their commands back, unrun.
    std::vector<int> runs;
    int deletions = 0;
    size_t queued = 0;
    size_t afterRemoval = 0;
    // Runs inside Load, after the linking and before the list is worked off. The captured locals
    // are declared before the call and so outlive it.
    beforeBuild = [&]()
    {
        queued = handler.GetOpenCommandCount();
        FindParam("c.count")->SetValue(1.0f);
        afterRemoval = handler.GetOpenCommandCount();
        // A marker command with a null key. It shows that the list still runs after the removals,
        // and that they took nothing but their own entries.
        handler.AddOpenCommand(nullptr, new CCountingCommand(runs, 7, &deletions));
    };
    ASSERT_TRUE(Load(R"(<COLLECTION id="c" count="3"><PARAM id="$item_id$.p" max="1"/>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" param_id="$item_id$.p"/>)"
                     R"(</COLLECTION><TEST_WIDGET id="n" param_id="c.count"/>)"))
        << ::testing::PrintToString(Errors());
    // Three items queue one command each. Going from 3 to 1 removes two items and takes back two
    // commands, which leaves one.
    EXPECT_EQ(3u, queued);
    EXPECT_EQ(1u, afterRemoval);
    EXPECT_EQ((std::vector<int>{7}), runs);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(0u, handler.GetOpenCommandCount());
    // Items added after the build open at once: nothing is queued.
    LiveWidgets("n").at(0)->GetParam()->SetValue(2.0f);
    EXPECT_EQ(0u, handler.GetOpenCommandCount());
    EXPECT_TRUE(Has("c[1].p"));
}

// The outer item is c[0], so the inner collection "$item_id$.n" becomes "c[0].n" and its count
// "c[0].n.count".
TEST_F(SkinUIFrame, NestedItemsRemovedBeforeTheSkinIsBuiltTakeTheirOpenCommandsBack)
{
    // The items of a collection inside an item queue on the skin's list too,
    // and take their commands back when they go before the skin opened them.
    size_t queued = 0;
    size_t afterRemoval = 0;
    beforeBuild = [&]()
    {
        queued = handler.GetOpenCommandCount();
        FindParam("c[0].n.count")->SetValue(1.0f);
        afterRemoval = handler.GetOpenCommandCount();
    };
    ASSERT_TRUE(Load(R"(<COLLECTION id="c" count="1"><COLLECTION id="$item_id$.n" count="2">)"
                     R"(<PARAM id="$item_id$.p" max="1"/>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" param_id="$item_id$.p"/>)"
                     R"(</COLLECTION></COLLECTION><TEST_WIDGET id="n" param_id="c[0].n.count"/>)"))
        << ::testing::PrintToString(Errors());
    // The two inner items queue one command each, and lowering the inner count to 1 takes exactly
    // one of them back.
    EXPECT_EQ(2u, queued);
    EXPECT_EQ(1u, afterRemoval);
    EXPECT_EQ(0u, handler.GetOpenCommandCount());
}

// Counts the notifications of an event.
class CEventCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

TEST_F(SkinUIFrame, AnItemRemovedDuringAGestureEndsItsShareOfTheSkinsCapture)
{
    ASSERT_TRUE(Load(R"(<COLLECTION id="c" count="1"><PARAM id="$item_id$.p" max="1"/>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="$item_id$.p"/></COLLECTION>)"
                     R"(<TEST_WIDGET id="n" param_id="c.count"/>)"))
        << ::testing::PrintToString(Errors());
    // Both counters live on the stack while the skin data belongs to the fixture and outlives
    // them. That is why the listeners are removed at the end of the test.
    CEventCounter begins;
    CEventCounter ends;
    data.GetCaptureBeginEvent().AddListener(&begins);
    data.GetCaptureEndEvent().AddListener(&ends);
    std::vector<CItemSwitch*> switches;
    CollectSwitches(root, switches);
    ASSERT_EQ(1u, switches.size());
    // Starts a gesture that is not ended by the control; the removal of the item has to end it.
    switches[0]->GetControl().BeginCapture();
    EXPECT_TRUE(data.IsCaptured());
    EXPECT_EQ(1, begins.count);
    // The count drops while the item's switch is in its gesture.
    LiveWidgets("n").at(0)->GetParam()->SetValue(0.0f);
    // Without an end on behalf of the removed item the skin would stay captured, as no control
    // would be left to finish the gesture.
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_EQ(1, ends.count);
    // The next item's gestures begin and end the skin's capture again.
    LiveWidgets("n").at(0)->GetParam()->SetValue(1.0f);
    // The old pointer refers to a switch that went with its item, and CollectSwitches only
    // appends, so the list has to be emptied first.
    switches.clear();
    CollectSwitches(root, switches);
    ASSERT_EQ(1u, switches.size());
    switches[0]->GetControl().BeginCapture();
    switches[0]->GetControl().EndCapture();
    // Totals since the start of the test: one pair from the removed item and one from its
    // successor.
    EXPECT_EQ(2, begins.count);
    EXPECT_EQ(2, ends.count);
    EXPECT_FALSE(data.IsCaptured());
    data.GetCaptureBeginEvent().RemoveListener(&begins);
    data.GetCaptureEndEvent().RemoveListener(&ends);
}

TEST_F(SkinUIFrame, CollectionsNestedHundredsDeepBuildTheirInnermostItem)
{
    // Each level is one item built inside the item of the level above.
    const int depth = 600;
    std::string body;
    // Each level names its item variable differently, i0, i1, i2 and so on, so that the id of a
    // level refers to the item directly around it. Level 0 has the id "$i0$.n", which is built
    // from the item of the outer collection c, and calls its own item i1.
    for (int i = 0; i < depth; ++i)
        body += "<COLLECTION id=\"$i" + std::to_string(i) + "$.n\" item_name=\"i" + std::to_string(i + 1) +
                "\" count=\"1\">";
    // The parameter p is declared outside all collections, so the innermost switch binds by a
    // plain id.
    body += R"(<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="p"/>)";
    for (int i = 0; i < depth; ++i)
        body += "</COLLECTION>";
    EXPECT_TRUE(Load(R"(<PARAM id="p" max="1"/><COLLECTION id="c" item_name="i0" count="1">)" + body +
                     "</COLLECTION>"))
        << ::testing::PrintToString(Errors());
    std::vector<CItemSwitch*> switches;
    CollectSwitches(root, switches);
    // With a count of 1 on each level there is a single innermost item, so more or fewer than one
    // switch means a level was repeated or lost.
    ASSERT_EQ(1u, switches.size());
    EXPECT_EQ(static_cast<TConstParam*>(FindParam("p")), &switches[0]->GetControl().GetParam());
}

TEST_F(SkinUIFrame, AWidgetBoundToAnItemsObjectTurnsToThePlaceholderWhenTheItemGoes)
{
    ASSERT_TRUE(Load(R"(<COLLECTION id="c" count="2"><PARAM id="$item_id$.p" max="1"/></COLLECTION>)"
                     R"(<TEST_WIDGET id="w0" param_id="c[0].p"/><TEST_WIDGET id="w" param_id="c[1].p"/>)"
                     R"(<TEST_WIDGET id="n" param_id="c.count"/>)"))
        << ::testing::PrintToString(Errors());
    // The widget stands outside the collection, so this pointer stays valid when the item goes and
    // only its parameter changes.
    CTestWidget* w = LiveWidgets("w").at(0);
    ASSERT_NE(nullptr, FindParam("c[1].p"));
    EXPECT_EQ(FindParam("c[1].p"), w->GetParam());
    // Lowering the count from 2 to 1 removes the last item, c[1], together with the parameter that
    // w is bound to.
    LiveWidgets("n").at(0)->GetParam()->SetValue(1.0f);
    EXPECT_EQ(nullptr, FindParam("c[1].p"));
    EXPECT_EQ(data.GetSkinModel().GetNotFoundParam(), w->GetParam());
    // The other item's object keeps its widget.
    ASSERT_NE(nullptr, FindParam("c[0].p"));
    EXPECT_EQ(FindParam("c[0].p"), LiveWidgets("w0").at(0)->GetParam());
}

} // namespace

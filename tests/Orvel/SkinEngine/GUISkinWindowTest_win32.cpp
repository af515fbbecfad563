// The skinned window under a top-level frame: skins and images are written by
// the tests, the parse report goes to a recording presenter.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/WidgetDrawing_win32.h"
#include "Orvel/GUI/Window_win32.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IRGBPixelAccess.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using Graphics::C2DSize;
using Graphics::CRGBColor;
using SkinEngine::CGUISkinWindow;

// Owns copies of both texts, so the pointers handed to the presenter need not stay valid after the
// call.
struct SReportBox
{
    std::string title;
    std::string text;
};

// The presenter is a plain function without a context argument, so the record has to be reachable
// without an object. It is shared by the tests of the process, which is why SetUp empties it.
std::vector<SReportBox>& Boxes()
{
    static std::vector<SReportBox> boxes;
    return boxes;
}

void RecordBox(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    // A null text becomes an empty string, because a std::string must not be built from a null
    // pointer.
    Boxes().push_back(SReportBox{title ? title : "", text ? text : ""});
}

// Every box shown so far, for failure messages.
std::string Report()
{
    std::string text;
    for (const SReportBox& box : Boxes())
        text += box.title + ": " + box.text + "\n";
    return text;
}

// Runs the message loop for about the given time, so that work posted to this thread gets done.
// The queue is emptied at least once, even for 0 milliseconds. The unsigned difference stays right
// when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
void Pump(DWORD milliseconds = 20)
{
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Gives the processor to other threads, such as a timer thread, instead of spinning.
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Records whether it ran and whether it was destroyed.
class CTracedCommand : public virtual Core::ICommand
{
public:
    CTracedCommand(bool& ran, bool& destroyed) : m_ran(ran), m_destroyed(destroyed) {}
    ~CTracedCommand() override { m_destroyed = true; }
    void Execute() override { m_ran = true; }

private:
    bool& m_ran;
    bool& m_destroyed;
};

// Stands in for the undo history and counts only new snapshots; UpdateSnapshot leaves the count
// alone. The two providers exist so that the event getters have something to return a reference
// to.
class CCountingHistory : public virtual Serialization::IHistoryManager
{
public:
    bool CanRedo() override { return false; }
    bool CanUndo() override { return false; }
    void Redo() override {}
    void Undo() override {}
    void TakeSnapshot() override { ++snapshots; }
    void UpdateSnapshot() override {}
    void Clear() override {}
    Core::IEventProvider& GetCanRedoChangedEvent() override { return redo; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return undo; }
    int snapshots = 0;
    Core::CEventProvider redo;
    Core::CEventProvider undo;
};

CRGBColor PixelOf(const Graphics::IBitmap& bitmap, int x, int y)
{
    // Each call creates an access object of its own and frees it again, which is fine for the few
    // pixels a test looks at.
    std::unique_ptr<Graphics::IRGBPixelAccess> access(bitmap.CreateRGBPixelAccess());
    return access->GetPixel(Core::C2DPoint(x, y));
}

::testing::AssertionResult IsColor(const CRGBColor& actual, int r, int g, int b)
{
    if (actual.r == r && actual.g == g && actual.b == b)
        return ::testing::AssertionSuccess();
    // The cast to int makes the components print as numbers; a byte-sized one would be streamed as
    // a character.
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") instead of (" << r
           << ", " << g << ", " << b << ")";
}

// Draws the window's tree into a 32-bit DIB section of its size.
std::unique_ptr<Graphics::CDIBBitmap> Snapshot(GUI::IWidget& widget)
{
    const C2DSize size = widget.GetSize();
    auto target = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    // Declared after the bitmap, so it is released first: the caller receives a bitmap with no
    // drawing surface left open on it.
    std::unique_ptr<Graphics::IDrawSurface> surface(target->CreateDrawSurface(nullptr));
    // The region covers the whole widget, so no part of the tree is left out as unchanged.
    Graphics::CSimple2DRegion all(Core::C2DRectangle(0, 0, size.width, size.height));
    GUI::PaintTree(widget, *surface, all);
    return target;
}

// Gives null for an id the model does not hold. The cast is valid only because the interface is
// asked for by the identifier of that same type. The pointer is not owned and belongs to the
// loaded skin, so look it up again after a reload.
SkinEngine::TParam* FindParam(CGUISkinWindow& window, const char* id)
{
    Runtime::IDynamicObject* object = window.GetSkinModel().GetDynamicObjects().Get(id);
    return object ? static_cast<SkinEngine::TParam*>(object->GetInterface(SkinEngine::TParam::InterfaceGuid))
                  : nullptr;
}

BYTE LayeredAlpha(HWND window)
{
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    // The call fails for a window without layered attributes. The 0 returned then cannot be
    // mistaken for a skin's opacity, since the lowest alpha the tests expect from a skin is 35.
    if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags))
        return 0;
    return alpha;
}

bool IsLayered(HWND window)
{
    return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

// Writes an object's fields except one.
class CWithoutField : public virtual Serialization::ISerialize
{
public:
    // Keeps only a reference to the object, which must therefore live until Serialize has been
    // called.
    CWithoutField(const Serialization::ISerialize& object, const char* dropped)
        : m_object(object), m_dropped(dropped)
    {
    }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        // The filter sits between the object and the real stream for the length of this call.
        CWriter writer(stream, m_dropped);
        return m_object.Serialize(writer);
    }

private:
    // Passes writes on to the target and swallows those with the dropped name. A nested object is
    // handed to the target directly and never sees this filter, so only fields on the outermost
    // level can be dropped.
    class CWriter : public virtual Serialization::IWriteDataStream
    {
    public:
        CWriter(Serialization::IWriteDataStream& target, const std::string& dropped)
            : m_target(target), m_dropped(dropped)
        {
        }
        bool WriteObject(const char* name, const Serialization::ISerialize& object) override
        {
            // The comparison is by text, since one side is a std::string. A dropped field reports
            // success; with false the object could take it for a failed write and stop before its
            // remaining fields.
            return name == m_dropped || m_target.WriteObject(name, object);
        }
        bool WriteData(const char* name, const uint8_t* data, uint32_t size) override
        {
            return name == m_dropped || m_target.WriteData(name, data, size);
        }
        bool WriteString(const char* name, const char* text) override
        {
            return name == m_dropped || m_target.WriteString(name, text);
        }
        bool WriteDouble(const char* name, const double& value) override
        {
            return name == m_dropped || m_target.WriteDouble(name, value);
        }
        bool WriteFloat(const char* name, const float& value) override
        {
            return name == m_dropped || m_target.WriteFloat(name, value);
        }
        bool WriteInt(const char* name, const int32_t& value) override
        {
            return name == m_dropped || m_target.WriteInt(name, value);
        }
        bool WriteBool(const char* name, const bool& value) override
        {
            return name == m_dropped || m_target.WriteBool(name, value);
        }

    private:
        Serialization::IWriteDataStream& m_target;
        std::string m_dropped;
    };

    const Serialization::ISerialize& m_object;
    std::string m_dropped;
};

class SkinWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The record is static and still holds the boxes of the test before.
        Boxes().clear();
        m_previous = SkinEngine::SetSkinParseReportPresenter(&RecordBox);
        ASSERT_TRUE(frame.Create(nullptr));
    }
    void TearDown() override
    {
        // The skin window goes first, while its parent frame still exists. The presenter is put
        // back last, so a report made during destruction would still land in the record and not on
        // the screen.
        window.reset();
        frame.Destroy();
        SkinEngine::SetSkinParseReportPresenter(m_previous);
    }

    std::string Write(const std::string& skin, const std::string& file = "skin.xml")
    {
        return folder.WriteText(file, skin);
    }
    // Both stages under the frame; the result of the build.
    bool Load(const std::string& path)
    {
        // Null when the first stage fails. The second stage is tried all the same and only its
        // result is returned, so a test that needs the exposure has to check it separately.
        exposure = window->LoadSkinFile(path.c_str());
        const bool created = window->Create(frame.GetWidget(), path.c_str());
        // Lets messages posted during the build arrive before the test looks at the window.
        Pump(10);
        return created;
    }
    // The title has to match exactly, while the text only has to contain the part, since one box
    // can hold several messages.
    bool HasBox(const std::string& title, const std::string& part) const
    {
        for (const SReportBox& box : Boxes())
            if (box.title == title && box.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared first and so destroyed last, after the window and the frame that may still use
    // files in it.
    SkinTestFiles::CTempFolder folder;
    GUI::CFrameWindow frame;
    // Held by pointer so that a test can replace it with a fresh window under the same frame.
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();
    SkinEngine::ISkinModelExposure* exposure = nullptr;

private:
    SkinEngine::SkinParseReportPresenter m_previous = nullptr;
};

TEST_F(SkinWindowTest, RootTextsSizeAndLoadedEvent)
{
    CCounter loaded;
    window->GetSkinLoadedEvent().AddListener(&loaded);
    ASSERT_TRUE(Load(Write(R"(<SKIN name="Blue" author="Ann" comment="tiny" language_version="1.5"
                                 width="120" height="80" background_color="#102030"/>)")))
        << Report();
    EXPECT_TRUE(window->IsSkinLoaded());
    EXPECT_EQ(1, loaded.count);
    EXPECT_STREQ("Blue", window->GetSkinName());
    EXPECT_STREQ("Ann", window->GetAuthor());
    EXPECT_STREQ("tiny", window->GetComment());
    EXPECT_STREQ("1.5", window->GetLanguageVersion());
    // The engine's version is its own and does not follow the 1.5 written in the skin.
    EXPECT_STREQ("1.7", window->GetEngineLanguageVersion());
    EXPECT_EQ(C2DSize(120, 80), window->GetSize());
    EXPECT_TRUE(Boxes().empty()); // information is not shown by default

    window->Destroy();
    EXPECT_FALSE(window->IsSkinLoaded());
    // The event is raised for unloading as well: once for the load, once for Destroy.
    EXPECT_EQ(2, loaded.count);
    // The counter is a local and the window outlives it as a fixture member, so the listener has
    // to come off here.
    window->GetSkinLoadedEvent().RemoveListener(&loaded);
}

TEST_F(SkinWindowTest, ColourBackgroundInBothModes)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="40" height="30" background_color="#102030"/>)"))) << Report();
    auto light = Snapshot(*window);
    EXPECT_TRUE(IsColor(PixelOf(*light, 0, 0), 0x10, 0x20, 0x30));
    // The last pixel of a 40 x 30 area, so the fill reaches the far corner too.
    EXPECT_TRUE(IsColor(PixelOf(*light, 39, 29), 0x10, 0x20, 0x30));
    window->Destroy();

    // The same check for a root with light_mode off, in a file of its own and with another colour,
    // so that a left-over of the first skin could not pass.
    ASSERT_TRUE(Load(Write(R"(<SKIN light_mode="false" width="40" height="30" background_color="#C08040"/>)",
                           "system.xml")))
        << Report();
    EXPECT_EQ(C2DSize(40, 30), window->GetSize());
    auto system = Snapshot(*window);
    EXPECT_TRUE(IsColor(PixelOf(*system, 20, 15), 0xC0, 0x80, 0x40));
}

TEST_F(SkinWindowTest, ColourWithoutHashIsBlack)
{
    // The value is not an error: the skin builds, and without the hash the colour reads as black
    // instead of white.
    ASSERT_TRUE(Load(Write(R"(<SKIN width="10" height="10" background_color="ffffff"/>)"))) << Report();
    auto pixels = Snapshot(*window);
    EXPECT_TRUE(IsColor(PixelOf(*pixels, 5, 5), 0, 0, 0));
}

TEST_F(SkinWindowTest, ImageBackgroundGivesTheSize)
{
    // Left half red, right half green.
    SkinTestFiles::WriteBmp24(
        folder, "bg.bmp", 30, 20,
        [](int x, int) {
            return x < 15 ? SkinTestFiles::CRGB{255, 0, 0} : SkinTestFiles::CRGB{0, 255, 0};
        });
    ASSERT_TRUE(Load(Write(R"(<SKIN background_image="bg.bmp"/>)"))) << Report();
    // Neither width nor height is given, so both come from the image. Of its 30 columns, 0 to 14
    // are red and 15 to 29 green, which puts x = 2 and x = 27 on different sides.
    EXPECT_EQ(C2DSize(30, 20), window->GetSize());
    auto pixels = Snapshot(*window);
    EXPECT_TRUE(IsColor(PixelOf(*pixels, 2, 2), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelOf(*pixels, 27, 17), 0, 255, 0));
}

TEST_F(SkinWindowTest, OnlyWidthTakesTheCurrentHeight)
{
    SkinTestFiles::WriteBmp24(folder, "bg.bmp", 30, 20,
                              [](int, int) {
                                  return SkinTestFiles::CRGB{0, 0, 255};
                              });
    // Sets a height that differs from the image's 20, so the result shows where the missing height
    // is taken from: 60 from the window, not 20.
    window->SetSize(C2DSize(50, 60));
    ASSERT_TRUE(Load(Write(R"(<SKIN background_image="bg.bmp" width="70"/>)"))) << Report();
    EXPECT_EQ(C2DSize(70, 60), window->GetSize());
}

TEST_F(SkinWindowTest, NoSizeNoImageGivesTwentyByTwenty)
{
    ASSERT_TRUE(Load(Write("<SKIN/>"))) << Report();
    // With neither attributes nor an image to go by, the window still gets a usable size.
    EXPECT_EQ(C2DSize(20, 20), window->GetSize());
}

TEST_F(SkinWindowTest, OpacityOfTheTopLevelWindow)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" window.opacity="50%"/>)"))) << Report();
    HWND top = frame.GetHandle();
    EXPECT_TRUE(IsLayered(top));
    EXPECT_EQ(145, LayeredAlpha(top)); // (35.5 + 220 x 0.5) truncated
    EXPECT_FLOAT_EQ(0.5f, window->GetOpacity());

    CCounter changes;
    window->GetOpacityChangedEvent().AddListener(&changes);
    window->SetOpacity(0.0f);
    // Zero opacity does not make the window invisible: 35.5 + 220 x 0 is truncated to 35.
    EXPECT_EQ(35, LayeredAlpha(top));
    EXPECT_EQ(1, changes.count);
    window->SetOpacity(0.0f);
    // Setting the value it already has raises no event.
    EXPECT_EQ(1, changes.count);
    window->SetOpacity(-3.0f); // held to the range
    EXPECT_EQ(35, LayeredAlpha(top));
    EXPECT_FLOAT_EQ(0.0f, window->GetOpacity());
    window->SetOpacity(1.0f);
    // Full opacity takes the layered style off altogether and does not merely set the highest
    // alpha.
    EXPECT_FALSE(IsLayered(top));
    EXPECT_FLOAT_EQ(1.0f, window->GetOpacity());
    // Makes the frame layered once more, so that Destroy below has something to undo.
    window->SetOpacity(0.25f);
    EXPECT_TRUE(IsLayered(top));
    window->GetOpacityChangedEvent().RemoveListener(&changes);

    // The frame was opaque before: destruction gives that back.
    window->Destroy();
    EXPECT_FALSE(IsLayered(top));
}

TEST_F(SkinWindowTest, AReloadedSkinShowsItsOpacityAgain)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20" window.opacity="50%"/>)");
    HWND top = frame.GetHandle();
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_EQ(145, LayeredAlpha(top));
    window->Destroy();
    EXPECT_FALSE(IsLayered(top));

    // The opacity is 0.5 on both loads. Destroy took the layered style away in between, so an
    // equal value must not be taken for one already shown.
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_TRUE(IsLayered(top));
    EXPECT_EQ(145, LayeredAlpha(top));
    EXPECT_FLOAT_EQ(0.5f, window->GetOpacity());
}

TEST_F(SkinWindowTest, AFailedBuildGivesTheTopLevelItsOpacityBack)
{
    // The root applies its opacity, then a link without its "to" end fails the build.
    window->SetReportEnabled(false);
    // The skin is well-formed and its root is handled before the model, so the frame has already
    // been changed when the build gives up.
    EXPECT_FALSE(Load(Write(R"(<SKIN width="20" height="20" window.opacity="0.2">
        <MODEL><PARAM_LINK from="a"/></MODEL></SKIN>)")));
    EXPECT_FALSE(IsLayered(frame.GetHandle()));

    window->SetReportEnabled(true);
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20"/>)", "plain.xml"))) << Report();
    EXPECT_FALSE(IsLayered(frame.GetHandle()));
    // The 0.2 of the failed skin does not carry over into a skin without the attribute.
    EXPECT_FLOAT_EQ(1.0f, window->GetOpacity());
    window->Destroy();
    EXPECT_FALSE(IsLayered(frame.GetHandle()));
}

TEST_F(SkinWindowTest, OpacityWithoutTopLevelIsOnlyStored)
{
    CCounter changes;
    window->GetOpacityChangedEvent().AddListener(&changes);
    // The window has not been created, so there is no frame to change and no event is raised; the
    // value is kept all the same.
    window->SetOpacity(0.3f);
    EXPECT_FLOAT_EQ(0.3f, window->GetOpacity());
    EXPECT_EQ(0, changes.count);
    window->GetOpacityChangedEvent().RemoveListener(&changes);
}

TEST_F(SkinWindowTest, PublishedWindowValuesOnlyWhenReferred)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" window.opacity="0.4">
        <MODEL><PARAM id="o" max="1"/><PARAM id="l" max="1"/>
          <PARAM_LINK from="window.opacity" to="o"/><PARAM_LINK from="window.loaded" to="l"/></MODEL>
      </SKIN>)")))
        << Report();
    ASSERT_NE(nullptr, exposure);
    // The two links are what asks for these names. Names nobody refers to get no object in the
    // model, as the second half shows.
    EXPECT_TRUE(exposure->IsNameRequested("window.opacity"));
    EXPECT_TRUE(exposure->IsNameRequested("window.loaded"));
    SkinEngine::TParam* opacity = FindParam(*window, "window.opacity");
    ASSERT_NE(nullptr, opacity);
    EXPECT_EQ(2, opacity->GetInfo().GetType());
    // The root's 0.4 is both the default and the current value.
    EXPECT_FLOAT_EQ(0.4f, opacity->GetInfo().GetDefault());
    EXPECT_STREQ("Window Opacity", opacity->GetInfo().GetName());
    EXPECT_FLOAT_EQ(0.4f, opacity->GetValue());
    // The parameter is not just a copy: writing to it changes the real frame, 0 giving alpha 35.
    opacity->SetValue(0.0f);
    EXPECT_EQ(35, LayeredAlpha(frame.GetHandle()));
    Runtime::IDynamicObject* loaded = window->GetSkinModel().GetDynamicObjects().Get("window.loaded");
    ASSERT_NE(nullptr, loaded);
    // This value is fetched through the TConstParam interface, while the opacity above is fetched
    // as a TParam and can be set.
    auto* loadedParam =
        static_cast<SkinEngine::TConstParam*>(loaded->GetInterface(SkinEngine::TConstParam::InterfaceGuid));
    ASSERT_NE(nullptr, loadedParam);
    EXPECT_FLOAT_EQ(1.0f, loadedParam->GetValue());
    EXPECT_STREQ("Window Loaded", loadedParam->GetInfo().GetName());
    window->Destroy();

    // A window whose skins never referred to them.
    window = std::make_unique<CGUISkinWindow>();
    // The attribute alone applies the opacity but does not publish it.
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" window.opacity="0.4"/>)", "plain.xml")))
        << Report();
    EXPECT_EQ(nullptr, window->GetSkinModel().GetDynamicObjects().Get("window.opacity"));
    EXPECT_EQ(nullptr, window->GetSkinModel().GetDynamicObjects().Get("window.loaded"));
}

TEST_F(SkinWindowTest, ANextSkinInTheSameWindowGetsOnlyItsOwnNames)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20">
        <MODEL><PARAM id="o" max="1"/><PARAM_LINK from="window.opacity" to="o"/></MODEL>
      </SKIN>)")))
        << Report();
    ASSERT_NE(nullptr, FindParam(*window, "window.opacity"));
    window->Destroy();

    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" window.opacity="0.4"/>)", "plain.xml")))
        << Report();
    ASSERT_NE(nullptr, exposure);
    // The requested names belong to one skin. If they were kept, this skin would publish an
    // opacity parameter that it never refers to.
    EXPECT_FALSE(exposure->IsNameRequested("window.opacity"));
    EXPECT_FALSE(exposure->IsNameRequested("o"));
    EXPECT_EQ(nullptr, window->GetSkinModel().GetDynamicObjects().Get("window.opacity"));
}

TEST_F(SkinWindowTest, RefreshPriorityChoosesTheTimer)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" refresh_priority="high"/>)"))) << Report();
    EXPECT_EQ(2, window->GetSkinUI().GetRefreshPriority());
    // The provider is compared by address, so it has to be this window's own threaded timer. The
    // dynamic_cast gives null when another kind of timer is in use.
    EXPECT_EQ(&window->GetThreadedTimer(),
              dynamic_cast<System::CThreadedTimer*>(window->GetTimerSerializer().GetProvider()));
    EXPECT_TRUE(window->GetThreadedTimer().IsEnabled());
    EXPECT_TRUE(window->GetCommandQueue().IsStarted());
    window->Destroy();
    // Destroy stops both the timer and the queue, so nothing ticks for a window without a skin.
    EXPECT_FALSE(window->GetThreadedTimer().IsEnabled());
    EXPECT_FALSE(window->GetCommandQueue().IsStarted());

    window->SetRefreshPriority(2); // the current value: nothing
    // Of the values tried here, 1 and 2 choose the threaded timer, while 5 does not. The provider
    // changes at once, even though no skin is loaded.
    window->SetRefreshPriority(5);
    EXPECT_EQ(nullptr, dynamic_cast<System::CThreadedTimer*>(window->GetTimerSerializer().GetProvider()));
    window->SetRefreshPriority(1);
    EXPECT_NE(nullptr, dynamic_cast<System::CThreadedTimer*>(window->GetTimerSerializer().GetProvider()));
    window->SetRefreshPriority(0);

    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" refresh_priority="fast"/>)", "other.xml")))
        << Report();
    // An unknown word does not fail the build; the priority is 0 and the threaded timer stays off.
    EXPECT_EQ(0, window->GetSkinUI().GetRefreshPriority());
    EXPECT_FALSE(window->GetThreadedTimer().IsEnabled());
    window->Destroy();

    // Without the attribute the priority stays as it is.
    window->SetRefreshPriority(1);
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20"/>)", "none.xml"))) << Report();
    EXPECT_EQ(1, window->GetSkinUI().GetRefreshPriority());
    EXPECT_TRUE(window->GetThreadedTimer().IsEnabled());
}

TEST_F(SkinWindowTest, CommandQueueTakesTheSkinsPeriodAndRunsOnTheGUIThread)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" model_thread_refresh_time="30"/>)"))) << Report();
    EXPECT_EQ(30, window->GetCommandQueue().GetRefreshTime());
    CCounter ran;
    // With false the queue does not take ownership, as it must not for a counter on the stack.
    EXPECT_TRUE(window->GetCommandQueue().InvokeAsync(&ran, false));
    const DWORD start = GetTickCount();
    // The command needs this thread's message loop, so the wait has to pump. The limit of 3000 ms
    // turns a command that never comes into a failed check instead of a hang.
    while (ran.count == 0 && GetTickCount() - start < 3000)
        Pump(10);
    EXPECT_EQ(1, ran.count);
    window->Destroy();

    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" refresh_time_ms="70"/>)", "fallback.xml")))
        << Report();
    // Without model_thread_refresh_time the queue takes its period from refresh_time_ms.
    EXPECT_EQ(70, window->GetCommandQueue().GetRefreshTime());
}

TEST_F(SkinWindowTest, QueuedCommandsNeverOutliveTheSkin)
{
    // The long period keeps the command waiting in the queue until Destroy is called.
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20" model_thread_refresh_time="1000"/>)")))
        << Report();
    bool ran = false;
    bool destroyed = false;
    // With true the queue owns the command and has to delete it even if it never runs; the test
    // holds no pointer to it.
    window->GetCommandQueue().InvokeAsync(new CTracedCommand(ran, destroyed), true);
    CCounter changed;
    window->GetModelChangedEvent().AddListener(&changed);
    window->GetRelayCommand().Execute(); // queued on the GUI thread
    // Must come before any pumping, or the queued notification would be delivered while the skin
    // is still there. The Pump after it gives a left-over the chance to show itself.
    window->Destroy();
    Pump(30);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0, changed.count);
    window->GetRelayCommand().Execute(); // no native window: nothing, then or later
    Pump(30);
    EXPECT_EQ(0, changed.count);
    window->GetModelChangedEvent().RemoveListener(&changed);
}

TEST_F(SkinWindowTest, RelayNotifiesOnTheGUIThreadAfterTheChange)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)")))
        << Report();
    CCounter changed;
    window->GetModelChangedEvent().AddListener(&changed);
    SkinEngine::TParam* gain = FindParam(*window, "gain");
    ASSERT_NE(nullptr, gain);
    gain->SetValue(0.5f);
    // The change is only noted at this point. The listeners are called later from the message
    // loop, so they never run inside SetValue.
    EXPECT_EQ(0, changed.count);
    Pump(30);
    // One change may lead to more than one notification, so only a lower bound is checked.
    EXPECT_GE(changed.count, 1);
    window->GetModelChangedEvent().RemoveListener(&changed);
}

TEST_F(SkinWindowTest, OneSnapshotPerChangingCapture)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)")))
        << Report();
    CCountingHistory history;
    window->SetHistory(&history);
    Core::CCapture edit;
    window->GetSkinUI().AddCaptureSource(&edit);
    SkinEngine::TParam* gain = FindParam(*window, "gain");
    ASSERT_NE(nullptr, gain);

    edit.BeginCapture();
    gain->SetValue(0.2f);
    gain->SetValue(0.3f);
    edit.EndCapture();
    // Both changes fall into the same capture, and the snapshot is taken when it ends: two values,
    // one undo step.
    EXPECT_EQ(1, history.snapshots);

    edit.BeginCapture();
    edit.EndCapture();
    // A capture without a change adds no undo step.
    EXPECT_EQ(1, history.snapshots);
    // Both the source and the history are locals that the window would otherwise still point to
    // after the test.
    window->GetSkinUI().RemoveCaptureSource(&edit);
    window->SetHistory(nullptr);
}

TEST_F(SkinWindowTest, PersistentValuesSurviveUnloadAndReload)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/><PARAM id="free" exposed="true" max="1"/></MODEL></SKIN>)");
    ASSERT_TRUE(Load(skin)) << Report();
    ASSERT_NE(nullptr, FindParam(*window, "gain"));
    ASSERT_NE(nullptr, FindParam(*window, "free"));
    FindParam(*window, "gain")->SetValue(0.7f);
    FindParam(*window, "free")->SetValue(0.9f);
    window->Destroy();
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_FLOAT_EQ(0.7f, FindParam(*window, "gain")->GetValue());
    // Only persistent parameters are saved. This one is merely exposed, so it starts again at 0
    // although it was 0.9 before.
    EXPECT_FLOAT_EQ(0.0f, FindParam(*window, "free")->GetValue());

    // Through "version" and "state" into another window.
    FindParam(*window, "gain")->SetValue(0.4f);
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(window->Serialize(stream));
    int32_t version = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_EQ(2, version);
    // The new window is made first, and then the old one is destroyed with its skin still loaded.
    window = std::make_unique<CGUISkinWindow>();
    // No skin is loaded yet. The values are kept and reach the parameter when the skin that
    // declares it is built.
    ASSERT_TRUE(window->DeSerialize(stream));
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_FLOAT_EQ(0.4f, FindParam(*window, "gain")->GetValue());
}

TEST_F(SkinWindowTest, AStateMissingOneOfItsListsKeepsTheOthers)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)");
    ASSERT_TRUE(Load(skin)) << Report();
    FindParam(*window, "gain")->SetValue(0.4f);
    Serialization::CMemDataObject written;
    ASSERT_TRUE(window->Serialize(written));
    Serialization::CMemDataObject stream;
    // Builds the version 2 layout by hand: the number, then the state as a nested object, here
    // without one of its lists.
    ASSERT_TRUE(stream.WriteInt("version", 2));
    const CWithoutField state(window->GetSavedState(), "curveStates");
    ASSERT_TRUE(stream.WriteObject("state", state));

    window = std::make_unique<CGUISkinWindow>();
    // A missing list is no reason to refuse the state, and the parameter values are still read.
    EXPECT_TRUE(window->DeSerialize(stream));
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_FLOAT_EQ(0.4f, FindParam(*window, "gain")->GetValue());
}

TEST_F(SkinWindowTest, AFailedBuildKeepsTheSavedValues)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)");
    ASSERT_TRUE(Load(skin)) << Report();
    FindParam(*window, "gain")->SetValue(0.6f);
    window->Destroy();
    window->SetReportEnabled(false);
    // The broken file never gets as far as a gain parameter. Saving the values at this point would
    // lose the 0.6, so a failed build must leave them alone.
    EXPECT_FALSE(Load(Write("<SKIN><broken</SKIN>", "broken.xml")));
    window->SetReportEnabled(true);
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_FLOAT_EQ(0.6f, FindParam(*window, "gain")->GetValue());
}

TEST_F(SkinWindowTest, ABrokenSkinReportsAndShowsNothing)
{
    const std::string path = Write("<SKIN width=\"20\"><unclosed></SKIN>");
    // The first stage shows its own report, before Create is ever called.
    EXPECT_EQ(nullptr, window->LoadSkinFile(path.c_str()));
    EXPECT_FALSE(Boxes().empty());
    EXPECT_EQ("Skin Parsing Error", Boxes().front().title);
    // Empties the record so that the box found below can only come from Create.
    Boxes().clear();
    EXPECT_FALSE(window->Create(frame.GetWidget(), path.c_str()));
    EXPECT_FALSE(window->IsCreated());
    EXPECT_FALSE(window->IsSkinLoaded());
    EXPECT_TRUE(HasBox("Skin Parsing Error", "Fatal error: skin parsing failed"));
    // The messages are dropped once they have been reported; otherwise the next load would show
    // them again.
    EXPECT_EQ(0u, window->GetMessageLog().GetAllMessagesCount());
}

TEST_F(SkinWindowTest, AnErrorInTheSkinFailsTheBuild)
{
    // A link without its "to" end logs an error.
    EXPECT_FALSE(Load(Write(R"(<SKIN width="20" height="20"><MODEL><PARAM_LINK from="a"/></MODEL></SKIN>)")));
    // The XML itself is well-formed here: a logged error is enough to fail the build.
    EXPECT_FALSE(window->IsSkinLoaded());
    EXPECT_TRUE(HasBox("Skin Parsing Error", "invalid link, missing to attribute."));
}

TEST_F(SkinWindowTest, ParseLogTextsAndLevels)
{
    const std::string path = Write(R"(<SKIN width="20" height="20" show_info="true"/>)");
    SkinEngine::CSkinUIFactory& factory = window->GetFactory();
    // The factory is called directly and not through LoadSkinFile, so the log can be read before a
    // report empties it.
    ASSERT_TRUE(factory.PreParseSkin(path.c_str()));
    EXPECT_TRUE(factory.IsPreParsed());
    const auto& entries = window->GetMessageLog().GetEntries();
    ASSERT_FALSE(entries.empty());
    // In these checks kind 2 goes with an information text, and the fatal error at the end of the
    // test has kind 0.
    EXPECT_EQ(2u, entries.front().kind);
    EXPECT_STREQ("Pre-Parsing the model...", entries.front().text.GetText());
    window->GetMessageLog().ClearMessages();

    // The build's report shows information when the root asks for it.
    ASSERT_TRUE(window->Create(frame.GetWidget(), path.c_str()));
    // The build uses up the first stage, so the factory does not count as pre-parsed afterwards.
    EXPECT_FALSE(factory.IsPreParsed());
    EXPECT_TRUE(HasBox("Skin Parsing Info", "Parsing the skin..."));
    window->Destroy();

    // A failed pass ends with the fatal error.
    const std::string broken = Write("<SKIN><x", "broken.xml");
    // Cleared so that the first and last entries checked below belong to this pass alone.
    window->GetMessageLog().ClearMessages();
    EXPECT_FALSE(factory.ParseSkin(broken.c_str()));
    EXPECT_FALSE(factory.IsPreParsed());
    const auto& messages = window->GetMessageLog().GetEntries();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(0u, messages.back().kind);
    EXPECT_STREQ("Fatal error: skin parsing failed", messages.back().text.GetText());
    EXPECT_EQ(2u, messages.front().kind);
    // ParseSkin was called without a first stage, so it begins with one of its own.
    EXPECT_STREQ("Pre-Parsing the model...", messages.front().text.GetText());
}

TEST_F(SkinWindowTest, ReportSwitchesOfTheRoot)
{
    window->SetReportEnabled(false);
    EXPECT_FALSE(Load(Write("<SKIN><x")));
    // The build fails as it would otherwise; the switch only keeps the report from being shown.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SkinWindowTest, DeSerializeVersionOneReadsTheTopLevel)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)");
    ASSERT_TRUE(Load(skin)) << Report();
    FindParam(*window, "gain")->SetValue(0.3f);
    window->Destroy();
    // The state's own fields at the top level, as version 1 kept them.
    Serialization::CMemDataObject stream;
    // Written straight into the stream, without the "state" object around it that version 2 uses.
    ASSERT_TRUE(window->GetSavedState().Serialize(stream));
    stream.WriteInt("version", 1);
    // A separate window that never had the value, so the 0.3 can only come from the stream.
    auto other = std::make_unique<CGUISkinWindow>();
    EXPECT_TRUE(other->DeSerialize(stream));
    window = std::move(other);
    ASSERT_TRUE(Load(skin)) << Report();
    EXPECT_FLOAT_EQ(0.3f, FindParam(*window, "gain")->GetValue());

    Serialization::CMemDataObject empty;
    // Without a version there is no telling which layout to read, so the call fails.
    EXPECT_FALSE(window->DeSerialize(empty));
}

TEST_F(SkinWindowTest, WarningsShownUnlessTheRootSaysFalse)
{
    // The parameter is made persistent twice, by its own attribute and by the list. The second
    // attempt is a warning, and the skin still builds.
    const char* model =
        R"(<MODEL><PARAM id="twice" persistent="true"/><PERSISTENT_PARAMS param_ids="twice"/></MODEL>)";
    ASSERT_TRUE(Load(Write(std::string("<SKIN width=\"20\" height=\"20\">") + model + "</SKIN>")))
        << Report();
    EXPECT_TRUE(HasBox("Skin Parsing Warning", "twice: cannot make object persistent"));
    window->Destroy();
    // The warning of the first load would otherwise still be in the record when its absence is
    // checked.
    Boxes().clear();
    ASSERT_TRUE(Load(
        Write(std::string("<SKIN width=\"20\" height=\"20\" show_warnings=\"false\">") + model + "</SKIN>",
              "quiet.xml")))
        << Report();
    EXPECT_FALSE(HasBox("Skin Parsing Warning", "twice: cannot make object persistent"));
}

TEST_F(SkinWindowTest, ContextMenuOnRightClickAndControlClick)
{
    ASSERT_TRUE(Load(Write(R"(<SKIN light_mode="false" width="40" height="30"/>)"))) << Report();
    // SendMessageA calls the window procedure directly, so the clicks are handled before the next
    // line and need no pumping.
    HWND handle = window->GetHandle();
    const LPARAM point = MAKELPARAM(10, 10);
    SendMessageA(handle, WM_RBUTTONDOWN, MK_RBUTTON, point); // no command yet: nothing
    SendMessageA(handle, WM_RBUTTONUP, 0, point);
    CCounter menu;
    window->SetContextMenuCommand(&menu);
    SendMessageA(handle, WM_RBUTTONDOWN, MK_RBUTTON, point);
    SendMessageA(handle, WM_RBUTTONUP, 0, point);
    EXPECT_EQ(1, menu.count);
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(handle, WM_LBUTTONUP, 0, point);
    // A left click without Control does not open the menu.
    EXPECT_EQ(1, menu.count);

    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE pressed[256];
    std::copy(keys, keys + 256, pressed);
    // The high bit marks a key as held down. Sent messages do not change the keyboard state, so
    // Control is set both there and in the message flags, whichever the window reads. The other
    // keys keep their state.
    pressed[VK_CONTROL] = 0x80;
    SetKeyboardState(pressed);
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, point);
    SendMessageA(handle, WM_LBUTTONUP, MK_CONTROL, point);
    // The thread's keyboard state outlives the test, so it is put back before anything is checked.
    SetKeyboardState(keys);
    EXPECT_EQ(2, menu.count);
    window->SetContextMenuCommand(nullptr);
}

TEST_F(SkinWindowTest, APreParseOfAnotherFileIsNotTakenForTheBuiltOne)
{
    const std::string first = Write(R"(<SKIN width="20" height="20"/>)", "first.xml");
    const std::string second = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)",
                                     "second.xml");
    // Leaves the first file pre-parsed. Create is then given another one and has to notice the
    // difference; gain exists only in the second file.
    ASSERT_NE(nullptr, window->LoadSkinFile(first.c_str())) << Report();
    ASSERT_TRUE(window->Create(frame.GetWidget(), second.c_str())) << Report();
    EXPECT_NE(nullptr, FindParam(*window, "gain"));
}

TEST_F(SkinWindowTest, ImageModesOnceTiledStretched)
{
    // 20 x 20: left half red, right half green.
    SkinTestFiles::WriteBmp24(
        folder, "half.bmp", 20, 20,
        [](int x, int) {
            return x < 10 ? SkinTestFiles::CRGB{255, 0, 0} : SkinTestFiles::CRGB{0, 255, 0};
        });
    struct SCase
    {
        const char* attributes;
        int x;
        int y;
        int r;
        int g;
    };
    // In the 20-pixel image red ends before x = 10. Tiled, x = 25 falls on column 25 - 20 = 5,
    // red; stretched to double width it falls on column 12, green. The same pixel thus tells the
    // two modes apart, which the last two rows use. Blue is 0 throughout.
    const SCase cases[] = {
        {R"(repeat="true")", 25, 5, 255, 0},                 // the second tile starts red
        {R"(repeat="true")", 15, 35, 0, 255},                // first column of tiles, second row
        {R"(stretch="true")", 15, 20, 255, 0},               // twice as wide: red up to 20
        {R"(stretch="true")", 25, 20, 0, 255},               // green from 20
        {R"(repeat="true" stretch="true")", 15, 20, 255, 0}, // stretched wins
        {R"(repeat="true" stretch="true")", 25, 20, 0, 255},
    };
    int index = 0;
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.attributes);
        // A new file name for each case, so that none of them reuses another's text.
        const std::string file = "mode" + std::to_string(index++) + ".xml";
        ASSERT_TRUE(Load(Write(std::string(R"(<SKIN background_image="half.bmp" width="40" height="40" )") +
                                   entry.attributes + "/>",
                               file)))
            << Report();
        EXPECT_EQ(C2DSize(40, 40), window->GetSize());
        auto pixels = Snapshot(*window);
        EXPECT_TRUE(IsColor(PixelOf(*pixels, entry.x, entry.y), entry.r, entry.g, 0));
        // The same window serves all the cases, so each skin is unloaded before the next is built.
        window->Destroy();
    }
}

// A top-level window of the test, no toolkit object.
class CForeignWindow
{
public:
    explicit CForeignWindow(DWORD exStyle)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelSkinWindowTestForeign";
        // The class stays registered, so for the second window this call fails and the existing
        // class is used; the result is therefore not checked.
        RegisterClassA(&windowClass);
        handle = CreateWindowExA(exStyle, "OrvelSkinWindowTestForeign", "foreign",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 200, 150,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // A layered window is not shown until its attributes are set. This gives the host an alpha
        // of its own before any skin touches it.
        if (exStyle & WS_EX_LAYERED)
            SetLayeredWindowAttributes(handle, 0, 200, LWA_ALPHA);
    }
    ~CForeignWindow()
    {
        // The window may already be gone, and a handle must not be destroyed twice.
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
    HWND handle = nullptr;
};

TEST_F(SkinWindowTest, OpacityOfAForeignTopLevelWindow)
{
    // One host starts without the layered style and one with it, because Destroy has to restore a
    // different state for each.
    for (const DWORD exStyle : {DWORD(0), DWORD(WS_EX_LAYERED)})
    {
        SCOPED_TRACE(exStyle);
        CForeignWindow host(exStyle);
        ASSERT_NE(nullptr, host.handle);
        const std::string path = Write(R"(<SKIN width="20" height="20" window.opacity="0.5"/>)");
        ASSERT_NE(nullptr, window->LoadSkinFile(path.c_str())) << Report();
        // The host is no toolkit window, so its handle has to be wrapped as a widget to serve as a
        // parent.
        ASSERT_TRUE(window->Create(GUI::CWidgetAdapter::WidgetFromHandle(host.handle), path.c_str()))
            << Report();
        EXPECT_TRUE(IsLayered(host.handle));
        EXPECT_EQ(145, LayeredAlpha(host.handle));
        EXPECT_FLOAT_EQ(0.5f, window->GetOpacity());
        window->SetOpacity(1.0f);
        // Full opacity takes the style off even from the host that brought it along; it only comes
        // back with Destroy.
        EXPECT_FALSE(IsLayered(host.handle));
        EXPECT_FLOAT_EQ(1.0f, window->GetOpacity());
        // Leaves both hosts layered, so the plain one has to lose the style in Destroy.
        window->SetOpacity(0.0f);
        EXPECT_EQ(35, LayeredAlpha(host.handle));
        // Destruction gives the window the layered style it had.
        window->Destroy();
        // False for the plain host, true for the layered one.
        EXPECT_EQ(exStyle != 0, IsLayered(host.handle));
    }
}

TEST_F(SkinWindowTest, WidgetWindowsOpenOnlyAfterACompleteParse)
{
    SkinTestFiles::WriteBmp24(folder, "dot.bmp", 8, 8,
                              [](int, int) {
                                  return SkinTestFiles::CRGB{0, 0, 255};
                              });
    // A windowless widget under a system root gets a native host, opened once
    // the skin is built.
    ASSERT_TRUE(
        Load(Write(R"(<SKIN light_mode="false" width="40" height="40"><IMAGE image="dot.bmp"/></SKIN>)")))
        << Report();
    // The skin names one image and no other widget, so a child window here is the host made for
    // it.
    EXPECT_NE(nullptr, GetWindow(window->GetHandle(), GW_CHILD));
    window->Destroy();

    // The same widget in a skin that breaks after it: its window is never
    // opened and the widget goes with the failed build.
    window->SetReportEnabled(false);
    EXPECT_FALSE(
        Load(Write(R"(<SKIN light_mode="false" width="40" height="40"><IMAGE image="dot.bmp"/><x></SKIN>)",
                   "broken.xml")));
    // The root was complete before the break, yet no window of the skin is left standing.
    EXPECT_FALSE(window->IsCreated());
    window->SetReportEnabled(true);
    // The next skin builds on a clean slate.
    ASSERT_TRUE(Load(Write(R"(<SKIN width="20" height="20"/>)", "after.xml"))) << Report();
}

TEST_F(SkinWindowTest, ThreadedTicksStillRunOnTheGUIThread)
{
    ASSERT_TRUE(Load(
        Write(R"(<SKIN width="20" height="20" refresh_priority="normal" model_thread_refresh_time="20"/>)")))
        << Report();
    ASSERT_TRUE(window->GetThreadedTimer().IsEnabled());
    class CThreadRecord : public virtual Core::ICommand
    {
    public:
        // Notes the thread that runs the command. Windows never uses 0 as a thread id, so 0 means
        // that it has not run yet.
        void Execute() override { thread = GetCurrentThreadId(); }
        DWORD thread = 0;
    } record;
    // The record is a local, so the queue must not own it.
    EXPECT_TRUE(window->GetCommandQueue().InvokeAsync(&record, false));
    const DWORD start = GetTickCount();
    while (record.thread == 0 && GetTickCount() - start < 3000)
        Pump(10);
    // The timer ticks on a thread of its own, but the command has to arrive on the one that pumps
    // messages, which is the test's.
    EXPECT_EQ(GetCurrentThreadId(), record.thread);
}

TEST_F(SkinWindowTest, MissingFilesAreReportedNeverBuilt)
{
    window->SetReportEnabled(false);
    // A null path is answered like a missing file, with null instead of a crash.
    EXPECT_EQ(nullptr, window->LoadSkinFile(nullptr));
    const std::string missing = folder.Path("missing.xml");
    EXPECT_EQ(nullptr, window->LoadSkinFile(missing.c_str()));
    EXPECT_FALSE(window->Create(frame.GetWidget(), missing.c_str()));
    EXPECT_FALSE(window->IsSkinLoaded());
    EXPECT_FALSE(window->Create(nullptr, missing.c_str()));
    // The log is emptied even though showing the report is switched off, so these messages cannot
    // turn up in a later report.
    EXPECT_EQ(0u, window->GetMessageLog().GetAllMessagesCount());
}

TEST_F(SkinWindowTest, ReadingAStateIsNoChangeForTheUndoHistory)
{
    const std::string skin = Write(R"(<SKIN width="20" height="20"><MODEL>
        <PARAM id="gain" persistent="true" max="1"/></MODEL></SKIN>)");
    ASSERT_TRUE(Load(skin)) << Report();
    FindParam(*window, "gain")->SetValue(0.9f);
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(window->Serialize(stream));
    // Moves the value away from the stored 0.9, so that reading the stream really changes the
    // parameter. Without that, the missing snapshot would prove nothing.
    FindParam(*window, "gain")->SetValue(0.1f);

    CCountingHistory history;
    window->SetHistory(&history);
    Core::CCapture edit;
    window->GetSkinUI().AddCaptureSource(&edit);
    edit.BeginCapture();
    // Done in the middle of a capture, where an ordinary change would lead to a snapshot at its
    // end.
    ASSERT_TRUE(window->DeSerialize(stream)); // applied to the running skin
    EXPECT_FLOAT_EQ(0.9f, FindParam(*window, "gain")->GetValue());
    edit.EndCapture();
    EXPECT_EQ(0, history.snapshots);

    // The marker listens again: a real change is one snapshot.
    edit.BeginCapture();
    FindParam(*window, "gain")->SetValue(0.5f);
    edit.EndCapture();
    // Reading the state must ignore changes only while it lasts. If it stayed deaf to them, later
    // edits could not be undone.
    EXPECT_EQ(1, history.snapshots);
    window->GetSkinUI().RemoveCaptureSource(&edit);
    window->SetHistory(nullptr);
}

} // namespace

/*
 * Checks how the skin data counts captures and in which order it gives back what was registered
 * with it. The fixture hooks two counters to the begin and end events, and capture sources made in
 * the tests drive them. Release order is followed through a shared journal: recorder objects
 * append a line when they are run or destroyed, and the tests compare the whole list after Clear
 * or Disconnect. Journals and sources are locals while the data is a fixture member, so a test
 * that registers them clears or disconnects before they go out of scope.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/StandardLightWidgets.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/SkinEngine/GUISkinData.h"

namespace
{

using Orvel::SkinEngine::CGUISkinData;
typedef std::vector<std::string> CJournal;

class CCounter : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Records its destruction.
class CDestroyRecord : public virtual Orvel::Core::IDestroy
{
public:
    // The journal is held by reference and written in the destructor, so it must outlive the
    // recorder.
    CDestroyRecord(CJournal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CDestroyRecord() override { m_journal.push_back("delete " + m_name); }

private:
    CJournal& m_journal;
    std::string m_name;
};

class CRecordedCell : public Orvel::Layout::CGroupLayoutCell
{
public:
    CRecordedCell(CJournal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CRecordedCell() override { m_journal.push_back("delete " + m_name); }

private:
    CJournal& m_journal;
    std::string m_name;
};

class CRecordedWidget : public Orvel::GUI::LightWidgets::CGraphicsLightWidget
{
public:
    CRecordedWidget(CJournal& journal, std::string name)
        : CGraphicsLightWidget(nullptr), m_journal(journal), m_name(std::move(name))
    {
    }
    ~CRecordedWidget() override { m_journal.push_back("delete " + m_name); }

private:
    CJournal& m_journal;
    std::string m_name;
};

// Records its run; its destruction is recorded too.
class CRecordedCommand : public virtual Orvel::Core::ICommand
{
public:
    CRecordedCommand(CJournal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CRecordedCommand() override { m_journal.push_back("delete " + m_name); }
    void Execute() override { m_journal.push_back("run " + m_name); }

private:
    CJournal& m_journal;
    std::string m_name;
};

class GUISkinDataTest : public ::testing::Test
{
protected:
    GUISkinDataTest() : data(nullptr, nullptr, nullptr)
    {
        data.GetCaptureBeginEvent().AddListener(&begins);
        data.GetCaptureEndEvent().AddListener(&ends);
    }
    ~GUISkinDataTest() override
    {
        // The destructor body runs before the members are destroyed, so the data and both counters
        // still exist while the listeners are taken off.
        data.GetCaptureBeginEvent().RemoveListener(&begins);
        data.GetCaptureEndEvent().RemoveListener(&ends);
    }

    CCounter begins;
    CCounter ends;
    CGUISkinData data;
};

TEST_F(GUISkinDataTest, CapturedWhileAnySourceIsCaptured)
{
    Orvel::Core::CCapture first;
    Orvel::Core::CCapture second;
    data.AddCaptureSource(&first);
    data.AddCaptureSource(&second);
    EXPECT_FALSE(data.IsCaptured());

    first.BeginCapture();
    EXPECT_TRUE(data.IsCaptured());
    second.BeginCapture();
    // The begin event marks the step from 0 to 1; the second source raises the count to 2 without
    // another event.
    EXPECT_EQ(1, begins.count);
    first.EndCapture();
    EXPECT_TRUE(data.IsCaptured());
    // The count went from 2 to 1, so the end event waits for the last source.
    EXPECT_EQ(0, ends.count);
    second.EndCapture();
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);
    data.Clear();
}

TEST_F(GUISkinDataTest, CountingOutBelowZeroDoesNothing)
{
    Orvel::Core::CCapture source;
    source.BeginCapture(); // captured before it was registered
    data.AddCaptureSource(&source);
    // This end has no counted begin, so the count stays at 0. If it fell to -1, the next begin
    // would only bring it back to 0 and the begin event would be missed.
    source.EndCapture();
    EXPECT_EQ(0, data.GetCaptureCount());
    EXPECT_EQ(0, ends.count);
    source.BeginCapture();
    EXPECT_EQ(1, begins.count);
    source.EndCapture();
    EXPECT_EQ(1, ends.count);
    data.Clear();
}

TEST_F(GUISkinDataTest, RemovedAndClearedSourcesCountNoMore)
{
    Orvel::Core::CCapture removed;
    Orvel::Core::CCapture cleared;
    data.AddCaptureSource(&removed);
    data.AddCaptureSource(&removed);
    data.AddCaptureSource(&cleared);
    // One removal is enough although the source was added twice.
    data.RemoveCaptureSource(&removed);
    removed.BeginCapture();
    EXPECT_FALSE(data.IsCaptured());

    cleared.BeginCapture();
    EXPECT_TRUE(data.IsCaptured());
    // Clear takes the count from 1 to 0 without raising the end event, and it lets go of the
    // source, so the later end and begin change neither counter.
    data.Clear();
    EXPECT_FALSE(data.IsCaptured());
    cleared.EndCapture();
    cleared.BeginCapture();
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(0, ends.count);
}

TEST_F(GUISkinDataTest, ClearReleasesInTheFixedOrder)
{
    CJournal journal;
    auto* outer = new CRecordedCell(journal, "outer cell");
    auto* inner = new CRecordedCell(journal, "inner cell");
    outer->AddCell(inner, Orvel::Layout::CLayoutOptions(), true); // the group would delete it too
    auto* parent = new CRecordedWidget(journal, "parent widget");
    auto* child = new CRecordedWidget(journal, "child widget");
    parent->AddChild(child, true); // the parent would delete it too

    data.AddLightWidget(parent);
    data.AddLightWidget(child);
    data.AddOwnedObject(new CDestroyRecord(journal, "owned"));
    data.AddLayoutCell(outer);
    data.AddLayoutCell(inner);
    data.AddDestroyable(new CDestroyRecord(journal, "destroyable"));
    data.AddDisconnectCommand(new CRecordedCommand(journal, "disconnect"));
    data.Clear();

    // The kinds come out in a fixed order, not in the order of registration: the widgets were
    // added first and go last. Within a kind the first added goes first. Each name has a single
    // delete line, so outer cell and parent widget must not delete the members they were told to
    // own.
    const CJournal expected{"run disconnect",       "delete disconnect",  "delete outer cell",
                            "delete inner cell",    "delete destroyable", "delete owned",
                            "delete parent widget", "delete child widget"};
    EXPECT_EQ(expected, journal);

    journal.clear();
    data.Clear(); // nothing is left to release twice
    EXPECT_TRUE(journal.empty());
}

TEST_F(GUISkinDataTest, DisconnectCommandsRunOnceEvenWhenTheyQueueMore)
{
    CJournal journal;
    class CQueueing : public virtual Orvel::Core::ICommand
    {
    public:
        CQueueing(CGUISkinData& data, CJournal& journal) : m_data(data), m_journal(journal) {}
        void Execute() override
        {
            m_journal.push_back("run queueing");
            // The list grows while Disconnect is working through it; the added command still has
            // to run within the same call.
            m_data.AddDisconnectCommand(new CRecordedCommand(m_journal, "late"));
        }

    private:
        CGUISkinData& m_data;
        CJournal& m_journal;
    };
    data.AddDisconnectCommand(new CQueueing(data, journal));
    data.Disconnect();
    // The queueing command does not record its own destruction, so only the late one leaves a
    // delete line.
    const CJournal expected{"run queueing", "run late", "delete late"};
    EXPECT_EQ(expected, journal);
    journal.clear();
    data.Disconnect();
    EXPECT_TRUE(journal.empty());
}

TEST_F(GUISkinDataTest, ClearEmptiesTheModelAndTheFontList)
{
    Orvel::SkinEngine::CSkinModel& model = data.GetSkinModel();
    EXPECT_TRUE(model.AddParam("gain", new Orvel::DataModel::Objects::CCaptureParam(), 1, 1));
    EXPECT_FALSE(model.AddParam("gain", new Orvel::DataModel::Objects::CCaptureParam(), 1, 1));
    data.AddFontFile("C:\\skins\\a.ttf");
    data.AddFontFile(nullptr);
    // One path and one null make 2: a null name is counted here, unlike the null registrations of
    // the other lists.
    EXPECT_EQ(2u, data.GetFontFileCount());
    data.Clear();
    EXPECT_EQ(0u, data.GetFontFileCount());
    // The id is accepted again because Clear emptied the model. The reference taken before Clear
    // is still the right one.
    EXPECT_TRUE(model.AddParam("gain", new Orvel::DataModel::Objects::CCaptureParam(), 1, 1));
    data.Clear();
}

TEST_F(GUISkinDataTest, RefreshPriorityIsOnlyStored)
{
    EXPECT_EQ(0, data.GetRefreshPriority());
    data.SetRefreshPriority(2);
    EXPECT_EQ(2, data.GetRefreshPriority());
    // Null registrations are ignored.
    data.AddLightWidget(nullptr);
    data.AddLayoutCell(nullptr);
    data.AddOwnedObject(nullptr);
    data.AddDestroyable(nullptr);
    data.AddDisconnectCommand(nullptr);
    data.AddCaptureSource(nullptr);
    data.RemoveCaptureSource(nullptr);
    data.Clear();
}

} // namespace

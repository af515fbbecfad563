/*
 * Collects the objects created for a skin and merges the captures of several sources into one. The
 * Add methods ignore null and file each pointer in its own list; Disconnect takes the objects out
 * of use but deletes only the commands, and Clear then deletes the rest. Capture sources are
 * listened to but never deleted here.
 */
#include "Orvel/SkinEngine/GUISkinData.h"

#include <algorithm>

#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/Layout/ILayoutCell.h"

#include "Orvel/SkinEngine/SkinUIFonts.h"

namespace Orvel::SkinEngine
{

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log), m_countIn(this, &CGUISkinData::CountIn),
      m_countOut(this, &CGUISkinData::CountOut)
{
}

CGUISkinData::~CGUISkinData()
{
    Clear();
}

void CGUISkinData::AddFontFile(const char* path)
{
    // Only records the path; Clear releases once per entry, so a path added twice is released
    // twice.
    m_fontFiles.emplace_back(path ? path : "");
}

void CGUISkinData::AddOwnedObject(Core::IDestroy* object)
{
    if (object)
        m_ownedObjects.push_back(object);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    if (widget)
        m_lightWidgets.push_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
    if (cell)
        m_layoutCells.push_back(cell);
}

void CGUISkinData::AddDestroyable(Core::IDestroy* object)
{
    if (object)
        m_destroyables.push_back(object);
}

void CGUISkinData::AddDisconnectCommand(Core::ICommand* command)
{
    if (command)
        m_disconnectCommands.push_back(command);
}

void CGUISkinData::AddCaptureSource(Core::IConstCapture* source)
{
    if (!source)
        return;
    m_captureSources.push_back(source);
    source->GetCaptureBeginEvent().AddListener(&m_countIn);
    source->GetCaptureEndEvent().AddListener(&m_countOut);
}

void CGUISkinData::RemoveCaptureSource(Core::IConstCapture* source)
{
    if (!source)
        return;
    const auto end = std::remove(m_captureSources.begin(), m_captureSources.end(), source);
    // An unregistered source ends here, its listeners untouched.
    if (end == m_captureSources.end())
        return;
    m_captureSources.erase(end, m_captureSources.end());
    source->GetCaptureBeginEvent().RemoveListener(&m_countIn);
    source->GetCaptureEndEvent().RemoveListener(&m_countOut);
}

void CGUISkinData::CountIn()
{
    // Only the step from 0 to 1 notifies: with two overlapping captures the count runs 1, 2, 1, 0,
    // giving one begin and one end.
    if (++m_captureCount == 1)
        m_captureBeginEvent.Notify();
}

void CGUISkinData::CountOut()
{
    // An end whose begin was not counted, as from a source added in mid-capture, must not take the
    // count to -1: the next begin would then reach 0 and go unnotified.
    if (m_captureCount < 1)
        return;
    if (--m_captureCount == 0)
        m_captureEndEvent.Notify();
}

void CGUISkinData::ForgetCaptureSources()
{
    for (Core::IConstCapture* source : m_captureSources)
    {
        source->GetCaptureBeginEvent().RemoveListener(&m_countIn);
        source->GetCaptureEndEvent().RemoveListener(&m_countOut);
    }
    m_captureSources.clear();
    m_captureCount = 0;
}

void CGUISkinData::Disconnect()
{
    m_model.Disconnect();
    for (Layout::ILayoutCell* cell : m_layoutCells)
    {
        cell->SetLayoutEnabled(false);
        cell->DetachFromParent();
    }
    for (GUI::ILightWidget* widget : m_lightWidgets)
        widget->SetParent(nullptr, false);
    // A command may register more disconnect commands: run until none is left.
    while (!m_disconnectCommands.empty())
    {
        // Execute may append to the member list, which could reallocate it under a running loop,
        // so each round walks a local batch.
        std::vector<Core::ICommand*> commands;
        commands.swap(m_disconnectCommands);
        for (Core::ICommand* command : commands)
        {
            command->Execute();
            delete command;
        }
    }
}

void CGUISkinData::Clear()
{
    // This calls into the sources, so it has to precede the deletes below.
    ForgetCaptureSources();
    Disconnect();
    m_model.Clear();
    // Each list is emptied before its objects are deleted, so a repeated Clear, such as the
    // destructor's, finds nothing to delete twice.
    std::vector<Layout::ILayoutCell*> cells;
    cells.swap(m_layoutCells);
    for (Layout::ILayoutCell* cell : cells)
        delete cell;
    std::vector<Core::IDestroy*> destroyables;
    destroyables.swap(m_destroyables);
    for (Core::IDestroy* object : destroyables)
        delete object;
    std::vector<Core::IDestroy*> owned;
    owned.swap(m_ownedObjects);
    for (Core::IDestroy* object : owned)
        delete object;
    std::vector<GUI::ILightWidget*> widgets;
    widgets.swap(m_lightWidgets);
    for (GUI::ILightWidget* widget : widgets)
        delete widget;
    std::vector<Core::CCharString> fonts;
    fonts.swap(m_fontFiles);
    for (const Core::CCharString& font : fonts)
        ReleasePrivateFont(font.GetText());
}

} // namespace Orvel::SkinEngine

#pragma once

#include <vector>

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Disconnect.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinModel.h"

namespace Orvel::System
{
class IThreadInvoker;
class ITimerProvider;
} // namespace Orvel::System

namespace Orvel::SkinEngine
{

// The data side of a skin: its model and everything the element handlers
// created for it. Captured while any registered capture source is captured.
class CGUISkinData : public virtual ISkinUI,
                     public virtual Core::IConstCapture,
                     public virtual Core::IDisconnect
{
public:
    // Not owned: the providers (handed to the model) and the log.
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                 Core::IMessageLog* log);
    // Clears.
    ~CGUISkinData() override;
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;

    // ISkinUI
    void AddFontFile(const char* path) override;
    void AddOwnedObject(Core::IDestroy* object) override;
    void AddLightWidget(GUI::ILightWidget* widget) override;
    void AddLayoutCell(Layout::ILayoutCell* cell) override;
    void AddDestroyable(Core::IDestroy* object) override;
    void AddDisconnectCommand(Core::ICommand* command) override;
    void AddCaptureSource(Core::IConstCapture* source) override;
    void RemoveCaptureSource(Core::IConstCapture* source) override;
    int GetRefreshPriority() const override { return m_refreshPriority; }
    void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
    CSkinModel& GetSkinModel() override { return m_model; }

    // IConstCapture
    Core::IEventProvider& GetCaptureBeginEvent() override { return m_captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return m_captureEndEvent; }
    bool IsCaptured() const override { return m_captureCount > 0; }

    // Disconnects the model, switches off and detaches every layout cell,
    // detaches every light widget from its parent and runs (then deletes)
    // the disconnect commands.
    void Disconnect() override;
    // Forgets the capture sources, disconnects, clears the model, deletes the
    // cells, destroyables, owned objects and light widgets and releases the
    // private fonts, in that order.
    void Clear();

    int GetCaptureCount() const { return m_captureCount; }
    size_t GetFontFileCount() const { return m_fontFiles.size(); }

private:
    void CountIn();
    void CountOut();
    void ForgetCaptureSources();

    CSkinModel m_model;
    int m_refreshPriority = 0;
    std::vector<Core::IDestroy*> m_ownedObjects;
    std::vector<GUI::ILightWidget*> m_lightWidgets;
    std::vector<Layout::ILayoutCell*> m_layoutCells;
    std::vector<Core::IDestroy*> m_destroyables;
    std::vector<Core::CCharString> m_fontFiles;
    std::vector<Core::IConstCapture*> m_captureSources;
    std::vector<Core::ICommand*> m_disconnectCommands;
    int m_captureCount = 0;
    Core::CEventProvider m_captureBeginEvent;
    Core::CEventProvider m_captureEndEvent;
    Core::TCommand<CGUISkinData> m_countIn;
    Core::TCommand<CGUISkinData> m_countOut;
};

} // namespace Orvel::SkinEngine

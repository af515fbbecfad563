#pragma once

#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::Audio::Plugin
{

// The plug-in's editor in its present form: an empty window of a fixed size.
// On Windows the window is a child of the parent handed to Open; elsewhere no
// window can be made and Open fails. The editor has no state of its own: it
// writes no field and reading any stream (an empty one included) leaves it at
// its defaults. Its idle face does nothing. Window operations belong to the
// thread that opened the window.
class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 400;

    // Builds the editor without a window.
    CAudioPluginSkinGUI();
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
    // Closes the window.
    ~CAudioPluginSkinGUI() override;

    void SetGUIConnections(IPluginGUIConnections* newConnections) override { connections = newConnections; }
    // The connections last given (not owned), or null.
    IPluginGUIConnections* GetGUIConnections() const { return connections; }

    // Closes a window already open, then makes a new one, hidden, inside
    // parentWindow at rect. False (and no window) for a null parent or when the
    // window cannot be made.
    bool Open(void* parentWindow, const Core::C2DRectangle& rect) override;
    void Close() override;
    // Nothing without a window.
    void Show(bool visible) override;
    void Move(const Core::C2DRectangle& rect) override;
    bool IsOpen() const override { return window != nullptr; }
    // Always DefaultWidth x DefaultHeight.
    void GetSize(int& width, int& height) const override
    {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    const char* GetTitle() const override { return ""; }
    void* GetWindowHandle() const override { return window; }
    Core::IEventProvider& GetStatusEvent() override { return statusEvent; }
    Core::IEventProvider& GetStateChangedEvent() override { return stateChangedEvent; }

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

    void OnIdle() override {}

private:
    IPluginGUIConnections* connections = nullptr;
    // the native window while open
    void* window = nullptr;
    Core::CEventProvider statusEvent;
    Core::CEventProvider stateChangedEvent;
};

} // namespace Orvel::Audio::Plugin

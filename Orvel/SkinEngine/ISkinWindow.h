#pragma once

#include "Orvel/Core/IEventProvider.h"

namespace Orvel::Graphics
{
class I2DGraphics;
}

namespace Orvel::SkinEngine
{

class ISkinUI;

// What a skin's root element sets on the window that shows it, and what the
// editor reads back. A null text stores an empty text.
class ISkinWindow
{
public:
    virtual void SetAuthor(const char* text) = 0;
    virtual void SetComment(const char* text) = 0;
    virtual void SetSkinName(const char* text) = 0;
    // The skin's own language version.
    virtual void SetLanguageVersion(const char* text) = 0;
    // The language version of the engine that read the skin.
    virtual void SetEngineLanguageVersion(const char* text) = 0;
    // Whether the parse report shows information messages.
    virtual void SetShowInfo(bool show) = 0;
    // Whether the parse report shows warnings.
    virtual void SetShowWarnings(bool show) = 0;
    virtual ISkinUI& GetSkinUI() = 0;
    // 0: the skin's timers run on the window's GUI-thread timers; 1 and 2: on
    // a timer thread whose ticks are carried to the GUI thread.
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsSkinLoaded() const = 0;
    // Notified when a build succeeds and when a loaded skin unloads.
    virtual Core::IEventProvider& GetSkinLoadedEvent() = 0;
    // Takes ownership of the graphics (null: none) drawn under the window's
    // children, deletes the previous one and sizes the new one to the window.
    virtual void SetBackground(Graphics::I2DGraphics* background) = 0;
    // 0 to 1 (mapped to alphas 35 to 255 of the top-level window).
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual ~ISkinWindow() {}
};

} // namespace Orvel::SkinEngine

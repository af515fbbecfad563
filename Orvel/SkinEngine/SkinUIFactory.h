#pragma once

// The driver of a skin file's two passes and the handler of its root element
// "SKIN". Windows only (it owns the SKIN element handler); included by
// "_win32" files.

#include <memory>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"

namespace Orvel::GUI
{
class CResourcesManager;
class IWidget;
} // namespace Orvel::GUI

namespace Orvel::Layout
{
class IGroupLayoutCell;
}

namespace Orvel::SkinEngine
{

class CSkinParser;
class CSkinUIElementsHandler;
class ISkinWindow;

class CSkinUIFactory
{
public:
    // Not owned: log, parser, owner and resources manager. Builds the element
    // handler over the owner's skin UI, gives it a fresh state and registers
    // the SKIN handlers and the parse table with the parser.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* owner,
                   GUI::CResourcesManager* resources);
    ~CSkinUIFactory();
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

    // The pre-parse pass: collects the identifiers the skin refers to.
    bool PreParseSkin(const char* path);
    // The parse pass (after a pre-parse pass of its own unless one has just
    // succeeded on the same file): creates the skin's model objects, widgets
    // and cells.
    bool ParseSkin(const char* path);

    // The root element.
    bool OpenSkin(const Containers::IConstNamedAttributes& attributes);
    bool CloseSkin();

    // Registers the SKIN handlers and the parse table again (nothing cleared).
    void RegisterHandlers();
    // A fresh default state of the element handler.
    void ResetHandlerState();

    CSkinUIElementsHandler& GetElementsHandler() { return *m_handler; }
    bool IsPreParsed() const { return m_preParsed; }
    bool IsLightRoot() const { return m_lightRoot; }

private:
    void PrepareParser();

    Core::IMessageLog* m_log;
    CSkinParser* m_parser;
    bool m_preParsed = false;
    // The file of the last successful pre-parse pass.
    Core::CCharString m_preParsedPath;
    ISkinWindow* m_owner;
    bool m_lightRoot = false;
    std::unique_ptr<CSkinUIElementsHandler> m_handler;
};

} // namespace Orvel::SkinEngine

#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Core/Command.h"
#include "Orvel/Graphics/FontDescription.h"
#include "Orvel/Graphics/IFont_win32.h"

namespace Orvel::Graphics
{

class CFontManager;

// A GDI font made from the description (ANSI character set, string output
// precision, stroke clip precision); the caller owns it.
HFONT CreateFontFromDescription(const IFontDescription& description);

// A font that owns its GDI font and makes it again, on the next GetHandle,
// whenever its description changes.
class CFont : public CFontDescription, public virtual IFont
{
public:
    // No handle yet.
    explicit CFont(const IFontDescription& description);
    // The description only; the copy makes its own handle.
    CFont(const CFont& other);
    // The default description, then Attach(handle).
    explicit CFont(HFONT handle);
    CFont& operator=(const CFont&) = delete;
    ~CFont() override;

    using CFontDescription::Assign;
    // The description of the other font.
    virtual void Assign(const CFont& other);
    virtual void Assign(const IFont& other);
    // Deletes the current handle and takes the given one over; the description
    // is read from it (the defaults for null).
    virtual void Attach(HFONT handle);
    // Makes sure a handle exists and hands it to the caller, who owns it; the
    // font keeps none.
    virtual HFONT Detach();

    IFont* Clone() const override;
    HFONT GetHandle() override;
    HFONT GetHandle() const override;

private:
    void OnDescriptionChanged();
    void StartListening();

    mutable HFONT handle = nullptr;
    // The handle no longer matches the description.
    mutable bool dirty = true;
    Orvel::Core::TCommand<CFont> changeListener;
};

// A font that borrows its GDI font from the font manager, which shares one GDI
// font between all shared fonts of equal description. The handle is borrowed
// on the first GetHandle and after each change of the description; the caller
// must not delete it. The manager must outlive the font.
class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    // The default description.
    explicit CSharedFont(CFontManager* manager);
    // The same manager and description; no handle yet.
    CSharedFont(const CSharedFont& other);
    CSharedFont(CFontManager* manager, const IFontDescription& description);
    CSharedFont& operator=(const CSharedFont&) = delete;
    // Gives a borrowed handle back to the manager.
    ~CSharedFont() override;

    IFont* Clone() const override;
    // Null without a manager.
    HFONT GetHandle() override;
    HFONT GetHandle() const override;

private:
    void OnDescriptionChanged();
    void StartListening();

    CFontManager* manager;
    mutable HFONT handle = nullptr;
    // The description the handle was acquired for: what is released.
    mutable CFontDescription acquiredFor;
    mutable bool stale = true;
    Orvel::Core::TCommand<CSharedFont> changeListener;
};

} // namespace Orvel::Graphics

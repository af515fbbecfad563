#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IOffscreen_win32.h"
#include "Orvel/Graphics/SharedGDIHandle_win32.h"

namespace Orvel::Graphics
{

// An off-screen that owns its bitmap through a shared handle record.
class COffscreen : public IOffscreen
{
public:
    // A record with a null handle.
    COffscreen();
    COffscreen(const COffscreen&) = delete;
    COffscreen& operator=(const COffscreen&) = delete;
    ~COffscreen() override;

    // Releases the current record and owns the given bitmap through a new one.
    void Attach(HBITMAP handle);

    HBITMAP GetHandle() const override;
    HBITMAP GetHandle() override;
    C2DSize GetSize() const override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) override;

private:
    void ReleaseRecord();

    CSharedGDIHandle* m_record = nullptr;
};

// An off-screen on a device-dependent bitmap compatible with the reference's DC
// (the screen's without a reference); no bitmap when width or height is 0.
class CDDBOffscreen : public COffscreen
{
public:
    CDDBOffscreen(const C2DSize& size, const IDrawSurface* reference);
};

} // namespace Orvel::Graphics

/*
 * Decides whether a native window wants a key for itself: WantsKey gets the dialog code from the
 * default processing, and WantsKeyWithCode tests the key against the flags in it.
 */
#include "Orvel/GUI/Targets.h"

#include "Orvel/GUI/Events.h"

namespace Orvel::GUI
{

namespace
{
constexpr uint32_t kGetDialogCode = 0x0087; // WM_GETDLGCODE
constexpr uint32_t kWantArrows = 0x1, kWantTab = 0x2, kWantAllKeys = 0x4, kHasSetSel = 0x8,
                   kDefPushButton = 0x10, kUndefPushButton = 0x20, kRadioButton = 0x40, kWantChars = 0x80,
                   kButton = 0x2000;
} // namespace

bool CNativeKeyboardTarget::WantsKeyWithCode(int key, uint32_t code)
{
    if (code & kWantAllKeys)
        return true;
    // Decided before the single keys: with this flag everything but Return and Escape is wanted,
    // and Tab only on request. So 0x89 takes a space although no button flag is set.
    if (code & kHasSetSel)
    {
        switch (key)
        {
        case eKeyReturn:
        case eKeyEscape:
            return false;
        case eKeyTab:
            return (code & kWantTab) != 0;
        default:
            return true;
        }
    }
    switch (key)
    {
    case eKeyCharacter:
        return (code & kWantChars) != 0;
    case eKeyReturn:
        return (code & kDefPushButton) != 0;
    case eKeySpace:
        return (code & (kButton | kDefPushButton | kUndefPushButton | kRadioButton)) != 0;
    case eKeyTab:
        return (code & kWantTab) != 0;
    case eKeyUp:
    case eKeyDown:
    case eKeyLeft:
    case eKeyRight:
        return (code & kWantArrows) != 0;
    default:
        return false;
    }
}

bool CNativeKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    const INativeEvent& native = event.GetNativeEvent();
    // The lParam of 0 means that no MSG comes with the question, only the key in wParam.
    CWin32NativeEvent query(native.GetHandle(), kGetDialogCode, native.GetWParam(), 0);
    m_windowProc.CallDefault(query);
    // The flags tested all fit in the low 16 bits; the rest of the result is dropped.
    const uint32_t code = uint32_t(uint64_t(query.GetResult()) & 0xFFFF);
    return WantsKeyWithCode(event.GetKey(), code);
}

} // namespace Orvel::GUI

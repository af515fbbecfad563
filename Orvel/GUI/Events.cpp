#include "Orvel/GUI/Events.h"

namespace Orvel::GUI
{

namespace
{
constexpr uint32_t kCharMessage = 0x0102; // WM_CHAR
constexpr uint64_t kLeftButton = 0x0001, kRightButton = 0x0002, kMiddleButton = 0x0010,
                   kExtraButton1 = 0x0020, kExtraButton2 = 0x0040;
constexpr int16_t Low16(uint64_t value)
{
    return int16_t(uint16_t(value & 0xFFFF));
}
constexpr int16_t High16(uint64_t value)
{
    return int16_t(uint16_t((value >> 16) & 0xFFFF));
}
} // namespace

int KeyCodeFromVirtualKey(uint32_t virtualKey)
{
    switch (virtualKey)
    {
    case 13:
        return eKeyReturn;
    case 32:
        return eKeySpace;
    case 9:
        return eKeyTab;
    case 27:
        return eKeyEscape;
    case 16:
        return eKeyShift;
    case 18:
        return eKeyAlt;
    case 38:
        return eKeyUp;
    case 40:
        return eKeyDown;
    case 37:
        return eKeyLeft;
    case 39:
        return eKeyRight;
    case 33:
        return eKeyPageUp;
    case 34:
        return eKeyPageDown;
    case 46:
        return eKeyDelete;
    case 8:
        return eKeyBackspace;
    default:
        return eKeyOther;
    }
}

bool IsModifierKeyDown(int modifier)
{
#ifdef _WIN32
    int key = 0;
    switch (modifier)
    {
    case eModifierAlt:
        key = VK_MENU;
        break;
    case eModifierShift:
        key = VK_SHIFT;
        break;
    case eModifierControl:
        key = VK_CONTROL;
        break;
    default:
        key = 0;
        break;
    }
    return (uint16_t(GetKeyState(key)) & 0x8000) != 0;
#else
    (void)modifier;
    return false;
#endif
}

Core::C2DPoint PointFromLParam(LPARAM lParam)
{
    return Core::C2DPoint(Low16(uint64_t(lParam)), High16(uint64_t(lParam)));
}

Graphics::C2DSize CWin32SizeEvent::GetSize() const
{
    const uint64_t lParam = uint64_t(GetNativeEvent().GetLParam());
    return Graphics::C2DSize(Low16(lParam), High16(lParam));
}

Core::C2DRectangle CWin32OpenEvent::GetRectangle() const
{
#ifdef _WIN32
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(GetNativeEvent().GetLParam());
    if (!create)
        return Core::C2DRectangle();
    return Core::C2DRectangle(create->x, create->y, create->cx, create->cy);
#else
    return Core::C2DRectangle();
#endif
}

int CWin32KeyEvent::GetKey() const
{
    if (GetNativeEvent().GetMessage() == kCharMessage)
        return eKeyCharacter;
    return KeyCodeFromVirtualKey(uint32_t(GetNativeEvent().GetWParam()));
}

char CWin32KeyEvent::GetCharacter() const
{
    if (GetNativeEvent().GetMessage() == kCharMessage)
        return char(GetNativeEvent().GetWParam() & 0xFF);
    return char(-1);
}

bool CWin32MouseEvent::IsButtonDown(int button) const
{
    const uint64_t flags = uint64_t(GetNativeEvent().GetWParam());
    switch (button)
    {
    case eButtonLeft:
        return (flags & kLeftButton) != 0;
    case eButtonRight:
        return (flags & kRightButton) != 0;
    case eButtonMiddle:
        return (flags & kMiddleButton) != 0;
    case eButtonExtra:
        return (flags & (kExtraButton1 | kExtraButton2)) != 0;
    default:
        return false;
    }
}

bool CWin32MouseEvent::IsAnyButtonDown() const
{
    const uint64_t flags = uint64_t(GetNativeEvent().GetWParam());
    return (flags & (kLeftButton | kRightButton | kMiddleButton | kExtraButton1 | kExtraButton2)) != 0;
}

int CWin32MouseWheelEvent::GetDelta() const
{
    // integer division truncates toward zero
    return High16(uint64_t(GetNativeEvent().GetWParam())) / 120;
}

} // namespace Orvel::GUI

#pragma once

#include <cstdint>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValue.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{
class IFont;
}

namespace Orvel::GUI::Widgets
{

// A native single-line edit box over a text value (not owned). It shows the
// value's text and follows its changes; the text goes into the value on
// Enter, on focus loss and, with update-on-change set, on every edit. The
// focus begins a capture of the value, its loss ends it.
class CTextEditBoxBase : public CWidget
{
public:
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value);
    ~CTextEditBoxBase() override;

    virtual bool Create(IWidget* parent);
    bool CreateInWidget(IWidget* parent) override { return Create(parent); }
    void HandleMessage(INativeEvent& event) override;
    // Also puts the value's text into the control when it shows another one.
    void Invalidate() override;

    // The control's text; the box owns the buffer, valid until the next call.
    const char* GetText();
    DataModel::TICaptureValue<const char*>& GetValue() { return m_value; }
    // Notified after Enter has written the text.
    Core::IEventProvider& GetEnteredEvent() { return m_enteredEvent; }

    void SetTextColor(const Graphics::CRGBColor& color);
    void SetTextBackgroundColor(const Graphics::CRGBColor& color);
    void SetBackgroundColor(const Graphics::CRGBColor& color);
    const Graphics::CRGBColor& GetTextColor() const { return m_textColor; }
    const Graphics::CRGBColor& GetTextBackgroundColor() const { return m_textBackgroundColor; }
    const Graphics::CRGBColor& GetBackgroundColor() const { return m_backgroundColor; }
    // Keeps a copy of the font; given to the control now and at creation.
    void SetFont(const Graphics::IFont& font);
    Graphics::IFont* GetFont() const { return m_font; }
    // Write every edit into the value (true after construction).
    void SetUpdateOnChange(bool update) { m_updateOnChange = update; }
    bool IsUpdateOnChange() const { return m_updateOnChange; }
    // The sunken edge; used at creation (true after construction).
    void SetClientEdge(bool clientEdge) { m_clientEdge = clientEdge; }
    bool HasClientEdge() const { return m_clientEdge; }
    void SelectAll();

private:
    void OnValueChanged();
    void WriteText();
    void BeginCapture();
    void EndCapture();
    void SetControlText(const char* text);
    void DeleteBrush();

    DataModel::TICaptureValue<const char*>& m_value;
    Core::TCommand<CTextEditBoxBase> m_valueListener;
    std::vector<char> m_buffer;
    bool m_updating = false;
    bool m_updateOnChange = true;
    Core::CEventProvider m_enteredEvent;
    Graphics::CRGBColor m_textColor;
    Graphics::CRGBColor m_backgroundColor;
    Graphics::CRGBColor m_textBackgroundColor;
    HBRUSH m_brush = nullptr;
    Graphics::IFont* m_font = nullptr;
    bool m_clientEdge = true;
    // the box began a capture that it has not ended yet
    bool m_capturing = false;
};

} // namespace Orvel::GUI::Widgets

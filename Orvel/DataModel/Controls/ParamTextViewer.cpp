/*
 * Keeps a string in step with a parameter. Value, descriptor and converter changes all end in
 * Update, which formats the value afresh and notifies only when the string differs, while the
 * parameter's capture events are passed on as the viewer's own. The control adds the way back,
 * from typed text through a number held to the range into the parameter. Its writable pointer and
 * the base's read-only one must name the same parameter.
 */
#include "Orvel/DataModel/Controls/ParamTextViewer.h"

#include <memory>

namespace Orvel::DataModel::Controls
{

CBaseParamTextViewer::CBaseParamTextViewer(TConstParam& param) : CBaseParamTextViewer(&param) {}

CBaseParamTextViewer::CBaseParamTextViewer(TConstParam* newParam)
    : param(newParam ? newParam : &placeholderParam), updateListener(this, &Core::IUpdate::Update),
      captureBeginListener(this, &CBaseParamTextViewer::OnCaptureBegin),
      captureEndListener(this, &CBaseParamTextViewer::OnCaptureEnd),
      infoListener(this, &CBaseParamTextViewer::OnInfoChanged)
{
    CBaseParamTextViewer::Connect(*param);
    if (Objects::IsWholeNumberKind(param->GetInfo().GetType()))
        converter.SetFormat("%.0f");
    converter.GetChangedEvent().AddListener(&updateListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    RemoveListeners();
    converter.GetChangedEvent().RemoveListener(&updateListener);
}

void CBaseParamTextViewer::RemoveListeners()
{
    param->GetValueChangedEvent().RemoveListener(&updateListener);
    param->GetCaptureBeginEvent().RemoveListener(&captureBeginListener);
    param->GetCaptureEndEvent().RemoveListener(&captureEndListener);
    param->GetInfo().GetInfoChangedEvent().RemoveListener(&infoListener);
}

void CBaseParamTextViewer::Connect(TConstParam& newParam)
{
    // The old parameter must let go before the pointer moves, or it would go on driving this text.
    RemoveListeners();
    param = &newParam;
    param->GetValueChangedEvent().AddListener(&updateListener);
    param->GetCaptureBeginEvent().AddListener(&captureBeginListener);
    param->GetCaptureEndEvent().AddListener(&captureEndListener);
    param->GetInfo().GetInfoChangedEvent().AddListener(&infoListener);
    converter.SetParamInfo(param->GetInfo());
    Update();
}

void CBaseParamTextViewer::OnInfoChanged()
{
    converter.SetParamInfo(param->GetInfo());
    Update();
}

void CBaseParamTextViewer::Update()
{
    if (!HasParam())
        return;
    // The converter hands over an array that owned frees on both ways out; a null result shows as
    // an empty string.
    char* formatted = nullptr;
    converter.ValueToText(param->GetValue(), formatted);
    std::unique_ptr<char[]> owned(formatted);
    const char* newText = formatted ? formatted : "";
    if (text == newText)
        return;
    text.Assign(newText);
    valueChangedEvent.Notify();
}

CParamTextControl::CParamTextControl(TParam* param)
    : CBaseParamTextViewer(static_cast<TConstParam*>(param)), controlled(param ? param : &GetPlaceholder())
{
    CBaseParamTextViewer::Connect(*controlled);
}

CParamTextControl::~CParamTextControl() {}

void CParamTextControl::Connect(TParam& param)
{
    // Set first because the base Connect can notify, and a listener may then ask for the
    // controlled parameter.
    controlled = &param;
    CBaseParamTextViewer::Connect(param);
}

void CParamTextControl::SetValue(const char* typed)
{
    if (!HasParam())
        return;
    double number = 0.0;
    bool read = false;
    if (typed)
        read = Core::CCharString(typed).ToDouble(number);
    // Update compares against this raw text, so with a range of 0 to 10 a typed "12" sets 10 and
    // is then replaced by the formatted 10.
    text.Assign(typed ? typed : "");
    if (read)
    {
        const Objects::IConstParamInfo& info = controlled->GetInfo();
        float value = float(number);
        // NaN does not compare and becomes the minimum.
        value = value > info.GetMin() ? value : info.GetMin();
        value = value < info.GetMax() ? value : info.GetMax();
        controlled->SetValue(value);
    }
    NotifyValueChanged();
    Update();
}

void CParamTextControl::BeginCapture()
{
    // No capture state is kept here; the parameter's own events come back through the base's
    // listeners.
    if (HasParam())
        controlled->BeginCapture();
}

void CParamTextControl::EndCapture()
{
    if (HasParam())
        controlled->EndCapture();
}

} // namespace Orvel::DataModel::Controls

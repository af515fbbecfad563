#include "Orvel/DataModel/Objects/CaptureParamToStringLink.h"

#include <memory>

namespace Orvel::DataModel::Objects
{

CCaptureParamToStringLink::CCaptureParamToStringLink()
    : CCaptureParamToStringLinkBase(nullptr), refreshCommand(this, &CCaptureParamToStringLink::Refresh)
{
    converter.GetChangedEvent().AddListener(&refreshCommand);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    converter.GetChangedEvent().RemoveListener(&refreshCommand);
}

void CCaptureParamToStringLink::Refresh()
{
    if (!triggerOnModify && !bindingSource)
        Update();
}

void CCaptureParamToStringLink::Update()
{
    if (!source || !target)
        return;
    char* text = nullptr;
    converter.ValueToText(source->GetValue(), text);
    const std::unique_ptr<char[]> owned(text);
    target->SetValue(text ? text : "");
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    // The new binding writes nothing by itself: the enable sequence that
    // follows writes an enabled link, a disabled one stays silent.
    bindingSource = true;
    if (source)
        converter.SetParamInfo(source->GetInfo());
    else
        converter.SetParamInfo(CParamInfo(eParamContinuous, 0.0f, 0.0f));
    bindingSource = false;
}

} // namespace Orvel::DataModel::Objects

#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/CaptureObjectLink.h"
#include "Orvel/DataModel/Objects/ParamDataToText.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Objects
{

typedef TBaseCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                               TICaptureObject<const char*, IConstStringInfo>>
    CCaptureParamToStringLinkBase;

// Writes the text of a float parameter into a text object: the parameter's
// value goes through a converter bound to a copy of the parameter's
// descriptor (number format "%.1f", template "{text_value} {unit}" until the
// creator changes them). A change of the converter's settings rewrites the
// target at once (enabled or not) unless trigger-on-modify is set; binding
// the converter to a new source writes nothing by itself. Wiring, enabling,
// pausing and gestures are those of every link.
class CCaptureParamToStringLink : public CCaptureParamToStringLinkBase
{
public:
    CCaptureParamToStringLink();
    ~CCaptureParamToStringLink() override;

    // The converter, for the creator to set format, template, significant
    // digits and value suffix.
    CParamDataToText& GetConverter() { return converter; }

    // Update unless trigger-on-modify is set (run by every change of the
    // converter).
    void Refresh();

    // Writes the converted source value into the target (an empty text when
    // the converter gives none); nothing without source or target.
    void Update() override;

protected:
    // Binds the converter to a copy of the new source's descriptor, or to an
    // empty continuous descriptor (range 0 to 0) without a source.
    void OnSourceChanged() override;

private:
    CParamDataToText converter;
    Core::TCommand<CCaptureParamToStringLink> refreshCommand;
    bool bindingSource = false;
};

} // namespace Orvel::DataModel::Objects

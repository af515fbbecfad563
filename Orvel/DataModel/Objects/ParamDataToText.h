#pragma once

#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::DataModel::Objects
{

// A converter bound to a whole descriptor: besides "{value}" its template
// knows "{unit}", "{min}", "{max}", "{default}", "{comment}", "{name}" and
// "{text_value}" (the text of the descriptor's own converter). It keeps its
// own copy of the descriptor it is bound to.
class CParamDataToText : public CParamValueToText
{
public:
    // Template "{text_value} {unit}", format "%.1f"; bound to an empty
    // continuous descriptor.
    CParamDataToText();
    // Copies template and number settings; the copy is bound to an empty
    // descriptor until it is bound.
    CParamDataToText(const CParamDataToText& other);
    CParamDataToText& operator=(const CParamDataToText&) = delete;
    ~CParamDataToText() override;

    void ValueToText(float value, char*& text) const override;
    IParamValueToText* Clone() const override;

    // Copies the descriptor into the bound one (which notifies its own
    // listeners), then notifies the converter's change event.
    void SetParamInfo(const IConstParamInfo& info);
    const CParamInfo& GetParamInfo() const { return boundInfo; }

private:
    CParamInfo boundInfo;
};

} // namespace Orvel::DataModel::Objects

#pragma once

namespace Orvel::DataModel::Objects
{

// Turns a parameter value into the text that widgets, tooltips and text links
// show. Implementations inherit it virtually.
class IParamValueToText
{
public:
    // Writes into 'text' a new NUL-terminated text allocated with new[]; the
    // caller owns it and frees it with delete[]. The text is never null (it
    // may be empty). The converter is not changed by the call.
    virtual void ValueToText(float value, char*& text) const = 0;
    // A new converter with the same settings, owned by the caller.
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() {}
};

} // namespace Orvel::DataModel::Objects

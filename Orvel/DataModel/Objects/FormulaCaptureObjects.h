#pragma once

#include "Orvel/Core/MessageLog.h"
#include "Orvel/DataModel/Objects/ParametrizedCaptureObject.h"

// The formula objects of skins built from their formula texts with the
// parametrized formula builders: every name of the text that is not a
// built-in name or a declared variable becomes a variable to bind with
// AddParameter. A text that does not build (null, a syntax error, a node that
// cannot be built) is reported to the log as an error, when a log is given,
// and gives an object without variables whose value is the default of its
// descriptor. The new object belongs to the caller.

namespace Orvel::DataModel::Objects
{

CFormulaCaptureParam* CreateFormulaCaptureParam(const char* formula, Core::IMessageLog* log);
// xName: the curve's variable (null: "x").
CFormulaCaptureCurve* CreateFormulaCaptureCurve(const char* formula, const char* xName,
                                                Core::IMessageLog* log);
// xName and yName: the surface's variables (null: "x" and "y").
CFormulaCaptureSurface* CreateFormulaCaptureSurface(const char* formula, const char* xName, const char* yName,
                                                    Core::IMessageLog* log);

} // namespace Orvel::DataModel::Objects

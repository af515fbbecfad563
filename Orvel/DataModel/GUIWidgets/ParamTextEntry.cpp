#include "Orvel/DataModel/GUIWidgets/ParamTextEntry.h"

#include <cstring>

namespace Orvel::DataModel::GUIWidgets
{

void CParamTextEntry::SetValue(const char* typed)
{
    const char* shown = control.GetValue();
    if (std::strcmp(typed ? typed : "", shown ? shown : "") == 0)
        return;
    control.SetValue(typed);
}

} // namespace Orvel::DataModel::GUIWidgets

/*
 * Names the proxy types for float parameters, strings, curves and surfaces, each in a read-only
 * and a read/write form. The faces come first because they are template arguments of the proxies
 * below. A read-only proxy is built on the constant face of its kind, a read/write proxy on the
 * writable and the constant face together.
 */
#pragma once

#include "Orvel/DataModel/CaptureValueMTProxy.h"
#include "Orvel/DataModel/ObjectMTProxy.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ProxyValueHolders.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"

// The multi-thread proxies of the four value kinds, read-only and read/write.
// The plug-in editor picks the class by the face that the published object
// offers and hands the proxy, owned, through its proxy face.

namespace Orvel::DataModel::Objects
{

// The first argument is the type in which a value is passed: floats by value, strings as a
// pointer, curves and surfaces as a const reference to their function interface. The descriptor
// type is the constant one in the writable faces too.
typedef TIConstCaptureObject<float, IConstParamInfo> TConstParamFace;
typedef TICaptureObject<float, IConstParamInfo> TParamFace;
typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TConstCurveFace;
typedef TICaptureObject<const Math::IFunction&, IConstCurveInfo> TCurveFace;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TConstSurfaceFace;
typedef TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TSurfaceFace;
typedef TIConstCaptureObject<const char*, IConstStringInfo> TConstStringFace;
typedef TICaptureObject<const char*, IConstStringInfo> TStringFace;

// Parameters and strings use the value templates, which also take the value type and a holder
// class.
typedef TConstCaptureValueMTProxy<TConstParamFace, IConstParamInfo, float, CParamFloatValueHolder>
    CConstCaptureParamMTProxy;
typedef TCaptureValueMTProxy<TParamFace, TConstParamFace, IConstParamInfo, float, CParamFloatValueHolder>
    CCaptureParamMTProxy;
typedef TConstCaptureValueMTProxy<TConstStringFace, IConstStringInfo, const char*, CStringValueHolder>
    CConstCaptureStringMTProxy;
typedef TCaptureValueMTProxy<TStringFace, TConstStringFace, IConstStringInfo, const char*, CStringValueHolder>
    CCaptureStringMTProxy;
// Curves and surfaces use the object templates instead: these take no holder, and the function
// interface is given bare, without the const reference of the faces.
typedef TConstObjectMTProxy<TConstCurveFace, IConstCurveInfo, Math::IFunction> CConstCaptureCurveMTProxy;
typedef TObjectMTProxy<TCurveFace, TConstCurveFace, IConstCurveInfo, Math::IFunction> CCaptureCurveMTProxy;
typedef TConstObjectMTProxy<TConstSurfaceFace, IConstSurfaceInfo, Math::IBinaryFunction>
    CConstCaptureSurfaceMTProxy;
typedef TObjectMTProxy<TSurfaceFace, TConstSurfaceFace, IConstSurfaceInfo, Math::IBinaryFunction>
    CCaptureSurfaceMTProxy;

} // namespace Orvel::DataModel::Objects

/*
 * Maps a parameter value to a widget position and back. Going forward, the value is normalized
 * over the range, linearly or by logarithm, passed through the inverse response, reversed, rounded
 * to a counted position, then zoomed and shifted; the way back undoes this in the opposite order
 * with the curve. Both directions share factors computed ahead by UpdateFromParamInfo and the zoom
 * and offset setters, which must refresh them before notifying, since listeners may map values at
 * once.
 */
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"

#include "Orvel/Math/Function.h"
#include "Orvel/Math/ResponseCurves.h"

#include <climits>
#include <cmath>

namespace Orvel::DataModel::Controls
{

namespace
{

bool IsNaN(float x)
{
    return x != x;
}

// (int)x with truncation toward zero, for any float: NaN gives 0 and values
// beyond the int range give its nearest end.
int TruncateToInt(double x)
{
    if (x != x)
        return 0;
    // Casting a double outside the int range is undefined, so both ends are tested before the
    // cast.
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return int(x);
}

// (float)(int)x without the int: truncation toward zero.
float TruncateFloat(float x)
{
    return std::trunc(x);
}

} // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
    : info(&info), curve(&Math::CIdentityFunction::GetSharedInstance()),
      inverse(&Math::CIdentityFunction::GetSharedInstance()),
      infoListener(this, &CParamViewerConfig::UpdateFromParamInfo)
{
    // Connect starts by removing the listener from info, so the initializer has to set that
    // pointer first.
    Connect(info);
}

CParamViewerConfig::~CParamViewerConfig()
{
    info->GetInfoChangedEvent().RemoveListener(&infoListener);
}

void CParamViewerConfig::Connect(const Objects::IConstParamInfo& newInfo)
{
    info->GetInfoChangedEvent().RemoveListener(&infoListener);
    info = &newInfo;
    info->GetInfoChangedEvent().AddListener(&infoListener);
    UpdateFromParamInfo();
    paramChangedEvent.Notify();
}

int CParamViewerConfig::GetNaturalPositionsCount() const
{
    switch (info->GetType())
    {
    case Objects::eParamContinuous:
        return -1;
    case Objects::eParamInteger:
        // Both ends count, hence the added 1: a range of 0 to 10 has 11 positions.
        return TruncateToInt(info->GetMax() - info->GetMin() + 1.0f);
    case Objects::eParamSwitch:
    case Objects::eParamTrigger:
        return 2;
    default:
        return -1;
    }
}

void CParamViewerConfig::StorePositionsCount(int count)
{
    if (info->GetType() != Objects::eParamContinuous)
    {
        // With 11 natural positions, requests for 50 and for -1 both store 11, while 5 is kept.
        const int natural = GetNaturalPositionsCount();
        if (count > natural || count < 0)
            count = natural;
    }
    if (count == positionsCount)
        return;
    if (count == 0)
        count = 1;
    else if (count < 0)
        count = -1;
    positionsCount = count;
}

void CParamViewerConfig::UpdateFromParamInfo()
{
    // An unset count takes the new natural one and a larger count is cut down to it; a smaller one
    // stays, so 5 survives a change from 11 natural positions to 21.
    int count = positionsCount;
    const int natural = GetNaturalPositionsCount();
    if (positionsCount == -1)
        count = natural;
    else if (positionsCount > natural && natural != -1)
        count = natural;
    StorePositionsCount(count);

    min = info->GetMin();
    max = info->GetMax();
    // The factors start at 0, so an empty range sends every finite value to normalized 0 without a
    // division by zero.
    linearFactor = 0.0f;
    logFactor = 0.0f;
    if (max != min)
        linearFactor = 1.0f / (max - min);
    // With min at 0 the ratio keeps its earlier number, which goes unused because IsLogRangeUsable
    // tests min first.
    if (min != 0.0f)
    {
        rangeRatio = max / min;
        if (rangeRatio != 1.0f)
            logFactor = 1.0f / std::log(rangeRatio);
    }
    configChangedEvent.Notify();
}

bool CParamViewerConfig::IsLogRangeUsable() const
{
    // A range of -1 to 1 gives ratio -1 and is rejected, while -20 to -2 gives 0.1 and is usable;
    // the finite checks catch overflow and NaN.
    return min != 0.0f && rangeRatio > 0.0f && std::isfinite(rangeRatio) && std::isfinite(logFactor);
}

void CParamViewerConfig::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
        return;
    reverse = newReverse;
    reverseChangedEvent.Notify();
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseFunctions(const Math::IFunction& newCurve,
                                              const Math::IFunction& newInverse)
{
    // Both pointers change before the single notification, so a listener never maps with halves of
    // two different pairs.
    curve = &newCurve;
    inverse = &newInverse;
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseCurve(int index)
{
    Math::FunctionsLibrary::GetResponseCurve(index, curve, inverse);
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool newLogScale)
{
    if (newLogScale == logScale)
        return;
    logScale = newLogScale;
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(float newZoom)
{
    if (newZoom == zoom)
        return;
    // A NaN zoom counts as one below 1.
    zoom = newZoom > 1.0f ? newZoom : 1.0f;
    // At zoom 4 and offset 0.5 the shift is 1.5, so the window shows the part from 0.375 to 0.625.
    // SetOffset has to recompute the shift too, as it depends on both settings.
    inverseZoom = 1.0f / zoom;
    zoomShift = (zoom - 1.0f) * offset;
    zoomChangedEvent.Notify();
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetOffset(float newOffset)
{
    if (newOffset == offset)
        return;
    offset = newOffset;
    zoomShift = (zoom - 1.0f) * offset;
    offsetChangedEvent.Notify();
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetZoomPositions(bool newZoomPositions)
{
    if (newZoomPositions == zoomPositions)
        return;
    zoomPositions = newZoomPositions;
    configChangedEvent.Notify();
}

void CParamViewerConfig::SetPositionsCount(int count)
{
    const int old = positionsCount;
    StorePositionsCount(count);
    // The stored counts are compared, not the request: a switch asked for 5 positions stays at 2
    // and nothing is notified.
    if (positionsCount != old)
        configChangedEvent.Notify();
}

int CParamViewerConfig::GetPositionsCount()
{
    if (zoomPositions || positionsCount < 0)
        return positionsCount;
    // Here the steps multiply with the zoom and keep their spacing on screen: 11 positions at zoom
    // 4 become 41.
    return TruncateToInt(double(float(positionsCount - 1) * zoom) + 1.0);
}

float CParamViewerConfig::GetVisiblePositionsCount()
{
    if (positionsCount < 0)
        return -1.0f;
    return float(double(float(GetPositionsCount() - 1) * inverseZoom) + 1.0);
}

void CParamViewerConfig::ResetPositionsCount()
{
    SetPositionsCount(GetNaturalPositionsCount());
}

float CParamViewerConfig::GetDefaultPosition(bool clamp)
{
    return ValueToPosition(info->GetDefault(), clamp);
}

float CParamViewerConfig::GetMinPosition(bool clamp)
{
    // Reversing puts the range's max at the low end, so the ends swap here.
    return ValueToPosition(reverse ? info->GetMax() : info->GetMin(), clamp);
}

float CParamViewerConfig::GetMaxPosition(bool clamp)
{
    return ValueToPosition(reverse ? info->GetMin() : info->GetMax(), clamp);
}

float CParamViewerConfig::ValueToPosition(float value, bool clamp)
{
    float x;
    if (!logScale)
        x = (value - min) * linearFactor;
    else if (!IsLogRangeUsable())
        x = 0.0f;
    else
    {
        // For a range of 20 to 20000 the ratio is 1000, and the value 200 gives ln(10) / ln(1000),
        // about 0.333.
        const float quotient = value / min;
        if (quotient > 0.0f)
            x = std::log(quotient) * logFactor;
        else if (IsNaN(quotient))
            x = 0.0f;
        else
            // The value lies on the other side of zero: the end nearest zero.
            x = std::fabs(min) <= std::fabs(max) ? 0.0f : 1.0f;
    }
    if (IsNaN(x))
        x = 0.0f;

    float y = reverse ? 1.0f - inverse->Evaluate(x) : inverse->Evaluate(x);
    if (IsNaN(y))
        y = 0.0f;

    if (positionsCount != -1)
    {
        const int count = GetPositionsCount();
        // Rounds to the nearest step: with 11 positions, 0.234 gives 2.84, cut to 2, then 0.2. A
        // single position gives 0.
        y = TruncateFloat(float(count - 1) * y + 0.5f);
        if (count > 1)
            y = y / float(count - 1);
    }

    float position = y * zoom - zoomShift;
    if (clamp)
    {
        if (IsNaN(position))
            return 0.0f;
        position = position < 1.0f ? position : 1.0f;
        position = position > 0.0f ? position : 0.0f;
    }
    return position;
}

// The position is not clamped here; SetParamPosition holds it to 0..1 before calling.
float CParamViewerConfig::PositionToValue(float position)
{
    float u = (position + zoomShift) * inverseZoom;
    if (IsNaN(u))
        u = 0.0f;

    // The same step grid as in ValueToPosition, so both directions settle on the same positions.
    const int count = GetPositionsCount();
    if (count > 1)
        u = TruncateFloat(float(count - 1) * u + 0.5f) / float(count - 1);
    else if (count == 1)
        u = 0.0f;

    float y = reverse ? curve->Evaluate(1.0f - u) : curve->Evaluate(u);
    if (IsNaN(y))
        y = 0.0f;

    float value;
    if (!logScale)
        value = (max - min) * y + min;
    else if (!IsLogRangeUsable())
        value = 0.0f;
    else
        value = std::pow(rangeRatio, y) * min;

    switch (info->GetType())
    {
    case Objects::eParamContinuous:
        return value;
    case Objects::eParamSwitch:
    case Objects::eParamTrigger:
    {
        const float infoMin = info->GetMin();
        const float infoMax = info->GetMax();
        return value > (infoMax - infoMin) * 0.5f ? infoMax : infoMin;
    }
    default:
        // Rounds halves away from zero: 2.6 becomes 3 and -2.6 becomes -3, where adding 0.5 to
        // both would turn -2.6 into -2.
        return value > 0.0f ? TruncateFloat(value + 0.5f) : TruncateFloat(value - 0.5f);
    }
}

} // namespace Orvel::DataModel::Controls

#pragma once

#include <cstdint>

namespace Orvel::DataModel::GUIWidgets
{

// The frame of a film strip of 'frameCount' frames that shows position p
// (0..1): the nearest frame, halves upwards. A count below 1 counts as 1.
inline int32_t FrameForPosition(float p, int32_t frameCount)
{
    const int32_t n = frameCount < 1 ? 1 : frameCount;
    if (!(p > 0.0f))
        return 0;
    if (p > 1.0f)
        p = 1.0f;
    return int32_t(p * float(n - 1) + 0.5f);
}

// A frame count as the widgets keep it: at least 1 (the strip is divided by it).
inline int32_t SanitizeFrameCount(int32_t count)
{
    return count < 1 ? 1 : count;
}

// The motion factor of drags and continuous steps: 1, or 1 / ratio in fine mode.
inline float FineFactor(bool fineMode, int ratio)
{
    return fineMode && ratio > 0 ? 1.0f / float(ratio) : 1.0f;
}

// One key or wheel step: one position of a stepped binder (effective count
// above 1), else k / pixel range for a continuous one, else 0. A single
// position has no step.
inline float StepSize(float effectiveCount, float fineFactor, float pixelRange)
{
    if (effectiveCount > 0.0f)
        return effectiveCount > 1.0f ? 1.0f / (effectiveCount - 1.0f) : 0.0f;
    if (pixelRange != 0.0f)
        return fineFactor / pixelRange;
    return 0.0f;
}

} // namespace Orvel::DataModel::GUIWidgets

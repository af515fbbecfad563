#pragma once

#include <cstdint>

namespace Orvel::DataModel::GUIWidgets
{

// Pixel coordinates of graphs are held to this magnitude, so that a curve far
// beyond its axis range still gives coordinates the surface can clip.
constexpr float MaxGraphCoordinate = 4194304.0f;

// v held to +-MaxGraphCoordinate; NaN gives 0.
float ClampGraphCoordinate(float v);

// The pixel of a coordinate: trunc(v + 0.5) towards zero, on the held value.
int32_t RoundPixel(float v);

// The truncation of a held value.
int32_t TruncPixel(float v);

// Where the samples of a curve graph lie along the independent axis.
struct SCurveSampling
{
    // Number of samples (0 when nothing is drawn).
    int32_t count = 0;
    // Distance between two samples, in pixels.
    float step = 0.0f;
};

// The samples of a curve graph: 'positions' is the x axis's visible positions
// count (-1 without one), 'length' the graph's extent along the independent
// axis, 'otherLength' the extent across it (horizontal graph: width and
// height), 'rate' the samples per pixel. Nothing is drawn (count 0) when the
// step is not above 0 or fewer than 2 samples result, and when the
// independent extent is below 2 pixels (a range of 0 pixels), or, with a
// positions count, when the other extent is. Counts above
// 'maxCount' are held to it, spread over the whole axis.
SCurveSampling ComputeCurveSampling(float positions, int32_t length, int32_t otherLength, float rate,
                                    int32_t maxCount);

// Graduation indices of an axis: graduation k lies at position p0 + k * step
// (k > 0 beyond the origin, k < 0 before it). The first index at or beyond
// which the graduations may be visible: graduations before it lie wholly
// before position -margin. Used to skip far off-screen graduations.
int64_t FirstGraduationIndex(float p0, float step, float margin);

} // namespace Orvel::DataModel::GUIWidgets

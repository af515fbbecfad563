/*
 * Turns a parameter's timed automation segments into a value, a slope and a curvature for a given
 * time. AddSegments keeps the list sorted, which the binary search in FindSegment relies on;
 * Evaluate uses that search to pick a segment and computes from it. SetValue and the capture calls
 * compete with the evaluated value, and PublishEffective settles which one wins and stores it in
 * the atomic that readers use without the lock. GatherChangeTimes reports the frames where
 * segments start or end, in list order, so a caller that needs them ascending sorts them
 * afterwards.
 */
#include "OrvelExt/DXPlugin/ParamEnvelope.h"

#include "Orvel/Core/AutoLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace OrvelExt::DXPlugin
{

namespace
{

constexpr double kUnitSeconds = 1e-7; // one time unit in seconds
constexpr double kPi = 3.14159265358979323846;

bool SameBits(const MP_ENVELOPE_SEGMENT& a, const MP_ENVELOPE_SEGMENT& b)
{
    // A comparison of bytes, not numbers: 0.0 and -0.0 count as different here.
    return std::memcmp(&a, &b, sizeof(MP_ENVELOPE_SEGMENT)) == 0;
}

// By start; segments with equal starts are ordered by their bytes, so that
// identical segments end up side by side.
bool SegmentBefore(const MP_ENVELOPE_SEGMENT& a, const MP_ENVELOPE_SEGMENT& b)
{
    if (a.rtStart != b.rtStart)
        return a.rtStart < b.rtStart;
    // The byte order has no numeric meaning; it only has to be consistent, so that std::unique in
    // AddSegments, which sees neighbours only, finds the duplicates.
    return std::memcmp(&a, &b, sizeof(MP_ENVELOPE_SEGMENT)) < 0;
}

// Into [min, max] of a table entry (an entry whose limits are the wrong way
// round limits nothing).
float ClampToRange(float x, const MP_PARAMINFO& info)
{
    if (!(info.mpdMinValue <= info.mpdMaxValue))
        return x;
    if (x < info.mpdMinValue)
        return info.mpdMinValue;
    if (x > info.mpdMaxValue)
        return info.mpdMaxValue;
    return x;
}

bool HasNaNValue(const MP_ENVELOPE_SEGMENT& s)
{
    return s.valStart != s.valStart || s.valEnd != s.valEnd;
}

// Treats two NaNs as equal, so that a NaN following a NaN is not reported as a change.
bool SameFloat(float a, float b)
{
    if (a != a && b != b)
        return true;
    return a == b;
}

} // namespace

// ---- CChangeTimes ------------------------------------------------------------

bool CChangeTimes::Reserve(size_t wanted)
{
    if (wanted <= capacity)
        return true;
    // Keeps the byte size of the array from wrapping round.
    if (wanted > std::numeric_limits<size_t>::max() / sizeof(int64_t))
        return false;
    std::unique_ptr<int64_t[]> grown(new (std::nothrow) int64_t[wanted]);
    if (!grown)
        return false;
    // The old array is replaced only after the copy, so a failed allocation leaves the list
    // intact. Before the first growth there is no array to copy from.
    if (count > 0)
        std::memcpy(grown.get(), data.get(), count * sizeof(int64_t));
    data = std::move(grown);
    capacity = wanted;
    return true;
}

bool CChangeTimes::Add(int64_t frame)
{
    // Room grows 16, 32, 64 and so on, so a long run of additions causes few reallocations.
    if (count == capacity && !Reserve(capacity < 16 ? 16 : capacity * 2))
        return false;
    data[count++] = frame;
    return true;
}

void CChangeTimes::Sort()
{
    if (count > 1)
        std::sort(data.get(), data.get() + count);
}

// ---- helpers -------------------------------------------------------------------

int64_t RoundToInt64(double value)
{
    // llround has no defined result for NaN or for values beyond the range, so those are settled
    // before it is reached.
    if (value != value)
        return 0;
    // 2^63: the first double beyond the range
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::llround(value));
}

// ---- CParamEnvelope ----------------------------------------------------------

CParamEnvelope::CParamEnvelope()
{
    // Until SetInfo runs, both range limits are 0, so SetValue would clamp any number to 0.
    std::memset(&info, 0, sizeof(info));
}

CParamEnvelope::~CParamEnvelope() = default;

void CParamEnvelope::SetInfo(const SParamInfoEntry& entry)
{
    Orvel::Core::CAutoLock hold(lock);
    info = entry;
}

// The caller holds the lock, so no other store can come between the load and the store, and a
// relaxed load is enough. The release store pairs with the acquire load in GetEffectiveValue.
bool CParamEnvelope::PublishEffective()
{
    const float now = (set || captured) ? setValue : value;
    const float before = effective.load(std::memory_order_relaxed);
    effective.store(now, std::memory_order_release);
    return !SameFloat(before, now);
}

bool CParamEnvelope::SetValue(float newValue)
{
    if (newValue != newValue)
        return false;
    Orvel::Core::CAutoLock hold(lock);
    if (newValue < info.info.mpdMinValue)
        newValue = info.info.mpdMinValue;
    if (newValue > info.info.mpdMaxValue)
        newValue = info.info.mpdMaxValue;
    set = true;
    setValue = newValue;
    // The evaluated value follows the set one, so when the set flag is later cleared the parameter
    // continues from here and does not jump back to an older value.
    value = newValue;
    slope = 0.0;
    curvature = 0.0;
    return PublishEffective();
}

bool CParamEnvelope::BeginCapture()
{
    Orvel::Core::CAutoLock hold(lock);
    // Freezes the value only if nothing is frozen yet; a repeated begin therefore keeps the first
    // one. Evaluate may go on moving the value during the capture, but the effective value stays
    // put.
    if (!set && !captured)
        setValue = value;
    captured = true;
    return PublishEffective();
}

bool CParamEnvelope::EndCapture()
{
    Orvel::Core::CAutoLock hold(lock);
    // Without a set value, the effective value returns to whatever Evaluate last computed, which
    // may differ from the frozen one.
    captured = false;
    return PublishEffective();
}

HRESULT CParamEnvelope::AddSegments(const MP_ENVELOPE_SEGMENT* added, uint64_t addedCount,
                                    uint32_t sampleRate)
{
    if (addedCount == 0)
        return S_OK;
    if (!added)
        return E_POINTER;
    Orvel::Core::CAutoLock hold(lock);
    const uint64_t total = uint64_t(segments.size()) + addedCount;
    // The first test catches a 64-bit sum that wrapped round.
    if (total < addedCount || total > uint64_t(segments.max_size()))
        return E_OUTOFMEMORY;
    // a value that is not a number has no place in the parameter's range
    for (uint64_t i = 0; i < addedCount; ++i)
        if (HasNaNValue(added[i]))
            return E_INVALIDARG;
    // All the room is taken before the first push_back, so the loop below cannot fail halfway and
    // leave some of the new segments in the list.
    try
    {
        segments.reserve(size_t(total));
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::length_error&)
    {
        return E_OUTOFMEMORY;
    }

    // the earliest new start, moved down to a whole sample
    REFERENCE_TIME earliest = added[0].rtStart;
    for (uint64_t i = 0; i < addedCount; ++i)
    {
        segments.push_back(added[i]);
        earliest = std::min(earliest, added[i].rtStart);
    }
    std::sort(segments.begin(), segments.end(), SegmentBefore);

    if (sampleRate > 0)
    {
        const double f = double(sampleRate) * kUnitSeconds;
        // Time to whole frame and back. At 44100 Hz, f is 0.00441: a start of 1000 is 4.41 frames,
        // cut to 4, and 4 / 0.00441 + 0.5 is cut to 907.
        const double frames = std::trunc(double(earliest) * f);
        const REFERENCE_TIME start = RoundToInt64(std::trunc(frames / f + 0.5));
        const ptrdiff_t i = FindSegment(segments.data(), segments.size(), start);
        // Index i is also the number of segments before the found one, so this range drops exactly
        // those and keeps the segment found.
        if (i >= 1 && start < lastEvaluatedTime)
            segments.erase(segments.begin(), segments.begin() + i);
    }

    segments.erase(std::unique(segments.begin(), segments.end(), SameBits), segments.end());
    return S_OK;
}

void CParamEnvelope::Flush(REFERENCE_TIME start, REFERENCE_TIME end)
{
    Orvel::Core::CAutoLock hold(lock);
    // The range is half-open: a segment that ends exactly at 'start' or begins exactly at 'end'
    // stays.
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [start, end](const MP_ENVELOPE_SEGMENT& s)
                                  { return s.rtEnd > start && s.rtStart < end; }),
                   segments.end());
    lastEvaluatedTime = 0;
    // With no segments left, the current value is held as a set value, so the effective value does
    // not move.
    if (segments.empty() && !set && !captured)
    {
        set = true;
        setValue = value;
        PublishEffective();
    }
}

// The list must be sorted by start. With starts 0, 100 and 200 and the last end at 300, time 150
// leaves the search at 2 and gives index 1; time -5 leaves it at 0 and gives -1.
ptrdiff_t CParamEnvelope::FindSegment(const MP_ENVELOPE_SEGMENT* sorted, size_t count, REFERENCE_TIME time)
{
    if (count == 0)
        return -1;
    if (time >= sorted[count - 1].rtEnd)
        return ptrdiff_t(count - 1);
    // the last segment whose start is at or before 'time'
    size_t low = 0;
    size_t high = count;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (sorted[middle].rtStart <= time)
            low = middle + 1;
        else
            high = middle;
    }
    return ptrdiff_t(low) - 1;
}

bool CParamEnvelope::Evaluate(REFERENCE_TIME time, uint32_t sampleRate)
{
    Orvel::Core::CAutoLock hold(lock);
    if (segments.empty() || sampleRate == 0)
        return false;
    curved = true;
    const ptrdiff_t found = FindSegment(segments.data(), segments.size(), time);
    // Before the first segment the value stays as it is and only its movement stops.
    if (found < 0)
    {
        slope = 0.0;
        curvature = 0.0;
    }
    else
    {
        // the segment's values limited to the parameter's range, as a set
        // value is: the block never receives a value beyond it
        MP_ENVELOPE_SEGMENT s = segments[size_t(found)];
        s.valStart = ClampToRange(s.valStart, info.info);
        s.valEnd = ClampToRange(s.valEnd, info.info);
        // Past the segment its end value holds. The set flag is not cleared here, so a value set
        // by hand still wins until a segment covers the time.
        if (time > s.rtEnd)
        {
            value = s.valEnd;
            slope = 0.0;
            curvature = 0.0;
        }
        else
        {
            // A segment covering the time takes over from a set value; an open capture still wins
            // in PublishEffective.
            set = false;
            // in double: the difference of two times need not fit in 64 bits
            const double duration = (double(s.rtEnd) - double(s.rtStart)) * kUnitSeconds;
            // A segment of no length would make the divisions below divide by zero.
            if (duration == 0.0)
            {
                value = s.valStart;
                slope = 0.0;
                curvature = 0.0;
            }
            else
            {
                // x is the position in the segment from 0 to 1, and n its length in samples: 0.01
                // s at 48000 Hz gives 480.
                const double x = (double(time) - double(s.rtStart)) * kUnitSeconds / duration;
                const double n = duration * double(sampleRate);
                const double delta = double(s.valEnd) - double(s.valStart);
                switch (s.iCurve)
                {
                case MP_CURVE_JUMP:
                    value = s.valStart;
                    slope = 0.0;
                    curvature = 0.0;
                    break;
                case MP_CURVE_LINEAR:
                    value = float(double(s.valStart) + x * delta);
                    slope = delta / n;
                    curvature = 0.0;
                    break;
                case MP_CURVE_SQUARE:
                    value = float(double(s.valStart) + delta * x * x);
                    // Slope is the step to the next sample and curvature the change of that step.
                    // With delta 1, n 4 and x 0, the slope is 0.0625 and the curvature 0.125, so
                    // the values run 0, 0.0625, 0.25, as (k/4) squared does.
                    slope = (2.0 * x + 1.0 / n) * delta / n;
                    curvature = 2.0 * delta / (n * n);
                    break;
                case MP_CURVE_INVSQUARE:
                {
                    // The square curve mirrored about the end: xi runs from -1 to 0, giving the
                    // start value at x = 0 and the end value at x = 1.
                    const double xi = x - 1.0;
                    value = float(double(s.valEnd) + -delta * xi * xi);
                    slope = (2.0 * xi + 1.0 / n) * -delta / n;
                    curvature = 2.0 * -delta / (n * n);
                    break;
                }
                default: // sine and any other type
                    // The sine's step does not change by a constant amount, so slope and curvature
                    // are left untouched and this flag tells the reader not to count on them.
                    curved = false;
                    value = float(double(s.valStart) + delta * (1.0 + std::sin((x - 0.5) * kPi)) / 2.0);
                    break;
                }
            }
        }
    }
    // Only moves forward, until Flush resets it; AddSegments compares new starts against it.
    lastEvaluatedTime = std::max(lastEvaluatedTime, time);
    return PublishEffective();
}

bool CParamEnvelope::GatherChangeTimes(int64_t first, int64_t end, uint32_t sampleRate,
                                       CChangeTimes& times) const
{
    Orvel::Core::CAutoLock hold(lock);
    if (sampleRate == 0)
        return true;
    const double f = double(sampleRate) * kUnitSeconds;
    for (const MP_ENVELOPE_SEGMENT& s : segments)
    {
        // At 48000 Hz a time of 1000000 (0.1 s) becomes frame 4800. Frames shared by neighbouring
        // segments are added twice.
        const int64_t ends[2] = {RoundToInt64(double(s.rtStart) * f), RoundToInt64(double(s.rtEnd) * f)};
        for (int64_t frame : ends)
            if (frame >= first && frame < end && !times.Add(frame))
                return false;
    }
    return true;
}

SEnvelopeState CParamEnvelope::GetState() const
{
    Orvel::Core::CAutoLock hold(lock);
    SEnvelopeState state;
    // Worked out under the lock together with the other fields, so the whole state belongs to one
    // moment.
    state.effectiveValue = (set || captured) ? setValue : value;
    state.value = value;
    state.slope = slope;
    state.curvature = curvature;
    state.curved = curved;
    state.set = set;
    state.captured = captured;
    return state;
}

size_t CParamEnvelope::GetSegmentCount() const
{
    Orvel::Core::CAutoLock hold(lock);
    return segments.size();
}

bool CParamEnvelope::GetSegment(size_t index, MP_ENVELOPE_SEGMENT& segment) const
{
    Orvel::Core::CAutoLock hold(lock);
    if (index >= segments.size())
        return false;
    segment = segments[index];
    return true;
}

REFERENCE_TIME CParamEnvelope::GetLastEvaluatedTime() const
{
    Orvel::Core::CAutoLock hold(lock);
    return lastEvaluatedTime;
}

} // namespace OrvelExt::DXPlugin

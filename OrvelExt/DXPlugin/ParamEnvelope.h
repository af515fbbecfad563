#pragma once

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "Orvel/System/CriticalSection.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelExt::DXPlugin
{

// One entry of the automation object's parameter table: the description a
// host reads, and an optional enumeration text (names separated by ",").
struct SParamInfoEntry
{
    MP_PARAMINFO info;
    uint32_t filler;
    const WCHAR* enumText;
};
static_assert(sizeof(void*) != 8 || sizeof(SParamInfoEntry) == 160, "a table entry is 160 bytes");

// A list of stream positions (sample frames) at which automation changes.
// It grows only when more positions arrive than it has room for, so a list
// that is kept across buffers stops allocating once it is large enough.
class CChangeTimes
{
public:
    CChangeTimes() = default;
    CChangeTimes(const CChangeTimes&) = delete;
    CChangeTimes& operator=(const CChangeTimes&) = delete;

    // Makes room for 'capacity' positions, keeping the current ones; false
    // when the memory cannot be had (the list is then unchanged).
    bool Reserve(size_t capacity);
    // Appends a position, growing the list when it is full; false when it
    // cannot grow.
    bool Add(int64_t frame);
    // Empties the list; its room stays.
    void Clear() { count = 0; }
    // Sorts the positions ascending.
    void Sort();

    size_t GetCount() const { return count; }
    size_t GetCapacity() const { return capacity; }
    int64_t operator[](size_t index) const { return data[index]; }
    const int64_t* GetData() const { return data.get(); }

private:
    std::unique_ptr<int64_t[]> data;
    size_t count = 0;
    size_t capacity = 0;
};

// What the processor reads of an envelope for a buffer.
struct SEnvelopeState
{
    // The set value while the set or captured flag holds, else the value.
    float effectiveValue;
    float value;
    double slope;
    double curvature;
    bool curved;
    bool set;
    bool captured;
};

// Rounds to the nearest whole number (halves away from zero); NaN gives 0 and
// values beyond the 64-bit range give its ends.
int64_t RoundToInt64(double value);

// The automation envelope of one parameter: the host's timed segments, sorted
// by start, and the parameter's value. Its critical section covers the
// segments and every value field; the effective value is also kept in one
// atomic word, so that reading it needs no lock.
//
// Times are in 100-nanosecond units; sample rates in Hz (0 disables every
// time conversion: nothing is evaluated or gathered).
class CParamEnvelope
{
public:
    CParamEnvelope();
    CParamEnvelope(const CParamEnvelope&) = delete;
    CParamEnvelope& operator=(const CParamEnvelope&) = delete;
    ~CParamEnvelope();

    // Stores a copy of the parameter's table entry (before any other use).
    void SetInfo(const SParamInfoEntry& entry);
    const SParamInfoEntry& GetInfo() const { return info; }

    // Clamps the value into the entry's range and sets it directly: the set
    // flag holds, value and set value take it, slope and curvature become 0.
    // True when the effective value changed; a NaN changes nothing.
    bool SetValue(float newValue);
    // The effective value, read without the lock.
    float GetEffectiveValue() const { return effective.load(std::memory_order_acquire); }

    // Marks an edit in progress (the set value wins); a capture that begins
    // while no value is set freezes the set value at the current value.
    // True when the effective value changed.
    bool BeginCapture();
    // Ends the edit. True when the effective value changed.
    bool EndCapture();

    // Adds segments (copied), sorts the list by start and keeps one of each
    // run of identical segments. When the earliest new start (moved down to a
    // whole sample) lies before the last evaluated time, the segments that
    // precede the one holding it are dropped. E_POINTER for a missing array;
    // E_INVALIDARG when a segment value is NaN; E_OUTOFMEMORY when the list
    // cannot grow (the envelope is then unchanged in both cases).
    // Segment values are limited to the entry's range when evaluated.
    HRESULT AddSegments(const MP_ENVELOPE_SEGMENT* added, uint64_t addedCount, uint32_t sampleRate);
    // Removes every segment that overlaps [start, end).
    void Flush(REFERENCE_TIME start, REFERENCE_TIME end);

    // Evaluates the envelope at 'time' when it has segments. True when the
    // effective value changed.
    bool Evaluate(REFERENCE_TIME time, uint32_t sampleRate);
    // Appends to 'times' every segment start and end, converted to frames,
    // that lies in [first, end). False when the list cannot grow.
    bool GatherChangeTimes(int64_t first, int64_t end, uint32_t sampleRate, CChangeTimes& times) const;

    SEnvelopeState GetState() const;
    size_t GetSegmentCount() const;
    // Segment 'index' (sorted order); false when there is none.
    bool GetSegment(size_t index, MP_ENVELOPE_SEGMENT& segment) const;
    REFERENCE_TIME GetLastEvaluatedTime() const;

    // The segment for 'time' in a sorted list: the last one when 'time' is at
    // or after its end, else the last one starting at or before 'time'; -1
    // when there is none.
    static ptrdiff_t FindSegment(const MP_ENVELOPE_SEGMENT* sorted, size_t count, REFERENCE_TIME time);

private:
    // Under the lock: publishes the effective value; true when it changed.
    bool PublishEffective();

    mutable Orvel::System::CCriticalSection lock;
    SParamInfoEntry info;
    std::vector<MP_ENVELOPE_SEGMENT> segments;
    float value = 0.0f;
    double slope = 0.0;
    double curvature = 0.0;
    bool curved = true;
    bool set = false;
    bool captured = false;
    float setValue = 0.0f;
    REFERENCE_TIME lastEvaluatedTime = 0;
    std::atomic<float> effective{0.0f};
};

} // namespace OrvelExt::DXPlugin

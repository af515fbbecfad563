#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/System/CriticalSection.h"

#include <atomic>

namespace Orvel::DataModel::Objects
{

// The value cells of a multi-thread parameter proxy (see
// TConstCaptureValueMTProxy): the current float of the proxy side and the
// pending float last read from the target side, both lock-free atomics. An
// unordered comparison (NaN) counts as equal, so a NaN is never taken over.
//
// Each side stores its own cell before it reads the other one, and the proxy
// side reads the pending float again after each take-over: a change that the
// target side compared against the previous current value is taken over by
// the update that is already running.
class CParamFloatValueHolder
{
public:
    float GetCurrent() const { return current.load(); }

    void Init(float value);
    bool StorePending(float value);
    bool TakePending();
    bool Write(float value);
    void UndoWrite();

    static bool Differs(float a, float b) { return a < b || a > b; }

private:
    std::atomic<float> current{0.0f};
    std::atomic<float> pending{0.0f};
    // Proxy side only.
    float beforeWrite = 0.0f;
};

// The value cells of a multi-thread text proxy: the current text of the
// proxy side (read there without a lock) and, under the pending lock, the
// text last read from the target and a copy of the current text, against
// which the target side compares. Texts are copied outside the lock and moved
// in and out under it, except the copy that the proxy side takes of a new
// text: each side holds the lock for at most one copy.
class CStringValueHolder
{
public:
    CStringValueHolder();
    ~CStringValueHolder();

    CStringValueHolder(const CStringValueHolder&) = delete;
    CStringValueHolder& operator=(const CStringValueHolder&) = delete;

    // Never null; valid until the current text next changes.
    const char* GetCurrent() const { return current.GetText(); }

    void Init(const char* value);
    bool StorePending(const char* value);
    bool TakePending();
    bool Write(const char* value);
    void UndoWrite();

private:
    // Proxy side: the pending lock's copy of the current text follows it.
    void MirrorCurrent();

    Core::CCharString current;
    // Proxy side only: the text before the last Write that changed it.
    Core::CCharString beforeWrite;
    System::CCriticalSection pendingLock;
    Core::CCharString pending;
    Core::CCharString mirror;
    bool hasPending = false;
};

} // namespace Orvel::DataModel::Objects

#pragma once

#include "Orvel/System/CriticalSection.h"

namespace Orvel::System
{

// A bool guarded by its own lock: take the lock (it is an ILock) around every
// read and write of the value.
class CLockableBool : public CCriticalSection
{
public:
    CLockableBool() = default;

    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

} // namespace Orvel::System

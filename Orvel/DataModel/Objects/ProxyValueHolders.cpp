#include "Orvel/DataModel/Objects/ProxyValueHolders.h"

#include "Orvel/Core/AutoLock.h"

#include <utility>

namespace Orvel::DataModel::Objects
{

void CParamFloatValueHolder::Init(float value)
{
    current.store(value);
    pending.store(value);
}

bool CParamFloatValueHolder::StorePending(float value)
{
    pending.store(value);
    return Differs(value, current.load());
}

bool CParamFloatValueHolder::TakePending()
{
    bool changed = false;
    for (;;)
    {
        const float value = pending.load();
        if (!Differs(value, current.load()))
            return changed;
        current.store(value);
        changed = true;
    }
}

bool CParamFloatValueHolder::Write(float value)
{
    const float previous = current.load();
    if (!Differs(value, previous))
        return false;
    beforeWrite = previous;
    current.store(value);
    return true;
}

void CParamFloatValueHolder::UndoWrite()
{
    current.store(beforeWrite);
}

CStringValueHolder::CStringValueHolder() {}

CStringValueHolder::~CStringValueHolder() {}

void CStringValueHolder::Init(const char* value)
{
    current = value;
    Core::CCharString copy(current);
    Core::CCharString mirrorCopy(current);
    Core::CAutoLock guard(pendingLock);
    std::swap(pending, copy);
    std::swap(mirror, mirrorCopy);
    hasPending = false;
}

bool CStringValueHolder::StorePending(const char* value)
{
    Core::CCharString copy(value);
    bool differs = false;
    {
        Core::CAutoLock guard(pendingLock);
        std::swap(pending, copy);
        hasPending = true;
        differs = pending != mirror;
    }
    // 'copy' now holds the previous pending text, freed outside the lock.
    return differs;
}

bool CStringValueHolder::TakePending()
{
    Core::CCharString taken;
    {
        Core::CAutoLock guard(pendingLock);
        if (!hasPending)
            return false;
        std::swap(taken, pending);
        hasPending = false;
        mirror = taken;
    }
    if (taken == current)
        return false;
    current = std::move(taken);
    return true;
}

bool CStringValueHolder::Write(const char* value)
{
    if (current == value)
        return false;
    // The previous buffer stays alive in beforeWrite: 'value' may point into it.
    beforeWrite = std::move(current);
    current = value;
    MirrorCurrent();
    return true;
}

void CStringValueHolder::UndoWrite()
{
    current = std::move(beforeWrite);
    MirrorCurrent();
}

void CStringValueHolder::MirrorCurrent()
{
    Core::CCharString copy(current);
    Core::CAutoLock guard(pendingLock);
    std::swap(mirror, copy);
}

} // namespace Orvel::DataModel::Objects

/*
 * Keeps each output curve as an owned clone, so streaming and editor code exchange copies and
 * never share a function object. A factory is filled by Initialize, after which CreateCurve and
 * SetFunction clone and swap under the shared lock. The collection hands one lock to all its
 * factories, which lets PublishDirtyCurves replace several curves in a single locked pass and
 * notify in a second pass after unlocking.
 */
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// One static instance serves every factory without a curve info, so the returned reference stays
// valid after the call.
const DataModel::Objects::IConstCurveInfo& EmptyCurveInfo()
{
    static const DataModel::Objects::CCurveInfo info;
    return info;
}

std::unique_ptr<Math::IFunction> CloneOf(const Math::IFunction* function)
{
    return std::unique_ptr<Math::IFunction>(function ? function->Clone() : nullptr);
}

} // namespace

CFunctionContainer::CFunctionContainer(const CFunctionContainer& other)
    : m_function(CloneOf(other.m_function.get()))
{
}

// Without the self check, an assignment to itself would only replace the function by a clone of
// itself, invalidating pointers from GetFunction.
CFunctionContainer& CFunctionContainer::operator=(const CFunctionContainer& other)
{
    if (this != &other)
        m_function = CloneOf(other.m_function.get());
    return *this;
}

CFunctionContainer::~CFunctionContainer() {}

void CFunctionContainer::SetFunction(const Math::IFunction& function)
{
    // The clone is made first: the function may be the held one.
    std::unique_ptr<Math::IFunction> clone(function.Clone());
    m_function = std::move(clone);
}

// The base is default-constructed on purpose: its copy constructor would clone the other's
// function before the lock is taken.
CMTCaptureCurveFactory::CMTCaptureCurveFactory(const CMTCaptureCurveFactory& other)
    : CFunctionContainer(), m_lock(other.m_lock), m_curveInfo(other.m_curveInfo)
{
    if (m_lock)
        m_lock->Lock();
    m_function = CloneOf(other.m_function.get());
    if (m_lock)
        m_lock->Unlock();
}

CMTCaptureCurveFactory& CMTCaptureCurveFactory::operator=(const CMTCaptureCurveFactory& other)
{
    if (this == &other)
        return *this;
    // The two locks are taken one after the other, never nested. Factories of one collection share
    // a lock, so nesting would lock it twice, and with different locks two opposite assignments
    // could block each other.
    Core::ILock* lock = other.m_lock;
    if (lock)
        lock->Lock();
    std::unique_ptr<Math::IFunction> clone = CloneOf(other.m_function.get());
    if (lock)
        lock->Unlock();
    if (m_lock)
        m_lock->Lock();
    m_function = std::move(clone);
    if (m_lock)
        m_lock->Unlock();
    m_lock = lock;
    m_curveInfo = other.m_curveInfo;
    return *this;
}

CMTCaptureCurveFactory::~CMTCaptureCurveFactory() {}

void CMTCaptureCurveFactory::Initialize(const DataModel::Objects::IConstCurveInfo* curveInfo,
                                        const Math::IFunction* function, Core::ILock* lock)
{
    // Cloning needs no lock here because the source is the caller's function. m_lock is set before
    // Lock(), so the swap already runs under the new lock.
    std::unique_ptr<Math::IFunction> clone = CloneOf(function);
    m_curveInfo = curveInfo;
    m_lock = lock;
    Lock();
    m_function = std::move(clone);
    Unlock();
}

const DataModel::Objects::IConstCurveInfo& CMTCaptureCurveFactory::GetCurveInfo() const
{
    return m_curveInfo ? *m_curveInfo : EmptyCurveInfo();
}

const DataModel::Objects::IConstCurveInfo& CMTCaptureCurveFactory::GetCurveInfo()
{
    return m_curveInfo ? *m_curveInfo : EmptyCurveInfo();
}

Math::IFunction* CMTCaptureCurveFactory::CreateCurve()
{
    Lock();
    Math::IFunction* copy = m_function ? m_function->Clone() : nullptr;
    Unlock();
    return copy;
}

void CMTCaptureCurveFactory::BeginCapture()
{
    // exchange returns the previous mark: the first begin gets false and notifies, a second gets
    // true and leaves. EndCapture mirrors this.
    if (m_captured.exchange(true))
        return;
    m_captureBeginEvent.Notify();
}

void CMTCaptureCurveFactory::EndCapture()
{
    if (!m_captured.exchange(false))
        return;
    m_captureEndEvent.Notify();
}

void CMTCaptureCurveFactory::SetFunction(const Math::IFunction& function)
{
    // Cloned under the lock: the function may be the held one. The previous
    // function is deleted and the listeners run after the lock is released.
    Lock();
    std::unique_ptr<Math::IFunction> previous;
    {
        std::unique_ptr<Math::IFunction> clone(function.Clone());
        previous = std::move(m_function);
        m_function = std::move(clone);
    }
    Unlock();
    // Reset by hand so that the old function is gone before the listeners run, not at the end of
    // the method.
    previous.reset();
    m_changeEvent.Notify();
}

void CMTCaptureCurveFactory::Lock()
{
    if (m_lock)
        m_lock->Lock();
}

void CMTCaptureCurveFactory::Unlock()
{
    if (m_lock)
        m_lock->Unlock();
}

CConstMTCaptureCurveFactories::CConstMTCaptureCurveFactories(
    const Containers::TIVector<DataModel::Objects::IConstCurveInfo>& curveInfos,
    const Containers::TIConstValueVector<const Math::IFunction&>& curves, Core::ILock* lock)
    : m_lock(lock)
{
    const int count = curveInfos.GetCount();
    SetSize(count > 0 ? count : 0);
    const int curveCount = curves.GetCount();
    // With 3 curve infos and 2 curves, factory 2 gets a null function and its CreateCurve answers
    // null until one is set.
    for (int i = 0; i < GetCount(); ++i)
        GetElement(i).Initialize(curveInfos.GetAt(i), i < curveCount ? &curves.GetValue(i) : nullptr, lock);
}

CConstMTCaptureCurveFactories::~CConstMTCaptureCurveFactories() {}

void CConstMTCaptureCurveFactories::PublishDirtyCurves(
    const Containers::TIConstValueVector<const Math::IFunction&>& curves,
    Containers::TIVector<Core::IDirty>& dirty)
{
    // The shortest of the three lists sets the range: 4 factories, 3 curves and 5 flags give 3,
    // and flags 3 and 4 stay untouched.
    int count = GetCount();
    if (curves.GetCount() < count)
        count = curves.GetCount();
    if (dirty.GetCount() < count)
        count = dirty.GetCount();
    // Taken once for the whole pass, which is why the loop calls StoreFunction, which does not
    // lock, and not SetFunction, which would take the same lock again.
    if (m_lock)
        m_lock->Lock();
    for (int i = 0; i < count; ++i)
    {
        const Core::IDirty* flag = dirty.GetAt(i);
        if (flag && flag->IsDirty())
            GetElement(i).StoreFunction(curves.GetValue(i));
    }
    if (m_lock)
        m_lock->Unlock();
    // The flags were left set by the first pass because they tell this one which factories to
    // notify.
    for (int i = 0; i < count; ++i)
    {
        Core::IDirty* flag = dirty.GetAt(i);
        if (!flag || !flag->IsDirty())
            continue;
        GetElement(i).NotifyCurveChanged();
        flag->ClearDirty();
    }
}

} // namespace Orvel::Audio::Plugin

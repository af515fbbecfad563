#pragma once

#include <atomic>
#include <memory>

#include "Orvel/Containers/ValueVector.h"
#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/Lock.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/Objects/CurveFactory.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/System/MTEventProvider.h"

namespace Orvel::Audio::Plugin
{

// Owns one function; replacing it deletes the previous one. No lock.
class CFunctionContainer
{
public:
    CFunctionContainer() = default;
    // Holds a clone of the other's function (none when it has none).
    CFunctionContainer(const CFunctionContainer& other);
    CFunctionContainer& operator=(const CFunctionContainer& other);
    virtual ~CFunctionContainer();

    // Stores a clone of the function in place of the current one.
    void SetFunction(const Math::IFunction& function);
    // The held function, or null.
    const Math::IFunction* GetFunction() const { return m_function.get(); }

protected:
    std::unique_ptr<Math::IFunction> m_function;
};

// One output curve of the DSP block, handed from the streaming thread to the
// editor: the held function is touched only under the shared lock (the
// plug-in core's), replaced by the streaming thread and copied by readers on
// their own threads. The three events are multi-thread event providers. The
// capture marks come from one thread (the editor's); the captured flag is
// atomic, so proxies on other threads may read it.
class CMTCaptureCurveFactory : public CFunctionContainer,
                               public virtual DataModel::Objects::ICaptureCurveFactory,
                               public virtual Core::ILock
{
public:
    // No curve info, no function, no lock: set them with Initialize.
    CMTCaptureCurveFactory() = default;
    // Copies the curve info and the lock and holds a clone of the other's
    // function; listeners and the captured flag are not copied.
    CMTCaptureCurveFactory(const CMTCaptureCurveFactory& other);
    CMTCaptureCurveFactory& operator=(const CMTCaptureCurveFactory& other);
    ~CMTCaptureCurveFactory() override;

    // Sets the descriptor (not owned), a clone of the first function (none for
    // null) and the shared lock (not owned, may be null).
    void Initialize(const DataModel::Objects::IConstCurveInfo* curveInfo, const Math::IFunction* function,
                    Core::ILock* lock);

    // IConstCurveFactory. Without a curve info, an empty descriptor of the
    // factory's own is answered.
    const DataModel::Objects::IConstCurveInfo& GetCurveInfo() const override;
    const DataModel::Objects::IConstCurveInfo& GetCurveInfo() override;
    // A clone of the held function made under the lock, owned by the caller;
    // null when no function is held.
    Math::IFunction* CreateCurve() override;
    Core::IEventProvider& GetCurveChangedEvent() override { return m_changeEvent; }

    // IConstCapture / ICapture: a second begin or end in a row does nothing.
    Core::IEventProvider& GetCaptureBeginEvent() override { return m_captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return m_captureEndEvent; }
    bool IsCaptured() const override { return m_captured.load(); }
    void BeginCapture() override;
    void EndCapture() override;

    // Replaces the held function by a clone of 'function' under the lock,
    // then notifies the change event outside the lock.
    void SetFunction(const Math::IFunction& function);
    // ICurveFactory: the same as SetFunction.
    void SetCurve(const Math::IFunction& function) override { SetFunction(function); }

    // The hand-over of a caller that already holds the shared lock: replaces
    // the function without notifying; NotifyCurveChanged notifies afterwards.
    void StoreFunction(const Math::IFunction& function) { CFunctionContainer::SetFunction(function); }
    void NotifyCurveChanged() { m_changeEvent.Notify(); }

    // ILock: the shared lock (nothing without one).
    void Lock() override;
    void Unlock() override;

private:
    Core::ILock* m_lock = nullptr;
    const DataModel::Objects::IConstCurveInfo* m_curveInfo = nullptr;
    System::CMTEventProvider m_changeEvent;
    System::CMTEventProvider m_captureBeginEvent;
    System::CMTEventProvider m_captureEndEvent;
    std::atomic<bool> m_captured{false};
};

// The output curves of a DSP block, one factory per curve in the block's
// order. Sized once at construction: the factories never move.
class CConstMTCaptureCurveFactories
    : public CoreUtilities::TDynamicCollection<
          CMTCaptureCurveFactory, DataModel::Objects::IConstCaptureCurveFactory,
          Containers::TIVector<DataModel::Objects::IConstCaptureCurveFactory>,
          Core::TNCDynamicVector<CMTCaptureCurveFactory>>
{
public:
    // Factory i gets curve info i, a clone of curve i and the lock. The
    // collection has as many factories as there are curve infos; a curve info
    // without a curve gets no function.
    CConstMTCaptureCurveFactories(const Containers::TIVector<DataModel::Objects::IConstCurveInfo>& curveInfos,
                                  const Containers::TIConstValueVector<const Math::IFunction&>& curves,
                                  Core::ILock* lock);
    CConstMTCaptureCurveFactories(const CConstMTCaptureCurveFactories&) = delete;
    CConstMTCaptureCurveFactories& operator=(const CConstMTCaptureCurveFactories&) = delete;
    ~CConstMTCaptureCurveFactories() override;

    // Factory i (unchecked).
    CMTCaptureCurveFactory& GetFactory(int index) { return GetElement(index); }

    // Publishes the block's changed curves (on the streaming thread): under
    // the shared lock, every factory whose dirty flag is set takes a clone of
    // the block's curve; once the lock is released, each of them notifies its
    // change event and its flag is cleared. The listeners run outside the
    // lock, so a listener that copies a curve on another thread never waits
    // for this one while this one waits for it.
    void PublishDirtyCurves(const Containers::TIConstValueVector<const Math::IFunction&>& curves,
                            Containers::TIVector<Core::IDirty>& dirty);

private:
    Core::ILock* m_lock;
};

} // namespace Orvel::Audio::Plugin

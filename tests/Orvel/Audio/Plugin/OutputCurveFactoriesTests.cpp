/*
 * These tests cover the factories that keep private copies of a block's output curves and hand out
 * further copies on request. Creating, replacing and publishing a curve go through one shared
 * lock, while the change event is raised after the lock has been released, so a listener can copy
 * the curve itself. Publishing moves the curves marked dirty from the block into the factories and
 * clears the marks. A counting lock makes the number and depth of lock calls visible, and two
 * threaded tests run writers against readers and publishers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/Event.h"

using Orvel::Audio::Plugin::CConstMTCaptureCurveFactories;
using Orvel::Audio::Plugin::CMTCaptureCurveFactory;
using Orvel::Math::CConstantFunction;
using Orvel::Math::IFunction;

namespace
{

// A lock that counts how deep it is held (one thread at a time).
class CCountingLock : public virtual Orvel::Core::ILock
{
public:
    void Lock() override
    {
        lock.Lock();
        // The depth is raised after the real lock is taken and lowered before it is released, so
        // it changes only while the lock is held. Both counters are atomic because tests read them
        // without holding the lock.
        ++depth;
        ++locks;
    }
    void Unlock() override
    {
        --depth;
        lock.Unlock();
    }
    std::atomic<int> depth{0};
    std::atomic<int> locks{0};

private:
    Orvel::System::CCriticalSection lock;
};

class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

// The block's side: curve infos and curves, as a block hands them out.
struct SBlockCurves
{
    // Keeps infos, functions and curve pointers at the same length. The functions are owned here
    // and the curves merely point to them, so this object has to outlive any use of those
    // pointers.
    explicit SBlockCurves(const std::vector<float>& values) : curves(static_cast<int>(values.size()))
    {
        infos.SetSize(static_cast<int>(values.size()));
        for (float value : values)
            functions.push_back(std::make_unique<CConstantFunction>(value));
        // Takes the addresses of the functions themselves, not of the vector's slots, so they
        // would stay valid even if the vector moved its elements.
        for (int i = 0; i < static_cast<int>(functions.size()); ++i)
            curves.GetPointers()[i] = functions[i].get();
    }
    Orvel::Audio::DSP::CCurvesInfoCollection infos;
    std::vector<std::unique_ptr<CConstantFunction>> functions;
    Orvel::Containers::TPointersValueVector<const IFunction> curves;
};

float ValueOf(IFunction* function)
{
    // The curves are constant, so any position would give the same value. -1 stands for a missing
    // function and differs from every value the tests expect. The function is not released here.
    return function ? function->Evaluate(0.5f) : -1.0f;
}

} // namespace

TEST(OutputCurveFactories, ABlockWithoutCurvesGivesAnEmptyCollection)
{
    SBlockCurves block({});
    Orvel::System::CCriticalSection lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    EXPECT_EQ(0, factories.GetCount());
    // An index outside the collection gives null.
    EXPECT_EQ(nullptr, factories.GetAt(0));
}

TEST(OutputCurveFactories, EachFactoryHoldsACopyOfItsCurveAndItsInfo)
{
    SBlockCurves block({1.0f, 2.0f, 3.0f});
    Orvel::System::CCriticalSection lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    ASSERT_EQ(3, factories.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        auto* factory = factories.GetAt(i);
        ASSERT_NE(nullptr, factory);
        // The addresses are compared: the factory refers to the block's info and does not copy it,
        // so the infos must remain alive as long as the factory is used.
        EXPECT_EQ(block.infos.GetAt(i), &factory->GetCurveInfo());
        // CreateCurve returns a new function that belongs to the caller.
        std::unique_ptr<IFunction> curve(factory->CreateCurve());
        EXPECT_EQ(float(i + 1), ValueOf(curve.get()));
        // A private copy: changing the block's curve does not reach it.
        EXPECT_NE(block.functions[i].get(), factories.GetFactory(i).GetFunction());
    }
    // The block now says 9, but the factory was filled at construction and still hands out 1.
    block.functions[0]->SetValue(9.0f);
    std::unique_ptr<IFunction> curve(factories.GetAt(0)->CreateCurve());
    EXPECT_EQ(1.0f, ValueOf(curve.get()));
}

TEST(OutputCurveFactories, TwoCopiesWithoutChangeAreIndependent)
{
    SBlockCurves block({4.0f});
    CCountingLock lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    auto* factory = factories.GetAt(0);
    // Taken after construction, so that only the lock calls of the two copies below are counted.
    const int locksBefore = lock.locks;
    std::unique_ptr<IFunction> first(factory->CreateCurve());
    std::unique_ptr<IFunction> second(factory->CreateCurve());
    EXPECT_EQ(locksBefore + 2, lock.locks.load());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(static_cast<const IFunction*>(first.get()), factories.GetFactory(0).GetFunction());
    // Releasing one copy must not affect the other, nor the function from which the third copy is
    // made.
    first.reset();
    EXPECT_EQ(4.0f, second->Evaluate(0.0f));
    std::unique_ptr<IFunction> third(factory->CreateCurve());
    EXPECT_EQ(4.0f, ValueOf(third.get()));
}

TEST(OutputCurveFactories, SetFunctionReplacesUnderTheLockAndNotifiesOutsideIt)
{
    SBlockCurves block({1.0f});
    CCountingLock lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    CMTCaptureCurveFactory& factory = factories.GetFactory(0);
    // Starts at -1 so that a 0 found later proves that the listener ran and that the lock was free
    // at that moment.
    int depthInListener = -1;
    float valueInListener = 0.0f;
    struct SListener
    {
        void Run()
        {
            *depth = lock->depth;
            // Copies the curve from inside the notification. This takes the shared lock, and the
            // copy must already show the new value.
            std::unique_ptr<IFunction> curve(factory->CreateCurve());
            *value = ValueOf(curve.get());
        }
        CCountingLock* lock;
        CMTCaptureCurveFactory* factory;
        int* depth;
        float* value;
    } listener{&lock, &factory, &depthInListener, &valueInListener};
    Orvel::Core::TCommand<SListener> command(&listener, &SListener::Run);
    factory.GetCurveChangedEvent().AddListener(&command);
    const int locksBefore = lock.locks;
    // The argument is a temporary that is gone after this statement, so the factory has to keep
    // its own copy.
    factory.SetFunction(CConstantFunction(5.0f));
    EXPECT_EQ(0, depthInListener);
    EXPECT_EQ(5.0f, valueInListener);
    // One lock for the replacement, one for the listener's copy.
    EXPECT_EQ(locksBefore + 2, lock.locks.load());
    // ICurveFactory's writer does the same.
    factory.SetCurve(CConstantFunction(6.0f));
    EXPECT_EQ(6.0f, valueInListener);
    factory.GetCurveChangedEvent().RemoveListener(&command);
}

TEST(OutputCurveFactories, AFunctionMayBeReplacedByItself)
{
    SBlockCurves block({2.5f});
    Orvel::System::CCriticalSection lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    CMTCaptureCurveFactory& factory = factories.GetFactory(0);
    // The argument is the very function being replaced. It has to be copied before the old one is
    // released, or the copy would be made from a destroyed object.
    factory.SetFunction(*factory.GetFunction());
    std::unique_ptr<IFunction> curve(factory.CreateCurve());
    EXPECT_EQ(2.5f, ValueOf(curve.get()));
}

TEST(OutputCurveFactories, HandOverUnderAHeldLockNotifiesWhenAsked)
{
    SBlockCurves block({1.0f, 2.0f});
    CCountingLock lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    CCounter changes;
    Orvel::Core::TCommand<CCounter> command(&changes, &CCounter::Count);
    factories.GetFactory(1).GetCurveChangedEvent().AddListener(&command);
    lock.Lock();
    // StoreFunction swaps the function without raising the event, for a caller that already holds
    // the lock. Telling the listeners is a separate step that the caller chooses to take.
    factories.GetFactory(1).StoreFunction(CConstantFunction(7.0f));
    EXPECT_EQ(0, changes.count);
    factories.GetFactory(1).NotifyCurveChanged();
    lock.Unlock();
    EXPECT_EQ(1, changes.count);
    std::unique_ptr<IFunction> curve(factories.GetAt(1)->CreateCurve());
    EXPECT_EQ(7.0f, ValueOf(curve.get()));
    factories.GetFactory(1).GetCurveChangedEvent().RemoveListener(&command);
}

TEST(OutputCurveFactories, CaptureMarksNotifyOnlyOnRealChanges)
{
    SBlockCurves block({1.0f});
    // No lock is needed here; a null pointer is accepted.
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, nullptr);
    CMTCaptureCurveFactory& factory = factories.GetFactory(0);
    CCounter begins, ends;
    Orvel::Core::TCommand<CCounter> beginCommand(&begins, &CCounter::Count);
    Orvel::Core::TCommand<CCounter> endCommand(&ends, &CCounter::Count);
    factory.GetCaptureBeginEvent().AddListener(&beginCommand);
    factory.GetCaptureEndEvent().AddListener(&endCommand);

    // Ending a capture that has not begun changes nothing and raises no event.
    factory.EndCapture();
    EXPECT_EQ(0, ends.count);
    EXPECT_FALSE(factory.IsCaptured());
    factory.BeginCapture();
    // Repeating a mark raises no second event, for beginning and ending alike.
    factory.BeginCapture();
    EXPECT_EQ(1, begins.count);
    EXPECT_TRUE(factory.IsCaptured());
    factory.EndCapture();
    factory.EndCapture();
    EXPECT_EQ(1, ends.count);
    EXPECT_FALSE(factory.IsCaptured());

    factory.GetCaptureBeginEvent().RemoveListener(&beginCommand);
    factory.GetCaptureEndEvent().RemoveListener(&endCommand);
}

TEST(OutputCurveFactories, WithoutALockOrAFunctionNothingBreaks)
{
    CMTCaptureCurveFactory factory;
    // A default-constructed factory has neither function, lock nor info: creating gives null,
    // locking does nothing, and the info is still a valid object with an empty name.
    EXPECT_EQ(nullptr, factory.CreateCurve());
    factory.Lock();
    factory.Unlock();
    EXPECT_STREQ("", factory.GetCurveInfo().GetName());
    // The first function can be set without an earlier one to replace.
    factory.SetFunction(CConstantFunction(3.0f));
    std::unique_ptr<IFunction> curve(factory.CreateCurve());
    EXPECT_EQ(3.0f, ValueOf(curve.get()));
}

TEST(OutputCurveFactories, ACopiedFactoryHasItsOwnFunctionAndTheSameLockAndInfo)
{
    SBlockCurves block({8.0f});
    CCountingLock lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    // The copy duplicates the function but shares the info and the lock, which is why its
    // CreateCurve below raises the count of the original's lock by one.
    CMTCaptureCurveFactory copy(factories.GetFactory(0));
    EXPECT_EQ(&factories.GetFactory(0).GetCurveInfo(), &copy.GetCurveInfo());
    EXPECT_NE(factories.GetFactory(0).GetFunction(), copy.GetFunction());
    // Read after the copy is made, so any locking done by the copy constructor is left out.
    const int locksBefore = lock.locks;
    std::unique_ptr<IFunction> curve(copy.CreateCurve());
    EXPECT_EQ(locksBefore + 1, lock.locks.load());
    EXPECT_EQ(8.0f, ValueOf(curve.get()));
}

// A writer replaces the curve while a reader copies it; every copy is one of
// the functions written, never a half-replaced one.
TEST(OutputCurveFactoriesThreads, ReadersCopyWhileTheWriterReplaces)
{
    SBlockCurves block({0.0f});
    Orvel::System::CCriticalSection lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    CMTCaptureCurveFactory& factory = factories.GetFactory(0);
    constexpr int writes = 2000;
    Orvel::System::CEvent readerStarted;
    std::atomic<bool> writerDone{false};
    std::atomic<int> badCopies{0};
    std::atomic<int> copies{0};

    std::thread reader(
        [&]
        {
            readerStarted.Set();
            float last = 0.0f;
            // At least one copy, however late this thread gets to run.
            do
            {
                // Each pass owns its copy and releases it at the end, while the writer may already
                // be replacing the factory's function.
                std::unique_ptr<IFunction> curve(factory.CreateCurve());
                // A missing function would give -1, which is below the starting value of 0 and
                // would be counted as a bad copy.
                const float value = ValueOf(curve.get());
                // Values only grow and stay whole numbers in 0..writes.
                if (value < last || value > writes || value != float(int(value)))
                    ++badCopies;
                last = value;
                ++copies;
            } while (!writerDone.load());
        });
    // Writing starts once the reader thread is running, so that the two can overlap.
    ASSERT_TRUE(readerStarted.TryWait(10000));
    for (int i = 1; i <= writes; ++i)
        factory.SetFunction(CConstantFunction(float(i)));
    writerDone.store(true);
    reader.join();
    EXPECT_EQ(0, badCopies.load());
    EXPECT_GT(copies.load(), 0);
    std::unique_ptr<IFunction> curve(factory.CreateCurve());
    // 2000 is exactly representable as a float, so the last value written can be compared
    // directly.
    EXPECT_EQ(float(writes), ValueOf(curve.get()));
}

TEST(OutputCurveFactories, PublishingTakesTheDirtyCurvesAndNotifiesOutsideTheLock)
{
    SBlockCurves block({1.0f, 2.0f, 3.0f});
    CCountingLock lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    Orvel::CoreUtilities::TDynamicCollection<Orvel::Core::CDirty, Orvel::Core::IDirty> dirty(3);
    struct SListener
    {
        void Run()
        {
            ++calls;
            // Records the lock depth seen during the notification; it stays -1 for a listener that
            // is not called.
            depth = lock->depth;
        }
        CCountingLock* lock;
        int calls = 0;
        int depth = -1;
    } listeners[3] = {{&lock}, {&lock}, {&lock}};
    std::vector<std::unique_ptr<Orvel::Core::TCommand<SListener>>> commands;
    for (int i = 0; i < 3; ++i)
    {
        commands.push_back(
            std::make_unique<Orvel::Core::TCommand<SListener>>(&listeners[i], &SListener::Run));
        factories.GetFactory(i).GetCurveChangedEvent().AddListener(commands.back().get());
    }
    // Changing the block's curves has no effect on the factories until they are published.
    block.functions[0]->SetValue(10.0f);
    block.functions[2]->SetValue(30.0f);
    dirty.GetElement(0).SetDirty();
    dirty.GetElement(2).SetDirty();
    block.functions[1]->SetValue(20.0f); // changed, but not marked dirty

    // Curves 0 and 2 are marked and become 10 and 30. Curve 1 has changed to 20 in the block but
    // carries no mark, so its factory keeps 2 and its listener is not called.
    factories.PublishDirtyCurves(block.curves, dirty);

    const struct
    {
        int calls;
        float value;
    } expected[] = {{1, 10.0f}, {0, 2.0f}, {1, 30.0f}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].calls, listeners[i].calls);
        if (expected[i].calls)
        {
            EXPECT_EQ(0, listeners[i].depth);
        }
        // Publishing clears the marks it has handled, so the next publication starts from a clean
        // state.
        EXPECT_FALSE(dirty.GetElement(i).IsDirty());
        std::unique_ptr<IFunction> curve(factories.GetAt(i)->CreateCurve());
        EXPECT_EQ(expected[i].value, ValueOf(curve.get()));
        factories.GetFactory(i).GetCurveChangedEvent().RemoveListener(commands[i].get());
    }
    EXPECT_EQ(0, lock.depth.load());
}

// The streaming thread publishes while the editor writes the same curve; the
// listeners of both copy the curve. Neither side notifies under the shared
// lock, so the two never wait for each other.
TEST(OutputCurveFactoriesThreads, PublishingAndWritingWithCopyingListeners)
{
    SBlockCurves block({0.0f});
    Orvel::System::CCriticalSection lock;
    CConstMTCaptureCurveFactories factories(block.infos, block.curves, &lock);
    CMTCaptureCurveFactory& factory = factories.GetFactory(0);
    // Run can be executed by both threads at the same time, which is why the number of copies is
    // atomic.
    struct SCopier
    {
        void Run()
        {
            std::unique_ptr<IFunction> curve(factory->CreateCurve());
            if (curve)
                ++copies;
        }
        CMTCaptureCurveFactory* factory;
        std::atomic<int> copies{0};
    } copier{&factory};
    Orvel::Core::TCommand<SCopier> command(&copier, &SCopier::Run);
    factory.GetCurveChangedEvent().AddListener(&command);

    constexpr int rounds = 500;
    Orvel::System::CEvent writerStarted;
    std::thread writer(
        [&]
        {
            writerStarted.Set();
            for (int i = 0; i < rounds; ++i)
                factory.SetFunction(CConstantFunction(float(-i)));
        });
    ASSERT_TRUE(writerStarted.TryWait(10000));
    Orvel::CoreUtilities::TDynamicCollection<Orvel::Core::CDirty, Orvel::Core::IDirty> dirty(1);
    for (int i = 0; i < rounds; ++i)
    {
        block.functions[0]->SetValue(float(i));
        // The mark has to be set again in each round because the previous publication cleared it.
        dirty.GetElement(0).SetDirty();
        factories.PublishDirtyCurves(block.curves, dirty);
    }
    writer.join();
    // Each of the 500 writes and 500 publications raises one event and each event yields one copy,
    // so exactly 1000 are expected, including rounds that store the value already held. The writer
    // has been joined, so the count is final.
    EXPECT_EQ(2 * rounds, copier.copies.load());
    factory.GetCurveChangedEvent().RemoveListener(&command);
}

#pragma once

namespace Orvel::Core
{

// A holder of the one shared instance of T. The first Acquire on any holder
// creates the instance (CreateInstance); every acquired holder counts, and the
// destruction of the last acquired holder destroys the instance. Holders that
// never called Acquire do not count.
//
// L is the lock type (default-constructible, with Lock and Unlock). The count
// and the instance are guarded by one lock shared by all holders of the same
// T and L, so holders may be acquired and released on several threads at once.
template <class T, class L> class TSingletonInstance
{
public:
    TSingletonInstance() : m_acquired(false) {}

    virtual ~TSingletonInstance()
    {
        m_holderLock.Lock();
        const bool acquired = m_acquired;
        m_acquired = false;
        m_holderLock.Unlock();
        if (!acquired)
        {
            return;
        }
        T* destroyed = nullptr;
        L& shared = SharedLock();
        shared.Lock();
        if (--s_count == 0)
        {
            destroyed = s_instance;
            s_instance = nullptr;
        }
        shared.Unlock();
        // Destroyed outside the lock: stopping a loop thread may take a while,
        // and its commands may use other holders meanwhile.
        delete destroyed;
    }

    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // The shared instance; the first call on this holder counts it.
    T* Acquire()
    {
        L& shared = SharedLock();
        m_holderLock.Lock();
        if (!m_acquired)
        {
            m_acquired = true;
            shared.Lock();
            if (++s_count == 1)
            {
                s_instance = CreateInstance();
            }
            T* instance = s_instance;
            shared.Unlock();
            m_holderLock.Unlock();
            return instance;
        }
        m_holderLock.Unlock();
        shared.Lock();
        T* instance = s_instance;
        shared.Unlock();
        return instance;
    }

    bool IsAcquired() const
    {
        m_holderLock.Lock();
        const bool acquired = m_acquired;
        m_holderLock.Unlock();
        return acquired;
    }

    // The number of acquired holders of this T and L.
    static int GetReferenceCount()
    {
        L& shared = SharedLock();
        shared.Lock();
        const int count = s_count;
        shared.Unlock();
        return count;
    }

protected:
    virtual T* CreateInstance() { return new T; }

private:
    static L& SharedLock()
    {
        // Never destroyed: holders may be released during static destruction.
        static L* lock = new L;
        return *lock;
    }

    bool m_acquired;
    mutable L m_holderLock;

    static inline int s_count = 0;
    static inline T* s_instance = nullptr;
};

} // namespace Orvel::Core

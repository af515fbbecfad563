#pragma once

// A reference-holding COM pointer for the test host and its tests.

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace OrvelExt::Testing
{

template <class T> class TComPtr
{
public:
    TComPtr() = default;
    // Takes one more reference on the object.
    explicit TComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    TComPtr(const TComPtr& other) : TComPtr(other.m_object) {}
    TComPtr(TComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~TComPtr() { Reset(); }

    TComPtr& operator=(const TComPtr& other)
    {
        TComPtr copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    TComPtr& operator=(TComPtr&& other) noexcept
    {
        TComPtr moved(std::move(other));
        std::swap(m_object, moved.m_object);
        return *this;
    }

    // Takes over a reference the caller already holds.
    static TComPtr Adopt(T* object)
    {
        TComPtr result;
        result.m_object = object;
        return result;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Releases the object and gives the address to receive a new one (an out argument).
    T** Receive()
    {
        Reset();
        return &m_object;
    }
    // Gives up the reference to the caller.
    T* Detach() { return std::exchange(m_object, nullptr); }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    // QueryInterface for another face of the object; null when it has none.
    // The identifier is given where the platform headers declare none for U.
    template <class U> TComPtr<U> As(REFIID iid = __uuidof(U)) const
    {
        TComPtr<U> result;
        if (m_object)
            m_object->QueryInterface(iid, reinterpret_cast<void**>(result.Receive()));
        return result;
    }

private:
    T* m_object = nullptr;
};

// QueryInterface on any object; null when it lacks the interface.
template <class U, class T> TComPtr<U> QueryAs(T* object, REFIID iid = __uuidof(U))
{
    TComPtr<U> result;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(result.Receive()));
    return result;
}

} // namespace OrvelExt::Testing

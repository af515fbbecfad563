#pragma once

#include "Orvel/Containers/Vector.h"

namespace Orvel::Containers
{

// A read-only vector that joins two vectors end to end: the items of the
// first vector, then those of the second. Neither vector is owned; both
// counts are read at each call, so the mux follows changes of either vector.
// A null vector counts as empty, and an index outside the joined range gives
// null.
template <class T, class V = TIVector<T>> class TConstVectorMux : public virtual TIConstVector<T>
{
public:
    TConstVectorMux(const V* firstVector, const V* secondVector) : first(firstVector), second(secondVector) {}
    ~TConstVectorMux() override {}

    int GetCount() const override { return CountOf(first) + CountOf(second); }

    const T* GetAt(int index) const override
    {
        if (index < 0)
            return nullptr;
        const int n = CountOf(first);
        if (index < n)
            return first->GetAt(index);
        index -= n;
        if (index < CountOf(second))
            return second->GetAt(index);
        return nullptr;
    }

    // Exchanges the two vectors, so that the second one's items come first.
    virtual void Swap()
    {
        const V* t = first;
        first = second;
        second = t;
    }

protected:
    static int CountOf(const V* vector) { return vector ? vector->GetCount() : 0; }

    const V* first;
    const V* second;
};

// Writable form of the mux. It keeps its own writable pointers beside the
// base's; both pairs always designate the same two vectors.
template <class T, class V = TIVector<T>>
class TVectorMux : public TConstVectorMux<T, V>, public virtual TIVector<T>
{
    using Base = TConstVectorMux<T, V>;

public:
    TVectorMux(V* firstVector, V* secondVector)
        : Base(firstVector, secondVector), first(firstVector), second(secondVector)
    {
    }

    using Base::GetAt;

    T* GetAt(int index) override
    {
        if (index < 0)
            return nullptr;
        const int n = Base::CountOf(first);
        if (index < n)
            return first->GetAt(index);
        index -= n;
        if (index < Base::CountOf(second))
            return second->GetAt(index);
        return nullptr;
    }

    void Swap() override
    {
        Base::Swap();
        V* t = first;
        first = second;
        second = t;
    }

protected:
    V* first;
    V* second;
};

} // namespace Orvel::Containers

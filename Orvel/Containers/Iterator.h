#pragma once

namespace Orvel::Containers
{

// Forward iterators handed out by collections. The caller owns the iterator
// and destroys it through its virtual destructor. The usual loop is
//
//   for (it->MoveFirst(); !it->IsEnd(); it->MoveNext())
//       Use(it->GetCurrent());
//
// An iterator neither owns nor locks its container, which must not change
// while the iterator is in use. GetCurrent is only valid while IsEnd is false.

template <class T> class TIConstIterator
{
public:
    // True exactly when the position is past the last item.
    virtual bool IsEnd() const = 0;
    // Positions at the end.
    virtual void SetEnd() = 0;
    // Positions on the first item, or at the end for an empty container.
    virtual void MoveFirst() = 0;
    // Advances by one item; the last item's successor is the end.
    virtual void MoveNext() = 0;
    virtual const T* GetCurrent() const = 0;
    virtual ~TIConstIterator() {}
};

template <class T> class TIIterator : public virtual TIConstIterator<T>
{
public:
    using TIConstIterator<T>::GetCurrent;
    virtual T* GetCurrent() = 0;
};

// Iterator over values (T is returned by value; e.g. const char* names).
template <class T> class TIConstValueIterator
{
public:
    virtual bool IsEnd() const = 0;
    virtual void SetEnd() = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual T GetCurrent() const = 0;
    virtual ~TIConstValueIterator() {}
};

// Iterator that can also walk backwards. MoveLast positions on the last item
// (at the end for an empty container); MovePrevious goes one item back: from
// the first item to the end, and from the end to the last item.
template <class T> class TIConst2WaysIterator : public virtual TIConstIterator<T>
{
public:
    virtual void MoveLast() = 0;
    virtual void MovePrevious() = 0;
};

template <class T>
class TI2WaysIterator : public virtual TIIterator<T>, public virtual TIConst2WaysIterator<T>
{
public:
    using TIIterator<T>::GetCurrent;
};

} // namespace Orvel::Containers

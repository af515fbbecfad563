#pragma once

#include <utility>

#include "Orvel/Containers/Iterator.h"

namespace Orvel::Containers
{

// Iterator adapters over standard containers (lists, hash maps). Each holds a
// pointer to the iterated container (not owned) and the current position. A
// new iterator is at the end until MoveFirst. An iterator built on a null
// container is always at the end. Moving past the end keeps the iterator at
// the end, and GetCurrent at the end gives null (or a default value).

// The position of an iterator over a standard container: the container (not
// owned, may be null) and the current element.
template <class Container, class Iterator> struct TStdCursor
{
    explicit TStdCursor(Container* iterated) : container(iterated), current()
    {
        if (container)
            current = container->end();
    }

    bool AtEnd() const { return !container || current == container->end(); }
    void ToEnd()
    {
        if (container)
            current = container->end();
    }
    void ToFirst()
    {
        if (container)
            current = container->begin();
    }
    void ToNext()
    {
        if (!AtEnd())
            ++current;
    }

    Container* container;
    Iterator current;
};

template <class T, class Container, class Converter>
class TStdConstIterator : public virtual TIConstIterator<T>,
                          protected TStdCursor<const Container, typename Container::const_iterator>
{
    using Cursor = TStdCursor<const Container, typename Container::const_iterator>;

public:
    explicit TStdConstIterator(const Container* iterated) : Cursor(iterated) {}

    bool IsEnd() const override { return this->AtEnd(); }
    void SetEnd() override { this->ToEnd(); }
    void MoveFirst() override { this->ToFirst(); }
    void MoveNext() override { this->ToNext(); }
    const T* GetCurrent() const override
    {
        return IsEnd() ? nullptr : Converter::ConvertConst(*this->current);
    }
};

template <class T, class Container, class Converter>
class TStdIterator : public virtual TIIterator<T>,
                     protected TStdCursor<Container, typename Container::iterator>
{
    using Cursor = TStdCursor<Container, typename Container::iterator>;

public:
    explicit TStdIterator(Container* iterated) : Cursor(iterated) {}

    bool IsEnd() const override { return this->AtEnd(); }
    void SetEnd() override { this->ToEnd(); }
    void MoveFirst() override { this->ToFirst(); }
    void MoveNext() override { this->ToNext(); }
    const T* GetCurrent() const override
    {
        return IsEnd() ? nullptr : Converter::ConvertConst(std::as_const(*this->current));
    }
    T* GetCurrent() override { return IsEnd() ? nullptr : Converter::Convert(*this->current); }
};

template <class T, class Container, class Converter>
class TStdConstValueIterator : public virtual TIConstValueIterator<T>,
                               protected TStdCursor<const Container, typename Container::const_iterator>
{
    using Cursor = TStdCursor<const Container, typename Container::const_iterator>;

public:
    explicit TStdConstValueIterator(const Container* iterated) : Cursor(iterated) {}

    bool IsEnd() const override { return this->AtEnd(); }
    void SetEnd() override { this->ToEnd(); }
    void MoveFirst() override { this->ToFirst(); }
    void MoveNext() override { this->ToNext(); }
    T GetCurrent() const override { return IsEnd() ? T() : Converter::ConvertConst(*this->current); }
};

// Two-ways iterator over a doubly linked list (std::list or any container
// with bidirectional iterators).
template <class T, class Container, class Converter>
class TStd2WaysIterator : public TStdIterator<T, Container, Converter>, public virtual TI2WaysIterator<T>
{
    using Base = TStdIterator<T, Container, Converter>;

public:
    explicit TStd2WaysIterator(Container* iterated) : Base(iterated) {}

    using Base::GetCurrent;

    void MoveLast() override
    {
        if (!this->container)
            return;
        this->current = this->container->end();
        if (!this->container->empty())
            --this->current;
    }
    void MovePrevious() override
    {
        if (!this->container)
            return;
        if (this->current == this->container->begin())
            this->current = this->container->end();
        else
            --this->current;
    }
};

} // namespace Orvel::Containers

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

template <class T, class Container, class Converter>
class TStdConstIterator : public virtual TIConstIterator<T>
{
public:
    explicit TStdConstIterator(const Container* iterated) : container(iterated), current()
    {
        if (container)
            current = container->end();
    }

    bool IsEnd() const override { return !container || current == container->end(); }
    void SetEnd() override
    {
        if (container)
            current = container->end();
    }
    void MoveFirst() override
    {
        if (container)
            current = container->begin();
    }
    void MoveNext() override
    {
        if (!IsEnd())
            ++current;
    }
    const T* GetCurrent() const override { return IsEnd() ? nullptr : Converter::ConvertConst(*current); }

protected:
    const Container* container;
    typename Container::const_iterator current;
};

template <class T, class Container, class Converter> class TStdIterator : public virtual TIIterator<T>
{
public:
    explicit TStdIterator(Container* iterated) : container(iterated), current()
    {
        if (container)
            current = container->end();
    }

    bool IsEnd() const override { return !container || current == container->end(); }
    void SetEnd() override
    {
        if (container)
            current = container->end();
    }
    void MoveFirst() override
    {
        if (container)
            current = container->begin();
    }
    void MoveNext() override
    {
        if (!IsEnd())
            ++current;
    }
    const T* GetCurrent() const override
    {
        return IsEnd() ? nullptr : Converter::ConvertConst(std::as_const(*current));
    }
    T* GetCurrent() override { return IsEnd() ? nullptr : Converter::Convert(*current); }

protected:
    Container* container;
    typename Container::iterator current;
};

template <class T, class Container, class Converter>
class TStdConstValueIterator : public virtual TIConstValueIterator<T>
{
public:
    explicit TStdConstValueIterator(const Container* iterated) : container(iterated), current()
    {
        if (container)
            current = container->end();
    }

    bool IsEnd() const override { return !container || current == container->end(); }
    void SetEnd() override
    {
        if (container)
            current = container->end();
    }
    void MoveFirst() override
    {
        if (container)
            current = container->begin();
    }
    void MoveNext() override
    {
        if (!IsEnd())
            ++current;
    }
    T GetCurrent() const override { return IsEnd() ? T() : Converter::ConvertConst(*current); }

protected:
    const Container* container;
    typename Container::const_iterator current;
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

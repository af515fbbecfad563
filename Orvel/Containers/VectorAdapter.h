#pragma once

#include "Orvel/Containers/Vector.h"

namespace Orvel::Containers
{

// Converter of the vector adapters: hands the item on unchanged; the
// adapter's implicit conversion to the base interface does the rest.
template <class From> struct TIdentityConverter
{
    static const From* ConvertConst(const From* item) { return item; }
    static From* Convert(From* item) { return item; }
};

// Presents a vector of From items as a read-only vector of To items, To being
// a base interface of From. The source is not owned. Item i is the source's
// item first + i; with a count of -1 the adapter covers the source from first
// to its end. An index outside the adapter's range gives null, and a null
// item stays null.
template <class From, class To, class V = TIVector<From>, class Converter = TIdentityConverter<From>>
class TConstVectorAdapter : public virtual TIConstVector<To>
{
public:
    explicit TConstVectorAdapter(const V* sourceVector) : source(sourceVector), first(0), count(-1) {}
    TConstVectorAdapter(const V* sourceVector, int firstIndex, int itemCount)
        : source(sourceVector), first(firstIndex < 0 ? 0 : firstIndex), count(itemCount < 0 ? -1 : itemCount)
    {
    }
    ~TConstVectorAdapter() override {}

    int GetCount() const override
    {
        if (count != -1)
            return count;
        if (!source)
            return 0;
        const int n = source->GetCount() - first;
        return n > 0 ? n : 0;
    }

    const To* GetAt(int index) const override
    {
        if (!source || index < 0 || index >= GetCount() || first + index >= source->GetCount())
            return nullptr;
        return Converter::ConvertConst(source->GetAt(first + index));
    }

protected:
    const V* source;
    int first;
    int count;
};

// Writable form of the adapter; it keeps its own writable source pointer.
template <class From, class To, class V = TIVector<From>, class Converter = TIdentityConverter<From>>
class TVectorAdapter : public TConstVectorAdapter<From, To, V, Converter>, public virtual TIVector<To>
{
    using Base = TConstVectorAdapter<From, To, V, Converter>;

public:
    explicit TVectorAdapter(V* sourceVector) : Base(sourceVector), source(sourceVector) {}
    TVectorAdapter(V* sourceVector, int firstIndex, int itemCount)
        : Base(sourceVector, firstIndex, itemCount), source(sourceVector)
    {
    }

    using Base::GetAt;

    To* GetAt(int index) override
    {
        if (!source || index < 0 || index >= this->GetCount() || this->first + index >= source->GetCount())
            return nullptr;
        return Converter::Convert(source->GetAt(this->first + index));
    }

protected:
    V* source;
};

} // namespace Orvel::Containers

#pragma once

// Converters used by the standard-container iterators: each one turns the
// container element at the iterator's position into what the iterator's
// GetCurrent returns.
//
//   ConvertConst(const Element&) -> const T*  (object iterators, read-only)
//   Convert(Element&)            -> T*        (object iterators, writable)
//   ConvertConst(const Element&) -> T         (value iterators)
//
// All converters are stateless and used through their static operations.

namespace Orvel::Containers
{

// The element is an object stored by value; the result is its T face.
template <class T> struct TPointerToRefConverter
{
    template <class E> static const T* ConvertConst(const E& element) { return &element; }
    template <class E> static T* Convert(E& element) { return &element; }
};

// The element is a pointer to an ownership holder (TOwnership of T); the
// result is the object that the holder holds (null for a null holder). A
// holder with a typed Get() is read through it, so that a holder of a class
// derived from T gives a correctly adjusted T pointer; only a holder with
// nothing but the untyped accessors is read through them.
template <class T> struct TOwnershipToRefConverter
{
    template <class E> static const T* ConvertConst(const E& holder)
    {
        if (!holder)
            return nullptr;
        if constexpr (requires { holder->Get(); })
            return holder->Get();
        else
            return static_cast<const T*>(holder->GetConstPointer());
    }
    template <class E> static T* Convert(E& holder)
    {
        if (!holder)
            return nullptr;
        if constexpr (requires { holder->Get(); })
            return holder->Get();
        else
            return static_cast<T*>(holder->GetPointer());
    }
};

namespace Detail
{
inline const char* TextOf(const char* text)
{
    return text ? text : "";
}
inline const char* TextOf(char* text)
{
    return text ? text : "";
}
// Any string class with GetText() (CCharString never returns null).
template <class S> inline const char* TextOf(const S& text)
{
    return TextOf(text.GetText());
}
} // namespace Detail

// The element is a map entry keyed by text (a plain text or a string
// object); the result is the key's text, an empty text for an empty key.
struct CFirstAdapt
{
    template <class P> static const char* ConvertConst(const P& element)
    {
        return Detail::TextOf(element.first);
    }
};

// The element is a map entry whose value is a string; the result is the
// value's text, an empty text (never null) for an empty value.
struct CSecondAdapt
{
    template <class P> static const char* ConvertConst(const P& element)
    {
        return Detail::TextOf(element.second);
    }
};

// The element is a map entry; the result is its key as it is stored.
template <class T> struct TStdPairFirstValueAccess
{
    template <class P> static T ConvertConst(const P& element) { return element.first; }
};

} // namespace Orvel::Containers

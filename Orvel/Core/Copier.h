#pragma once

#include <cstring>
#include <type_traits>

namespace Orvel::Core
{

// Copies elements as raw memory. Only for element types that can be copied
// byte by byte (scalars, characters, plain pointers).
template <class T> class TMemoryCopier
{
    static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier needs a trivially copyable element type");

public:
    static void Copy(const T* source, T* destination, int n)
    {
        if (n < 1 || source == destination)
            return;
        std::memmove(static_cast<void*>(destination), static_cast<const void*>(source),
                     sizeof(T) * size_t(n));
    }
};

// Copies elements with their assignment operator, one by one in increasing
// index order.
template <class T> class TEqualOperatorCopier
{
public:
    static void Copy(const T* source, T* destination, int n)
    {
        for (int i = 0; i < n; ++i)
            destination[i] = source[i];
    }
};

} // namespace Orvel::Core

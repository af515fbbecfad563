#pragma once

#include <type_traits>
#include <utility>

namespace Orvel::Core
{

// Carries one T by value and hands it out by reference. Listed as the first base
// of a class, it gets the T built before the class's other bases and destroyed
// after them. The tag tells several holders of one type in one class apart.
template <class T, int Tag = 0> class TRefHolder
{
public:
    TRefHolder() : m_held() {}

    template <class TFirst, class... TArgs>
    requires(!std::is_same_v<std::remove_cvref_t<TFirst>, TRefHolder>) explicit TRefHolder(TFirst&& first,
                                                                                           TArgs&&... args)
        : m_held(std::forward<TFirst>(first), std::forward<TArgs>(args)...)
    {
    }

    virtual ~TRefHolder() {}

    T& GetRef() { return m_held; }
    const T& GetRef() const { return m_held; }

protected:
    T m_held;
};

} // namespace Orvel::Core

#pragma once

#include <type_traits>
#include <utility>

namespace Orvel::Core
{

// Carries one object by value. Listed as the first base of a class, it gets
// the held object constructed before the class's other bases and destroyed
// after them. The tag tells several holders of one type in one class apart.
template <class T, int Tag = 0> class THolder
{
public:
    THolder() : m_held() {}

    // Constructs the held object from the given arguments.
    template <class TFirst, class... TArgs>
    requires(!std::is_same_v<std::remove_cvref_t<TFirst>, THolder>) explicit THolder(TFirst&& first,
                                                                                     TArgs&&... args)
        : m_held(std::forward<TFirst>(first), std::forward<TArgs>(args)...)
    {
    }

    virtual ~THolder() {}

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

protected:
    T m_held;
};

} // namespace Orvel::Core

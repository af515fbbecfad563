#pragma once

#include <cstdint>

namespace Orvel::GUI
{

// When an object that deletes itself once released may do so: only after
// the last of its nested handlers has returned. A handler calls Enter first
// and Leave last; Leave answers true exactly once, in the outermost handler
// that returns after Release, which then deletes the object and touches it
// no more.
class CDeferredDeletion
{
public:
    void Enter() { ++m_depth; }
    // True: the object is released and no handler of it runs any more.
    bool Leave()
    {
        if (m_depth > 0)
            --m_depth;
        if (!m_released || m_depth != 0 || m_done)
            return false;
        m_done = true;
        return true;
    }
    void Release() { m_released = true; }
    bool IsReleased() const { return m_released; }
    int32_t GetDepth() const { return m_depth; }

private:
    int32_t m_depth = 0;
    bool m_released = false;
    bool m_done = false;
};

} // namespace Orvel::GUI

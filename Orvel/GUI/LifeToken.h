#pragma once

#include <memory>

namespace Orvel::GUI
{

// Tells a running handler whether the object it belongs to still exists. The
// object keeps a token as a member; a handler that calls code which may delete
// the object (listeners, commands, nested message handling) takes a watch
// first and touches the object afterwards only while the watch says alive.
// Used on the object's own thread only.
class CLifeToken
{
public:
    CLifeToken() : m_alive(std::make_shared<bool>(true)) {}
    ~CLifeToken() { *m_alive = false; }
    CLifeToken(const CLifeToken&) = delete;
    CLifeToken& operator=(const CLifeToken&) = delete;

    class CWatch
    {
    public:
        explicit CWatch(const CLifeToken& token) : m_alive(token.m_alive) {}
        bool IsAlive() const { return *m_alive; }

    private:
        std::shared_ptr<const bool> m_alive;
    };

private:
    std::shared_ptr<bool> m_alive;
};

} // namespace Orvel::GUI

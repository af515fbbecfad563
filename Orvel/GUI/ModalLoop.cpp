/*
 * Keeps a window modal by disabling its owner and pumping messages until the window is gone, while
 * a per-thread counter tracks the nesting.
 */
#include "Orvel/GUI/ModalLoop.h"

namespace Orvel::GUI
{

namespace
{

thread_local int t_modalDepth = 0;

class CDepth
{
public:
    CDepth() { ++t_modalDepth; }
    ~CDepth() { --t_modalDepth; }
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;
};

} // namespace

void RunModalLoop(IModalLoopPlatform& platform)
{
    // the owner is remembered before anything runs: the window may go first
    void* const owner = platform.GetOwner();
    bool wasEnabled = false;
    if (owner)
    {
        // Read before disabling: an owner already disabled by an outer loop must stay disabled
        // afterwards.
        wasEnabled = platform.IsOwnerEnabled(owner);
        platform.EnableOwner(owner, false);
    }
    {
        CDepth depth;
        while (platform.HasWindow())
        {
            if (platform.DispatchOne())
            {
                if (platform.IsQuitRequested())
                    break;
                continue;
            }
            // Looking for messages can itself end the window, and waiting then could block for
            // good.
            if (!platform.HasWindow())
                break;
            platform.WaitForMessage();
        }
    }
    if (!owner)
        return;
    if (platform.IsOwnerAlive(owner))
    {
        // Enabled first, since a disabled window cannot take the focus.
        platform.EnableOwner(owner, wasEnabled);
        platform.FocusOwner(owner);
    }
    else
        platform.RestoreGoneOwner(wasEnabled);
}

int GetModalLoopDepth()
{
    return t_modalDepth;
}

} // namespace Orvel::GUI

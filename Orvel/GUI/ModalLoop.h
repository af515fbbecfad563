#pragma once

namespace Orvel::GUI
{

// What a modal loop needs of the platform. Owner handles are opaque.
class IModalLoopPlatform
{
public:
    // Whether the modal window still exists (its object and its native window).
    virtual bool HasWindow() = 0;
    // The modal window's owner, or null.
    virtual void* GetOwner() = 0;
    // Whether the owner is still a window.
    virtual bool IsOwnerAlive(void* owner) = 0;
    virtual bool IsOwnerEnabled(void* owner) = 0;
    virtual void EnableOwner(void* owner, bool enable) = 0;
    virtual void FocusOwner(void* owner) = 0;
    // The owner's window went away during the loop: an owner object that
    // outlives its window gets back its enabled state for its next window.
    virtual void RestoreGoneOwner(bool wasEnabled) { (void)wasEnabled; }
    // Takes one waiting message of the thread and dispatches it; false when
    // none was waiting.
    virtual bool DispatchOne() = 0;
    // Waits until a message arrives.
    virtual void WaitForMessage() = 0;
    // Whether a dispatched message asked the thread's message loop to end
    // (the request is handed on to the loop outside, so it is not lost).
    virtual bool IsQuitRequested() { return false; }
    virtual ~IModalLoopPlatform() {}
};

// Runs a modal loop: disables the owner, dispatches every message of the
// thread while the window exists and returns as soon as it is gone (its
// native window destroyed, its object deleted, or its owner destroyed, which
// takes the owned window with it); then gives the owner back its enabled
// state and the focus when the owner still exists (the owner object's state
// when only its window went). A request to end the thread's message loop also
// ends the modal loop; the window is then left to its owner object. Loops nest: an inner loop
// returns before the outer one can.
void RunModalLoop(IModalLoopPlatform& platform);

// The number of modal loops running on the calling thread.
int GetModalLoopDepth();

} // namespace Orvel::GUI

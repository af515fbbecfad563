#pragma once

#include "Orvel/Core/Disconnect.h"
#include "Orvel/DataModel/CaptureObject.h"

namespace Orvel::DataModel
{

// The faces under which computed and forwarded capture objects (property
// wrappers, formula objects, values read from curves, recordings, animations)
// are created, handed over, held and destroyed: a capture object plus
// Disconnect and a virtual destructor. They hold no state and implement
// nothing.
//
// Contract of every implementation:
// - exactly one holder owns the object at a time; deleting it through any face
//   runs the whole destructor;
// - Disconnect removes every listener the object registered on its sources and
//   drops its references to them; it may be called any number of times, and
//   the object keeps answering from its own state afterwards; the providers it
//   hands out stay the same objects;
// - the destructor first detaches like Disconnect, then destroys the providers
//   and the descriptor it owns. Its sources must be alive until then, or the
//   holder calls Disconnect before they go away.
template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect,
                                    public virtual TIConstCaptureObject<T, Info>
{
public:
    ~TIConstCaptureObjectWrapper() override {}
};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info>
{
public:
    ~TICaptureObjectWrapper() override {}
};

} // namespace Orvel::DataModel

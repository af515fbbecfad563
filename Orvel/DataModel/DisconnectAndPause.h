#pragma once

#include "Orvel/Core/Disconnect.h"

namespace Orvel::DataModel
{

// The face through which an owner keeps, pauses and destroys a link. A paused
// link keeps its connections and flags and ignores its sources until resumed.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    virtual void SetPaused(bool paused) = 0;
    ~IDisconnectAndPause() override {}
};

} // namespace Orvel::DataModel

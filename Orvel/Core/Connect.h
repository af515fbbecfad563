#pragma once

namespace Orvel::Core
{

// Attaches the object to a source of type T (T may be const).
template <class T> class TIConnect
{
public:
    virtual void Connect(T& source) = 0;
    virtual ~TIConnect() {}
};

} // namespace Orvel::Core

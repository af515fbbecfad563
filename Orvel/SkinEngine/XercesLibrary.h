#pragma once

namespace Orvel::SkinEngine
{

// A hold on the XML library (Xerces-C): the library is initialised, with the
// locale "en_US", when the first hold of the process is taken and terminated
// when the last one is released. Holds may be taken and released on any
// thread.
class CXercesLibraryHold
{
public:
    // Takes a hold; IsHeld tells whether the library could be initialised.
    CXercesLibraryHold();
    ~CXercesLibraryHold();
    CXercesLibraryHold(const CXercesLibraryHold&) = delete;
    CXercesLibraryHold& operator=(const CXercesLibraryHold&) = delete;

    bool IsHeld() const { return m_held; }
    // Tries again to take the hold when the first attempt failed.
    bool Acquire();
    void Release();

    // The number of holds in the process.
    static int GetHoldCount();

private:
    bool m_held;
};

} // namespace Orvel::SkinEngine

#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include "Orvel/Containers/NamedAttributes.h"

namespace Orvel::SkinEngine
{

// The attributes of one element read by the XML library: names and values
// arrive as the library's 16-bit text and are stored as 8-bit text. The
// library must be initialised (CXercesLibraryHold) while Add runs.
class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
    CXMLNamedAttributes() = default;
    // Converts both texts with the library's transcoding and stores them
    // (a null value stores the empty text).
    void Add(const XMLCh* name, const XMLCh* value);
};

} // namespace Orvel::SkinEngine

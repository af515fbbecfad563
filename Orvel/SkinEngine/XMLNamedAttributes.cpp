#include "Orvel/SkinEngine/XMLNamedAttributes.h"

#include <xercesc/util/XMLString.hpp>

namespace Orvel::SkinEngine
{

namespace
{
// An 8-bit copy of a library text, released by the library's own allocator.
class CTranscoded
{
public:
    explicit CTranscoded(const XMLCh* text) : m_text(text ? xercesc::XMLString::transcode(text) : nullptr) {}
    ~CTranscoded()
    {
        if (m_text)
            xercesc::XMLString::release(&m_text);
    }
    CTranscoded(const CTranscoded&) = delete;
    CTranscoded& operator=(const CTranscoded&) = delete;
    const char* Get() const { return m_text ? m_text : ""; }

private:
    char* m_text;
};
} // namespace

void CXMLNamedAttributes::Add(const XMLCh* name, const XMLCh* value)
{
    const CTranscoded name8(name);
    const CTranscoded value8(value);
    SetAttribute(name8.Get(), value8.Get());
}

} // namespace Orvel::SkinEngine

#include "Orvel/Containers/NamedAttributes.h"

#include <cstring>
#include <memory>

#include "Orvel/Containers/Converters.h"
#include "Orvel/Containers/StdIterators.h"
#include "Orvel/Core/TextCopy.h"

namespace Orvel::Containers
{

namespace
{

typedef TStdConstValueIterator<const char*, CNamedAttributes::AttributeMap, CFirstAdapt> CNameIterator;
typedef TStdConstValueIterator<const char*, CNamedAttributes::AttributeMap, CSecondAdapt> CValueIterator;

} // namespace

CNamedAttributes::CNamedAttributes() {}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    CopyAttributes(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes* other)
{
    if (other)
        CopyAttributes(*other);
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : IConstNamedAttributes(), INamedAttributes()
{
    CopyAttributes(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    return *this = static_cast<const IConstNamedAttributes&>(other);
}

CNamedAttributes& CNamedAttributes::operator=(const IConstNamedAttributes& other)
{
    if (&other == static_cast<const IConstNamedAttributes*>(this))
        return *this;
    // Copy first: 'other' may be a view that reads from this set.
    CNamedAttributes copy(other);
    RemoveAllAttributes();
    attributes.swap(copy.attributes);
    return *this;
}

CNamedAttributes::~CNamedAttributes()
{
    RemoveAllAttributes();
}

const char* CNamedAttributes::GetAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    AttributeMap::const_iterator it = attributes.find(name);
    if (it == attributes.end())
        return nullptr;
    return it->second.GetText();
}

TIConstValueIterator<const char*>* CNamedAttributes::CreateNameIterator() const
{
    return new CNameIterator(&attributes);
}

TIConstValueIterator<const char*>* CNamedAttributes::CreateValueIterator() const
{
    return new CValueIterator(&attributes);
}

void CNamedAttributes::SetAttribute(const char* name, const char* value)
{
    if (!name)
        return;
    AttributeMap::iterator it = attributes.find(name);
    if (it != attributes.end())
    {
        // Copy before assigning: 'value' may point into the stored text.
        Core::CCharString copy(value);
        it->second = copy;
        return;
    }
    Core::CCharString copy(value);
    attributes.reserve(attributes.size() + 1);
    char* key = Core::NewTextCopy(name);
    attributes.emplace(key, copy);
}

void CNamedAttributes::RemoveAttribute(const char* name)
{
    if (!name)
        return;
    AttributeMap::iterator it = attributes.find(name);
    if (it == attributes.end())
        return;
    const char* key = it->first;
    attributes.erase(it);
    delete[] key;
}

void CNamedAttributes::RemoveAllAttributes()
{
    for (AttributeMap::iterator it = attributes.begin(); it != attributes.end(); ++it)
        delete[] it->first;
    attributes.clear();
}

void CNamedAttributes::CopyAttributes(const IConstNamedAttributes& other)
{
    if (&other == static_cast<const IConstNamedAttributes*>(this))
        return;
    std::unique_ptr<TIConstValueIterator<const char*>> names(other.CreateNameIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(other.CreateValueIterator());
    if (!names || !values)
        return;
    names->MoveFirst();
    values->MoveFirst();
    while (!names->IsEnd() && !values->IsEnd())
    {
        SetAttribute(names->GetCurrent(), values->GetCurrent());
        names->MoveNext();
        values->MoveNext();
    }
}

} // namespace Orvel::Containers

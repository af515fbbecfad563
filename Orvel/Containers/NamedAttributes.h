#pragma once

#include <unordered_map>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/CoreUtilities/CharEquals.h"

namespace Orvel::Containers
{

// The framework's named-attributes set: a hash map from a name to a text.
// Names are case-sensitive; at most one attribute exists per name. The set
// owns a copy of every name and every value.
//
// Iteration visits the map's bucket order, not the order of insertion.
// Replacing a value with SetAttribute while iterating is allowed; inserting
// or removing attributes is not.
class CNamedAttributes : public virtual INamedAttributes
{
public:
    typedef std::unordered_map<const char*, Core::CCharString, CoreUtilities::CCharHash,
                               CoreUtilities::CCharEquals>
        AttributeMap;

    CNamedAttributes();
    // Copies every attribute of 'other' (nothing for a null pointer).
    CNamedAttributes(const IConstNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes* other);
    CNamedAttributes(const CNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    CNamedAttributes& operator=(const IConstNamedAttributes& other);
    ~CNamedAttributes() override;

    const char* GetAttribute(const char* name) const override;
    TIConstValueIterator<const char*>* CreateNameIterator() const override;
    TIConstValueIterator<const char*>* CreateValueIterator() const override;

    // A null name is ignored; a null value stores the empty text.
    void SetAttribute(const char* name, const char* value) override;
    void RemoveAttribute(const char* name) override;
    // Removes every attribute; the map keeps its bucket array.
    void RemoveAllAttributes() override;

    // The number of attributes.
    int GetAttributeCount() const { return static_cast<int>(attributes.size()); }
    // Copies every attribute of 'other' into this set (existing names get the
    // other set's value).
    void CopyAttributes(const IConstNamedAttributes& other);

protected:
    AttributeMap attributes;
};

} // namespace Orvel::Containers

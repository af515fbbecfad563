#pragma once

#include "Orvel/Containers/Iterator.h"

namespace Orvel::Containers
{

// A read-only set of named texts (the attributes of an XML element, template
// parameters, variables).
class IConstNamedAttributes
{
public:
    // The value of attribute 'name': an empty text (never null) for an empty
    // value, null when there is no such attribute. The text stays valid until
    // the attribute is changed or removed.
    virtual const char* GetAttribute(const char* name) const = 0;
    // New iterators over the names and over the values, owned by the caller.
    // Both visit the attributes in the same order, so the n-th name and the
    // n-th value belong together. A new iterator is at the end until
    // MoveFirst.
    virtual TIConstValueIterator<const char*>* CreateNameIterator() const = 0;
    virtual TIConstValueIterator<const char*>* CreateValueIterator() const = 0;
    virtual ~IConstNamedAttributes() {}
};

// A writable set of named texts.
class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    // Inserts the attribute or replaces its value; both texts are copied.
    virtual void SetAttribute(const char* name, const char* value) = 0;
    // Removes the attribute when present.
    virtual void RemoveAttribute(const char* name) = 0;
    virtual void RemoveAllAttributes() = 0;
};

} // namespace Orvel::Containers

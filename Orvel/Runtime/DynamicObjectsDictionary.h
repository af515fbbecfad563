#pragma once

#include "Orvel/Containers/Iterator.h"
#include "Orvel/Runtime/DynamicObject.h"

namespace Orvel::Runtime
{

// A dictionary of named dynamic objects, each stored with an ownership flag
// (1 = owned). Names are compared as exact text. Implementations:
// - Add of a taken name leaves the dictionary unchanged, destroys an object
//   offered as owned, returns false and, when a message log is attached,
//   logs "'<name>' : this object identifier already exists, use another
//   identifier." as an error (kind 0, level 0);
// - Detach removes an entry without destroying its object and gives its flag;
//   Remove destroys an owned object; both ignore null or unknown names;
// - Get returns the stored object (kept by the dictionary) or null;
// - the caller owns and destroys the iterators it creates.
class IDynamicObjectsDictionary
{
public:
    virtual void Clear() = 0;
    virtual bool Add(const char* name, IDynamicObject* object, int owned) = 0;
    virtual IDynamicObject* Detach(const char* name, int& owned) = 0;
    virtual void Remove(const char* name) = 0;
    virtual IDynamicObject* Get(const char* name) = 0;
    virtual Containers::TIIterator<IDynamicObject>* CreateIterator() = 0;
    virtual Containers::TIConstIterator<IDynamicObject>* CreateConstIterator() = 0;
    virtual Containers::TIConstValueIterator<const char*>* CreateNameIterator() = 0;
    virtual ~IDynamicObjectsDictionary() = default;
};

} // namespace Orvel::Runtime

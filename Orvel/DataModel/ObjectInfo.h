#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::DataModel
{

// What a model object is, for people and code: a name, a description and an
// event notified after any field of the descriptor changed. Texts are
// NUL-terminated 8-bit texts.
class IConstObjectInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    // Notified (without argument) after any field changed; listeners re-read
    // what they need. Reachable from a const descriptor, since holders of a
    // model object see its descriptor as const.
    virtual Core::IEventProvider& GetInfoChangedEvent() const = 0;
    virtual ~IConstObjectInfo() {}
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
    // Replace the text (null empties it), then notify, also when the text is
    // the same.
    virtual void SetName(const char* name) = 0;
    virtual void SetDescription(const char* description) = 0;
};

// A name and a description. Empty texts read as "" (never null).
class CObjectInfo : public virtual IObjectInfo, public virtual IConstObjectInfo
{
public:
    // The name is copied (null gives the empty name); the description is empty.
    explicit CObjectInfo(const char* name = nullptr);
    // Copies the texts; listeners are not copied.
    CObjectInfo(const CObjectInfo& other);
    CObjectInfo& operator=(const CObjectInfo&) = delete;
    ~CObjectInfo() override;

    const char* GetName() const override { return name.GetText(); }
    const char* GetDescription() const override { return description.GetText(); }
    Core::IEventProvider& GetInfoChangedEvent() const override { return infoChangedEvent; }

    void SetName(const char* newName) override;
    void SetDescription(const char* newDescription) override;

    // Copies name and description from the source (which may be this
    // descriptor), then notifies once.
    virtual void Set(const IConstObjectInfo& source);

protected:
    mutable Core::CEventProvider infoChangedEvent;
    Core::CCharString name;
    Core::CCharString description;
};

} // namespace Orvel::DataModel

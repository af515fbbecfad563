#pragma once

#include <memory>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/DataModel/Objects/IParamValueToText.h"

namespace Orvel::DataModel::Objects
{

// Parameter kinds (GetType).
enum EParamKind : int
{
    // Two states, the minimum and the maximum.
    eParamSwitch = 0,
    // A whole number or a choice from a list.
    eParamInteger = 1,
    // A continuous value.
    eParamContinuous = 2,
    // A two-state value whose change starts an action.
    eParamTrigger = 3
};

// True for the kinds shown as whole numbers (switch, whole number, trigger).
inline bool IsWholeNumberKind(int kind)
{
    return kind <= eParamInteger || kind == eParamTrigger;
}

// A parameter's descriptor: kind, range, default, unit and the converter that
// turns a value into display text. Range and default are not ordered or
// clamped. The converter is never null.
class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    // The interface's GUID string, under which dynamic objects offer it.
    static constexpr const char* InterfaceGuid = "{7EA64017-5797-49BE-A4DB-85996BBCBAEC}";

    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    virtual IParamValueToText* GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    virtual void SetType(int kind) = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float defaultValue) = 0;
    virtual void SetMax(float max) = 0;
    // Installs a converter: owned = 1 hands it over, any other value only
    // refers to it (the caller keeps it alive while it is installed). A null
    // converter is ignored.
    virtual void SetValueToText(IParamValueToText* converter, int owned) = 0;
    // Copies every field and a clone of the source's converter; notifies once.
    virtual void Set(const IConstParamInfo& source) = 0;
};

// The parameter descriptor. Name, unit and description are copies of the
// texts given, or null when none was given.
//
// Numeric setters store and notify only when the value differs (a NaN never
// counts as a change); text setters and SetValueToText store and notify on
// every call. Every notification comes after the store.
class CParamInfo : public virtual IConstObjectInfo,
                   public virtual IConstParamInfo,
                   public virtual IObjectInfo,
                   public virtual IParamInfo
{
public:
    // The texts are copied when not null. A converter given is owned; without
    // one the descriptor makes the standard converter: template "{value}",
    // format "%.0f" for the whole-number kinds and "%.2f" for any other kind.
    explicit CParamInfo(int kind = eParamContinuous, float min = 0.0f, float max = 0.0f,
                        float defaultValue = 0.0f, const char* name = nullptr, const char* unit = nullptr,
                        const char* description = nullptr, IParamValueToText* converter = nullptr);
    // Copy every field and own a clone of the source's converter; the new
    // descriptor has no listeners.
    CParamInfo(const CParamInfo& other);
    explicit CParamInfo(const IConstParamInfo& other);
    CParamInfo& operator=(const CParamInfo&) = delete;
    ~CParamInfo() override;

    const char* GetName() const override { return name.get(); }
    const char* GetDescription() const override { return description.get(); }
    Core::IEventProvider& GetInfoChangedEvent() const override { return infoChangedEvent; }

    int GetType() const override { return kind; }
    const char* GetUnit() const override { return unit.get(); }
    IParamValueToText* GetValueToText() const override { return converter.Get(); }
    float GetMin() const override { return min; }
    float GetDefault() const override { return defaultValue; }
    float GetMax() const override { return max; }

    void SetName(const char* text) override;
    void SetDescription(const char* text) override;

    void SetType(int newKind) override;
    void SetUnit(const char* text) override;
    void SetMin(float value) override;
    void SetDefault(float value) override;
    void SetMax(float value) override;
    void SetValueToText(IParamValueToText* newConverter, int owned) override;
    // The source may be this descriptor.
    void Set(const IConstParamInfo& source) override;

    // Replace a text without notification (for descriptors that nobody
    // listens to yet).
    void AssignName(const char* text);
    void AssignUnit(const char* text);
    void AssignDescription(const char* text);

private:
    typedef std::unique_ptr<char[]> TText;

    static TText CopyText(const char* text);
    // A clone of the source's converter, or the standard converter of 'kind'
    // when the source has none (or cloning fails).
    static IParamValueToText* CloneConverter(const IConstParamInfo& source, int kind);

    int kind;
    TText name;
    TText unit;
    TText description;
    float min;
    float max;
    float defaultValue;
    Core::TOwnership<IParamValueToText> converter;
    mutable Core::CEventProvider infoChangedEvent;
};

} // namespace Orvel::DataModel::Objects

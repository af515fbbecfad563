#pragma once

#include <cstdint>

// Typed value cells: the storage behind one field of a memory data object.

namespace Orvel::Serialization
{

class ISerialize;
class IDeSerialize;

// Reading the value held by a cell. Every read first checks the kind of the held
// value and returns false, assigning nothing, when it is another kind. Texts and
// byte blocks are handed out as new arrays owned by the caller (delete[]).
class IConstDataHolder
{
public:
    // Lets object read itself from the held nested memory data object.
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual bool GetData(uint8_t*& data, uint32_t& size) const = 0;
    virtual bool GetString(char*& text) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetInt(int32_t& value) const = 0;
    virtual bool GetBool(bool& value) const = 0;
    virtual ~IConstDataHolder() = default;
};

// Storing a value into a cell. Each store replaces the previous value and kind;
// values are copied, the caller keeps what it handed in.
class IDataHolder : public virtual IConstDataHolder
{
public:
    // Records what object writes of itself into a new nested memory data object.
    virtual bool SetObject(const ISerialize& object) = 0;
    virtual bool SetData(const uint8_t* data, int32_t size) = 0;
    virtual bool SetString(const char* text) = 0;
    virtual bool SetDouble(const double& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetInt(const int32_t& value) = 0;
    virtual bool SetBool(const bool& value) = 0;
};

} // namespace Orvel::Serialization

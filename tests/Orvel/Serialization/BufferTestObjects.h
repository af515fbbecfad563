#pragma once

// Serializable test objects shared by the data buffer, incremental data buffer
// and undo history tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"

namespace BufferTests
{

using namespace Orvel::Serialization;

// Takes ownership of a text handed out by a stream read.
inline std::string TakeText(char* text)
{
    std::string result = text ? std::string(text) : std::string();
    delete[] text;
    return result;
}

// A nested object with two fields.
class CInner : public virtual ISerializable
{
public:
    int32_t a = 0;
    float b = 0.0f;

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("a", a);
        result = stream.WriteFloat("b", b) && result;
        return result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("a", a);
        result = stream.ReadFloat("b", b) && result;
        return result;
    }
    bool operator==(const CInner& other) const { return a == other.a && b == other.b; }
};

// An object with one field of every kind, a nested object among them.
class CState : public virtual ISerializable
{
public:
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;
    bool hasText = true; // false: written as a null text
    std::string text;
    std::vector<uint8_t> bytes;
    CInner inner;
    // Test switches.
    bool failSerialize = false;
    bool writeOptional = false;

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("i", i);
        result = stream.WriteFloat("f", f) && result;
        result = stream.WriteDouble("d", d) && result;
        result = stream.WriteBool("b", b) && result;
        result = stream.WriteString("text", hasText ? text.c_str() : nullptr) && result;
        result = stream.WriteData("bytes", bytes.empty() ? nullptr : bytes.data(),
                                  static_cast<uint32_t>(bytes.size())) &&
                 result;
        result = stream.WriteObject("inner", inner) && result;
        if (writeOptional)
            result = stream.WriteInt("optional", 1) && result;
        return result && !failSerialize;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("i", i);
        result = stream.ReadFloat("f", f) && result;
        result = stream.ReadDouble("d", d) && result;
        result = stream.ReadBool("b", b) && result;
        char* readText = nullptr;
        if (stream.ReadString("text", readText))
        {
            hasText = readText != nullptr;
            text = TakeText(readText);
        }
        else
            result = false;
        uint8_t* readBytes = nullptr;
        uint32_t readSize = 0;
        if (stream.ReadData("bytes", readBytes, readSize))
        {
            bytes.assign(readBytes, readBytes + (readBytes ? readSize : 0));
            delete[] readBytes;
        }
        else
            result = false;
        result = stream.ReadObject("inner", inner) && result;
        return result;
    }

    bool operator==(const CState& other) const
    {
        return i == other.i && f == other.f && d == other.d && b == other.b && hasText == other.hasText &&
               text == other.text && bytes == other.bytes && inner == other.inner;
    }
};

// A state with every field set to something other than its default.
inline CState MakeSampleState()
{
    CState state;
    state.i = -42;
    state.f = 1.5f;
    state.d = 0.1;
    state.b = true;
    state.text = "hello";
    state.bytes = {0, 1, 2, 255};
    state.inner.a = 7;
    state.inner.b = -0.25f;
    return state;
}

} // namespace BufferTests

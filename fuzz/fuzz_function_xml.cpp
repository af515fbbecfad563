// Reads a type-tagged field "f" of an arbitrary document as a curve, a
// surface and a constant through the object factory. Whatever is read must
// evaluate, clone, and store back to a text that reads back as the same
// function (the same stored text, the same values).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Math;
using namespace Orvel::Serialization;

namespace
{

const float kPoints[] = {-1e30f, -2.5f, -1.0f, -0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 3.0f, 1e30f, INFINITY, NAN};

bool Same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

std::string Store(const ITypeSerializable* object)
{
    CXmlDataObject document("Preset");
    const CTypeSerializer writer(object);
    if (!document.WriteObject("f", writer))
        return std::string();
    char* text = nullptr;
    if (!document.SaveToText(text))
        Fail("a written document does not save", "");
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

template <class I> std::unique_ptr<I> Read(const char* text, size_t size, bool& ok)
{
    ok = false;
    CXmlDataObject document("Preset");
    if (!document.LoadFromText(text, static_cast<int32_t>(size)))
        return nullptr;
    TRuntimeDeSerializer<I> reader;
    ok = document.ReadObject("f", reader);
    std::unique_ptr<I> object(reader.Detach());
    if (!ok && object != nullptr)
        Fail("a failed read handed out an object", std::string(text, size));
    return object;
}

float Value(const IConstant& c, float, float)
{
    return c.GetValue();
}
float Value(const IFunction& f, float x, float)
{
    return f.Evaluate(x);
}
float Value(const IBinaryFunction& f, float x, float y)
{
    return f.Evaluate(x, y);
}

template <class I> void Check(const char* text, size_t size)
{
    bool ok = false;
    std::unique_ptr<I> object = Read<I>(text, size, ok);
    if (object == nullptr)
        return;
    std::unique_ptr<I> clone(object->Clone());
    for (float x : kPoints)
        for (float y : {-1.0f, 0.0f, 2.0f})
        {
            const float value = Value(*object, x, y);
            if (clone != nullptr && !Same(Value(*clone, x, y), value))
                Fail("a clone evaluates differently", std::string(text, size));
        }

    // what was read stores, and the stored text reads back the same
    const std::string stored = Store(object.get());
    if (stored.empty())
        return; // an object may refuse to store a state it cannot describe
    std::unique_ptr<I> again = Read<I>(stored.c_str(), stored.size(), ok);
    if (again == nullptr)
        Fail("a stored function does not read back", stored);
    if (Store(again.get()) != stored)
        Fail("a stored function stores differently after reading", stored);
    for (float x : kPoints)
        for (float y : {-1.0f, 0.0f, 2.0f})
            if (!Same(Value(*again, x, y), Value(*object, x, y)))
                Fail("a stored function evaluates differently after reading", stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    Check<IFunction>(text, size);
    Check<IBinaryFunction>(text, size);
    Check<IConstant>(text, size);
    return 0;
}

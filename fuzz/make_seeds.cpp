// Writes the seed documents of the fuzz targets that read stored objects:
//   make_seeds <corpus folder>
// fills <corpus folder>/fuzz_function_xml, fuzz_data_buffer_xml and
// fuzz_xml_document (the folders must exist). The other targets' seeds are
// written by hand.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionProxy.h"
#include "Orvel/Math/JoinedFunctions.h"
#include "Orvel/Math/LUTFunction.h"
#include "Orvel/Math/SweptCurvesFunction.h"
#include "Orvel/Math/SweptValues.h"
#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"

using namespace Orvel::Math;
using namespace Orvel::Serialization;

namespace
{

// Set by main before any seed is built, and read by Save for each path.
std::string g_root;
// Failures are counted and not fatal, so one bad seed does not keep the others from being written;
// main turns the count into the exit code.
int g_failures = 0;

// Writes the document to <root>/<target>/<name>.xml. The target must be an existing folder, since
// fopen does not create one.
void Save(CXmlDataObject& document, const std::string& target, const std::string& name)
{
    char* text = nullptr;
    if (!document.SaveToText(text))
    {
        std::fprintf(stderr, "%s/%s: the document does not save\n", target.c_str(), name.c_str());
        ++g_failures;
        return;
    }
    const std::string path = g_root + "/" + target + "/" + name + ".xml";
    // Binary mode stops the C library from translating line ends, so the seed holds the text just
    // as SaveToText produced it.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        ++g_failures;
    }
    else
    {
        std::fputs(text, file);
        std::fclose(file);
    }
    // Reached whether or not the file could be opened, so the text is released on both paths.
    delete[] text;
}

void Tagged(const ITypeSerializable* object, const std::string& name)
{
    // The root name "Preset" and the field "f" must match those that fuzz_function_xml uses for
    // reading; with another field name the target would find no function in the seed.
    CXmlDataObject document("Preset");
    if (!document.WriteObject("f", CTypeSerializer(object)))
    {
        std::fprintf(stderr, "%s: the object does not store\n", name.c_str());
        ++g_failures;
        return;
    }
    Save(document, "fuzz_function_xml", name);
}

void Functions()
{
    // The name becomes the seed's file name, so it must be unique among all seeds that go through
    // Tagged; a repeated one would overwrite the earlier file.
    struct
    {
        const char* name;
        const char* formula;
    } const formulas[] = {
        {"affine", "2*x+1"},
        {"library", "sin(x)"},
        {"composition", "exp(sqrt(abs(x)))"},
        {"operations", "x*x-x/3+x"},
        {"combination", "max(x, 1) + min(x, 0.5)"},
        {"comparisons", "x < 1 && x >= -1 || !(x == 0)"},
        {"power", "x^2 - floor(x) * round(x) + ceil(x)"},
        {"constant_function", "3.5"},
    };
    for (const auto& formula : formulas)
    {
        std::unique_ptr<IFunction> function(BuildFunction(formula.formula, "x"));
        if (function != nullptr)
            Tagged(function.get(), formula.name);
        else
            ++g_failures;
    }
    std::unique_ptr<IConstant> constant(BuildConstant("pi * 2 + 1"));
    if (constant != nullptr)
        Tagged(constant.get(), "constant");
    // The wrapper is kept in surface because GetFunction only lends its pointer; the function has
    // to exist until Tagged has stored it.
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        BuildParametrizedBinaryFunction("x * y + max(x, y)", "x"));
    if (surface != nullptr && surface->GetFunction() != nullptr)
        Tagged(surface->GetFunction(), "surface");

    // Gives the corpus a document whose field was written from a null object.
    Tagged(nullptr, "null");

    const TFunction<&FunctionsLibrary::Sin> sine;
    Orvel::Core::CLinearLookupTable linear(9, &sine, -1.0f, 2.0f);
    const CLinearLUTFunction linearFunction(linear);
    Tagged(&linearFunction, "linear_lut");
    CSplineLUTFunction spline;
    // The same five samples fill the spline table and the circular table, hence the count of 5 in
    // both SetValues calls.
    const float samples[] = {0.0f, 0.5f, 0.25f, 1.0f, -1.0f};
    spline.GetTable().SetValues(samples, 5);
    spline.GetTable().SetXMin(0.0f);
    spline.GetTable().SetXMax(4.0f);
    Tagged(&spline, "spline_lut");
    CCircularLUTFunction circular;
    circular.GetTable().SetValues(samples, 5);
    circular.SetOffset(2);
    Tagged(&circular, "circular_lut");

    CJoinedFunctions joined;
    // Read as slope and offset these are x and 2 - x. Both give 1 at x = 1, the join point set
    // below, so the joined curve has no jump there.
    const CAffineFunction rising(1.0f, 0.0f);
    const CAffineFunction falling(-1.0f, 2.0f);
    // The count is set first, so that the indexes 0 and 1 used next lie within it.
    joined.SetCount(2);
    joined.SetFunction(0, &rising);
    joined.SetFunction(1, &falling);
    joined.SetJoinPoint(1.0f);
    Tagged(&joined, "joined");

    CSweptValues swept;
    // Capacity and duration are set before any value is added. The five values stay below the
    // capacity of 8, and their first arguments, 0 to 0.4, below the duration of 1.
    swept.SetCapacity(8);
    swept.SetDuration(1.0f);
    for (int i = 0; i < 5; ++i)
        swept.AddValue(0.1f * float(i), float(i));
    Tagged(&swept, "swept_values");

    CSweptCurvesFunction curves;
    curves.SetCapacity(4);
    curves.SetDuration(2.0f);
    // Reuses the two affine functions from the joined seed, at 0 and 0.5 within a duration of 2.
    curves.AddCurve(0.0f, rising);
    curves.AddCurve(0.5f, falling);
    Tagged(&curves, "swept_curves");

    CFunctionProxy proxy;
    proxy.SetFunction(&rising, 0);
    Tagged(&proxy, "proxy");
}

// Writes one field of each basic kind. The field names are among those that the reader in
// fuzz_xml_document asks for, so these seeds reach its successful reads.
class CSample : public virtual ISerialize
{
public:
    bool Serialize(IWriteDataStream& stream) const override
    {
        // Includes a zero and values above 127, so the data cannot pass as a plain text.
        const uint8_t bytes[] = {0, 1, 2, 255, 128};
        // The chain stops at the first write that fails, and the fields after it are then missing.
        return stream.WriteInt("a", -7) && stream.WriteString("b", "text & <markup>") &&
               stream.WriteDouble("x", 0.1) && stream.WriteFloat("value", 2.5f) &&
               stream.WriteBool("f", true) && stream.WriteData("content", bytes, sizeof bytes);
    }
};

void Buffers()
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    struct
    {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything. That is why the
        // cell holding the local bytes is built separately after the loop.
        void (*set)(CDataBuffer&);
    } const cells[] = {
        {"cell_int", [](CDataBuffer& c) { c.SetInt(42); }},
        {"cell_bool", [](CDataBuffer& c) { c.SetBool(true); }},
        {"cell_float", [](CDataBuffer& c) { c.SetFloat(1.5f); }},
        {"cell_double", [](CDataBuffer& c) { c.SetDouble(-0.125); }},
        {"cell_string", [](CDataBuffer& c) { c.SetString("hello"); }},
        {"cell_data", [](CDataBuffer& c) { c.SetData(nullptr, 0); }},
        {"cell_object", [](CDataBuffer& c) { c.SetObject(CSample()); }},
        {"cell_empty", [](CDataBuffer&) {}},
    };
    for (const auto& cell : cells)
    {
        // A new buffer for each cell, so nothing carries over from the one before; "cell_empty"
        // stores a buffer just as constructed.
        CDataBuffer buffer;
        cell.set(buffer);
        CXmlDataObject document("Root");
        document.WriteObject("cell", buffer);
        Save(document, "fuzz_data_buffer_xml", cell.name);
    }
    {
        CDataBuffer buffer;
        buffer.SetData(bytes, sizeof bytes);
        CXmlDataObject document("Root");
        document.WriteObject("cell", buffer);
        Save(document, "fuzz_data_buffer_xml", "cell_bytes");
    }
    CMemDataObject memory;
    // The memory object serves twice: first as the stream that the sample is written into, then as
    // the object stored under "mem". The "nested" field repeats the sample one level deeper.
    CSample().Serialize(memory);
    memory.WriteObject("nested", CSample());
    CXmlDataObject document("Root");
    document.WriteObject("mem", memory);
    Save(document, "fuzz_data_buffer_xml", "mem");
}

void Documents()
{
    for (int32_t mode : {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements,
                         CXmlBaseDataObject::Attributes})
    {
        CXmlDataObject document("Root");
        // The view writes into document using the layout given by mode, so it is document that
        // gets saved afterwards.
        CXmlBaseDataObject view(document, mode);
        CSample().Serialize(view);
        view.WriteObject("value", CSample());
        // The numeric mode goes into the file name, which keeps the three layouts from overwriting
        // each other.
        Save(document, "fuzz_xml_document", "mode" + std::to_string(mode));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        // Exit code 2 means wrong usage, 1 that at least one seed failed, and 0 that no failure
        // was counted.
        return 2;
    }
    g_root = argv[1];
    Functions();
    Buffers();
    Documents();
    return g_failures == 0 ? 0 : 1;
}

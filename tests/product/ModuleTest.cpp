/*
 * Calls the module's accessors and factory functions directly and compares the results with fixed
 * expectations. The first tests cover constant data: descriptor, names, class identifiers, pin
 * setup and template table, often by address because those records point at one another. The later
 * ones build real objects, first the block and the editor alone, then two complete filters.
 * CRecordingTonvar sits between InitializeBlock and the real block to show which arguments are
 * passed. Filters are reference counted, so the last test takes a reference before using each one.
 */
#include "product/Product.h"

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "OrvelExt/DXPlugin/DXPlug_win32.h"
#include "PluginsFilters/StereoTonvar.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <uuids.h>

#include <cstring>
#include <memory>
#include <string>

namespace Product::Tests
{

namespace
{

// A GUID in text form takes 38 characters with braces and dashes, and the terminator makes 39. The
// buffer starts zeroed, so a failed conversion gives an empty string.
std::wstring ClassText(REFCLSID clsid)
{
    wchar_t text[39] = {};
    StringFromGUID2(clsid, text, 39);
    return text;
}

// Building a std::string from a null pointer is undefined, so null becomes a marker text and shows
// up as an ordinary mismatch.
std::string Text(const char* text)
{
    return text != nullptr ? text : "(null)";
}

TEST(ProductModuleTest, TheProductDescriptor)
{
    const Orvel::DataModel::Objects::IConstProductInfo& info = GetProductInfo();
    EXPECT_EQ(Text(info.GetName()), "Zelkor's Widening Tonvar");
    EXPECT_EQ(Text(info.GetVersion()), "3.51");
    ASSERT_NE(info.GetLegalNotice(), nullptr);
    EXPECT_NE(std::string(info.GetLegalNotice()), "");
    ASSERT_NE(info.GetDescription(), nullptr);
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix test:
    // 0 if the scheme leads, npos if not.
    EXPECT_EQ(std::string(info.GetDescription()).rfind("https://", 0), 0u);
    EXPECT_EQ(&GetProductInfo(), &info);
}

TEST(ProductModuleTest, TheDisplayNameIsBuiltOnce)
{
    const wchar_t* name = GetFilterName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"Zelkor Widening Tonvar");
    // Pointer equality, not text: a name rebuilt per call would pass the check above and fail
    // here. The setup and template tests compare name pointers too.
    EXPECT_EQ(GetFilterName(), name);
}

// Hosts keep these in their projects: they never change.
TEST(ProductModuleTest, TheClassIdentifiersAreFixed)
{
    EXPECT_EQ(ClassText(GetFilterClassID()), L"{018B0492-97DF-4ECB-9E97-B23540383059}");
    EXPECT_EQ(ClassText(GetPropPageClassID()), L"{FBA41643-BFE8-4410-A3FB-10A3D743E375}");
    // The accessors have to return the constants themselves, not copies, because the record tests
    // below compare addresses.
    EXPECT_EQ(&GetFilterClassID(), &kFilterClassID);
    EXPECT_EQ(&GetPropPageClassID(), &kPropPageClassID);
}

TEST(ProductModuleTest, TheFilterSetupRecords)
{
    const OrvelExt::DirectShow::AMOVIESETUP_FILTER& setup = GetFilterSetup();
    EXPECT_EQ(setup.clsID, &kFilterClassID);
    EXPECT_EQ(setup.strName, GetFilterName());
    EXPECT_EQ(setup.dwMerit, 0x200000u);
    ASSERT_EQ(setup.nPins, 2u);
    ASSERT_NE(setup.lpPin, nullptr);

    struct Row
    {
        const wchar_t* name;
        BOOL output;
        const wchar_t* connectsTo;
    };
    // The rows mirror each other, since each pin names the opposite one as the pin it connects to.
    const Row rows[] = {{L"Input", FALSE, L"Output"}, {L"Output", TRUE, L"Input"}};
    for (UINT index = 0; index < 2; ++index)
    {
        const Row& row = rows[index];
        SCOPED_TRACE(testing::Message() << "pin " << index);
        const OrvelExt::DirectShow::AMOVIESETUP_PIN& pin = setup.lpPin[index];
        EXPECT_EQ(std::wstring(pin.strName), row.name);
        EXPECT_EQ(pin.bRendered, FALSE);
        EXPECT_EQ(pin.bOutput, row.output);
        EXPECT_EQ(pin.bZero, FALSE);
        EXPECT_EQ(pin.bMany, FALSE);
        ASSERT_NE(pin.clsConnectsToFilter, nullptr);
        EXPECT_EQ(*pin.clsConnectsToFilter, CLSID_NULL);
        EXPECT_EQ(std::wstring(pin.strConnectsToPin), row.connectsTo);
        ASSERT_EQ(pin.nMediaTypes, 1u);
        ASSERT_NE(pin.lpMediaType, nullptr);
        ASSERT_NE(pin.lpMediaType[0].clsMajorType, nullptr);
        ASSERT_NE(pin.lpMediaType[0].clsMinorType, nullptr);
        EXPECT_EQ(*pin.lpMediaType[0].clsMajorType, MEDIATYPE_Audio);
        // The first GUID field is the little-endian number 0x73647561, so its bytes in memory are
        // 61 75 64 73, the letters "auds".
        EXPECT_EQ(std::memcmp(pin.lpMediaType[0].clsMajorType, "auds", 4), 0);
        EXPECT_EQ(*pin.lpMediaType[0].clsMinorType, GUID_NULL);
    }
}

TEST(ProductModuleTest, TheClassTemplateTable)
{
    ASSERT_EQ(g_cTemplates, 2);
    struct Row
    {
        const CLSID* clsid;
        OrvelExt::DirectShow::LPFNNewCOMObject create;
        const OrvelExt::DirectShow::AMOVIESETUP_FILTER* setup;
    };
    // Only the filter carries a setup record; the property page entry must hold null there.
    const Row rows[] = {{&kFilterClassID, &CreateDXPlug, &GetFilterSetup()},
                        {&kPropPageClassID, &CreateDXPlugPropPage, nullptr}};
    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(testing::Message() << "template " << index);
        const OrvelExt::DirectShow::CFactoryTemplate& entry = g_Templates[index];
        EXPECT_EQ(entry.m_Name, GetFilterName());
        EXPECT_EQ(entry.m_ClsID, rows[index].clsid);
        EXPECT_EQ(entry.m_lpfnNew, rows[index].create);
        EXPECT_EQ(entry.m_lpfnInit, nullptr);
        EXPECT_EQ(entry.m_pAMovieSetup_Filter, rows[index].setup);
    }
}

// Records what the module asks of its block.
class CRecordingTonvar : public PluginsFilters::CWideningTonvar
{
public:
    // Keeps the arguments, then forwards them so that the block is really prepared and its
    // channels can report their rate. The parameters hide the fields of the same name, hence
    // this->.
    void Initialize(double sampleRate, const Orvel::Containers::TIConstValueVector<float>* initValues,
                    bool resetInputs) override
    {
        ++calls;
        this->sampleRate = sampleRate;
        this->initValues = initValues;
        this->resetInputs = resetInputs;
        PluginsFilters::CWideningTonvar::Initialize(sampleRate, initValues, resetInputs);
    }

    // The count is what proves the call: initValues starts as null, which is also the expected
    // argument, so that field alone could not tell a call from none.
    int calls = 0;
    double sampleRate = 0.0;
    const Orvel::Containers::TIConstValueVector<float>* initValues = nullptr;
    bool resetInputs = false;
};

TEST(ProductModuleTest, ANewBlockIsPreparedFor44100HzWithItsDefaults)
{
    CRecordingTonvar block;
    InitializeBlock(block);
    EXPECT_EQ(block.calls, 1);
    EXPECT_EQ(block.sampleRate, 44100.0);
    EXPECT_EQ(block.initValues, nullptr);
    EXPECT_TRUE(block.resetInputs);
    EXPECT_EQ(block.GetInner().GetChannel1().GetSampleRate(), 44100.0);
    EXPECT_EQ(block.GetInner().GetChannel2().GetSampleRate(), 44100.0);
}

TEST(ProductModuleTest, TheBlockAndTheEditorAlone)
{
    std::unique_ptr<Orvel::Audio::DSP::IFilter> block(CreateBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_NE(dynamic_cast<PluginsFilters::CWideningTonvar*>(block.get()), nullptr);
    EXPECT_GT(block->GetInputParamsInfo().GetCount(), 0);

    std::unique_ptr<Orvel::Audio::Plugin::IPluginGUI> editor(CreateEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<Orvel::Audio::Plugin::CAudioPluginSkinGUI*>(editor.get()), nullptr);
    EXPECT_FALSE(editor->IsOpen());
}

TEST(ProductModuleTest, EveryNewFilterHasItsOwnBlockAndEditorAndTheProductDescriptor)
{
    HRESULT results[2] = {S_OK, S_OK};
    OrvelExt::DirectShow::CUnknown* objects[2] = {CreateDXPlug(nullptr, &results[0]),
                                                  CreateDXPlug(nullptr, &results[1])};
    Orvel::Audio::DSP::IFilter* blocks[2] = {};
    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(testing::Message() << "filter " << index);
        ASSERT_NE(objects[index], nullptr);
        // A new object starts with a count of zero. This reference brings it to one, so the single
        // release at the end is expected to return 0.
        objects[index]->NonDelegatingAddRef();
        EXPECT_EQ(results[index], S_OK);
        auto* filter = dynamic_cast<OrvelExt::DXPlugin::CDXPlug*>(objects[index]);
        ASSERT_NE(filter, nullptr);
        blocks[index] = filter->GetCore().GetFilter();
        auto* block = dynamic_cast<PluginsFilters::CWideningTonvar*>(blocks[index]);
        ASSERT_NE(block, nullptr);
        // prepared for 44100 Hz until the host connects with its own rate
        EXPECT_EQ(block->GetInner().GetChannel1().GetSampleRate(), 44100.0);
        EXPECT_EQ(block->GetInner().GetChannel2().GetSampleRate(), 44100.0);
        EXPECT_NE(dynamic_cast<Orvel::Audio::Plugin::CAudioPluginSkinGUI*>(filter->GetCore().GetEditor()),
                  nullptr);
        const Orvel::DataModel::Objects::IConstProductInfo* info = filter->GetCore().GetProductInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Text(info->GetName()), "Zelkor's Widening Tonvar");
        EXPECT_EQ(Text(info->GetVersion()), "3.51");
    }
    // Both filters are still alive here, so two addresses mean two blocks; after a release the
    // allocator could hand out the same address again.
    EXPECT_NE(blocks[0], blocks[1]);
    for (OrvelExt::DirectShow::CUnknown* object : objects)
    {
        if (object != nullptr)
        {
            EXPECT_EQ(object->NonDelegatingRelease(), 0u);
        }
    }
}

} // namespace

} // namespace Product::Tests

/*
 * Gives the DLL its identity and creates its objects. The display name is derived once from the
 * product info and kept for the life of the module, so the setup record and the class table can
 * hold plain pointers to it. Both are filled while the module loads, which means the name is built
 * then. The class table pairs each class ID with its create function; the one for the filter makes
 * a block and an editor, prepares the block and hands both over to the new object.
 */
#include "product/Product.h"

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "OrvelExt/DXPlugin/DXPlugPropPage_win32.h"
#include "OrvelExt/DXPlugin/DXPlug_win32.h"
#include "PluginsFilters/StereoTonvar.h"

#include <uuids.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace Product
{

namespace
{

using OrvelExt::DirectShow::AMOVIESETUP_FILTER;
using OrvelExt::DirectShow::AMOVIESETUP_MEDIATYPE;
using OrvelExt::DirectShow::AMOVIESETUP_PIN;

// The product name with the maker's possessive ("Zelkor's") replaced by the
// maker's name, as UTF-16 from the ANSI code page; null when it cannot be built.
std::unique_ptr<wchar_t[]> BuildFilterName()
{
    const char* productName = GetProductInfo().GetName();
    std::string text = productName != nullptr ? productName : "";
    static constexpr char kPossessive[] = "Zelkor's";
    const size_t found = text.find(kPossessive);
    // The array size counts the terminator, so 9 - 1 = 8 characters are replaced: the 24
    // characters of "Zelkor's Widening Tonvar" become the 22 of "Zelkor Widening Tonvar".
    if (found != std::string::npos)
        text.replace(found, sizeof(kPossessive) - 1, "Zelkor");

    // Stays 0 for an empty text, because the conversion reports a zero source length as a failure;
    // the result is then a buffer holding just the terminator.
    int length = 0;
    if (!text.empty())
    {
        // With an explicit source length the count excludes the terminator, hence the extra
        // element below and the zero written by hand: 22 characters need 23 elements.
        length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        if (length <= 0)
            return nullptr;
    }
    std::unique_ptr<wchar_t[]> name(new (std::nothrow) wchar_t[static_cast<size_t>(length) + 1]);
    if (name == nullptr)
        return nullptr;
    if (length > 0 && MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), name.get(),
                                          length) != length)
        return nullptr;
    name[static_cast<size_t>(length)] = L'\0';
    return name;
}

const AMOVIESETUP_MEDIATYPE kAudioTypes[] = {{&MEDIATYPE_Audio, &GUID_NULL}};

const AMOVIESETUP_PIN kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Output", 1, kAudioTypes},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, L"Input", 1, kAudioTypes},
};

// The pin count must match the array above. The name pointer is copied in here, so its buffer must
// outlive this record.
const AMOVIESETUP_FILTER kFilterSetup = {&kFilterClassID, GetFilterName(), kFilterMerit, 2, kPins};

} // namespace

const CLSID& GetFilterClassID()
{
    return kFilterClassID;
}

const CLSID& GetPropPageClassID()
{
    return kPropPageClassID;
}

const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo()
{
    // A function-local static is constructed on the first call, so the initialisers at namespace
    // scope can already use it during loading.
    static const Orvel::DataModel::Objects::CProductInfo info(
        "Zelkor's Widening Tonvar", "3.51", "Copyright (C) 2026 Zelkor Audio. All rights reserved.",
        "https://www.zelkor-audio.example");
    return info;
}

const wchar_t* GetFilterName()
{
    // The static keeps ownership, so callers must not free the pointer. A null result is kept too;
    // the conversion is not tried again.
    static const std::unique_ptr<wchar_t[]> name = BuildFilterName();
    return name.get();
}

const AMOVIESETUP_FILTER& GetFilterSetup()
{
    return kFilterSetup;
}

Orvel::Audio::DSP::IFilter* CreateBlock()
{
    return new (std::nothrow) PluginsFilters::CWideningTonvar();
}

void InitializeBlock(Orvel::Audio::DSP::IFilter& block)
{
    block.Initialize(kInitialSampleRate, nullptr, true);
}

Orvel::Audio::Plugin::IPluginGUI* CreateEditor()
{
    return new (std::nothrow) Orvel::Audio::Plugin::CAudioPluginSkinGUI();
}

OrvelExt::DirectShow::CUnknown* CreateDXPlug(IUnknown* outer, HRESULT* result)
{
    // Until the release calls below, the holders free both objects on each early exit, for example
    // the editor when there is no block.
    std::unique_ptr<Orvel::Audio::DSP::IFilter> block(CreateBlock());
    std::unique_ptr<Orvel::Audio::Plugin::IPluginGUI> editor(CreateEditor());
    if (block == nullptr)
        return nullptr;
    InitializeBlock(*block);
    // The filter takes over the block and the editor once its construction
    // starts. The arguments of a non-throwing new are evaluated only after the
    // allocation succeeded, so a failed allocation leaves both to the holders.
    return new (std::nothrow)
        OrvelExt::DXPlugin::CDXPlug(outer, result, &kFilterSetup, kPropPageClassID, block.release(),
                                    editor.release(), kDefaultOutputRefreshRate, &GetProductInfo());
}

OrvelExt::DirectShow::CUnknown* CreateDXPlugPropPage(IUnknown* outer, HRESULT* result)
{
    return new (std::nothrow) OrvelExt::DXPlugin::CDXPlugPropPage(outer, result);
}

} // namespace Product

// Only the filter's entry has a setup record. DllRegisterServer tests that pointer and skips the
// property page, which gets no host keys.
OrvelExt::DirectShow::CFactoryTemplate g_Templates[] = {
    {Product::GetFilterName(), &Product::kFilterClassID, Product::CreateDXPlug, nullptr,
     &Product::GetFilterSetup()},
    {Product::GetFilterName(), &Product::kPropPageClassID, Product::CreateDXPlugPropPage, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

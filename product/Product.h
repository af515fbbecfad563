#pragma once

// The product module: which plug-in this DLL is, its COM classes and their
// create functions, and the DLL's entry points.

#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "OrvelExt/DirectShow/ClassFactory.h"
#include "OrvelExt/DirectShow/SetupData.h"

#include <windows.h>

namespace Product
{

// The filter's class. Hosts keep it in their projects and registry: it never
// changes. {018B0492-97DF-4ECB-9E97-B23540383059}
inline constexpr CLSID kFilterClassID = {
    0x018B0492, 0x97DF, 0x4ECB, {0x9E, 0x97, 0xB2, 0x35, 0x40, 0x38, 0x30, 0x59}};
// The filter's property page. {FBA41643-BFE8-4410-A3FB-10A3D743E375}
inline constexpr CLSID kPropPageClassID = {
    0xFBA41643, 0xBFE8, 0x4410, {0xA3, 0xFB, 0x10, 0xA3, 0xD7, 0x43, 0xE3, 0x75}};

inline constexpr DWORD kFilterMerit = 0x200000;
// The rate the block is prepared for until the host connects with its own.
inline constexpr double kInitialSampleRate = 44100.0;
// How often per second the plug-in core refreshes the block's outputs.
inline constexpr double kDefaultOutputRefreshRate = 20.0;

const CLSID& GetFilterClassID();
const CLSID& GetPropPageClassID();

// The plug-in's product descriptor ("Zelkor's Widening Tonvar", "3.51", the
// legal notice, the maker's web address), built on first use.
const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo();

// The display name of both classes and of the filter, "Zelkor Widening
// Tonvar", built once on first use; null only when it could not be built.
const wchar_t* GetFilterName();

// The filter's setup records for the filter mapper.
const OrvelExt::DirectShow::AMOVIESETUP_FILTER& GetFilterSetup();

// A new equalizer block, owned by the caller; null when it cannot be allocated.
Orvel::Audio::DSP::IFilter* CreateBlock();
// Prepares a new block for the initial rate with its default values.
void InitializeBlock(Orvel::Audio::DSP::IFilter& block);
// A new editor without a window, owned by the caller; null when it cannot be
// allocated.
Orvel::Audio::Plugin::IPluginGUI* CreateEditor();

// The create functions of the two classes (see the class-template table).
OrvelExt::DirectShow::CUnknown* CreateDXPlug(IUnknown* outer, HRESULT* result);
OrvelExt::DirectShow::CUnknown* CreateDXPlugPropPage(IUnknown* outer, HRESULT* result);

} // namespace Product

// Registration: the COM classes and the filter through the DirectShow layer,
// then the host keys of the filter. S_OK, or the first failure.
STDAPI DllRegisterServer();
// Removes what registration wrote, with any subkeys hosts added below the host
// keys. Unregistering what is not registered succeeds.
STDAPI DllUnregisterServer();

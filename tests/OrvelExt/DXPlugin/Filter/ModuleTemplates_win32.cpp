// The module's class-template table of this test program: the filter's setup
// records under the test class, so that the synth registration can be asked
// of it. No class is created through the table.
#include "FilterTestSupport.h"

#include "OrvelExt/DirectShow/ClassFactory.h"

namespace OrvelExt::DXPlugin::Testing
{
namespace
{
const DirectShow::AMOVIESETUP_MEDIATYPE kAudioType = {&MEDIATYPE_Audio, &GUID_NULL};
const DirectShow::AMOVIESETUP_PIN kPins[2] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudioType},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudioType},
};
} // namespace

const DirectShow::AMOVIESETUP_FILTER kTestFilterSetup = {&kTestFilterClassID, L"Filter under test", 0x200000,
                                                         2, kPins};

} // namespace OrvelExt::DXPlugin::Testing

OrvelExt::DirectShow::CFactoryTemplate g_Templates[1] = {
    {L"Filter under test", &OrvelExt::DXPlugin::Testing::kTestFilterClassID, nullptr, nullptr,
     &OrvelExt::DXPlugin::Testing::kTestFilterSetup}};
int g_cTemplates = 1;

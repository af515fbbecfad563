#include "BaseClassTestFilters.h"

#include "OrvelExt/DirectShow/Enumerators.h"

#include <gtest/gtest.h>

using namespace OrvelExt::DirectShow;
using namespace OrvelExt::DirectShow::Testing;

namespace
{

// The filter's reference count right now.
ULONG References(IBaseFilter* filter)
{
    filter->AddRef();
    return filter->Release();
}

class EnumeratorsTest : public ::testing::Test
{
protected:
    CComScope com;
    TOwned<CPassThroughFilter> pass{new CPassThroughFilter};
    TOwned<CSourceFilter> source{new CSourceFilter};
};

} // namespace

TEST_F(EnumeratorsTest, PinsAreEnumeratedInOrder)
{
    IBaseFilter* filter = pass.get();
    const ULONG before = References(filter);
    IEnumPins* pins = nullptr;
    ASSERT_EQ(filter->EnumPins(&pins), S_OK);
    // the enumerator keeps the filter alive
    EXPECT_EQ(References(filter), before + 1);

    IPin* pin = nullptr;
    ULONG fetched = 9;
    ASSERT_EQ(pins->Next(1, &pin, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->input));
    pin->Release();
    ASSERT_EQ(pins->Next(1, &pin, nullptr), S_OK);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->output));
    pin->Release();
    EXPECT_EQ(pins->Next(1, &pin, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    ASSERT_EQ(pins->Reset(), S_OK);
    IPin* both[3] = {};
    EXPECT_EQ(pins->Next(3, both, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(both[0], static_cast<IPin*>(&pass->input));
    EXPECT_EQ(both[1], static_cast<IPin*>(&pass->output));
    both[0]->Release();
    both[1]->Release();
    EXPECT_EQ(pins->Next(2, both, nullptr), E_POINTER);
    EXPECT_EQ(pins->Next(1, nullptr, &fetched), E_POINTER);

    pins->Release();
    EXPECT_EQ(References(filter), before);
}

TEST_F(EnumeratorsTest, PinEnumeratorSkipsAndClones)
{
    IEnumPins* pins = nullptr;
    ASSERT_EQ(static_cast<IBaseFilter*>(pass.get())->EnumPins(&pins), S_OK);
    ASSERT_EQ(pins->Skip(1), S_OK);
    IEnumPins* clone = nullptr;
    ASSERT_EQ(pins->Clone(&clone), S_OK);
    IPin* pin = nullptr;
    ASSERT_EQ(clone->Next(1, &pin, nullptr), S_OK);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->output));
    pin->Release();
    // the original keeps its own position
    ASSERT_EQ(pins->Next(1, &pin, nullptr), S_OK);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->output));
    pin->Release();
    ASSERT_EQ(pins->Reset(), S_OK);
    EXPECT_EQ(pins->Skip(5), S_FALSE);
    EXPECT_EQ(pins->Next(1, &pin, nullptr), S_FALSE);
    EXPECT_EQ(pins->Clone(nullptr), E_POINTER);
    clone->Release();
    pins->Release();
}

TEST_F(EnumeratorsTest, PinEnumeratorFallsOutOfSyncWhenThePinsChange)
{
    IEnumPins* pins = nullptr;
    ASSERT_EQ(static_cast<IBaseFilter*>(pass.get())->EnumPins(&pins), S_OK);
    pass->IncrementPinVersion();
    IPin* pin = nullptr;
    ULONG fetched = 9;
    EXPECT_EQ(pins->Next(1, &pin, &fetched), VFW_E_ENUM_OUT_OF_SYNC);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(pins->Skip(1), VFW_E_ENUM_OUT_OF_SYNC);
    IEnumPins* clone = nullptr;
    EXPECT_EQ(pins->Clone(&clone), VFW_E_ENUM_OUT_OF_SYNC);
    ASSERT_EQ(pins->Reset(), S_OK);
    ASSERT_EQ(pins->Next(1, &pin, nullptr), S_OK);
    pin->Release();
    pins->Release();
}

TEST_F(EnumeratorsTest, MediaTypesAreCopiesOfThePreferredTypes)
{
    source->pin.offers = {MakeWaveType(WAVE_FORMAT_PCM, 16, 2, 44100),
                          MakeWaveType(WAVE_FORMAT_PCM, 8, 1, 8000),
                          MakeWaveType(WAVE_FORMAT_IEEE_FLOAT, 32, 2, 48000)};
    IPin* pin = &source->pin;
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(pin->EnumMediaTypes(&types), S_OK);

    AM_MEDIA_TYPE* got[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(types->Next(4, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    for (ULONG i = 0; i < fetched; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(CMediaType(*got[i]) == source->pin.offers[i]);
        // a copy of its own
        EXPECT_NE(got[i]->pbFormat, source->pin.offers[i].pbFormat);
        DeleteMediaType(got[i]);
    }
    EXPECT_EQ(types->Next(1, got, nullptr), S_FALSE);

    ASSERT_EQ(types->Reset(), S_OK);
    EXPECT_EQ(types->Skip(2), S_OK);
    IEnumMediaTypes* clone = nullptr;
    ASSERT_EQ(types->Clone(&clone), S_OK);
    ASSERT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_TRUE(CMediaType(*got[0]) == source->pin.offers[2]);
    DeleteMediaType(got[0]);
    EXPECT_EQ(types->Skip(2), S_FALSE);
    EXPECT_EQ(types->Next(2, got, nullptr), E_POINTER);
    clone->Release();
    types->Release();
    EXPECT_EQ(pin->EnumMediaTypes(nullptr), E_POINTER);
}

TEST_F(EnumeratorsTest, MediaTypeEnumeratorFallsOutOfSyncWhenTheTypesChange)
{
    IPin* pin = &source->pin;
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(pin->EnumMediaTypes(&types), S_OK);
    source->pin.IncrementTypeVersion();
    AM_MEDIA_TYPE* got = nullptr;
    EXPECT_EQ(types->Next(1, &got, nullptr), VFW_E_ENUM_OUT_OF_SYNC);
    EXPECT_EQ(types->Skip(1), VFW_E_ENUM_OUT_OF_SYNC);
    ASSERT_EQ(types->Reset(), S_OK);
    ASSERT_EQ(types->Next(1, &got, nullptr), S_OK);
    DeleteMediaType(got);
    types->Release();
}

TEST_F(EnumeratorsTest, PinWithoutTypesEnumeratesNothing)
{
    // the transform's output offers nothing before its input is connected
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(static_cast<IPin*>(&pass->output)->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* got = nullptr;
    ULONG fetched = 7;
    EXPECT_EQ(types->Next(1, &got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(types->Skip(1), S_FALSE);
    types->Release();
}

TEST_F(EnumeratorsTest, EnumeratorsAreCountedLiveObjects)
{
    const LONG before = CUnknown::GetObjectCount();
    IEnumPins* pins = nullptr;
    ASSERT_EQ(static_cast<IBaseFilter*>(pass.get())->EnumPins(&pins), S_OK);
    EXPECT_EQ(CUnknown::GetObjectCount(), before + 1);
    IEnumPins* unknownFace = nullptr;
    ASSERT_EQ(pins->QueryInterface(IID_IEnumPins, reinterpret_cast<void**>(&unknownFace)), S_OK);
    EXPECT_EQ(unknownFace, pins);
    unknownFace->Release();
    pins->Release();
    EXPECT_EQ(CUnknown::GetObjectCount(), before);
}

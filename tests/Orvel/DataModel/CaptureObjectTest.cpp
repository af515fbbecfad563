#include "Orvel/DataModel/CaptureObject.h"

#include "Orvel/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;

namespace
{

struct CFakeInfo
{
};

bool IsGuidText(const char* text)
{
    if (std::strlen(text) != 38 || text[0] != '{' || text[37] != '}')
        return false;
    for (int i = 1; i < 37; ++i)
    {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// A read-only parameter face and nothing else.
class CConstOnly : public virtual TIConstCaptureObject<float, CFakeInfo>
{
public:
    float GetValue() const override { return 0.25f; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return begin; }
    Core::IEventProvider& GetCaptureEndEvent() override { return end; }
    bool IsCaptured() const override { return false; }
    const CFakeInfo& GetInfo() const override { return info; }
    const CFakeInfo& GetInfo() override { return info; }

private:
    Core::CEventProvider valueChanged, begin, end;
    CFakeInfo info;
};

} // namespace

TEST(CaptureObjectTest, EightDistinctInterfaceGuids)
{
    const char* guids[] = {
        TIConstCaptureObject<float, CFakeInfo>::InterfaceGuid,
        TICaptureObject<float, CFakeInfo>::InterfaceGuid,
        TIConstCaptureObject<const Math::IFunction&, CFakeInfo>::InterfaceGuid,
        TICaptureObject<const Math::IFunction&, CFakeInfo>::InterfaceGuid,
        TIConstCaptureObject<const Math::IBinaryFunction&, CFakeInfo>::InterfaceGuid,
        TICaptureObject<const Math::IBinaryFunction&, CFakeInfo>::InterfaceGuid,
        TIConstCaptureObject<const char*, CFakeInfo>::InterfaceGuid,
        TICaptureObject<const char*, CFakeInfo>::InterfaceGuid,
    };
    std::set<std::string> distinct;
    for (const char* guid : guids)
    {
        SCOPED_TRACE(guid);
        EXPECT_TRUE(IsGuidText(guid));
        distinct.insert(guid);
    }
    EXPECT_EQ(8u, distinct.size());
}

TEST(CaptureObjectTest, DynamicObjectAnswersOnlyTheOfferedFace)
{
    CConstOnly object;
    Runtime::CDynamicObject dynamic;
    TIConstCaptureObject<float, CFakeInfo>* face = &object;
    ASSERT_TRUE(dynamic.AddInterface(face));

    EXPECT_EQ(static_cast<void*>(face),
              dynamic.GetInterface(TIConstCaptureObject<float, CFakeInfo>::InterfaceGuid));
    EXPECT_EQ(nullptr, dynamic.GetInterface(TICaptureObject<float, CFakeInfo>::InterfaceGuid));
    EXPECT_EQ(nullptr, dynamic.GetInterface(TIConstCaptureObject<const char*, CFakeInfo>::InterfaceGuid));
}

TEST(CaptureObjectTest, EveryFaceReachesTheSameObject)
{
    CConstOnly object;
    TIConstCaptureObject<float, CFakeInfo>& face = object;
    Core::IConstCapture& capture = face;
    Core::TIConstValue<float>& value = face;
    EXPECT_EQ(&object.GetCaptureBeginEvent(), &capture.GetCaptureBeginEvent());
    EXPECT_EQ(&object.GetValueChangedEvent(), &value.GetValueChangedEvent());
    EXPECT_EQ(0.25f, value.GetValue());
}

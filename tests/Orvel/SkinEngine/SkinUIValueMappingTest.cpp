/*
 * These tests feed skin attributes to the parse routines for controls, meters, curve viewers and
 * surfaces, then check both the C++ objects and the parameters published through the skin model.
 * The fixture holds one parameter, running from 0 to 100 and set to 40, with a control and a
 * viewer bound to it. A typical test first requests a dotted name such as "k.zoom", then parses
 * attributes carrying the matching id, then looks the name up in the model's dynamic objects. That
 * order matters, because a name nobody has requested is not published. Published values are linked
 * to the binder behind them, so binders have to stay alive until the model disconnects.
 */
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIValueMapping.h"

namespace
{

using Orvel::Containers::CNamedAttributes;
using Orvel::DataModel::Controls::CCurveViewer;
using Orvel::DataModel::Controls::CParamControl;
using Orvel::DataModel::Controls::CParamViewer;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CParamInfo;
using namespace Orvel::SkinEngine;

// An empty list gives an attribute set with nothing in it, which the table-driven tests use for
// the case where an attribute is absent.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes attributes;
    for (const auto& pair : pairs)
        attributes.SetAttribute(pair.first, pair.second);
    return attributes;
}

// The capture sources a skin UI was given; nothing else is used.
class CCaptureSourceList : public virtual ISkinUI
{
public:
    explicit CCaptureSourceList(CSkinModel& model) : m_model(model) {}
    void AddFontFile(const char*) override {}
    // Ownership passes in with the call and the object is destroyed at once, so a caller must not
    // touch the pointer afterwards. AddDestroyable does the same, and AddDisconnectCommand deletes
    // its command without running it.
    void AddOwnedObject(Orvel::Core::IDestroy* object) override { delete object; }
    void AddLightWidget(Orvel::GUI::ILightWidget*) override {}
    void AddLayoutCell(Orvel::Layout::ILayoutCell*) override {}
    void AddDestroyable(Orvel::Core::IDestroy* object) override { delete object; }
    void AddDisconnectCommand(Orvel::Core::ICommand* command) override { delete command; }
    // Stores the bare pointer without owning it. Entries can outlive the control they point to, so
    // they are fit for comparing addresses only while that control exists.
    void AddCaptureSource(Orvel::Core::IConstCapture* source) override { sources.push_back(source); }
    void RemoveCaptureSource(Orvel::Core::IConstCapture*) override {}
    int GetRefreshPriority() const override { return 0; }
    void SetRefreshPriority(int) override {}
    CSkinModel& GetSkinModel() override { return m_model; }

    std::vector<Orvel::Core::IConstCapture*> sources;

private:
    CSkinModel& m_model;
};

class SkinUIValueMapping : public ::testing::Test
{
protected:
    // The context binds references to the factory, the model and its exposure, so those members
    // are declared ahead of it. The body runs after control and viewer are bound to the parameter,
    // so they meet its range and value through that binding and not through a copy made here.
    SkinUIValueMapping()
        : model(nullptr, nullptr, &log), parser(&log), factory(&log, &parser, &model),
          skinUI(model), context{factory, model, *model.GetExposure(), &skinUI}, control(&param),
          viewer(param)
    {
        // A continuous parameter from 0 to 100, default 25, at 40.
        param.GetOwnInfo().Set(
            CParamInfo(Orvel::DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 25.0f, "p"));
        param.SetValue(40.0f);
    }
    // As a skin unloads: the published wrappers let go of the binders first.
    ~SkinUIValueMapping() override { model.Disconnect(); }

    // Must come before the parse call that should publish the name; requesting it is what makes
    // the routine create the value.
    void Refer(const char* name) { model.GetExposure()->RequestName(name); }
    // Returns null both when no object has the name and when the object does not offer the
    // writable interface. The meter test relies on the second case, so a null here alone does not
    // prove that the name is absent.
    TParam* Param(const char* name)
    {
        auto* object = model.GetDynamicObjects().Get(name);
        return object ? static_cast<TParam*>(object->GetInterface(TParam::InterfaceGuid)) : nullptr;
    }
    TConstParam* ConstParam(const char* name)
    {
        auto* object = model.GetDynamicObjects().Get(name);
        return object ? static_cast<TConstParam*>(object->GetInterface(TConstParam::InterfaceGuid)) : nullptr;
    }

    Orvel::CoreUtilities::CMemMessageLog log;
    CSkinModel model;
    CSkinParser parser;
    CSkinModelFactory factory;
    CCaptureSourceList skinUI;
    SValueMappingContext context;
    // Declared before control and viewer, which are bound to it, so that it is destroyed after
    // them.
    CCaptureParam param;
    CParamControl control;
    CParamViewer viewer;
    // Binders whose published values the model holds until it disconnects.
    std::vector<std::unique_ptr<CParamControl>> controls;
    std::vector<std::unique_ptr<CCurveViewer>> graphs;

    // Each control is allocated separately, so the returned reference stays valid when the vector
    // grows. Use this instead of a local when a test publishes values, since the fixture's
    // destructor disconnects the model before this vector is destroyed.
    CParamControl& NewControl()
    {
        controls.push_back(std::make_unique<CParamControl>(&param));
        return *controls.back();
    }
    CCurveViewer& NewGraph()
    {
        graphs.push_back(std::make_unique<CCurveViewer>(nullptr));
        return *graphs.back();
    }
};

// A configuration that records the counts it is handed.
class CRecordingConfig : public Orvel::DataModel::Controls::CParamViewerConfig
{
public:
    explicit CRecordingConfig(const Orvel::DataModel::Objects::IConstParamInfo& info)
        : CParamViewerConfig(info)
    {
    }
    // Records the count before passing it to the base class, so the getter still reports real
    // state while the vector shows whether the parser made the call at all.
    void SetPositionsCount(int count) override
    {
        counts.push_back(count);
        CParamViewerConfig::SetPositionsCount(count);
    }
    std::vector<int> counts;
};

TEST_F(SkinUIValueMapping, PositionsCountsAreReadOnlyWhenTheyAreNumbersNotBelowZero)
{
    struct SCase
    {
        const char* value;
        std::vector<int> handed;
    };
    // The last row does not fit a 32-bit int and is expected to arrive as the largest one,
    // 2147483647, instead of being refused. Zero is a valid count and is handed on.
    const SCase cases[] = {{"-1", {}},
                           {"abc", {}},
                           {"0", {0}},
                           {"5", {5}},
                           {"-7", {}},
                           {nullptr, {}},
                           {"99999999999", {2147483647}}};
    for (const SCase& c : cases)
    {
        CRecordingConfig config(param.GetInfo());
        ASSERT_TRUE(ParseViewerConfigAttributes(
            context, config, c.value ? Attributes({{"positions_count", c.value}}) : Attributes({}), ""));
        EXPECT_EQ(config.counts, c.handed) << (c.value ? c.value : "(none)");
        if (c.handed.empty())
        {
            // An untouched configuration reports -1, the same number as the first row's text. The
            // getter could therefore not tell a refused "-1" from an accepted one, which is why
            // the recorded calls are compared as well.
            EXPECT_EQ(config.GetPositionsCount(), -1);
        }
    }
}

TEST_F(SkinUIValueMapping, MappingAttributesReachTheConfiguration)
{
    ASSERT_TRUE(ParseViewerConfigAttributes(
        context, control,
        Attributes({{"zoom", "4"}, {"offset", "0.25"}, {"zoom_positions", "false"}, {"reverse", "true"}}),
        ""));
    // These four values all differ from the defaults checked further down on the same control, so
    // the second parse has to overwrite them and cannot pass by leaving things alone. The position
    // worked out below is 2.4 - 0.75 = 1.65, which shows that it is not limited to 1 when the
    // second argument is false.
    EXPECT_FLOAT_EQ(control.GetZoom(), 4.0f);
    EXPECT_FLOAT_EQ(control.GetOffset(), 0.25f);
    EXPECT_FALSE(control.GetZoomPositions());
    EXPECT_TRUE(control.IsReverse());
    // Reversed, the value 40 of 0..100 sits at 0.6 before zoom: 0.6 x 4 - 3 x 0.25.
    EXPECT_NEAR(control.ValueToPosition(40.0f, false), 0.6f * 4.0f - 3.0f * 0.25f, 1e-5f);

    // Absent or unreadable values give the defaults.
    ASSERT_TRUE(ParseViewerConfigAttributes(
        context, control, Attributes({{"zoom", "wide"}, {"offset", "nan"}, {"zoom_positions", "no"}}), ""));
    EXPECT_FLOAT_EQ(control.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(control.GetOffset(), 0.0f);
    // The text "no" does not count as false, so the flag returns to its default of true. The
    // reverse attribute is missing from the second set and falls back to false.
    EXPECT_TRUE(control.GetZoomPositions());
    EXPECT_FALSE(control.IsReverse());
}

TEST_F(SkinUIValueMapping, ScaleAndResponseCurveNamesAreExact)
{
    CCaptureParam wide;
    // The lower bound is above zero because the logarithmic scale divides by it.
    wide.GetOwnInfo().Set(
        CParamInfo(Orvel::DataModel::Objects::eParamContinuous, 10.0f, 1000.0f, 100.0f, "f"));
    CParamControl logControl(&wide);
    ASSERT_TRUE(ParseViewerConfigAttributes(context, logControl, Attributes({{"scale", "log"}}), ""));
    // log(100 / 10) / log(1000 / 10) = 0.5
    EXPECT_NEAR(logControl.ValueToPosition(100.0f, true), 0.5f, 1e-5f);
    // The same control is parsed again with a capital letter. If the unknown name left the earlier
    // scale in place, the position would still be 0.5 instead of about 0.0909.
    ASSERT_TRUE(ParseViewerConfigAttributes(context, logControl, Attributes({{"scale", "Log"}}), ""));
    // Linear: (100 - 10) / 990
    EXPECT_NEAR(logControl.ValueToPosition(100.0f, true), 90.0f / 990.0f, 1e-5f);

    // "square": the position of a value is the square root of its linear
    // position (the inverse curve); an unknown name keeps the identity.
    ASSERT_TRUE(
        ParseViewerConfigAttributes(context, control, Attributes({{"response_curve", "square"}}), ""));
    const float squared = control.ValueToPosition(25.0f, true);
    ASSERT_TRUE(
        ParseViewerConfigAttributes(context, control, Attributes({{"response_curve", "Square"}}), ""));
    EXPECT_NEAR(control.ValueToPosition(25.0f, true), 0.25f, 1e-5f);
    // The square root of 0.25 is 0.5, well above this bound, while the identity curve would give
    // 0.25 and fail.
    EXPECT_GT(squared, 0.26f);
}

TEST_F(SkinUIValueMapping, PrefixedAttributesOnlyReachTheirAxis)
{
    // A local is enough here: no id is given and no name is requested, so nothing published refers
    // to the graph after the test returns.
    CCurveViewer graph(nullptr);
    ASSERT_TRUE(ParseCurveViewerAttributes(
        context, graph,
        Attributes({{"x_zoom", "2"}, {"zoom", "3"}, {"y_offset", "0.5"}, {"orientation", "Vertical"}}), ""));
    EXPECT_FLOAT_EQ(graph.GetXAxisConfig().GetZoom(), 2.0f);
    // The attribute without a prefix, zoom="3", reaches neither axis: X takes its own 2 and Y
    // stays at the default 1.
    EXPECT_FLOAT_EQ(graph.GetYAxisConfig().GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(graph.GetYAxisConfig().GetOffset(), 0.5f);
    EXPECT_FALSE(graph.IsVertical());
    ASSERT_TRUE(ParseCurveViewerAttributes(context, graph, Attributes({{"orientation", "vertical"}}), ""));
    EXPECT_TRUE(graph.IsVertical());
    // The second parse carries no x_zoom, so the axis drops from 2 back to 1; each parse sets the
    // whole mapping and does not add to the last one.
    EXPECT_FLOAT_EQ(graph.GetXAxisConfig().GetZoom(), 1.0f);
}

TEST_F(SkinUIValueMapping, ControlsGetTheirFineRatioAndCountAsCaptureSources)
{
    struct SCase
    {
        const char* value;
        int expected;
    };
    // Missing or unreadable text gives 10, while numbers below 1 are raised to 1.
    const SCase cases[] = {{nullptr, 10}, {"4", 4}, {"0", 1}, {"-3", 1}, {"fine", 10}};
    for (const SCase& c : cases)
    {
        CParamControl fresh(&param);
        // Seven is not among the expected results, so a parse that left the ratio unchanged would
        // fail in every row.
        fresh.SetFineRatio(7);
        ASSERT_TRUE(ParseControlAttributes(
            context, fresh, c.value ? Attributes({{"fine_ratio", c.value}}) : Attributes({}), ""));
        EXPECT_EQ(fresh.GetFineRatio(), c.expected) << (c.value ? c.value : "(none)");
        ASSERT_FALSE(skinUI.sources.empty());
        // The cast selects the same base class pointer that was stored, since a base subobject may
        // have a different address from the whole object.
        EXPECT_EQ(skinUI.sources.back(), static_cast<Orvel::Core::IConstCapture*>(&fresh));
        // Clearing makes the next row prove its own registration, and drops the pointer before
        // this control goes out of scope.
        skinUI.sources.clear();
    }
}

TEST_F(SkinUIValueMapping, ZoomAndOffsetArePublishedWithTheirRanges)
{
    Refer("k.zoom");
    Refer("k.offset");
    Refer("k.positions_count");
    ASSERT_TRUE(
        ParseControlAttributes(context, control, Attributes({{"id", "k"}, {"positions_count", "5"}}), ""));
    TParam* count = Param("k.positions_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInfo().GetType(), 1);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(count->GetInfo().GetMax(), 1.0f);
    // The published count reports a range of 0 to 1 but is not held to it: 5 reads back as 5, and
    // writing 3 reaches the control as 3.
    EXPECT_FLOAT_EQ(count->GetValue(), 5.0f);
    count->SetValue(3.0f);
    EXPECT_EQ(control.GetPositionsCount(), 3);
    EXPECT_FLOAT_EQ(count->GetValue(), 3.0f);

    TParam* zoom = Param("k.zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetInfo().GetType(), 2);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMax(), 10.0f);
    EXPECT_FLOAT_EQ(zoom->GetValue(), 1.0f);
    // Writing the published zoom changes the mapping, and the other way round.
    zoom->SetValue(2.0f);
    EXPECT_FLOAT_EQ(control.GetZoom(), 2.0f);
    control.SetZoom(5.0f);
    EXPECT_FLOAT_EQ(zoom->GetValue(), 5.0f);

    TParam* offset = Param("k.offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(offset->GetInfo().GetMax(), 1.0f);
    offset->SetValue(0.5f);
    EXPECT_FLOAT_EQ(control.GetOffset(), 0.5f);
}

TEST_F(SkinUIValueMapping, MaxZoomGivesTheZoomRange)
{
    struct SCase
    {
        const char* value;
        float max;
    };
    // The upper end never falls below the lower end of 1, so "0.5" gives a range of 1 to 1.
    // Unreadable text gives the same 10 as a missing attribute.
    const SCase cases[] = {{nullptr, 10.0f}, {"abc", 10.0f}, {"40", 40.0f}, {"0.5", 1.0f}};
    int index = 0;
    for (const SCase& c : cases)
    {
        // Names from earlier rows stay in the model until it disconnects, so each row needs its
        // own id. The axis prefix goes after the dot, as in "z0.x_zoom".
        const std::string id = "z" + std::to_string(index++);
        const std::string name = id + ".x_zoom";
        Refer(name.c_str());
        CParamControl& fresh = NewControl();
        CNamedAttributes attributes = Attributes({{"id", id.c_str()}});
        if (c.value)
            attributes.SetAttribute("x_max_zoom", c.value);
        ASSERT_TRUE(ParseViewerConfigAttributes(context, fresh, attributes, "x_"));
        TParam* zoom = Param(name.c_str());
        ASSERT_NE(zoom, nullptr) << name;
        EXPECT_FLOAT_EQ(zoom->GetInfo().GetMin(), 1.0f);
        EXPECT_FLOAT_EQ(zoom->GetInfo().GetMax(), c.max) << (c.value ? c.value : "(none)");
    }
}

TEST_F(SkinUIValueMapping, TheControlValueExistsOnlyWhenReferredToAndDrivesTheParameter)
{
    ASSERT_TRUE(ParseControlAttributes(context, control, Attributes({{"id", "k"}}), ""));
    // Having an id is not enough: without a prior request for "k.value" no object is created.
    EXPECT_EQ(Param("k.value"), nullptr);

    Refer("j.value");
    CParamControl& other = NewControl();
    ASSERT_TRUE(ParseControlAttributes(context, other, Attributes({{"id", "j"}}), ""));
    TParam* value = Param("j.value");
    ASSERT_NE(value, nullptr);
    EXPECT_FLOAT_EQ(value->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(value->GetInfo().GetMax(), 1.0f);
    // 40 of 0..100
    EXPECT_NEAR(value->GetValue(), 0.4f, 1e-6f);
    // A gesture on the published value is one capture of the parameter.
    value->BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    // Positions map onto the parameter's range, so 0.75 of 0 to 100 becomes 75.
    value->SetValue(0.75f);
    EXPECT_NEAR(param.GetValue(), 75.0f, 1e-4f);
    value->EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    // The parameter moving moves the published value.
    param.SetValue(10.0f);
    EXPECT_NEAR(value->GetValue(), 0.1f, 1e-6f);
}

TEST_F(SkinUIValueMapping, MetersPublishAReadOnlyValue)
{
    Refer("m.value");
    ASSERT_TRUE(ParseMeterAttributes(context, viewer, Attributes({{"id", "m"}, {"reverse", "true"}})));
    // The object exists but does not offer the writable interface, as the successful lookup
    // through the const interface just below shows.
    EXPECT_EQ(Param("m.value"), nullptr);
    TConstParam* value = ConstParam("m.value");
    ASSERT_NE(value, nullptr);
    // Reversed, 40 of 100 reads as 1 - 0.4 = 0.6, and moving the parameter to 90 later gives 0.1.
    EXPECT_NEAR(value->GetValue(), 0.6f, 1e-6f);
    param.SetValue(90.0f);
    EXPECT_NEAR(value->GetValue(), 0.1f, 1e-6f);
}

TEST_F(SkinUIValueMapping, TheOrientationIsPublishedWithItsNames)
{
    Refer("g.orientation");
    CCurveViewer& graph = NewGraph();
    ASSERT_TRUE(ParseCurveViewerAttributes(context, graph, Attributes({{"id", "g"}}), ""));
    TParam* orientation = Param("g.orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->GetInfo().GetType(), 0);
    // ValueToText allocates the string and hands it over through this pointer, so the caller frees
    // it with the array form of delete.
    char* text = nullptr;
    orientation->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "vertical");
    delete[] text;
    orientation->SetValue(1.0f);
    EXPECT_TRUE(graph.IsVertical());
    EXPECT_FLOAT_EQ(orientation->GetValue(), 1.0f);
}

TEST_F(SkinUIValueMapping, ATakenNameFailsTheRoutineButKeepsTheMapping)
{
    Refer("t.zoom");
    // Occupies the name before parsing, so the routine's own attempt to publish the zoom collides
    // with it.
    ASSERT_TRUE(model.AddParam("t.zoom", new CCaptureParam(), 1, 1));
    EXPECT_FALSE(ParseControlAttributes(context, control,
                                        Attributes({{"id", "t"}, {"zoom", "2"}, {"fine_ratio", "3"}}), ""));
    // A false result does not mean that nothing changed: the zoom and the fine ratio have both
    // been applied, so callers must not assume the control is still in its earlier state.
    EXPECT_FLOAT_EQ(control.GetZoom(), 2.0f);
    EXPECT_EQ(control.GetFineRatio(), 3);
}

TEST_F(SkinUIValueMapping, SurfacesReadThreePrefixedAxes)
{
    Orvel::DataModel::Controls::CSurfaceViewer surface(nullptr);
    ASSERT_TRUE(ParseSurfaceViewerAttributes(
        context, surface, Attributes({{"x_zoom", "2"}, {"y_zoom", "3"}, {"z_zoom", "4"}})));
    // Three different zooms are used so that a mix-up between axes would show.
    EXPECT_FLOAT_EQ(surface.GetXAxisConfig().GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(surface.GetYAxisConfig().GetZoom(), 3.0f);
    EXPECT_FLOAT_EQ(surface.GetZAxisConfig().GetZoom(), 4.0f);
}

} // namespace

/*
 * Turns the model's values into the controls of the control-change page and takes them apart
 * again. BuildContent builds the model first, creates a control over each of its values, puts the
 * controls in one table and arranges that table once at the end. TearDownContent undoes this in an
 * order that lets no control outlive the values it points to. It runs before each build as well as
 * when the page goes, so a build that stops early needs no clean-up of its own.
 */
#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"

#include <string>

#include <windows.h>

#include "Orvel/Audio/Plugin/SettingsPaneLayout_win32.h"
#include "Orvel/Core/Align.h"
#include "Orvel/Layout/TableLayoutCell.h"
#include "Orvel/Math/ResponseCurves.h"

namespace Orvel::Audio::Plugin
{

using namespace SettingsPaneLayout;
using GUI::LightWidgets::CTextLightWidget;

namespace
{

// The vertical-resize pointer over the minimum and maximum texts.
constexpr int VerticalResizeCursor = 7;
constexpr int TextPixelRange = 100;

constexpr int32_t Left = Core::Align::eLeft;
constexpr int32_t Top = Core::Align::eTop;
constexpr int32_t Middle = Core::Align::eVCenter;

} // namespace

// Builds no model values or controls yet: that waits for BuildContent, so SetOutputMode still
// takes effect between construction and the creation of the window.
CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage& learnMessage,
                                         const IConstParamInfos& params, IMIDICCSettings& settings,
                                         DataModel::IBool* useGlobal)
    : CSettingsPane(useGlobal), model(learnMessage, params, settings, useGlobal),
      resizeCursor(GUI::GetSystemCursor(VerticalResizeCursor))
{
    UseLargeHorizontalStep();
    UseLargeVerticalStep();
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    // This has to happen here and not in the base destructor: by then the widgets, labels and
    // model of this class are destroyed, and a virtual call no longer reaches its TearDownContent.
    ReleaseWindow();
    TearDown();
    model.Release();
}

// Returns false at the first native control that cannot be created. What was made so far stays in
// the member lists until the next teardown.
bool CMIDICCSettingsPane::BuildContent()
{
    // what a build that failed half way left
    TearDownContent();
    // The controls below are given pointers to the model's values, so the model is built before
    // the first of them.
    model.Build();
    GUI::CLightWidgetAdapter& adapter = GetContent();
    const SPageFonts fonts;
    const bool output = model.IsOutput();

    // Labels are owned by the list, in the order built. The returned reference stays good while
    // the list grows, because only the owning pointers move, not the labels.
    auto newLabel = [&](const Graphics::IFont& font, const char* text) -> CTextLightWidget&
    {
        labels.emplace_back(new CTextLightWidget(true));
        CTextLightWidget& label = *labels.back();
        SetLabel(label, font, text);
        AddLabel(label);
        return label;
    };
    // A two-line header: both labels centred in a vertical group.
    auto newHeader = [&](const char* first, const Graphics::IFont& secondFont, const char* second)
    {
        auto* group = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eLayoutVertical);
        group->AddCell(NewLightCell(newLabel(fonts.bold, first)), Options(Core::Align::eHCenter, -1), true);
        group->AddCell(NewLightCell(newLabel(secondFont, second)), Options(Core::Align::eHCenter, -1), true);
        return group;
    };
    auto create = [&](GUI::CWidget& widget) -> bool { return widget.CreateInWidget(&adapter); };
    // The box comes back without its native window: the caller runs create on it and gives up the
    // build if that fails.
    auto newEditBox = [&](DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>* value)
    {
        auto* box = KeepWidget(new CEditBox(value));
        box->GetControl().GetConverter().SetText("{value}");
        box->GetControl().Update();
        box->SetSize(Graphics::C2DSize(30, 20));
        return box;
    };
    // Unlike newEditBox this creates the window itself, since font and items need an existing
    // control. Null means that creation failed; the list is already in widgets then, so teardown
    // frees it.
    auto newCurveList =
        [&](DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>* value) -> CDropDownList*
    {
        auto* list = KeepWidget(new CDropDownList(value));
        list->SetSize(Graphics::C2DSize(72, 22));
        if (!create(*list))
            return nullptr;
        // after creation, which gives the control the default font
        list->SetFont(fonts.normal);
        // room for the thirteen names before they are added
        SendMessageA(list->GetHandle(), CB_INITSTORAGE, WPARAM(Math::FunctionsLibrary::ResponseCurvesCount),
                     16 * 13);
        // Names are added in index order, so the position in the list equals the curve index used
        // by GetCurve and SetCurve: the first item is curve 0, the last curve 12.
        for (int i = 0; i < Math::FunctionsLibrary::ResponseCurvesCount; ++i)
            list->AddItem(GetResponseCurveListName(i));
        // Comes after the names, as a combo box cannot select an item it does not have yet.
        list->Refresh();
        return list;
    };

    // Local to the build: the layout is worked out once, at the end, and not kept for later
    // resizing.
    Layout::CGroupLayoutCell root(0, 0, 15, 5, 15, Layout::eLayoutVertical);

    // This box is not passed to AddUseGlobalTarget, unlike the other editing controls. Locked
    // together with them, it could not be cleared again.
    if (TPaneValue* useGlobalSwitch = model.GetUseGlobalSwitch())
    {
        useGlobalBox = KeepWidget(new CCheckBox(useGlobalSwitch));
        if (!create(*useGlobalBox))
            return false;
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::eLayoutHorizontal);
        row->AddCell(NewWidgetCell(*useGlobalBox), Layout::CLayoutOptions(), true);
        row->AddCell(NewLightCell(newLabel(fonts.normal, SettingsPaneTexts::UseGlobalSetting)),
                     Layout::CLayoutOptions(), true);
        root.AddCell(row, Options(Left, -1), true);
    }

    // Cells fill a row from left to right, so the rows must agree on eleven columns: name, gap,
    // channel, controller, enable, "Learn", two gaps, curve, minimum, maximum. A column added to
    // one row needs a cell, if only an empty one, in the others.
    auto* table = new Layout::CTableLayoutCell(0, 0, 10, 5);
    root.AddCell(table, Layout::CLayoutOptions(), true);

    // header
    table->AddRow(-1.0f, -1);
    table->AddCell(NewLightCell(newLabel(fonts.bold, SettingsPaneTexts::ParameterName)), Options(-1, Top),
                   true);
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    table->AddCell(newHeader("Channel", fonts.normal, GetChannelRangeText(output)), Options(-1, Top), true);
    table->AddCell(newHeader("CC", fonts.normal, "(0-127)"), Options(-1, Top), true);
    table->AddCell(newHeader("Enable", fonts.bold, "MIDI"), Options(-1, Top), true);
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    table->AddCell(NewLightCell(newLabel(fonts.bold, "Response")), Options(-1, Top), true);
    table->AddCell(NewLightCell(newLabel(fonts.bold, "Min")), Options(-1, Top), true);
    table->AddCell(NewLightCell(newLabel(fonts.bold, "Max")), Options(-1, Top), true);

    // one more row spacing
    table->AddRow(-1.0f, -1);

    // "All Parameters "
    table->AddRow(-1.0f, -1);
    table->AddCell(NewLightCell(newLabel(fonts.boldItalic, SettingsPaneTexts::AllParameters)),
                   Options(Left, -1), true);
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    allChannel = newEditBox(&model.GetAllChannel());
    if (!create(*allChannel))
        return false;
    table->AddCell(NewWidgetCell(*allChannel), Layout::CLayoutOptions(), true);
    model.AddUseGlobalTarget(*allChannel);
    // Keeps the controller column free: there is no control that gives every line the same
    // controller number.
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    allEnable = KeepWidget(new CCheckBox(&model.GetAllEnable()));
    if (!create(*allEnable))
        return false;
    table->AddCell(NewWidgetCell(*allEnable), Layout::CLayoutOptions(), true);
    model.AddUseGlobalTarget(*allEnable);
    // Skips the "Learn" column and the two gaps, so that the list lands under "Response". The row
    // ends there, without cells for minimum and maximum.
    for (int i = 0; i < 3; ++i)
        table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    allCurve = newCurveList(&model.GetAllResponse());
    if (!allCurve)
        return false;
    table->AddCell(NewWidgetCell(*allCurve), Layout::CLayoutOptions(), true);
    model.AddUseGlobalTarget(*allCurve);

    // spacer
    table->AddRow(-1.0f, 5);

    rows.reserve(size_t(model.GetRowCount()));
    for (int i = 0; i < model.GetRowCount(); ++i)
    {
        const CMIDICCSettingsPaneModel::SRow& row = model.GetRow(i);
        SRowControls controls;
        table->AddRow(-1.0f, -1);

        // A parameter without a name gets an empty label, so its line still has a first cell and
        // the columns stay aligned.
        controls.name = &newLabel(fonts.normal, row.param->GetName() ? row.param->GetName() : "");
        table->AddCell(NewLightCell(*controls.name), Options(Left, Middle), true);
        table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);

        controls.channel = newEditBox(row.channel);
        controls.number = newEditBox(row.number);
        controls.enabled = KeepWidget(new CCheckBox(row.enabled));
        // A check box that looks like a button: it stays pressed while the line is learning, which
        // a plain push button would not show.
        controls.learn = KeepWidget(new CCheckBox(row.learn));
        controls.learn->SetPushLike(true);
        controls.learn->SetCaption(SettingsPaneTexts::Learn);
        controls.learn->SetSize(Graphics::C2DSize(60, 25));
        if (!create(*controls.channel) || !create(*controls.number) || !create(*controls.enabled) ||
            !create(*controls.learn))
            return false;
        table->AddCell(NewWidgetCell(*controls.channel), Layout::CLayoutOptions(), true);
        table->AddCell(NewWidgetCell(*controls.number), Layout::CLayoutOptions(), true);
        table->AddCell(NewWidgetCell(*controls.enabled), Layout::CLayoutOptions(), true);
        table->AddCell(NewWidgetCell(*controls.learn), Layout::CLayoutOptions(), true);
        table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
        table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);

        controls.curve = newCurveList(row.curve);
        if (!controls.curve)
            return false;
        table->AddCell(NewWidgetCell(*controls.curve), Layout::CLayoutOptions(), true);

        // A null or empty unit selects the template without the trailing space. With the unit "Hz"
        // the text is the value, a space and "Hz".
        const char* unit = row.param->GetUnit();
        const char* textTemplate = unit && *unit ? "{text_value} {unit}" : "{text_value}";
        // The two arrays run in parallel: index 0 is the minimum, index 1 the maximum. The
        // addresses of the members let the loop fill in controls itself.
        CTextControl** texts[2] = {&controls.minimum, &controls.maximum};
        TPaneValue* values[2] = {row.minimum, row.maximum};
        for (int k = 0; k < 2; ++k)
        {
            auto* text = new CTextControl(values[k], true);
            // Light widgets have their own list and no create call, so this part cannot make the
            // build fail.
            textControls.emplace_back(text);
            *texts[k] = text;
            text->GetTextViewer().GetConverter().SetText(textTemplate);
            text->GetTextViewer().Update();
            Graphics::CTextDrawer& drawer = text->GetTextGraphics().GetDrawer();
            drawer.SetFont(fonts.normal);
            drawer.SetFormat(Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::eVCenter,
                                                   Core::Align::eRight));
            drawer.SetAutoSize(false, true);
            // The height is read from the drawer, so font and format must be set before. The fixed
            // width of 70 makes the right-aligned texts of all lines end at the same place.
            text->SetSize(Graphics::C2DSize(70, drawer.GetSize().height));
            text->SetPixelRange(TextPixelRange);
            // The text gets the address of the cursor, which is why the cursor is a member of the
            // pane and not a local.
            text->SetCursor(&resizeCursor);
            AddLabel(*text);
            table->AddCell(NewLightCell(*text), Layout::CLayoutOptions(), true);
        }

        // The casts give the list one element type; the control classes differ, so it could not be
        // deduced without them.
        for (Core::IEnable* control :
             {static_cast<Core::IEnable*>(controls.channel), static_cast<Core::IEnable*>(controls.number),
              static_cast<Core::IEnable*>(controls.enabled), static_cast<Core::IEnable*>(controls.learn),
              static_cast<Core::IEnable*>(controls.curve), static_cast<Core::IEnable*>(controls.minimum),
              static_cast<Core::IEnable*>(controls.maximum)})
            model.AddUseGlobalTarget(*control);
        // Only finished lines are recorded, so after a failed build GetRowCount does not count the
        // line that broke off.
        rows.push_back(controls);
    }

    // The order matters: sizes first, then positions, then the page takes the total size, and the
    // scroll ranges are updated last, with both bars shown.
    root.UpdateSize();
    root.Arrange(Core::C2DPoint(0, 0));
    adapter.SetSize(root.GetSize());
    ShowVerticalScrollBar();
    ShowHorizontalScrollBar();
    UpdateScrollRanges();
    return true;
}

// Also runs with nothing built, where clearing the empty lists and null pointers changes nothing.
void CMIDICCSettingsPane::TearDownContent()
{
    // The model's links refer to the controls, so they go while the controls still exist.
    model.ReleaseLinks();
    rows.clear();
    allChannel = nullptr;
    allEnable = nullptr;
    allCurve = nullptr;
    useGlobalBox = nullptr;
    widgets.clear();
    // Takes the texts and labels out of the content tree before they are deleted below, so that
    // the tree is not left with dangling children.
    GetContentRoot().RemoveAllChildren();
    textControls.clear();
    labels.clear();
    // Last, because the controls deleted above were built on pointers to these captures.
    model.ReleaseCaptures();
}

} // namespace Orvel::Audio::Plugin

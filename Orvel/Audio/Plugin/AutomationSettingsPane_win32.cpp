/*
 * Builds and tears down a scrollable page of check boxes that edit automation switches through a
 * model. BuildContent clears what is there, lets the model build its rows, creates labels and
 * boxes, and arranges them with a temporary layout tree. The model lends the boxes their values
 * and keeps links to them, while the pane owns the widgets. Teardown therefore has to go in a
 * fixed order: links, boxes, labels, then the model's captures.
 */
#include "Orvel/Audio/Plugin/AutomationSettingsPane_win32.h"

#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/SettingsPaneLayout_win32.h"
#include "Orvel/Core/Align.h"
#include "Orvel/Layout/TableLayoutCell.h"

namespace Orvel::Audio::Plugin
{

using namespace SettingsPaneLayout;
using GUI::LightWidgets::CTextLightWidget;

CAutomationSettingsPane::CAutomationSettingsPane(const IConstParamInfos& params,
                                                 IAutomationSettings& settings, DataModel::IBool* useGlobal)
    : CSettingsPane(useGlobal), model(params, settings, useGlobal)
{
    UseLargeHorizontalStep();
    UseLargeVerticalStep();
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    // The teardown runs here, while the model, boxes and labels still exist. In the base
    // destructor they would be gone, and a virtual call would no longer reach this class's
    // TearDownContent.
    ReleaseWindow();
    TearDown();
    model.Release();
}

bool CAutomationSettingsPane::BuildContent()
{
    // what a build that failed half way left
    TearDownContent();
    model.Build();
    GUI::CLightWidgetAdapter& adapter = GetContent();
    const SPageFonts fonts;

    auto newLabel = [&](const Graphics::IFont& font, const char* text) -> CTextLightWidget&
    {
        // Each label is a separate heap object, so the returned reference stays valid when the
        // vector grows.
        labels.emplace_back(new CTextLightWidget(true));
        CTextLightWidget& label = *labels.back();
        SetLabel(label, font, text);
        AddLabel(label);
        return label;
    };
    auto newBox =
        [&](DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>* value) -> CCheckBox*
    {
        // The box is stored before its window is created, so one that fails in Create is still
        // owned and goes away with the next teardown.
        boxes.emplace_back(new CCheckBox(value));
        CCheckBox* box = boxes.back().get();
        return box->Create(&adapter) ? box : nullptr;
    };

    // The tree is local to this call: it serves to compute positions and sizes, and nothing is
    // left of it to arrange the page again later.
    Layout::CGroupLayoutCell root(0, 0, 15, 5, 15, Layout::eLayoutVertical);
    if (TPaneValue* useGlobalSwitch = model.GetUseGlobalSwitch())
    {
        // This box is not registered with AddUseGlobalTarget like the others, as it must stay
        // usable to unlock the page.
        useGlobalBox = newBox(useGlobalSwitch);
        if (!useGlobalBox)
            return false;
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::eLayoutHorizontal);
        row->AddCell(NewWidgetCell(*useGlobalBox), Layout::CLayoutOptions(), true);
        row->AddCell(NewLightCell(newLabel(fonts.normal, SettingsPaneTexts::UseGlobalSetting)),
                     Layout::CLayoutOptions(), true);
        root.AddCell(row, Options(Core::Align::eLeft, -1), true);
    }

    auto* table = new Layout::CTableLayoutCell(0, 0, 10, 5);
    root.AddCell(table, Layout::CLayoutOptions(), true);

    table->AddRow(-1.0f, -1);
    table->AddCell(NewLightCell(newLabel(fonts.bold, SettingsPaneTexts::ParameterName)),
                   Options(-1, Core::Align::eTop), true);
    // Rows with content supply name, gap and check box in this order, which keeps the boxes in one
    // column under the two-line heading.
    table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
    {
        auto* group = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eLayoutVertical);
        group->AddCell(NewLightCell(newLabel(fonts.bold, "Enable")), Options(Core::Align::eHCenter, -1),
                       true);
        group->AddCell(NewLightCell(newLabel(fonts.bold, "Automation")), Options(Core::Align::eHCenter, -1),
                       true);
        table->AddCell(group, Options(-1, Core::Align::eTop), true);
    }

    table->AddRow(-1.0f, -1);

    table->AddRow(-1.0f, -1);
    table->AddCell(NewLightCell(newLabel(fonts.boldItalic, SettingsPaneTexts::AllParameters)),
                   Options(Core::Align::eLeft, -1), true);
    table->AddCell(NewEmptyCell(15), Layout::CLayoutOptions(), true);
    allBox = newBox(&model.GetAllEnable());
    if (!allBox)
        return false;
    table->AddCell(NewWidgetCell(*allBox), Layout::CLayoutOptions(), true);
    model.AddUseGlobalTarget(*allBox);

    table->AddRow(-1.0f, 5);

    for (int i = 0; i < model.GetRowCount(); ++i)
    {
        const CAutomationSettingsPaneModel::SRow& row = model.GetRow(i);
        table->AddRow(-1.0f, -1);
        // A parameter without a name gets an empty label, so its row and box still appear.
        table->AddCell(NewLightCell(newLabel(fonts.normal, row.param->GetName() ? row.param->GetName() : "")),
                       Options(Core::Align::eLeft, Core::Align::eVCenter), true);
        table->AddCell(NewEmptyCell(), Layout::CLayoutOptions(), true);
        CCheckBox* box = newBox(row.enabled);
        if (!box)
            return false;
        table->AddCell(NewWidgetCell(*box), Layout::CLayoutOptions(), true);
        model.AddUseGlobalTarget(*box);
        // Added in model order and only after creation, so index i here is row i of the model.
        rowBoxes.push_back(box);
    }

    // The order matters: sizes are computed first, then the widgets are placed, and the resulting
    // size goes to the adapter before the scroll ranges are updated from the content.
    root.UpdateSize();
    root.Arrange(Core::C2DPoint(0, 0));
    adapter.SetSize(root.GetSize());
    ShowVerticalScrollBar();
    ShowHorizontalScrollBar();
    UpdateScrollRanges();
    return true;
}

void CAutomationSettingsPane::TearDownContent()
{
    // Must come first: the model still refers to the boxes registered through AddUseGlobalTarget,
    // which are destroyed below.
    model.ReleaseLinks();
    rowBoxes.clear();
    allBox = nullptr;
    useGlobalBox = nullptr;
    boxes.clear();
    // The content root refers to the labels without owning them, so it has to let go before they
    // are deleted.
    GetContentRoot().RemoveAllChildren();
    labels.clear();
    // Comes last because the boxes were created over the model's capture objects and must not
    // outlive them. On an empty page the steps before find nothing to clear, which lets
    // BuildContent call this every time.
    model.ReleaseCaptures();
}

} // namespace Orvel::Audio::Plugin

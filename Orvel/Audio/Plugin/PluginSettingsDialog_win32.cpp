/*
 * Builds the plug-in settings dialog and the skin page in it. The dialog owns four panes and shows
 * them as tabs; OnCreate creates the child windows, lays them out and connects the buttons, whose
 * handlers store the result and destroy the window. RunModal then returns that result. The skin
 * pane builds its controls in BuildContent and releases what depends on them in TearDownContent,
 * while its parameter, link and check box objects last as long as the pane. A link between the
 * "use global" switch and the path controls keeps their enabled states opposite.
 */
#include "Orvel/Audio/Plugin/PluginSettingsDialog_win32.h"

#include <io.h>

#include "Orvel/Core/CharString.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/FileDialog_win32.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// The system cursor shown while the dialog builds its content.
constexpr int AppStartingCursor = 11;

// Sets the horizontal alignment alone; the other options keep their defaults.
Layout::CLayoutOptions AlignedOptions(int32_t hAlign)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    return options;
}

// A cell of a native widget at its current size.
GUI::CWidgetLayoutCell* NewWidgetCell(GUI::IWidget& widget)
{
    auto* cell = new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::eLayoutVertical);
    cell->UpdateSize();
    return cell;
}

// The counterpart for labels drawn without a native window. The label needs its text beforehand,
// since the cell is sized here; the pane's constructor sees to that.
GUI::CLightWidgetLayoutCell* NewLabelCell(GUI::ILightWidget& label)
{
    auto* cell = new GUI::CLightWidgetLayoutCell(&label, 0, 0, 0, Layout::eLayoutVertical);
    cell->UpdateSize();
    return cell;
}

// Auto size lets the label's extent follow its text, which is what NewLabelCell relies on.
void SetLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text)
{
    label.textDrawer.EnableAutoSize();
    label.SetText(text);
}

} // namespace

// ---- skin pane ----

CSkinSettingsPane::CSkinSettingsPane(TSkinPath& skinPath, DataModel::IBool* useGlobalSkin)
    : CSettingsPane(useGlobalSkin), skinPath(skinPath), pathEditBox(skinPath), pathLabel(true),
      useGlobalLabel(true), browseCommand(this, &CSkinSettingsPane::OnBrowse)
{
    SetLabel(pathLabel, PathLabel);
    SetLabel(useGlobalLabel, UseGlobalLabel);
    browseButton.SetCaption(BrowseCaption);
    browseButton.GetClickEvent().AddListener(&browseCommand);
    // Without a global switch the parameter, link and check box all stay null, and the other
    // methods test those pointers instead of a separate flag.
    if (useGlobalSkin)
    {
        useGlobalParam.reset(NewSwitchParam(*useGlobalSkin));
        useGlobalLink = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
        // Reversed, because the targets are the enable switches of the path controls: when the
        // global switch is on, the edit box and the browse button are off.
        useGlobalLink->SetReverse(true);
        useGlobalLink->AddSource(useGlobalParam.get());
        useGlobalLink->SetEnabled(true);
        useGlobalCheckBox =
            std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(useGlobalParam.get());
    }
}

CSkinSettingsPane::~CSkinSettingsPane()
{
    ReleaseWindow();
    TearDown();
    // The command is a member registered by address, so it must leave the button's event before
    // the members are destroyed.
    browseButton.GetClickEvent().RemoveListener(&browseCommand);
    // The constructor already gave the link a source, so it is disconnected here even if no
    // content was ever built.
    if (useGlobalLink)
        useGlobalLink->Disconnect();
}

// Returns false as soon as a child window cannot be created. Native widgets are created before
// their cells, which take the widgets' current size.
bool CSkinSettingsPane::BuildContent()
{
    GUI::CLightWidgetAdapter& adapter = GetContent();
    // The layout tree is a local that is used once: it gives the controls their positions and is
    // gone when the method returns.
    Layout::CGroupLayoutCell root(0, 0, 15, 5, 5, Layout::eLayoutVertical);

    if (useGlobalCheckBox)
    {
        if (!useGlobalCheckBox->Create(&adapter))
            return false;
        AddLabel(useGlobalLabel);
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::eLayoutHorizontal);
        row->AddCell(NewWidgetCell(*useGlobalCheckBox), Layout::CLayoutOptions(), true);
        row->AddCell(NewLabelCell(useGlobalLabel), Layout::CLayoutOptions(), true);
        root.AddCell(row, AlignedOptions(0), true);
    }
    root.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eLayoutVertical), AlignedOptions(0),
                 true);

    AddLabel(pathLabel);
    root.AddCell(NewLabelCell(pathLabel), AlignedOptions(0), true);

    // The size has to be set before the cell is made below, because NewWidgetCell measures the box
    // as it is.
    pathEditBox.SetSize(Graphics::C2DSize(450, 20));
    if (!pathEditBox.Create(&adapter) || !browseButton.Create(&adapter))
        return false;
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, Layout::eLayoutHorizontal);
    row->AddCell(NewWidgetCell(pathEditBox), Layout::CLayoutOptions(), true);
    row->AddCell(NewWidgetCell(browseButton), Layout::CLayoutOptions(), true);
    root.AddCell(row, AlignedOptions(0), true);

    if (useGlobalLink)
    {
        // the link lost its source with its targets when the content went
        if (useGlobalLink->GetSourcesCount() == 0)
            useGlobalLink->AddSource(useGlobalParam.get());
        for (Core::IEnable* control :
             {static_cast<Core::IEnable*>(&pathEditBox), static_cast<Core::IEnable*>(&browseButton)})
        {
            // The link gets a plain pointer, and enableSwitches owns the parameter. Growth of the
            // container moves the owning pointers but not the parameters, so earlier targets stay
            // valid.
            enableSwitches.emplace_back(NewSwitchParam(*control));
            useGlobalLink->AddTarget(enableSwitches.back().get());
        }
    }

    // Each step needs the one before: the measured root is arranged, its size becomes that of the
    // content, and the scroll ranges are updated for that size.
    root.UpdateSize();
    root.Arrange(Core::C2DPoint(0, 0));
    adapter.SetSize(root.GetSize());
    UpdateScrollRanges();
    return true;
}

void CSkinSettingsPane::TearDownContent()
{
    // The link points to the parameters in enableSwitches, so it lets go of them before they are
    // destroyed. This also drops its source, which BuildContent adds again.
    if (useGlobalLink)
        useGlobalLink->Disconnect();
    enableSwitches.clear();
}

void CSkinSettingsPane::OnBrowse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFilter("Skin Files (*.xml)", "xml");
    const char* current = skinPath.GetValue();
    // The dialog starts at the current file only if there is one: a null or empty path is ruled
    // out first, and _access with mode 0 tests for existence alone.
    if (current && *current && _access(current, 0) == 0)
    {
        Core::CCharString path(current);
        path.NormalizePath();
        dialog.SetFileName(path.GetText());
    }
    char* chosen = nullptr;
    // The path changes only if the dialog was confirmed and returned a name, so cancelling leaves
    // the current skin in place.
    if (dialog.Show(this, chosen) && chosen)
        skinPath.SetValue(chosen);
    // The array is released on every path; if nothing was chosen the pointer is still null, which
    // delete[] accepts.
    delete[] chosen;
}

// ---- dialog ----

CPluginSettingsDialog::CPluginSettingsDialog(
    const IConstMIDICCMessage& learnMessage, CSkinSettingsPane::TSkinPath& skinPath,
    const TPluginParams& inputParams, IMIDICCSettings& inputSettings, const TConstPluginParams& outputParams,
    IMIDICCSettings& outputSettings, IAutomationSettings& automationSettings, DataModel::IBool* useGlobalSkin,
    DataModel::IBool* useGlobalInput, DataModel::IBool* useGlobalOutput,
    DataModel::IBool* useGlobalAutomation)
    : CWidgetEventsTarget(nullptr), inputInfos(inputParams), outputInfos(outputParams),
      skinPane(skinPath, useGlobalSkin), inputPane(learnMessage, inputInfos, inputSettings, useGlobalInput),
      outputPane(learnMessage, outputInfos, outputSettings, useGlobalOutput),
      automationPane(outputInfos, automationSettings, useGlobalAutomation), inputSettings(inputSettings),
      outputSettings(outputSettings), automationSettings(automationSettings)
{
    // The events base is constructed with a null target and receives the window's own target here.
    SetTarget(CWindow::GetEventsTarget());
    outputPane.SetOutputMode(true);
    okButton.SetCaption(OkCaption);
    cancelButton.SetCaption(CancelCaption);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    // The window goes first, while the panes and buttons, which are members, still exist.
    if (GetHandle())
        Destroy();
    // The listeners are created in OnCreate, so they are null if the dialog was never shown or its
    // creation failed early.
    if (okListener)
        okButton.GetClickEvent().ReleaseListener(okListener, true);
    if (cancelListener)
        cancelButton.GetClickEvent().ReleaseListener(cancelListener, true);
    ReleaseNativeWindow();
}

bool CPluginSettingsDialog::Create(HWND owner)
{
    return CreateDialogWindow(owner);
}

// Runs until the modal loop ends and returns what OnOk or OnCancel stored. Create comes first, as
// it makes the window.
bool CPluginSettingsDialog::RunModal()
{
    RunModalLoop();
    return result;
}

void CPluginSettingsDialog::OnOk()
{
    // Stored before the window is destroyed, so the value is in place when RunModal reads it.
    result = true;
    if (GetHandle())
        Destroy();
}

void CPluginSettingsDialog::OnCancel()
{
    // Cancelling only reports false; nothing is restored here.
    result = false;
    if (GetHandle())
        Destroy();
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    HCURSOR previous = ::GetCursor();
    GUI::SetCursorIfChanged(GUI::GetSystemCursor(AppStartingCursor));
    // A guard object restores the previous cursor on every way out, including the early returns
    // when a window cannot be created.
    struct CCursorBack
    {
        HCURSOR cursor;
        ~CCursorBack() { GUI::SetCursorIfChanged(cursor); }
    } cursorBack{previous};

    if (!CWidgetEventsTarget::OnCreate(event))
        return false;
    GUI::IWidget* own = GetWidget();
    if (!own)
        return false;

    GUI::CWidgetLayoutCell root(own, 4, 4, 4, Layout::eLayoutVertical);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);

    tabs.SetSize(Graphics::C2DSize(680, 540));
    if (!tabs.Create(own))
        return false;
    auto* tabsCell = new GUI::CWidgetLayoutCell(&tabs, 0, 0, 0, Layout::eLayoutVertical);
    tabsCell->UpdateSize();
    root.AddCell(tabsCell, Layout::CLayoutOptions(), true);

    struct CPage
    {
        GUI::Widgets::CScrollablePane* pane;
        const char* caption;
        bool shown;
    };
    // A MIDI page without settings is left out, and the automation page depends on the outputs,
    // whose infos it is built from. With no input settings and three output settings, the tabs are
    // skin, MIDI output and automation.
    const bool hasInputs = inputSettings.GetCount() > 0;
    const bool hasOutputs = outputSettings.GetCount() > 0;
    for (const CPage& page :
         {CPage{&skinPane, SkinTab, true}, CPage{&inputPane, MIDIInputTab, hasInputs},
          CPage{&outputPane, MIDIOutputTab, hasOutputs}, CPage{&automationPane, AutomationTab, hasOutputs}})
    {
        if (!page.shown)
            continue;
        // The page fits inside the 680 by 540 tab control: from x 5 it reaches 670, and from y 24,
        // below the tab captions, it reaches 534.
        page.pane->SetSize(Graphics::C2DSize(665, 510));
        page.pane->SetPosition(Core::C2DPoint(5, 24));
        if (!page.pane->Create(&tabs))
            return false;
        tabs.AddTab(page.pane, page.caption, false);
    }

    if (!okButton.Create(own) || !cancelButton.Create(own))
        return false;
    auto* buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::eLayoutHorizontal);
    buttons->AddCell(NewWidgetCell(okButton), Layout::CLayoutOptions(), true);
    buttons->AddCell(NewWidgetCell(cancelButton), Layout::CLayoutOptions(), true);
    root.AddCell(buttons, AlignedOptions(2), true);

    // Runs after all cells have been added, so the automatic width and height of the root cover
    // both the tabs and the button row.
    root.Layout();

    // The listeners outlive the window and are released in the destructor. The test keeps a second
    // creation from registering them twice, which would run a handler twice for one click.
    if (!okListener)
    {
        okListener = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk);
        okButton.GetClickEvent().AddListener(okListener);
    }
    if (!cancelListener)
    {
        cancelListener = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel);
        cancelButton.GetClickEvent().AddListener(cancelListener);
    }
    return true;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
    // The pages are members of the dialog, so the tab control gives them up before the base class
    // handles the destruction.
    tabs.RemoveAllTabs();
    CWidgetEventsTarget::OnDestroy(event);
}

} // namespace Orvel::Audio::Plugin

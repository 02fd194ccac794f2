/*
 * Builds the VX200 browser window in code, lays it out anew on each resize, redraws its traces and
 * pulses, and saves the browsed folder and drive when it closes. Construction goes from the
 * background surface through menus, toolbar, lists, panel and pictures; handlers and captions come
 * last because they need the finished controls. Positions are in twips and are design values that
 * Customize_Display replaces, starting from the trace top the previous pass left in waveTop_. The
 * shown event travels through shared state in common: ShowDetail has it read into memory and then
 * fills the panel, while the drawing methods hand this window's surfaces and geometry to the vx200
 * functions.
 */
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/BrowserCaptions.h"
#include "texts/Texts.h"

#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/browse/ui/BrowserControls.h"
#include "quillon/browse/ui/Captions.h"
#include "quillon/browse/ui/Vx200Panel.h"
#include "quillon/browse/ui/WindowSurfaces.h"
#include "quillon/browse/vx200/Vx200Details.h"
#include "quillon/browse/vx200/Vx200Drawing.h"
#include "quillon/browse/vx200/Vx200List.h"
#include "quillon/startup/GetDefaults.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/Vx200Reader.h"
#include "platform/ui/MenuFrame.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/TextToolbar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLook.h"

#include <QFont>
#include <QProgressBar>

#include <utility>

namespace {

namespace v2 = browse::vx200;
using Twips = browse::Place;

// The order is binding: buttons are numbered from 1 by their place here, and Toolbar1_ButtonClick
// switches on that number. "Contact" is the eighth entry and so matches ContactButton. Moving an
// entry means changing the switch and that constant too.
constexpr std::array<ui::ToolbarButton, KRPPresentVX200::ToolbarButtons> Vx200ToolButtons{{
    {"Analyze", "Analyze this waveform"},
    {"Frequency", "View Frequency Plot"},
    {"FFT", "Display FFT Plot"},
    {"Filters", "Filter this Waveform"},
    {"Details", "View details for this event"},
    {"Print", "Print this (or selected) Event(s)"},
    {"Gain", "Change Unit Gain"},
    {"Contact", "Contact Graph"},
    {"Export", "Excel Data Export"},
    {"Summary", "Create Summary"},
    {"Configuration", "Quillon Configuration"},
}};

// Fonts of the window's definition, by the families the platform has.
QFont fontOf(const char *family, double points, bool bold)
{
    return ui::designFont(QString::fromLatin1(family), points, bold);
}
const char *const GridFont = "Liberation Sans";   // Arial
const char *const PanelFont = "Liberation Serif"; // Garamond

constexpr double ToolbarHeight = 660;
// Twips, 1440 to the inch. At 96 dpi, which makes 15 twips a pixel, this is a client area of 786
// by 582 pixels.
constexpr double DesignClientWidth = 11790, DesignClientHeight = 8730;

} // namespace

// Controls ------------------------------------------------------------------

void KRPPresentVX200::buildControls()
{
    setCaption(QStringLiteral("Quillon - ") + texts::LoadResString(1642));
    const ui::MenuFrame frame = ui::addMenuFrame(this, DesignClientWidth, DesignClientHeight);
    // The build steps below hang their menus on MenuBar and place their controls in clientArea_,
    // so both must be set before the first of them runs.
    MenuBar = frame.menuBar;
    clientArea_ = frame.clientArea;
    // The first layout pass takes this as its starting top; without it the pass would start from
    // 0.
    waveTop_ = browse::DesignTraceTop;
    // The window's own surface first, so every other control lies above it.
    FormSurface = browse::placedControl<ui::PictureBox>(
        clientArea_, "FormSurface", {0, 0, DesignClientWidth, DesignClientHeight});
    buildMenus();
    buildToolbar();
    buildLists();
    buildPanel();
    buildPictures();
    // A bare named object without behaviour of its own; PDSP_Click opens the printer dialog
    // through PrinterSetup.
    CDB = new QObject(this);
    CDB->setObjectName(QStringLiteral("CDB"));
    // Must follow all build steps, since it dereferences the lists, the surface, the grid and the
    // menu items.
    connectHandlers();
    // Runs last over the finished controls, whose texts so far are the English ones given at
    // creation. A control created after this line would miss its caption.
    browse::applyCaptions(*this, browse::vx200BrowserCaptions(texts::LoadResString));
}

void KRPPresentVX200::buildMenus()
{
    QMenuBar *bar = MenuBar;
    PDEdit = ui::addNamedMenu(this, bar, "PDEdit", "Edit");
    PDSelect = ui::addNamedItem(PDEdit, "PDSelect", "Select all Files");
    PDClear = ui::addNamedItem(PDEdit, "PDClear", "Deselect all Files");
    PDEdit->addSeparator();
    PDCD = ui::addNamedItem(PDEdit, "PDCD", "Create new Directory");
    PDEdit->addSeparator();
    mnuAMP = ui::addNamedItem(PDEdit, "mnuAMP", "Unit Gain");

    // Creates PDView and its items. It has to stand here because the next statement dereferences
    // PDView, and because menus appear in the bar in the order they are added.
    browse::addViewMenu(*this);
    PDView->menuAction()->setEnabled(false);

    PDP = ui::addNamedMenu(this, bar, "PDP", "Print");
    PDPTE = ui::addNamedItem(PDP, "PDPTE", "This Event");
    PDPPP = ui::addNamedItem(PDP, "PDPPP", "Psuedo-Print View");
    PDPSE = ui::addNamedItem(PDP, "PDPSE", "Selected Events");
    PDPAE = ui::addNamedItem(PDP, "PDPAE", "All Events");
    PDP->addSeparator();
    PDSP = ui::addNamedItem(PDP, "PDSP", "Setup Printer");
    // Both items start disabled. followMarks enables PDPSE once a row is marked.
    PDPTE->setEnabled(false);
    PDPSE->setEnabled(false);

    mnuopt = ui::addNamedMenu(this, bar, "mnuopt", "Options");
    optsum = ui::addNamedItem(mnuopt, "optsum", "Create Summary");
    optEDE = ui::addNamedItem(mnuopt, "optEDE", "Excel Data Export");

    KRPHelp = ui::addNamedMenu(this, bar, "KRPHelp", "Help");
    ASPG = ui::addNamedItem(KRPHelp, "ASPG", "About Quillon");
    CTC = ui::addNamedItem(KRPHelp, "CTC", "Contact");
    MTE = ui::addNamedItem(KRPHelp, "MTE", "Mail this Event");
}

void KRPPresentVX200::buildToolbar()
{
    Toolbar1 = browse::placedControl<QToolBar>(clientArea_, "Toolbar1",
                                               {0, 0, DesignClientWidth, ToolbarHeight});
    // Fills toolButtons_ from slot 1 on, which is why the array has one slot more than there are
    // buttons. captionToolbar works on the filled array and so has to come after.
    ui::addToolbarButtons(*Toolbar1, Vx200ToolButtons, toolButtons_,
                          [this](int i) { Toolbar1_ButtonClick(i); });
    browse::captionToolbar(toolButtons_, texts::LoadResString);
}

void KRPPresentVX200::buildLists()
{
    const Twips f = v2::Design.files, l = v2::Design.folders, d = v2::DesignDrives;
    FFiles = browse::placedControl<QGroupBox>(clientArea_, "FFiles", f);
    // The lists lie over the frame's area at window level.
    lstdrives = browse::placedControl<ui::DriveListBox>(clientArea_, "lstdrives", d);
    lstdrives->setToolTip(browse::drivesToolTip());
    lstfolders = browse::placedControl<ui::FolderListBox>(clientArea_, "lstfolders", l);
    lstfolders->setToolTip(browse::foldersToolTip());
    // Off the visible area: only the source of the event list.
    lstfiles = browse::placedControl<ui::FileListBox>(clientArea_, "lstfiles",
                                                      {-20000, 0, l.Width, l.Height});
    lstfiles->setToolTip(browse::filesToolTip());
    // Lets every file name through; which files count as events is left to the listing rule in
    // Vx200List.
    lstfiles->setPattern(QStringLiteral("*"));
    lstfiles->hide();
    // The list handlers are connected only later, so this move sets off no change handler while
    // KRPDataDetail is still null.
    moveListsTo(QDir::currentPath());

    KRPDataDetail =
        browse::placedControl<ui::FlexGrid>(clientArea_, "KRPDataDetail", v2::Design.grid);
    KRPDataDetail->setCols(v2::GridColumns);
    // Two rows with one of them fixed leave a single empty data row under the header until a
    // folder is listed.
    KRPDataDetail->setRows(2);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
    KRPDataDetail->setFont(fontOf(GridFont, 8.25, true));
}

void KRPPresentVX200::buildPanel()
{
    FDetail = browse::placedControl<QGroupBox>(clientArea_, "FDetail", v2::Design.detail);
    FDetail->setTitle(browse::eventFrameCaption());
    FDetail->setFont(fontOf(PanelFont, 11.25, true));
    constexpr double Row1 = v2::PanelRow1, Row2 = v2::PanelRow2, LabelHigh = 255, BoxHigh = 240;
    // Creates a caption inside FDetail, so its coordinates count from the frame's corner and not
    // from the client area's.
    auto label = [this](const char *name, const char *caption, Twips t, double points) {
        QLabel *l = browse::placedControl<QLabel>(FDetail, name, t);
        l->setText(QString::fromUtf8(caption));
        l->setFont(fontOf(PanelFont, points, true));
        return l;
    };
    auto box = [this](const char *name, Twips t, bool bold) {
        QLineEdit *b = browse::placedControl<QLineEdit>(FDetail, name, t);
        b->setReadOnly(true);
        b->setFont(fontOf(PanelFont, 9.75, bold));
        return b;
    };
    // Takes the left edge from the shared PanelControls table by control name, so the names passed
    // here must match the entries there.
    const auto left = [](const char *name) {
        return browse::panelLeft(browse::PanelControls, name);
    };
    Label5 = label("Label5", "R", {240, Row1, 255, LabelHigh}, 9);
    // The peak boxes as wide as their row allows (a metric peak and its
    // frequency), each ending before the next channel's letter.
    LText = box("LText", {left("LText"), Row1, 2100, BoxHigh}, true);
    Label9 = label("Label9", "T", {left("Label9"), Row1, 255, LabelHigh}, 9);
    TText = box("TText", {left("TText"), Row1, 2100, BoxHigh}, true);
    Label10 = label("Label10", "V", {left("Label10"), Row1, 255, LabelHigh}, 9);
    VText = box("VText", {left("VText"), Row1, 2100, BoxHigh}, true);
    Label11 = label("Label11", "A", {left("Label11"), Row1, 255, LabelHigh}, 9);
    AText = box("AText", {left("AText"), Row1, 2970, BoxHigh}, true);
    // The converter's button at the end of the first row, clear of LastCal,
    // wide enough for its caption.
    Command1 = browse::placedControl<QPushButton>(FDetail, "Command1", {11355, Row1, 375, BoxHigh});
    Command1->setText(QStringLiteral("dB"));

    Label7 = label("Label7", "Sample Rate:", {120, Row2, 2040, LabelHigh}, 9.75);
    SampleRate = box("SampleRate", {2280, Row2, 975, BoxHigh}, false);
    // Wide enough for the German "Seismischer Trigger:".
    Label6 = label("Label6", "Seismic Trigger:", {left("Label6"), Row2, 1710, LabelHigh}, 9.75);
    // The trigger boxes end short of the labels after them.
    SeismicTrigger = box("SeismicTrigger", {5040, Row2, 1020, BoxHigh}, false);
    // The second row keeps 60 twips between neighbours from here on: SeismicTrigger ends at 5040 +
    // 1020 = 6060 before this label at 6120, and AcousticTrigger at 7800 + 780 = 8580 before
    // Label12 at 8640. Widening a box means moving what follows it.
    Label8 = label("Label8", "Acoustic Trigger:", {6120, Row2, 1620, LabelHigh}, 9.75);
    AcousticTrigger = box("AcousticTrigger", {7800, Row2, 780, BoxHigh}, false);
    Label12 = label("Label12", "Last Calibration:", {8640, Row2, 1740, LabelHigh}, 9.75);
    LastCal = box("LastCal", {10440, Row2, 1095, BoxHigh}, false);
}

void KRPPresentVX200::buildPictures()
{
    using namespace browse;
    // The table holds the addresses of the members, so the loop can store each new picture box in
    // the member itself. Copies of the still null pointers would leave the members empty.
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> waves{
        {{&LWave, "LWave"}, {&TWave, "TWave"}, {&VWave, "VWave"}, {&AWave, "AWave"}}};
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> cals{
        {{&LCal, "LCal"}, {&TCal, "TCal"}, {&VCal, "VCal"}, {&ACal, "ACal"}}};
    const double waveTops[4] = {3600, 4800, 6000, 7215}, calTops[4] = {3600, 4800, 6000, 7200};
    for (std::size_t i = 0; i < 4; ++i) {
        // The fourth trace, AWave, has a height of its own; all four pulses keep the common trace
        // height.
        const double high = i == 3 ? v2::DesignAWaveHeight : DesignTraceHeight;
        *waves[i].first = browse::placedControl<ui::PictureBox>(
            clientArea_, waves[i].second, {DesignWaveLeft, waveTops[i], DesignWaveWidth, high});
        *cals[i].first = browse::placedControl<ui::PictureBox>(
            clientArea_, cals[i].second,
            {DesignCalLeft, calTops[i], DesignCalWidth, DesignTraceHeight});
    }
}

void KRPPresentVX200::connectHandlers()
{
    browse::connectListHandlers(*this);
    // Without tracking, Qt reports mouse moves only while a button is held. The viewport is the
    // widget that receives the moves over a scrolling list, hence not lstfolders itself.
    lstfolders->viewport()->setMouseTracking(true);
    ui::onMouseEvent(lstfolders->viewport(), QEvent::MouseMove, [this] { lstfolders_MouseMove(); });
    FormSurface->setMouseTracking(true);
    connect(FormSurface, &ui::PictureBox::MouseMove, this, [this] { narrowFolderList(); });
    // Reaching any of these means the mouse has left the folder list, so the width that
    // lstfolders_MouseMove gave it is taken back. The casts give the braced list one common
    // element type.
    for (QWidget *w : {static_cast<QWidget *>(FDetail), static_cast<QWidget *>(KRPDataDetail),
                       static_cast<QWidget *>(Toolbar1)})
        ui::onMouseEvent(w, QEvent::MouseMove, [this] { narrowFolderList(); });
    connectCommands();
}

// Life of the window ----------------------------------------------------------

void KRPPresentVX200::Form_Activate()
{
    // With an event loaded the list stays as it is, so returning to the window does not disturb
    // the shown event. The marks are checked either way.
    if (!common::Event_Loaded) {
        lstfiles->Refresh();
        lstfolders_Change();
    }
    followMarks();
}

void KRPPresentVX200::Form_Resize()
{
    Customize_Display();
}

void KRPPresentVX200::Form_QueryUnload(int &, int unloadMode)
{
    // Form_Unload is not told why the window closes, so the reason is kept here for it.
    unloadMode_ = unloadMode;
}

void KRPPresentVX200::Form_Unload(int &)
{
    // Saved before the test below, so that the folder is kept whichever way the window closes.
    saveSettingsOnClose();
    if (unloadMode_ == ui::vbFormProgramEnd)
        return; // the program ends already
    // contactInstrument tests this same flag after its reading, so a listing cut short by closing
    // the window is not shown.
    common::Abort_Flag = QStringLiteral("Yes");
    ui::Forms::endProgram();
}

void KRPPresentVX200::saveSettingsOnClose()
{
    const QString folder = lstfolders->Path();
    startup::saveStartupSetting("Folder", folder);
    // Stores at most the first two characters, so a drive text beginning "C:" is saved as just
    // "C:".
    startup::saveStartupSetting("Drive", ui::DriveListBox::driveOf(folder).left(2));
}

void KRPPresentVX200::narrowFolderList()
{
    // The inset is in twips and the widget width in pixels, hence the conversion there and back.
    lstfolders->resize(ui::toPixelsX(ui::toTwipsX(FFiles->width()) - browse::FolderListInset),
                       lstfolders->height());
}

void KRPPresentVX200::lstfolders_MouseMove()
{
    // Only a narrow file frame needs the wider list. The widened list reaches past its frame, so
    // it is raised above its neighbours, or they would cover it.
    if (ui::toTwipsX(FFiles->width()) < browse::NarrowFileFrame) {
        lstfolders->resize(ui::toPixelsX(browse::WideFolderList), lstfolders->height());
        lstfolders->raise();
    }
}

// Layout and drawing ------------------------------------------------------------

void KRPPresentVX200::Customize_Display()
{
    // A minimised window has no useful size, so the last layout is kept.
    if (WindowState() == ui::vbMinimized)
        return;
    const browse::BrowserLayout layout =
        browse::browserLayout(Width(), Height(), waveTop_, false, v2::Design,
                              Width() - ScaleWidth(), 0, browse::toolbarButtonsWidth(*this));
    // Stored before Move, because moving can bring on another Form_Resize and with it a nested
    // pass, which must start from the new top.
    waveTop_ = layout.waves[0].Top;
    if (layout.resizeWindow)
        Move(Left(), Top(), int(layout.width), int(layout.height));

    // The controls are placed first because the drawing takes its geometry from them.
    browse::placeControls(*this, clientArea_, layout);
    Draw_Wave_Traces();
    Draw_Cal_Pulses();
}

void KRPPresentVX200::ShowDetail()
{
    // Works through shared state: the caller has already put the file into common::Current_File,
    // the read brings that event into memory, and the panel is filled from there.
    common::Summary_Only = QStringLiteral("No");
    common::Read_VX200_Event();
    v2::showDetailPanel(*this, v2::browserDetails());
}

void KRPPresentVX200::Draw_Zero_Lines()
{
    v2::Draw_Zero_Lines(browse::surfacesOf(*this));
}

void KRPPresentVX200::Draw_Wave_Traces()
{
    // The bar belongs to a window that other work uses too, so it is put back to 0 and does not
    // start from an earlier run's value.
    Forms::KRPProgressBar().pb->setValue(0);
    v2::Draw_Wave_Traces(browse::surfacesOf(*this), browse::geometryOf(*this),
                         browse::sizesOn(*this), v2::TraceWindow::Browser);
}

void KRPPresentVX200::Draw_Cal_Pulses()
{
    v2::Draw_Cal_Pulses(browse::surfacesOf(*this));
}

void KRPPresentVX200::Clear_Trace_Margins()
{
    v2::Clear_Trace_Margins(*FormSurface, browse::geometryOf(*this));
}

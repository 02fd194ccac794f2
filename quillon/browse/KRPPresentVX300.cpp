/*
 * Builds the browser window for the VX300, loads its first folder and stores its settings on
 * closing. buildControls creates the controls in an order that decides which lies on top, and
 * connects the handlers once they exist. The first folder comes from the command line or the
 * settings cache; moveListsTo points the lists at it and lstfolders_Change then fills the event
 * list. CROW and LROW are hidden text boxes that carry state between methods: Form_Activate
 * compares them to tell whether the event must be shown again. Form_QueryUnload keeps the reason
 * for closing, which Form_Unload needs after it has saved the settings.
 */
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/browse/BrowserCaptions.h"

#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/browse/ui/BrowserControls.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/startup/GetDefaults.h"
#include "quillon/startup/WindowPlacement.h"

#include "common/AnalysisState.h"
#include "common/Downloads.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MenuFrame.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/TextToolbar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Error.h"
#include "quillon/browse/BrowserMessages.h"
#include "quillon/browse/CommandLine.h"
#include "quillon/startup/WorkFolder.h"
#include "texts/Texts.h"

#include <QDir>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace {

// The folder the program started in: a relative command line is taken from
// here, whatever folder the browser has moved the process to since.
const QString StartFolder = QDir::currentPath();

using Twips = browse::Place; // left, top, width, height

// QMenu's addSeparator takes no name, so the object name is given afterwards, which lets the
// separator be found like the named items.
QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *item = menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The toolbar's buttons as the window defines them: a short caption and the
// built-in tooltip (the language texts replace every tooltip).
constexpr std::array<ui::ToolbarButton, KRPPresentVX300::ToolbarButtons> Vx300ToolButtons{{
    {"Analyze", "Analyze this waveform"},
    {"Frequency", "View Frequency Plot"},
    {"FFT", "Display FFT Plot"},
    {"Filters", "Display Filters"},
    {"Details", "View details for this event"},
    {"Preview", "Print Preview (Print this or selected Events)"},
    {"PDF", "PDF (Print this or selected Events)"},
    {"Print", "Print this or selected Events"},
    {"Sensitivity", "View Sensitivity setting"},
    {"Contact", "Contact Graph"},
    {"Export", "Excel Data Export"},
    {"Summary", "Display Summary List"},
    {"Configuration", "Quillon Configuration"},
    {"Combo", "Combo mode Bar"},
    {"Regression", "Regression Database"},
}};

// The chart's close icon: 375 twips square.
constexpr double IconSide = 375;

} // namespace

// Controls ------------------------------------------------------------------

void KRPPresentVX300::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
    // The design-time client area; start-up sets the stored outer size.
    const ui::MenuFrame frame =
        ui::addMenuFrame(this, browse::DesignClientWidth, browse::DesignClientHeight);
    MenuBar = frame.menuBar;
    clientArea_ = frame.clientArea;

    waveTop_ = browse::DesignTraceTop;
    // The window's own surface first, so every other control lies above it.
    FormSurface = browse::placedControl<ui::PictureBox>(
        clientArea_, "FormSurface", {0, 0, browse::DesignClientWidth, browse::DesignClientHeight});
    // buildMenus needs MenuBar from the frame above. The other builders put their controls on
    // clientArea_, and siblings made later lie above earlier ones, so the chart area comes after
    // the pictures it covers.
    buildMenus();
    buildToolbar();
    buildLists();
    buildHiddenBoxes();
    buildPanel();
    buildPictures();
    buildChartArea();
    CDB = new QObject(this);
    CDB->setObjectName(QStringLiteral("CDB"));
    // Has to follow all the builders, since it dereferences the actions, lists and pictures they
    // create.
    connectHandlers();
    setProgramIcon();
    installComboButtonHook();
}

// Menus and items appear in the order they are added, so the order of the calls is the order on
// screen. The captions here are the built-in English ones.
void KRPPresentVX300::buildMenus()
{
    QMenuBar *bar = MenuBar;
    PDEdit = ui::addNamedMenu(this, bar, "PDEdit", "Edit");
    PDSelect = ui::addNamedItem(PDEdit, "PDSelect", "Select all Files");
    PDClear = ui::addNamedItem(PDEdit, "PDClear", "Deselect all Files");
    PDX1 = addSeparator(PDEdit, "PDX1");
    PDCD = ui::addNamedItem(PDEdit, "PDCD", "Create new Directory");
    x1 = addSeparator(PDEdit, "x1");
    mnuAMP = ui::addNamedItem(PDEdit, "mnuAMP", "Sensitivity");
    PDMod = ui::addNamedMenu(this, PDEdit, "PDMod", "Change Event File");
    mnuModDetails = ui::addNamedItem(PDMod, "mnuModDetails", "Modify this Event's Details");
    mnuDelFile = ui::addNamedItem(PDMod, "mnuDelFile", "Delete this Event file");
    mnurename = ui::addNamedItem(PDMod, "mnurename", "Rename");
    mnucopy = ui::addNamedItem(PDMod, "mnucopy", "Copy");

    browse::addViewMenu(*this);

    PDP = ui::addNamedMenu(this, bar, "PDP", "Printing");
    const char *const shownOrMarked = "This/Selected Events";
    // Each pair joins a member with its object name. The three printing menus have the same two
    // entries and share the caption for the shown or marked events.
    PDPrint = browse::addEventsMenu(this, PDP, "PDPrint", "Print", shownOrMarked, {PDTSE, "PDTSE"},
                                    {PDPAE, "PDPAE"});
    X2 = addSeparator(PDP, "X2");
    PDPreview = browse::addEventsMenu(this, PDP, "PDPreview", "Print Preview", shownOrMarked,
                                      {PDPRTSE, "PDPRTSE"}, {PDPRAll, "PDPRAll"});
    PDX3 = addSeparator(PDP, "PDX3");
    PDPDF = browse::addEventsMenu(this, PDP, "PDPDF", "PDF", shownOrMarked, {PDFTSE, "PDFTSE"},
                                  {PDFAll, "PDFAll"});
    x6 = addSeparator(PDP, "x6");
    PDSP = ui::addNamedItem(PDP, "PDSP", "Setup Printer");

    OPT = ui::addNamedMenu(this, bar, "OPT", "Options");
    OPTCS = ui::addNamedItem(OPT, "OPTCS", "Create Summary");
    OPTEDE = ui::addNamedItem(OPT, "OPTEDE", "Excel Data Export");
    OPTSCRIBE = ui::addNamedItem(OPT, "OPTSCRIBE", "Transcribe");

    PDHelp = ui::addNamedMenu(this, bar, "PDHelp", "Help");
    AQLN = ui::addNamedItem(PDHelp, "AQLN", "About Quillon");
    QLNMAN = ui::addNamedItem(PDHelp, "QLNMAN", "Quillon Manual - PDF");
    CTC = ui::addNamedItem(PDHelp, "CTC", "Contact");
    MTE = ui::addNamedItem(PDHelp, "MTE", "Mail this event");
}

void KRPPresentVX300::buildToolbar()
{
    // The height is the top of FFiles, so the toolbar ends where the frame of the lists begins.
    Toolbar1 = browse::placedControl<QToolBar>(
        clientArea_, "Toolbar1", {0, 0, browse::DesignClientWidth, browse::DesignFFiles.Top});
    // A button reports its index to Toolbar1_ButtonClick, so the order of Vx300ToolButtons is part
    // of the behaviour: moving an entry there changes what its number stands for.
    ui::addToolbarButtons(*Toolbar1, Vx300ToolButtons, toolButtons_,
                          [this](int i) { Toolbar1_ButtonClick(i); });
    // Needs toolButtons_ filled by the call above, and replaces the built-in texts with those of
    // the language.
    browse::captionToolbar(toolButtons_, texts::LoadResString);
    // The button is hidden and not left out, so that the Regression button after it keeps its
    // index.
    Toolbar1Button(ComboButton)->setVisible(false);
}

void KRPPresentVX300::buildLists()
{
    const browse::Place f = browse::DesignFFiles, l = browse::DesignLstfolders,
                        d = browse::DesignLstdrives;
    FFiles =
        browse::placedControl<QGroupBox>(clientArea_, "FFiles", {f.Left, f.Top, f.Width, f.Height});
    // The lists lie over the frame's area at window level.
    lstdrives = browse::placedControl<ui::DriveListBox>(clientArea_, "lstdrives",
                                                        {d.Left, d.Top, d.Width, d.Height});
    lstdrives->setToolTip(browse::drivesToolTip());
    lstfolders = browse::placedControl<ui::FolderListBox>(clientArea_, "lstfolders",
                                                          {l.Left, l.Top, l.Width, l.Height});
    lstfolders->setToolTip(browse::foldersToolTip());
    // Takes the same rectangle as lstfolders and is hidden below. It still follows each move of
    // the lists, as moveListsTo sets its path.
    lstfiles = browse::placedControl<ui::FileListBox>(clientArea_, "lstfiles",
                                                      {l.Left, l.Top, l.Width, l.Height});
    lstfiles->setToolTip(browse::filesToolTip());
    lstfiles->hide();
    // The lists start on the process's folder, or where the program started
    // when that folder has gone meanwhile.
    if (!moveListsTo(QDir::currentPath()))
        moveListsTo(StartFolder);

    const browse::Place g = browse::DesignGrid;
    KRPDataDetail = browse::placedControl<ui::FlexGrid>(clientArea_, "KRPDataDetail",
                                                        {g.Left, g.Top, g.Width, g.Height});
    // The sizes come before the fixed parts: two rows leave one ordinary row below the fixed
    // heading, and eleven columns leave ten beside the fixed one.
    KRPDataDetail->setCols(11);
    KRPDataDetail->setRows(2);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
}

// Makes text boxes that hold values and are not meant to be seen. The close-down code reads
// ColToSort and GridSortUD back from here, and Form_Activate reads CROW and LROW.
void KRPPresentVX300::buildHiddenBoxes()
{
    // std::pair deduces its types by value, so names of different lengths all become const char
    // pointers. The list needs that, because its elements must have one type. The first half
    // points to the member, which the loop fills.
    for (auto [box, name] :
         {std::pair{&CROW, "CROW"}, std::pair{&LROW, "LROW"}, std::pair{&ColToSort, "ColToSort"},
          std::pair{&GridSortUD, "GridSortUD"}, std::pair{&PDFName, "PDFName"},
          std::pair{&BinCompText, "BinCompText"}, std::pair{&txtDing, "txtDing"}}) {
        *box = browse::placedControl<QLineEdit>(clientArea_, name, {0, 0, 1215, 285});
        (*box)->hide();
    }
    // The export's notice, over the grid when it shows.
    Text1 = browse::placedControl<QLineEdit>(clientArea_, "Text1", {2040, 1320, 6000, 285});
    // A notice, not an input: the user can't type into it, and it stays hidden until it is needed.
    Text1->setReadOnly(true);
    Text1->hide();
}

void KRPPresentVX300::buildPanel()
{
    // Builds the panel for the event's values. Its controls are children of FDetail, so their
    // positions count from the frame's corner and move with it.
    const browse::Place p = browse::DesignFDetail;
    FDetail = browse::placedControl<QGroupBox>(clientArea_, "FDetail",
                                               {p.Left, p.Top, p.Width, p.Height});
    FDetail->setTitle(browse::eventFrameCaption());
    // Two rows: the channel peaks, then the event's settings.
    constexpr double Row1 = browse::Vx300PanelRow1, Row2 = browse::Vx300PanelRow2, LabelHigh = 255,
                     BoxHigh = 240;
    auto label = [this](const char *name, const char *caption, Twips t) {
        QLabel *l = browse::placedControl<QLabel>(FDetail, name, t);
        l->setText(QString::fromUtf8(caption));
        return l;
    };
    // The boxes show values of the recorded event, so they are read-only; text can still be
    // selected and copied from them.
    auto box = [this](const char *name, Twips t) {
        QLineEdit *b = browse::placedControl<QLineEdit>(FDetail, name, t);
        b->setReadOnly(true);
        return b;
    };
    // Looks the left edge up by object name in Vx300PanelControls. A control renamed here must be
    // renamed in that table too, or the two no longer match.
    const auto left = [](const char *name) {
        return browse::panelLeft(browse::Vx300PanelControls, name);
    };
    // The first label's left edge is written out here, while the labels and boxes after it take
    // theirs from the table.
    Label5 = label("Label5", "R", {240, Row1, 315, LabelHigh});
    LText = box("LText", {left("LText"), Row1, 1935, BoxHigh});
    Label9 = label("Label9", "T", {left("Label9"), Row1, 315, LabelHigh});
    TText = box("TText", {left("TText"), Row1, 1935, BoxHigh});
    Label10 = label("Label10", "V", {left("Label10"), Row1, 315, LabelHigh});
    VText = box("VText", {left("VText"), Row1, 1935, BoxHigh});
    Label11 = label("Label11", "A", {left("Label11"), Row1, 315, LabelHigh});
    // Wide enough for the level, the pressure and the frequency together.
    AText = box("AText", {left("AText"), Row1, 2460, BoxHigh});
    // The converter's button sits at the end of the peaks' row, clear of LastCal.
    Command1 = browse::placedControl<QPushButton>(FDetail, "Command1", {10560, Row1, 735, BoxHigh});
    Command1->setText(QStringLiteral("dB"));

    // The second row holds four pairs of label and box. They share Row2, and their widths are
    // fixed here although their left edges come from the table, so widening one may cover its
    // neighbour.
    Label7 = label("Label7", "Sample Rate:", {left("Label7"), Row2, 1320, LabelHigh});
    SampleRate = box("SampleRate", {left("SampleRate"), Row2, 1095, BoxHigh});
    Label6 = label("Label6", "Seismic Trigger:", {left("Label6"), Row2, 1620, LabelHigh});
    SeismicTrigger = box("SeismicTrigger", {left("SeismicTrigger"), Row2, 1000, BoxHigh});
    Label8 = label("Label8", "Acoustic Trigger:", {left("Label8"), Row2, 2400, LabelHigh});
    AcousticTrigger = box("AcousticTrigger", {left("AcousticTrigger"), Row2, 855, BoxHigh});
    Label12 = label("Label12", "Last Calibration:", {left("Label12"), Row2, 1700, LabelHigh});
    LastCal = box("LastCal", {left("LastCal"), Row2, 1215, BoxHigh});
}

void KRPPresentVX300::buildPictures()
{
    using namespace browse;
    // Both arrays list the channels in the same order, so one index places a wave and its
    // calibration pulse side by side. They hold pointers to the members, which the loop fills.
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> waves{
        {{&LWave, "LWave"}, {&TWave, "TWave"}, {&VWave, "VWave"}, {&AWave, "AWave"}}};
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> cals{
        {{&LCal, "LCal"}, {&TCal, "TCal"}, {&VCal, "VCal"}, {&ACal, "ACal"}}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The traces are stacked without gaps: index 0 starts at DesignTraceTop and index 3 three
        // trace heights lower.
        const double top = DesignTraceTop + double(i) * DesignTraceHeight;
        *waves[i].first = browse::placedControl<ui::PictureBox>(
            clientArea_, waves[i].second,
            {DesignWaveLeft, top, DesignWaveWidth, DesignTraceHeight});
        *cals[i].first = browse::placedControl<ui::PictureBox>(
            clientArea_, cals[i].second, {DesignCalLeft, top, DesignCalWidth, DesignTraceHeight});
    }
    // A bar graph stretches LWave and VWave over the pictures below them.
    LWave->raise();
    // Raised after LWave, so VWave lies on top where the two overlap.
    VWave->raise();
}

void KRPPresentVX300::buildChartArea()
{
    using namespace browse;
    // Covers the wave and calibration columns over the height of all four traces, so an open chart
    // hides the whole trace display.
    const Twips area{DesignWaveLeft, DesignTraceTop, DesignWaveWidth + DesignCalWidth,
                     4 * DesignTraceHeight};
    BOMPIC = browse::placedControl<ui::PictureBox>(clientArea_, "BOMPIC", area);
    // A child of BOMPIC that fills it from its own corner, hence left and top are 0 and not those
    // of the area.
    regress =
        browse::placedControl<ui::PictureBox>(BOMPIC, "regress", {0, 0, area.Width, area.Height});
    regress->hide();
    // Sits in the chart's top right corner with room for six icons: 6 * 375 + 120 = 2370 twips
    // wide. Button 0 starts at 60 and button 5 at 1935, which ends at 2310 and leaves 60 twips on
    // the right as on the left.
    RegFrame = browse::placedControl<QFrame>(
        BOMPIC, "RegFrame",
        {area.Width - 6 * IconSide - 120, 0, 6 * IconSide + 120, IconSide + 60});
    RegFrame->setFrameShape(QFrame::Box);
    for (std::size_t i = 0; i < RegrFuncs.size(); ++i) {
        RegrFuncs[i] = browse::placedControl<QToolButton>(
            RegFrame, "RegrFuncs", {60 + double(i) * IconSide, 30, IconSide, IconSide});
        // The buttons share one object name, so this property is what tells them apart.
        RegrFuncs[i]->setProperty("Index", int(i));
    }
    // Placed by proportion, a tenth from the left and nine tenths down. Clicking it closes the
    // chart.
    BOMIcon = browse::placedControl<ui::PictureBox>(
        BOMPIC, "BOMIcon", {0.1 * area.Width, 0.9 * area.Height, IconSide, IconSide});
    buildStandardsChart();
    // Hiding BOMPIC hides everything inside it as well. RGrid is its sibling on the same area, so
    // it needs a hide of its own.
    BOMPIC->hide();
    RGrid = browse::placedControl<ui::FlexGrid>(clientArea_, "RGrid", area);
    RGrid->setCols(9);
    RGrid->setRows(26);
    RGrid->hide();
    buildRegressionControls();
}

// The lambdas drop the arguments of the Qt signals, as the handlers named here take none. Controls
// are dereferenced right away, so a null member would crash at this point and not at the first
// click.
void KRPPresentVX300::connectHandlers()
{
    connect(AQLN, &QAction::triggered, this, [this] { AQLN_Click(); });
    connect(CTC, &QAction::triggered, this, [this] { CTC_Click(); });
    connect(PDSelect, &QAction::triggered, this, [this] { PDSelect_Click(); });
    connect(PDClear, &QAction::triggered, this, [this] { PDClear_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(BOMIcon, &ui::PictureBox::Click, this, [this] { BOMIcon_Click(); });
    // Without tracking, Qt reports mouse moves only while a button is held, and Form_MouseMove has
    // to see plain movement.
    FormSurface->setMouseTracking(true);
    connect(FormSurface, &ui::PictureBox::MouseMove, this, [this] { Form_MouseMove(); });
    browse::connectListHandlers(*this);
    connect(KRPDataDetail, &ui::FlexGrid::DblClick, this, [this] { KRPDataDetail_DblClick(); });
    // A scrolling list gets its mouse events on its viewport and not on the widget itself, so the
    // hook goes there.
    ui::onMouseEvent(lstfolders->viewport(), QEvent::MouseButtonPress,
                     [this] { lstfolders_MouseDown(); });
    ui::onMouseEvent(lstfolders->viewport(), QEvent::MouseMove, [this] { lstfolders_MouseMove(); });
    ui::onMouseEvent(FDetail, QEvent::MouseMove, [this] { FDetail_MouseMove(); });
    connectFileCommands();
    connectToolbarCommands();
    connectExportCommands();
    connectPrintCommands();
    connectRegressionCommands();
}

// Life of the window ----------------------------------------------------------

void KRPPresentVX300::Form_Load()
{
    common::Analysis_Zoomed = false;
    // For another type the window is left as built: no captions, no folder and no event list.
    if (common::Settings_Cache.VXType != QLatin1String("VX300"))
        return;
    try {
        Set_Captions();
        // A command line decides the start alone: loadCommandLine does its own listing, and the
        // stored folder is not looked at on that path.
        const QString commandLine = browse::Command_Line();
        if (!commandLine.isEmpty()) {
            loadCommandLine(commandLine);
            return;
        }
        // Both boxes get the same row before the list is filled. Form_Activate acts on a
        // difference, so equal values ask for no second display.
        CROW->setText(QStringLiteral("1"));
        LROW->setText(QStringLiteral("1"));
        const QString folder = platform::fs::Paths::fromWindows(common::Settings_Cache.Folder);
        // Read from left to right: an empty folder setting or one the lists already show needs no
        // move, and only a move that was tried and failed leads to revertToWorkFolder. The event
        // list is then built in each of these cases.
        if (!folder.isEmpty() && QDir::cleanPath(folder) != lstfolders->Path() &&
            !moveListsTo(folder))
            revertToWorkFolder();
        lstfolders_Change();
    } catch (const vb::Error &e) {
        platform::dialogs::MsgBox(QStringLiteral("Fatal error #: ") + QString::number(e.number()),
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1353));
    }
}

// Starts the window on the folder and file named on the command line. If the line can't be
// understood, the user is told and the lists stay on the folder buildLists gave them.
void KRPPresentVX300::loadCommandLine(const QString &commandLine)
{
    QString folder, file;
    if (!browse::Get_Command_File(commandLine, folder, file)) {
        platform::dialogs::MsgBox(QStringLiteral("Command line failed. Starting normally."),
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1353));
        lstfolders_Change();
        return;
    }
    // A relative folder is taken from StartFolder: "events" with the program started in "/work"
    // becomes "/work/events". An absolute one passes through unchanged.
    common::Settings_Cache.Folder =
        QDir(StartFolder).absoluteFilePath(platform::fs::Paths::fromWindows(folder));
    // Must be set before lstfolders_Change runs, because that call selects the row of the named
    // file.
    common::Command_File = file;
    CROW->setText(QStringLiteral("1"));
    LROW->setText(QStringLiteral("1"));
    if (!moveListsTo(common::Settings_Cache.Folder))
        revertToWorkFolder();
    lstfolders_Change(); // lists the folder and selects the named file's row
}

// The folder to browse has disappeared: say so, store the work folder in its
// place and move the lists there.
void KRPPresentVX300::revertToWorkFolder()
{
    platform::dialogs::MsgBox(texts::LoadResString(1333), platform::dialogs::vbOKOnly,
                              texts::LoadResString(1257));
    // Has to run before the move, which reads the folder from the cache. The move's result is not
    // tested: if it fails, the lists keep the folder they had.
    startup::Save_Folder_Setting(false);
    moveListsTo(platform::fs::Paths::fromWindows(common::Settings_Cache.Folder));
}

// Returns false before the drive and file lists are touched, so a failed move leaves those two as
// they were. The event list is left to the caller, which follows up with lstfolders_Change;
// buildLists calls this before any handler is connected.
bool KRPPresentVX300::moveListsTo(const QString &folder)
{
    if (!lstfolders->setPath(folder))
        return false;
    // Keeps the drive box silent while it is set from code, so that following the folder isn't
    // taken for a new choice of drive.
    QSignalBlocker quiet(lstdrives);
    lstdrives->setDrive(ui::DriveListBox::driveOf(folder));
    lstfiles->setPath(lstfolders->Path());
    return true;
}

void KRPPresentVX300::Form_Activate()
{
    // With the link dialog on show or a chart open, activation must not reload or redraw behind
    // them. isHidden tells whether BOMPIC itself was hidden, whatever the state of its parent
    // window.
    const auto *link = ui::formIfLoaded<KRPDialog>();
    if ((link && link->Visible()) || !BOMPIC->isHidden())
        return;
    common::Abort_Flag = QStringLiteral("No");
    if (LROW->text().isEmpty())
        LROW->setText(QStringLiteral("0"));
    // A value of -1 in LROW asks for the list to be built again. LROW is set to CROW first, which
    // clears the request, so the next activation doesn't repeat it.
    if (vb::Val(LROW->text()) == -1) {
        LROW->setText(CROW->text());
        lstfolders_Change();
    }
    // Compares the texts: "3" against "5" shows the event again, while "1" against "1" leaves the
    // window alone.
    if (LROW->text() != CROW->text())
        KRPDataDetail_SelChange();
}

void KRPPresentVX300::Form_Resize()
{
    Customize_Display();
}

// Over the window's free area the folder list narrows back into its frame.
void KRPPresentVX300::Form_MouseMove()
{
    // Qt's width is in pixels and the inset in twips, so the sum is done in twips and the result
    // turned back. The height stays as it is.
    lstfolders->resize(ui::toPixelsX(ui::toTwipsX(FFiles->width()) - browse::FolderListInset),
                       lstfolders->height());
}

void KRPPresentVX300::BOMIcon_Click()
{
    closeChartArea();
}

// Undoes the chart display in order: the covering controls go first, then the trace labels come
// back and the event is shown again. regress is hidden by name because it would otherwise reappear
// with BOMPIC the next time. With BOMPIC hidden, Form_Activate does its work again.
void KRPPresentVX300::closeChartArea()
{
    BOMPIC->hide();
    regress->hide();
    RGrid->hide();
    coverTraceLabels(false);
    bringBackEventOnShow();
}

void KRPPresentVX300::AQLN_Click()
{
    browse::Show_About();
}

// Closing ends the program ------------------------------------------------------

void KRPPresentVX300::Form_QueryUnload(int &, int unloadMode)
{
    // Form_Unload isn't told the reason for closing, so it is kept here for the test there.
    unloadMode_ = unloadMode;
}

void KRPPresentVX300::Form_Unload(int &)
{
    // Comes before the test of the reason, so the settings are stored whether this window is
    // closed or the whole program is ending.
    saveSettingsOnClose();
    if (unloadMode_ == ui::vbFormProgramEnd)
        return; // the program ends already, every window with its closing steps
    // A job still running stops at its next test; no other window runs its
    // closing steps (they would talk to an instrument), the conversion's
    // scratch files go and the windows are deleted, the port with its owner.
    common::Abort_Flag = QStringLiteral("Yes");
    common::removeScratchFiles();
    ui::Forms::endProgram();
}

void KRPPresentVX300::saveSettingsOnClose()
{
    // The drive is worked out from the folder and not read from the drive box, so the stored pair
    // always agrees.
    const QString folder = lstfolders->Path();
    startup::saveStartupSetting("Folder", folder);
    startup::saveStartupSetting("Drive", ui::DriveListBox::driveOf(folder));

    // A minimised window stores no state, so the next start is not minimised;
    // a maximised one keeps the size and place it had when normal.
    startup::WindowPlacement p;
    // A minimised window passes on the state stored earlier: if that was maximised, the next start
    // is maximised again.
    p.state =
        WindowState() == ui::vbMinimized ? startup::readWindowPlacement().state : WindowState();
    // Both branches give the outer rectangle in twips, frame included. The normal window's
    // accessors supply it directly, while a minimised or maximised one takes the geometry it would
    // return to.
    const QRect normal = WindowState() == ui::vbNormal
                             ? QRect(Left(), Top(), Width(), Height())
                             // normalGeometry() is the inner area: add the frame, as Height() does.
                             : ui::toTwips(normalGeometry().marginsAdded(frameMargins()));
    p.height = normal.height();
    p.width = normal.width();
    p.top = normal.y();
    p.left = normal.x();
    startup::saveWindowPlacement(p);

    // closingSortState turns the two texts into the values to keep. They go into the boxes as well
    // as the settings, so both hold the same sort state.
    const browse::SortState sort = browse::closingSortState(ColToSort->text(), GridSortUD->text());
    ColToSort->setText(sort.colToSort);
    GridSortUD->setText(sort.gridSortUD);
    startup::saveStartupSetting("ColToSort", sort.colToSort);
    startup::saveStartupSetting("GridSortUD", sort.gridSortUD);
}

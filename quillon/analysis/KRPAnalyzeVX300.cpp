// KRPAnalyzeVX300: controls, load and unload, the toolbar and the menus.

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/ui/Captions.h"

#include "quillon/analysis/AnalysisLayout.h"

#include "quillon/analysis/AnalysisDetails.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/KRPBOMVX300.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/browse/PrintCommands.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/KRPFilter.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/AnalysisState.h"
#include "common/LinkBuffers.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/MenuFrame.h"
#include "platform/ui/TextToolbar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace ui::design;

// Design client area: the label strip (height - 1200) starts right under AWave.
constexpr double DesignWidth = 11775;
constexpr double DesignHeight = 9600;
constexpr double WaveLeft = 360, WaveWidth = 10695, WaveHeight = 1320;
// The pulse boxes start 15 twips inside the right edge of the traces (360 + 10695 = 11055) and end
// exactly at the design width: 11040 + 735 = 11775.
constexpr double CalLeft = 11040, CalWidth = 735;
// Each top is the one before plus WaveHeight, so the traces touch: 3120 + 1320 = 4440. The last
// ends at 7080 + 1320 = 8400, which is DesignHeight - 1200. A change to WaveHeight needs new tops
// as well.
constexpr std::array<double, 4> WaveTops{3120, 4440, 5760, 7080};
// Ends at 1680 + 1335 = 3015, 105 twips above the first trace.
constexpr Twips DetailFrame{0, 1680, DesignWidth, 1335};
constexpr Twips CommentsFrame{6840, 480, 4815, 1335};
constexpr double CommentsMargin = 300;
constexpr double RowHeight = 285;

QLabel *label(QWidget *parent, const char *name, const QString &caption, const Twips &t)
{
    QLabel *l = control<QLabel>(parent, name, t);
    l->setText(caption);
    return l;
}

QString resourceText(int number)
{
    return texts::LoadResString(number);
}

void message(const QString &text, const QString &title)
{
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, title);
}

// Restores the browser's file and mode once a read of the window's own file is done.
class ReadOf {
public:
    // The initialisers save the old file and mode before the body replaces them. Keep the object
    // in a named variable around the read: an unnamed temporary would put the old values back at
    // once.
    explicit ReadOf(const QString &file)
        : file_(common::Current_File), summary_(common::Summary_Only)
    {
        common::Current_File = file;
        common::Summary_Only = QStringLiteral("No");
    }
    ~ReadOf()
    {
        common::Current_File = file_;
        common::Summary_Only = summary_;
    }
    // A copy would restore the saved values a second time, possibly over a later change.
    ReadOf(const ReadOf &) = delete;
    ReadOf &operator=(const ReadOf &) = delete;

private:
    QString file_, summary_;
};

} // namespace

// Controls -------------------------------------------------------------------

void KRPAnalyzeVX300::buildControls()
{
    // Until an event fills the panel: the heading of its caption.
    setCaption(texts::LoadResString(1060));
    // The frame comes first because the menus hang on its menu bar and the other controls have its
    // client area, directly or through a group box, as parent.
    const ui::MenuFrame frame = ui::addMenuFrame(this, DesignWidth, DesignHeight);
    MenuBar = frame.menuBar;
    clientArea_ = frame.clientArea;

    // Made before its sibling controls, since Qt stacks later siblings on top and this surface
    // covers the whole design area behind them.
    FormSurface =
        control<ui::PictureBox>(clientArea_, "FormSurface", {0, 0, DesignWidth, DesignHeight});
    buildMenus();
    buildToolbar();
    buildPictures();
    buildPanel();
    buildComments();
    buildScaleAndZoom();
    buildStatusBar();
    // The handlers need the finished controls: the connections use the member pointers that the
    // build steps above fill in.
    connectHandlers();
    browse::applyCaptions(*this, browse::analysisCaptions(texts::LoadResString));
}

void KRPAnalyzeVX300::buildMenus()
{
    AV = ui::addNamedMenu(this, MenuBar, "AV", "View");
    AVB = ui::addNamedItem(AV, "AVB", "Frequency Plot");
    AVFFT = ui::addNamedItem(AV, "AVFFT", "FFT Plot");
    AVF = ui::addNamedItem(AV, "AVF", "Filtering");
    PDDISP = ui::addNamedItem(AV, "PDDISP", "Displacement Graph");
    PDACCEL = ui::addNamedItem(AV, "PDACCEL", "Acceleration Graph");
    // These three go straight onto the menu bar, not into the View menu.
    AVPR = ui::addNamedItem(MenuBar, "AVPR", "Print Preview");
    AVP = ui::addNamedItem(MenuBar, "AVP", "Print");
    AVPDF = ui::addNamedItem(MenuBar, "AVPDF", "PDF");
}

void KRPAnalyzeVX300::buildToolbar()
{
    // The order decides what a button does: Toolbar1_ButtonClick numbers them from 1, so Preview
    // is 4, PDF is 5 and Print is 6. Moving an entry means moving its case there.
    constexpr std::array<ui::ToolbarButton, ToolbarButtons> Buttons{{
        {"Frequency", "View Frequency Plot"},
        {"FFT", "Display FFT"},
        {"Filter", "Filter this waveform"},
        {"Preview", "Print this event"},
        {"PDF", ""},
        {"Print", ""},
    }};
    Toolbar1 = control<QToolBar>(clientArea_, "Toolbar1", {0, 0, DesignWidth, 420});
    ui::addToolbarButtons(*Toolbar1, Buttons, toolButtons_,
                          [this](int i) { Toolbar1_ButtonClick(i); });
    browse::captionToolbar(toolButtons_, texts::LoadResString);
}

void KRPAnalyzeVX300::buildPictures()
{
    // Pairs the address of each member with its control name, so that one loop can create the box
    // and store it. The order R, T, V, A matches WaveTops.
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> waves{
        {{&LWave, "LWave"}, {&TWave, "TWave"}, {&VWave, "VWave"}, {&AWave, "AWave"}}};
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> pulses{
        {{&LCal, "LCal"}, {&TCal, "TCal"}, {&VCal, "VCal"}, {&ACal, "ACal"}}};
    // A trace and its pulse box share top and height. Strong focus lets a trace take the keyboard
    // by click or Tab; without it the KeyDown signal that drives Move_Line would not come from a
    // click on the trace.
    for (std::size_t i = 0; i < 4; ++i) {
        *waves[i].first = control<ui::PictureBox>(clientArea_, waves[i].second,
                                                  {WaveLeft, WaveTops[i], WaveWidth, WaveHeight});
        (*waves[i].first)->setFocusPolicy(Qt::StrongFocus);
        *pulses[i].first = control<ui::PictureBox>(clientArea_, pulses[i].second,
                                                   {CalLeft, WaveTops[i], CalWidth, WaveHeight});
    }
}

void KRPAnalyzeVX300::buildPanel()
{
    FDetail = control<QGroupBox>(clientArea_, "FDetail", DetailFrame);
    FDetail->setTitle(QStringLiteral("Event"));
    QWidget *f = FDetail;
    // The boxes and captions of the panel are made with a parent and a name but no place, unlike
    // the controls made through control(), which take design twips.
    auto box = [f](const char *name) {
        return ui::makeControl<QLineEdit>(f, QString::fromLatin1(name));
    };
    auto caption = [f](const char *name, const char *text) {
        QLabel *l = ui::makeControl<QLabel>(f, QString::fromLatin1(name));
        l->setText(QString::fromUtf8(text));
        return l;
    };
    Label23 = caption("Label23", "R");
    LText = box("LText");
    LFText = box("LFText");
    Label22 = caption("Label22", "T");
    TText = box("TText");
    TFText = box("TFText");
    Label21 = caption("Label21", "V");
    VText = box("VText");
    VFText = box("VFText");
    Label20 = caption("Label20", "A");
    AText = box("AText");
    AFText = box("AFText");
    Label19 = caption("Label19", "Sample Rate:");
    SampleRate = box("SampleRate");
    Label18 = caption("Label18", "Seismic Trigger:");
    SeismicTrigger = box("SeismicTrigger");
    Label17 = caption("Label17", "Acoustic Trigger:");
    AcousticTrigger = box("AcousticTrigger");
    Label16 = caption("Label16", "Last Calibration:");
    LastCal = box("LastCal");
    Label10 = caption("Label10", "Distance-Blast:");
    DBlast = box("DBlast");
    Label11 = caption("Label11", "Max Charge:");
    MCharge = box("MCharge");
    Label1 = caption("Label1", "Duration:");
    DD = box("DD");
    // The filtered-peak boxes start hidden, and filterFromToolbar hides these same four again when
    // it opens the filter window.
    for (QLineEdit *hidden : {LFText.data(), TFText.data(), VFText.data(), AFText.data()})
        hidden->hide();
    // DBlast and MCharge are left out because the user edits them; connectHandlers watches both
    // for changes and loss of focus.
    for (QLineEdit *shown :
         {LText.data(), TText.data(), VText.data(), AText.data(), SampleRate.data(),
          SeismicTrigger.data(), AcousticTrigger.data(), LastCal.data(), DD.data()})
        shown->setReadOnly(true);
    // Hidden boxes that hold state rather than show it, hence the shared position. ZoomLPrint and
    // ZoomRPrint take the bounds of the zoom to print from filterFromToolbar; ModifiedDetails
    // reads "O" while Form_Load runs and "V" once it is done.
    ZoomLPrint = control<QLineEdit>(clientArea_, "ZoomLPrint", {0, 0, 600, RowHeight});
    ZoomRPrint = control<QLineEdit>(clientArea_, "ZoomRPrint", {0, 0, 600, RowHeight});
    ModifiedDetails = control<QLineEdit>(clientArea_, "ModifiedDetails", {0, 0, 600, RowHeight});
    for (QLineEdit *hidden : {ZoomLPrint.data(), ZoomRPrint.data(), ModifiedDetails.data()})
        hidden->hide();
}

void KRPAnalyzeVX300::buildComments()
{
    Frame4 = control<QGroupBox>(clientArea_, "Frame4", CommentsFrame);
    const std::array<browse::Place, 4> places = analysis::commentBoxes(CommentsFrame.Width);
    for (std::size_t i = 0; i < Comments.size(); ++i) {
        // There are four places, so later boxes reuse them: box 5 would get place 1. They do not
        // cover the first four because they are hidden below.
        const browse::Place &p = places[i % 4];
        Comments[i] = control<QLineEdit>(Frame4, QStringLiteral("Comments"),
                                         {p.Left, p.Top, p.Width, p.Height});
        // The boxes share one object name, so this property is what tells them apart.
        Comments[i]->setProperty("Index", static_cast<int>(i));
        if (i < 4)
            Comments[i]->setMaxLength(analysis::CommentLengths[i]);
        else
            Comments[i]->hide();
    }
    // Placed from the comment boxes' own places, so it follows a change in their layout.
    const browse::Place check = analysis::useHeadersBox(places);
    Check1 =
        control<QCheckBox>(Frame4, "Check1", {check.Left, check.Top, check.Width, check.Height});
    Check1->setText(texts::LoadResString(1614));
}

void KRPAnalyzeVX300::buildScaleAndZoom()
{
    Frame1 = control<QGroupBox>(clientArea_, "Frame1", {0, 480, 6240, 1155});
    Label2 = label(Frame1, "Label2", "Scale Control", {120, 240, 2400, 255});
    // Index 0 is the seismic pair inside the frame; index 1, made further down, is the air pair.
    ScaleDown[0] = control<QPushButton>(Frame1, "ScaleDown", {120, 540, 375, 375});
    ScaleUp[0] = control<QPushButton>(Frame1, "ScaleUp", {540, 540, 375, 375});
    ScaleNum = control<QLineEdit>(Frame1, "ScaleNum", {1020, 570, 2280, RowHeight});
    ScaleNum->setReadOnly(true);
    ZoomPrintC = label(Frame1, "ZoomPrintC", "", {120, 900, 120, 255});
    ZoomPrint = control<QCheckBox>(Frame1, "ZoomPrint", {240, 900, 1440, 255});
    ZoomPrint->setText(QStringLiteral("Print Zoom"));
    FilterMode = label(Frame1, "FilterMode", texts::LoadResString(1643), {1680, 900, 1680, 255});
    // Whether this label is hidden is also state: Form_Unload reads the event file again when it
    // is not.
    FilterMode->hide();
    // Nested in Frame1, so its place is relative to that frame: 3420 + 2700 = 6120 stays within
    // the frame's width of 6240.
    Frame2 = control<QGroupBox>(Frame1, "Frame2", {3420, 120, 2700, 975});
    Frame2->setTitle(QStringLiteral("Zoom control"));
    ZoomClear = control<QPushButton>(Frame2, "ZoomClear", {120, 240, 735, 315});
    ZoomClear->setText(resourceText(1601));
    ZoomLeft = control<QPushButton>(Frame2, "ZoomLeft", {960, 240, 375, 315});
    ZoomLeft->setText(QStringLiteral("<")); // as in the VX200 analysis window
    ZoomRight = control<QPushButton>(Frame2, "ZoomRight", {1440, 240, 375, 315});
    ZoomRight->setText(QStringLiteral(">"));
    ZoomLNum = label(Frame2, "ZoomLNum", "0", {1920, 270, 300, 255});
    ZoomRNum = label(Frame2, "ZoomRNum", "5", {2280, 270, 300, 255});
    ZoomPercent = label(Frame2, "ZoomPercent", "", {120, 630, 1500, 255});
    // the air channel's buttons stand outside the frame
    ScaleDown[1] = control<QPushButton>(clientArea_, "ScaleDown", {6300, 600, 375, 375});
    ScaleUp[1] = control<QPushButton>(clientArea_, "ScaleUp", {6300, 1020, 375, 375});
    // The Index property matches the array position, and it is the same number that
    // connectHandlers passes to ScaleUp_Click and ScaleDown_Click.
    for (int i = 0; i < 2; ++i) {
        ScaleDown[static_cast<std::size_t>(i)]->setProperty("Index", i);
        ScaleDown[static_cast<std::size_t>(i)]->setText(QStringLiteral("-"));
        ScaleUp[static_cast<std::size_t>(i)]->setProperty("Index", i);
        ScaleUp[static_cast<std::size_t>(i)]->setText(QStringLiteral("+"));
    }
}

void KRPAnalyzeVX300::buildStatusBar()
{
    StatusBar1 =
        control<QStatusBar>(clientArea_, "StatusBar1", {0, DesignHeight - 300, DesignWidth, 300});
    StatusBar1->setSizeGripEnabled(false);
    const std::array<const char *, 4> captions{"R:", "T:", "V:", "A:"};
    // The equal stretch of 1 shares the bar's width among the panels. Control names count from 1,
    // so StatusPanels[0] is "Panel1".
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = ui::makeControl<QLabel>(StatusBar1, QStringLiteral("Panel%1").arg(i + 1));
        StatusPanels[i]->setText(QString::fromLatin1(captions[i]));
        StatusBar1->addWidget(StatusPanels[i], 1);
    }
}

// Code 1 centres, 2 aligns right, and any other value aligns left. The panel counts from 0; one
// out of range, negative included, makes at() throw.
void KRPAnalyzeVX300::setPanelAlignment(int panel, int code)
{
    const Qt::Alignment horizontal = code == 1   ? Qt::AlignHCenter
                                     : code == 2 ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    StatusPanels.at(static_cast<std::size_t>(panel))->setAlignment(horizontal | Qt::AlignVCenter);
}

void KRPAnalyzeVX300::connectHandlers()
{
    connect(AVB, &QAction::triggered, this, [this] { AVB_Click(); });
    connect(AVFFT, &QAction::triggered, this, [this] { AVFFT_Click(); });
    connect(AVF, &QAction::triggered, this, [this] { AVF_Click(); });
    connect(PDDISP, &QAction::triggered, this, [this] { PDDISP_Click(); });
    connect(PDACCEL, &QAction::triggered, this, [this] { PDACCEL_Click(); });
    connect(AVPR, &QAction::triggered, this, [this] { AVPR_Click(); });
    connect(AVP, &QAction::triggered, this, [this] { AVP_Click(); });
    connect(AVPDF, &QAction::triggered, this, [this] { AVPDF_Click(); });

    // textChanged fires for text set by the program as well as for typing, so these handlers also
    // run when code fills the boxes with a different text.
    connect(DBlast, &QLineEdit::textChanged, this, [this] { DBlast_Change(); });
    connect(MCharge, &QLineEdit::textChanged, this, [this] { MCharge_Change(); });
    // The window has to see the boxes' events itself to learn of a lost focus; eventFilter picks
    // FocusOut out of them and calls the matching handler.
    DBlast->installEventFilter(this);
    MCharge->installEventFilter(this);
    blastBox_ = DBlast;
    chargeBox_ = MCharge;
    // The index is captured by value because the lambda outlives the loop variable.
    for (std::size_t i = 0; i < Comments.size(); ++i)
        connect(Comments[i], &QLineEdit::textChanged, this,
                [this, i] { Comments_Change(static_cast<int>(i)); });
    // toggled also fires when code changes the check mark, not just on a click.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    for (int i = 0; i < 2; ++i) {
        connect(ScaleUp[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { ScaleUp_Click(i); });
        connect(ScaleDown[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { ScaleDown_Click(i); });
    }
    connect(ZoomClear, &QPushButton::clicked, this, [this] { ZoomClear_Click(); });
    connect(ZoomLeft, &QPushButton::clicked, this, [this] { ZoomLeft_Click(); });
    connect(ZoomRight, &QPushButton::clicked, this, [this] { ZoomRight_Click(); });

    connect(LWave, &ui::PictureBox::MouseMove, this, &KRPAnalyzeVX300::LWave_MouseMove);
    connect(TWave, &ui::PictureBox::MouseMove, this, &KRPAnalyzeVX300::TWave_MouseMove);
    connect(VWave, &ui::PictureBox::MouseMove, this, &KRPAnalyzeVX300::VWave_MouseMove);
    connect(AWave, &ui::PictureBox::MouseMove, this, &KRPAnalyzeVX300::AWave_MouseMove);
    // Press and release share one handler each and tell the traces apart by this index, 0 to 3 for
    // R, T, V and A, while each trace has a mouse-move handler of its own.
    const std::array<ui::PictureBox *, 4> waves{LWave, TWave, VWave, AWave};
    for (int i = 0; i < 4; ++i) {
        ui::PictureBox *p = waves[static_cast<std::size_t>(i)];
        connect(p, &ui::PictureBox::MouseDown, this,
                [this, i](int b, int s, double x, double y) { Wave_MouseDown(i, b, s, x, y); });
        connect(p, &ui::PictureBox::MouseUp, this,
                [this, i](int b, int s, double x, double y) { Wave_MouseUp(i, b, s, x, y); });
        connect(p, &ui::PictureBox::KeyDown, this,
                [this](int key, int shift) { Move_Line(key, shift); });
    }
}

bool KRPAnalyzeVX300::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: a box's destructor still sends events, and a
    // QPointer<QLineEdit> would cast an object that is no longer one.
    if (event->type() == QEvent::FocusOut) {
        if (watched == blastBox_)
            DBlast_LostFocus();
        else if (watched == chargeBox_)
            MCharge_LostFocus();
    }
    // The event is passed on after the handler has run; returning true here would keep the focus
    // change from the edit box itself.
    return Form::eventFilter(watched, event);
}

// Load and unload --------------------------------------------------------------

void KRPAnalyzeVX300::Form_Load()
{
    Customize_Display();
    // Marks the load as running, so this line must stay ahead of the filling of the panel and the
    // "V" at the end must stay after it.
    ModifiedDetails->setText(QStringLiteral("O"));
    // Two sets of scales start out equal: Form_Unload puts the Saved_ pair back into the header,
    // while setPlotScales updates the own pair, which readOwnEvent applies after a read.
    Saved_Air_Plot_Scale = common::Event_Header.Air_Plot_Scale;
    Saved_Plot_Scale = common::Event_Header.Seismic_Plot_Scale;
    // Ties the window to the event now in memory. If the name is empty, ensureOwnEvent fails and
    // the commands that depend on it do not go ahead.
    ownFile_ = common::Event_File;
    ownPlotScale_ = Saved_Plot_Scale;
    ownAirPlotScale_ = Saved_Air_Plot_Scale;
    // Kept apart from the shared record, so that readOwnEvent can put the details back after the
    // browser has read another event.
    panelDetails_ = common::Event_Details;
    ScaleDown[1]->setEnabled(false);
    ui::DoEvents();
    StatusBar1->hide();
    // Has to precede the type branches below, which fill in the end of row 0; a later reset would
    // wipe it.
    resetZoomTable();
    ZoomLNum->setText(QStringLiteral("0"));
    ZoomRNum->setText(QStringLiteral("0"));
    common::Zoom_Level = 0;
    common::Analysis_Zoomed = false;
    const QString &type = common::Event_Header.Event_Type;
    // "0A" and "0D" are both drawn as traces and "0B" as bars. Another type gets no detail or
    // drawing here, and row 0 of the zoom table keeps an end of 0.
    if (type == QLatin1String("0A") || type == QLatin1String("0D")) {
        ShowDetail();
        Draw_Wave_Frames();
        Draw_Waves();
        Draw_Cal_Pulses();
        // Row 0 spans the whole record, from sample 1 to rate times duration: 1024 samples per
        // second over 4 seconds gives 1 to 4096.
        common::Zoom_Table[0][1] =
            common::Event_Header.Sample_Rate * common::Event_Header.Record_Time;
    } else if (type == QLatin1String("0B")) {
        // For a bar event the unit of the zoom table is a bar, not a sample.
        common::Zoom_Table[0][1] = common::Event_Header.Bar_Count;
        ShowBarDetail();
        Draw_Bar_Event();
    }
    ModifiedDetails->setText(QStringLiteral("V"));
}

void KRPAnalyzeVX300::Form_Unload(int &)
{
    frequencyWorkspace_ = {};
    // formIfLoaded is used so that a filter window that was never opened is not created just to be
    // hidden.
    if (auto *filter = ui::formIfLoaded<KRPFilter>(); filter && filter->isVisible())
        filter->Hide();
    // The scales go back only onto the window's own event: an event the
    // browser has read since has scales of its own.
    const bool own = !ownFile_.isEmpty() && common::Event_File == ownFile_;
    if (!own)
        return;
    common::Event_Header.Air_Plot_Scale = Saved_Air_Plot_Scale;
    common::Event_Header.Seismic_Plot_Scale = Saved_Plot_Scale;
    // isHidden tells whether the label itself was hidden; isVisible would also be false when just
    // the window around it is not on screen. A label on show leads to a fresh read of the file,
    // which replaces the event in memory.
    if (!FilterMode->isHidden()) {
        const ReadOf read(ownFile_);
        common::Read_VX300_Event();
    }
}

// The window's own event ----------------------------------------------------------

bool KRPAnalyzeVX300::ensureOwnEvent()
{
    if (ownFile_.isEmpty())
        return false;
    // An event already in memory is accepted as it stands, without a read. The filter commands
    // therefore call readOwnEvent directly when they want the file's samples.
    if (common::Event_File == ownFile_)
        return true;
    return readOwnEvent();
}

// Reads the window's file again with the window's plot scales and the
// details the panel shows.
bool KRPAnalyzeVX300::readOwnEvent()
{
    if (ownFile_.isEmpty())
        return false;
    {
        // The inner block ends the guard's life right after the read, so the browser's file and
        // mode are back before the result is checked.
        const ReadOf read(ownFile_);
        common::Read_VX300_Event();
    }
    // Without this check the window's scales and details below could be written onto a different
    // event.
    if (common::Event_File != ownFile_)
        return false;
    common::Event_Header.Seismic_Plot_Scale = ownPlotScale_;
    common::Event_Header.Air_Plot_Scale = ownAirPlotScale_;
    // Just these six details come from the panel; the rest stay as they were read from the file.
    common::EventDetails &d = common::Event_Details;
    d.Company = panelDetails_.Company;
    d.Location = panelDetails_.Location;
    d.Operator = panelDetails_.Operator;
    d.Notes = panelDetails_.Notes;
    d.Blast_Distance = panelDetails_.Blast_Distance;
    d.Charge_Weight = panelDetails_.Charge_Weight;
    return true;
}

// The header and the window's own values must change together, or the next readOwnEvent would
// bring the old scales back.
void KRPAnalyzeVX300::setPlotScales(double seismic, double air)
{
    ownPlotScale_ = common::Event_Header.Seismic_Plot_Scale = seismic;
    ownAirPlotScale_ = common::Event_Header.Air_Plot_Scale = air;
}

// Commands ---------------------------------------------------------------------

void KRPAnalyzeVX300::Toolbar1_ButtonClick(int index)
{
    // Buttons 2 and 6 run the menu handlers. The chart differs from its menu command only in the
    // refusal text, but the filter has a separate routine with other rules on zoom and redrawing.
    switch (index) {
    case 1:
        showChart(true);
        break;
    case 2:
        AVFFT_Click();
        break;
    case 3:
        filterFromToolbar();
        break;
    case 4:
        print(true);
        break;
    case 5:
        printPdf();
        break;
    case 6:
        AVP_Click();
        break;
    default:
        break;
    }
}

void KRPAnalyzeVX300::AVB_Click()
{
    showChart(false);
}
void KRPAnalyzeVX300::AVFFT_Click()
{
    showSpectrum();
}
void KRPAnalyzeVX300::AVF_Click()
{
    filterFromMenu();
}
void KRPAnalyzeVX300::PDDISP_Click()
{
    showGraph(QStringLiteral("Displacement"));
}
void KRPAnalyzeVX300::PDACCEL_Click()
{
    showGraph(QStringLiteral("Acceleration"));
}
void KRPAnalyzeVX300::AVPR_Click()
{
    print(true);
}
void KRPAnalyzeVX300::AVPDF_Click()
{
    printPdf();
}

void KRPAnalyzeVX300::AVP_Click()
{
    // With nothing in Receive_Buffer the command ends silently. The event check comes before the
    // printer check because it may have to read the file again.
    if (common::Receive_Buffer.isEmpty() || !ensureOwnEvent())
        return;
    if (printing::Check_Printer() != QLatin1String("On"))
        return;
    const printing::RunResult result =
        printing::Print_Driver().Print_This_VX300(false, true, 0, Air_Only_Flag);
    // Read after the run has ended, since the button's caption is part of how printOrderCompleted
    // judges it. The closing message appears only if that call returns true.
    const QString abortCaption = Forms::KRPProgressBar().Command1->text();
    if (browse::printOrderCompleted(result.succeeded(), abortCaption, resourceText(1214)))
        message(resourceText(1317), resourceText(1347));
}

// The chart, spectrum, graph and filter commands take a "0A" event only.
bool KRPAnalyzeVX300::refuseUnlessWaveform(const QString &refusal, const QString &title)
{
    // Returns true when the command is refused, so callers leave on true. ensureOwnEvent must come
    // first because it may read the file and so change Event_Type. A "0D" event is refused here
    // although Form_Load draws it as traces.
    if (ensureOwnEvent() && common::Event_Header.Event_Type == QLatin1String("0A"))
        return false;
    message(refusal, title);
    return true;
}

void KRPAnalyzeVX300::showChart(bool fromToolbar)
{
    if (refuseUnlessWaveform(fromToolbar ? resourceText(1339) : texts::InvalidEventShowing,
                             resourceText(1285)))
        return;
    Forms::KRPBOMVX300().Show(ui::vbModeless);
}

void KRPAnalyzeVX300::showSpectrum()
{
    if (refuseUnlessWaveform(resourceText(1339), resourceText(1285)))
        return;
    Forms::KRPFFT().Show(ui::vbModeless);
}

void KRPAnalyzeVX300::showGraph(const QString &kind)
{
    if (refuseUnlessWaveform(resourceText(1339), resourceText(1340)))
        return;
    TestGraphics &graphs = Forms::TestGraphics();
    // Set before Show, so that the kind of graph is in place when the window opens.
    graphs.PassVar = kind;
    graphs.Show(ui::vbModeless);
}

void KRPAnalyzeVX300::resetZoomTable()
{
    for (auto &row : common::Zoom_Table)
        std::fill(std::begin(row), std::end(row), 0.0);
    // The start is 1 but the end stays 0 until the caller sets Zoom_Table[0][1], as Form_Load and
    // filterFromMenu do.
    common::Zoom_Table[0][0] = 1;
}

// The draw mode is set again on each trace so that the next drawing does not inherit one left by
// earlier drawing.
void KRPAnalyzeVX300::clearWavePictures()
{
    for (ui::PictureBox *p : {LWave.data(), TWave.data(), VWave.data(), AWave.data()}) {
        p->Cls();
        p->setDrawMode(13);
    }
}

// The menu's filter: without ZoomPrint the zoom is reset and the file's
// samples drawn again; then the filter window.
void KRPAnalyzeVX300::filterFromMenu()
{
    if (refuseUnlessWaveform(texts::InvalidEventShowing, resourceText(1285)))
        return;
    // With ZoomPrint checked this whole block is skipped: the zoom, the samples in memory and the
    // picture stay as they are.
    if (!ZoomPrint->isChecked()) {
        common::Zoom_Level = 0;
        ZoomLNum->setText(QStringLiteral("0"));
        ZoomRNum->setText(QStringLiteral("5"));
        clearWavePictures();
        Clear_Scale_Margins();
        ui::setBackColor(ZoomClear, draw::PaleGrey);
        ZoomPercent->setText(vb::FormatShown(1, QStringLiteral("###.##%")));
        resetZoomTable();
        common::Zoom_Table[0][1] =
            common::Event_Header.Sample_Rate * common::Event_Header.Record_Time;
        // A forced read is needed: the refusal test above has already run ensureOwnEvent, which is
        // satisfied with the samples in memory even if they are no longer the file's.
        readOwnEvent();
        Draw_Wave_Frames();
        Draw_Waves();
        Draw_Cal_Pulses();
    }
    // A modeless Show returns without waiting for the window to close, so the boxes below are
    // hidden as it opens, not after the filter has been used.
    Forms::KRPFilter().Show(ui::vbModeless);
    for (QWidget *w : std::initializer_list<QWidget *>{LFText, TFText, VFText, FilterMode})
        w->hide();
}

// The toolbar's filter: always from the file's samples; with ZoomPrint the
// zoom level on show becomes the zoom to print.
void KRPAnalyzeVX300::filterFromToolbar()
{
    if (refuseUnlessWaveform(resourceText(1285), resourceText(1340)))
        return;
    readOwnEvent();
    clearWavePictures();
    Clear_Scale_Margins();
    Draw_Wave_Frames();
    FilterMode->hide();
    if (ZoomPrint->isChecked()) {
        // The level comes from the label on show and is clamped because it indexes Zoom_Table
        // next. Text that is not a number counts as 0; if ZoomLevels were 6, a 9 would become 5.
        common::Zoom_Level =
            std::clamp(static_cast<int>(vb::Val(ZoomLNum->text())), 0, common::ZoomLevels - 1);
        // Both bounds are stored as text in the hidden boxes, and Zoom_Level is set first because
        // the row is chosen by it.
        ZoomLPrint->setText(vb::CStr(common::Zoom_Table[common::Zoom_Level][0]));
        ZoomRPrint->setText(vb::CStr(common::Zoom_Table[common::Zoom_Level][1]));
        Draw_Zoomed_Waves();
    } else {
        Draw_Waves();
    }
    // Lets pending paint events run, so the redrawn traces are on screen before the filter window
    // opens.
    ui::DoEvents();
    Forms::KRPFilter().Show(ui::vbModeless);
    for (QLineEdit *box : {LFText.data(), TFText.data(), VFText.data(), AFText.data()})
        box->hide();
}

// Unlike AVP_Click, this tests neither Receive_Buffer nor the printer and reports nothing at the
// end. Both callers in these commands pass true for a preview.
void KRPAnalyzeVX300::print(bool preview)
{
    if (!ensureOwnEvent())
        return;
    printing::Print_Driver().Print_This_VX300(preview, true, 0, Air_Only_Flag);
}

// The PDF: the browser asks for the name; PDFName is emptied on every way out.
void KRPAnalyzeVX300::printPdf()
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    // Set up before the name is asked for, so the early return below also empties it; a name left
    // over would still be there for a later print or preview.
    const auto emptyPdfName = qScopeGuard([&browser] {
        if (browser.PDFName)
            browser.PDFName->clear();
    });
    browser.Get_PDF_Name();
    // An empty name ends the command before any read of the file.
    if (browser.PDFName->text().isEmpty() || !ensureOwnEvent())
        return;
    // The same call as print(true) makes, but PDFName still holds the chosen name while it runs,
    // because the guard empties it only on leaving.
    printing::Print_Driver().Print_This_VX300(true, true, 0, Air_Only_Flag);
}

// Procedures the filter window calls -------------------------------------------------

void KRPAnalyzeVX300::Graph_AWeighting() {}

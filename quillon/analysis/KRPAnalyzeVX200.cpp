// KRPAnalyzeVX200: controls, layout, load, the detail panel and the commands.
#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/ui/Captions.h"

#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/analysis/vx200/Vx200AnalysisLayout.h"
#include "quillon/analysis/vx200/Vx200Zoom.h"
#include "quillon/browse/KRPBOMVX200.h"
#include "quillon/browse/ui/Vx200Panel.h"
#include "quillon/browse/vx200/Vx200Drawing.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/PrintVX200.h"
#include "quillon/startup/KRPFilter.h"
#include "quillon/startup/KRPProgressBar.h"
#include "quillon/startup/StartupValues.h"

#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/MenuFrame.h"
#include "platform/ui/TextToolbar.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QHash>

#include <map>

namespace {

using namespace ui::design;

// Starting geometry in twips. Customize_Display later moves the pictures, the panel and the
// comments to fit the work area, so these values hold only until the form loads.
constexpr double Vx200DesignWidth = 11775, Vx200DesignHeight = 9600;
constexpr double DesignWaveWidth = 10695, DesignWaveHeight = 1320;
// Each top is the one before plus DesignWaveHeight, 3120 + 1320 = 4440 and so on, so the pictures
// touch; a new height needs new tops.
constexpr std::array<double, 4> DesignWaveTops{3120, 4440, 5760, 7080};
// Used both when the panel is built and when it is laid out again, so the rows keep one height.
constexpr double PanelRowHeight = 255;
// Tall enough for the captions of the text buttons; the toolbar lies over the
// top edge of Frame1, short of the zoom frame's and the comments' captions.
constexpr double AnalysisToolbarHeight = 420;

// The name matters beyond construction: Customize_Display finds the panel's labels again by object
// name.
QLabel *captionLabel(QWidget *parent, const char *name, const QString &caption, const Twips &t)
{
    QLabel *l = control<QLabel>(parent, name, t);
    l->setText(caption);
    return l;
}

} // namespace

// The order counts. The client area must exist before anything is placed on it, and
// connectHandlers needs the actions, buttons and pictures to be made. The captions come last, so
// that those from the text resources can replace the ones set while building.
void KRPAnalyzeVX200::buildControls()
{
    setCaption(QStringLiteral("Quillon - Waveform Analysis"));
    const ui::MenuFrame frame = ui::addMenuFrame(this, Vx200DesignWidth, Vx200DesignHeight);
    MenuBar = frame.menuBar;
    clientArea_ = frame.clientArea;
    FormSurface = ui::makeControl<ui::PictureBox>(clientArea_, QStringLiteral("FormSurface"));
    FormSurface->Move(0, 0, Vx200DesignWidth, Vx200DesignHeight);
    buildMenusAndToolbar();
    buildZoomControls();
    // Qt stacks later siblings on top, so the frames just built would cover the toolbar where they
    // overlap it. The panel and pictures made after this start at 1680 twips or lower, clear of
    // its 420.
    Toolbar1->raise();
    buildPanel();
    buildPictures();
    connectHandlers();
    browse::applyCaptions(*this, browse::analysisCaptions(texts::LoadResString));
}

void KRPAnalyzeVX200::buildMenusAndToolbar()
{
    AV = ui::addNamedMenu(this, MenuBar, "AV", "View");
    AVB = ui::addNamedItem(AV, "AVB", "Frequency Plot");
    AVFFT = ui::addNamedItem(AV, "AVFFT", "FFT");
    AVF = ui::addNamedItem(AV, "AVF", "Filters");
    PDDisp = ui::addNamedItem(AV, "PDDisp", "Displacement Graph");
    PDACCEL = ui::addNamedItem(AV, "PDACCEL", "Acceleration Graph");
    AVP = ui::addNamedItem(MenuBar, "AVP", "Print");

    // The order here is the order of the cases in Toolbar1_ButtonClick, which tells the buttons
    // apart by position alone. Inserting or moving an entry means renumbering that switch.
    constexpr std::array<ui::ToolbarButton, ToolbarButtons> Buttons{{
        {"Frequency", "View Frequency Plot"},
        {"FFT", "Display FFT"},
        {"Filter", "Filter this waveform"},
        {"Print", "Print this event"},
    }};
    Toolbar1 =
        control<QToolBar>(clientArea_, "Toolbar1", {0, 0, Vx200DesignWidth, AnalysisToolbarHeight});
    ui::addToolbarButtons(*Toolbar1, Buttons, toolButtons_,
                          [this](int i) { Toolbar1_ButtonClick(i); });
    browse::captionToolbar(toolButtons_, texts::LoadResString);
}

void KRPAnalyzeVX200::buildZoomControls()
{
    Frame1 = control<QGroupBox>(clientArea_, "Frame1", {0, 240, 6855, 1455});
    // Child positions are relative to the parent. Frame1 starts at 240, so a top of 360 in the
    // client area becomes 360 - 240 = 120 inside it.
    Frame2 = control<QGroupBox>(Frame1, "Frame2", {120, 360 - 240, 1695, 1215});
    Frame2->setTitle(QStringLiteral("Zoom control"));
    ZoomLNum = captionLabel(Frame2, "ZoomLNum", QString(), {120, 360, 375, 255});
    // Wider than its design width, up to ZoomRNum, so that "13.11%" shows whole.
    ZoomPercent = captionLabel(Frame2, "ZoomPercent", QString(), {600, 360, 600, 255});
    ZoomRNum = captionLabel(Frame2, "ZoomRNum", QString(), {1200, 360, 375, 255});
    ZoomLeft = control<QPushButton>(Frame2, "ZoomLeft", {120, 720, 375, 375});
    ZoomLeft->setText(QStringLiteral("<"));
    ZoomRight = control<QPushButton>(Frame2, "ZoomRight", {1200, 720, 375, 375});
    ZoomRight->setText(QStringLiteral(">"));
    // A picture box rather than a button, because its background colour also serves as the zoom
    // indicator; it starts in the button-face colour and connectHandlers wires its Click.
    ZoomClear = ui::makeControl<ui::PictureBox>(Frame2, QStringLiteral("ZoomClear"));
    ZoomClear->Move(600, 600, 495, 495);
    ZoomClear->setBackColor(
        analysis::vx200::indicatorColor(analysis::vx200::ZoomIndicator::ButtonFace));

    Frame4 = control<QGroupBox>(clientArea_, "Frame4", {6840, 480, 4815, 1335});
    Comments = captionLabel(Frame4, "Comments", QString(), {120, 240, 4515, 855});
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void KRPAnalyzeVX200::buildPanel()
{
    FDetail = control<QGroupBox>(clientArea_, "FDetail", {0, 1680, Vx200DesignWidth, 1335});
    FDetail->setTitle(QStringLiteral("Event"));
    const QHash<QString, QString> captions = {
        {QStringLiteral("Label23"), QStringLiteral("R")},
        {QStringLiteral("Label22"), QStringLiteral("T")},
        {QStringLiteral("Label21"), QStringLiteral("V")},
        {QStringLiteral("Label20"), QStringLiteral("A")},
        {QStringLiteral("Label19"), QStringLiteral("Sample Rate:")},
        {QStringLiteral("Label18"), QStringLiteral("Seismic Trigger:")},
        {QStringLiteral("Label17"), QStringLiteral("Acoustic Trigger:")},
        {QStringLiteral("Label16"), QStringLiteral("Last Calibration:")},
        {QStringLiteral("Label10"), QStringLiteral("Distance-Blast:")},
        {QStringLiteral("Label11"), QStringLiteral("Max Charge:")},
        {QStringLiteral("Label1"), QStringLiteral("Duration:")},
    };
    // The maps hold the addresses of the member pointers, so the loop below can create each
    // control and store it in its member. A new panel control needs an entry here or in boxes as
    // well as in the layout table.
    const std::map<QString, QPointer<QLabel> *> labels = {
        {QStringLiteral("Label23"), &Label23}, {QStringLiteral("Label22"), &Label22},
        {QStringLiteral("Label21"), &Label21}, {QStringLiteral("Label20"), &Label20},
        {QStringLiteral("Label19"), &Label19}, {QStringLiteral("Label18"), &Label18},
        {QStringLiteral("Label17"), &Label17}, {QStringLiteral("Label16"), &Label16},
        {QStringLiteral("Label10"), &Label10}, {QStringLiteral("Label11"), &Label11},
        {QStringLiteral("Label1"), &Label1}};
    const std::map<QString, QPointer<QLineEdit> *> boxes = {
        {QStringLiteral("LText"), &LText},
        {QStringLiteral("LFText"), &LFText},
        {QStringLiteral("TText"), &TText},
        {QStringLiteral("TFText"), &TFText},
        {QStringLiteral("VText"), &VText},
        {QStringLiteral("VFText"), &VFText},
        {QStringLiteral("AText"), &AText},
        {QStringLiteral("AFText"), &AFText},
        {QStringLiteral("SampleRate"), &SampleRate},
        {QStringLiteral("SeismicTrigger"), &SeismicTrigger},
        {QStringLiteral("AcousticTrigger"), &AcousticTrigger},
        {QStringLiteral("LastCal"), &LastCal},
        {QStringLiteral("DBlast"), &DBlast},
        {QStringLiteral("MCharge"), &MCharge},
        {QStringLiteral("DD"), &DD}};
    // The layout table drives creation, and a name in neither map is passed over without a
    // control. A label missing from captions gets an empty text.
    for (const analysis::vx200::PanelControl &c : analysis::vx200::analysisPanelControls()) {
        const QString name = QString::fromLatin1(c.name);
        const Twips at{c.referenceLeft, c.top, c.width, PanelRowHeight};
        if (auto l = labels.find(name); l != labels.end()) {
            *l->second = captionLabel(FDetail, c.name, captions.value(name), at);
        } else if (auto b = boxes.find(name); b != boxes.end()) {
            QLineEdit *box = control<QLineEdit>(FDetail, c.name, at);
            // Read-only and without a frame the box looks like plain text, yet its value can still
            // be selected and copied.
            box->setReadOnly(true);
            box->setFrame(false);
            *b->second = box;
        }
    }
    // These boxes start hidden. They are used here without a null test, so the layout table must
    // keep all four names.
    for (QLineEdit *b : {LFText.data(), TFText.data(), VFText.data(), AFText.data()})
        b->setVisible(false);
}

void KRPAnalyzeVX200::buildPictures()
{
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> waveNames{
        {{&LWave, "LWave"}, {&TWave, "TWave"}, {&VWave, "VWave"}, {&AWave, "AWave"}}};
    const std::array<std::pair<QPointer<ui::PictureBox> *, const char *>, 4> pulseNames{
        {{&LCal, "LCal"}, {&TCal, "TCal"}, {&VCal, "VCal"}, {&ACal, "ACal"}}};
    // Both arrays run R, T, V, A, so index i pairs a trace with its pulse box. The pulse box
    // begins where the trace ends, at TracesLeft + 10695, with the same top and height.
    for (std::size_t i = 0; i < 4; ++i) {
        ui::PictureBox *w =
            ui::makeControl<ui::PictureBox>(clientArea_, QString::fromLatin1(waveNames[i].second));
        w->Move(analysis::vx200::TracesLeft, DesignWaveTops[i], DesignWaveWidth, DesignWaveHeight);
        *waveNames[i].first = w;
        ui::PictureBox *p =
            ui::makeControl<ui::PictureBox>(clientArea_, QString::fromLatin1(pulseNames[i].second));
        p->Move(analysis::vx200::TracesLeft + DesignWaveWidth, DesignWaveTops[i],
                analysis::vx200::PulseBoxWidth, DesignWaveHeight);
        *pulseNames[i].first = p;
    }
}

void KRPAnalyzeVX200::connectHandlers()
{
    // Passing this as the context object makes Qt drop each connection when the form is destroyed,
    // so no lambda runs on a dead form.
    connect(AVB, &QAction::triggered, this, [this] { AVB_Click(); });
    connect(AVFFT, &QAction::triggered, this, [this] { AVFFT_Click(); });
    connect(AVF, &QAction::triggered, this, [this] { AVF_Click(); });
    connect(PDDisp, &QAction::triggered, this, [this] { PDDisp_Click(); });
    connect(PDACCEL, &QAction::triggered, this, [this] { PDACCEL_Click(); });
    connect(AVP, &QAction::triggered, this, [this] { AVP_Click(); });
    connect(ZoomLeft, &QPushButton::clicked, this, [this] { ZoomLeft_Click(); });
    connect(ZoomRight, &QPushButton::clicked, this, [this] { ZoomRight_Click(); });
    connect(ZoomClear, &ui::PictureBox::Click, this, [this] { ZoomClear_Click(); });
    // The four traces share one set of handlers and pass on only x, so a zoom drag works the same
    // whichever trace it is made on.
    for (ui::PictureBox *w : waves()) {
        connect(w, &ui::PictureBox::MouseDown, this,
                [this](int, int, double x, double) { Wave_MouseDown(x); });
        connect(w, &ui::PictureBox::MouseMove, this,
                [this](int, int, double x, double) { Wave_MouseMove(x); });
        connect(w, &ui::PictureBox::MouseUp, this,
                [this](int, int, double x, double) { Wave_MouseUp(x); });
    }
}

// Load and layout ----------------------------------------------------------------

void KRPAnalyzeVX200::Form_Load()
{
    // Layout comes first, because it sets the size of the pictures that drawFullView then draws
    // on. The zoom starts afterwards from the current sample count, with both bound labels at 0.
    Customize_Display();
    ShowDetail();
    drawFullView();
    analysis::vx200::startZoom(analysis::vx200::zoomSamples());
    ZoomLNum->setText(QStringLiteral("0"));
    ZoomRNum->setText(QStringLiteral("0"));
}

QString KRPAnalyzeVX200::Customize_Display()
{
    // The window frame is measured in pixels while the layout works in twips, hence the conversion
    // of the left and right margins before they are passed on.
    const QMargins frame = expectedFrameMargins();
    const analysis::vx200::AnalysisLayout l =
        analysis::vx200::analysisLayout(startup::Work_Area_Width, startup::Work_Area_Height,
                                        ui::toTwipsX(frame.left() + frame.right()));
    Move(0, 0, int(l.window.width()), int(l.window.height()));
    // A very small work area could leave no height at all, so sizes are held to at least 1 twip
    // here and for the pictures below.
    const double clientHeight = std::max(1.0, l.window.height());
    FormSurface->Move(0, 0, l.window.width(), clientHeight);
    place(FDetail, {0, 1680, l.detailWidth, 1335});
    place(Frame4, {analysis::vx200::CommentsFrameLeft, 480, l.commentsFrameWidth, 1335});
    place(Comments, {120, 240, l.commentsWidth, 855});
    const auto &controls = analysis::vx200::analysisPanelControls();
    // panelLefts must follow the order of the control table, since index i is used for both. Only
    // the left edge depends on the work area; top and width stay as in the table. A control that
    // was never built is skipped.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (auto *w = FDetail->findChild<QWidget *>(QString::fromLatin1(controls[i].name)))
            place(w, {l.panelLefts[i], controls[i].top, controls[i].width, PanelRowHeight});
    // Listed in the same order as waves() and the layout's rectangles, so that each pulse box
    // stays beside its own trace.
    const std::array<ui::PictureBox *, 4> pulses{LCal, TCal, VCal, ACal};
    for (std::size_t i = 0; i < 4; ++i) {
        const QRectF &w = l.waves[i], &p = l.pulses[i];
        waves()[i]->Move(w.left(), w.top(), std::max(1.0, w.width()), std::max(1.0, w.height()));
        pulses[i]->Move(p.left(), p.top(), p.width(), std::max(1.0, p.height()));
    }
    return QString();
}

void KRPAnalyzeVX200::ShowDetail()
{
    const browse::vx200::DetailPanel d = browse::vx200::analysisDetails();
    browse::vx200::showDetailPanel(*this, d);
    // These four are filled here, from the same DetailPanel that showDetailPanel has just used, so
    // all values shown belong to one reading of the event.
    DD->setText(d.DD);
    Comments->setText(d.Comments);
    MCharge->setText(d.MCharge);
    DBlast->setText(d.DBlast);
}

// Commands ------------------------------------------------------------------------

namespace {
// The loaded-event flag: a binary record (.ETC) leaves Receive_Buffer empty.
bool eventLoaded()
{
    return common::Event_Loaded;
}
} // namespace

// Returns true when the command must stop, after telling the user; callers return at once on true.
bool KRPAnalyzeVX200::refuseWithoutEvent()
{
    if (eventLoaded())
        return false;
    platform::dialogs::MsgBox(texts::InvalidEventShowing, platform::dialogs::vbOKOnly,
                              texts::LoadResString(1285));
    return true;
}

// The menu comes straight here without asking for a loaded event, whereas the toolbar tests for
// one before calling. The window is modeless, so the call returns while it is still open.
void KRPAnalyzeVX200::AVB_Click()
{
    Forms::KRPBOMVX200().Show(ui::vbModeless);
}

void KRPAnalyzeVX200::AVFFT_Click()
{
    Forms::KRPFFT().Show(ui::vbModeless);
}

void KRPAnalyzeVX200::AVF_Click()
{
    if (refuseWithoutEvent())
        return;
    // The zoom is dropped before the filter window opens, so filtering does not start from a
    // zoomed view. This comes after the event test, so a refused command leaves the zoom as it
    // was.
    resetZoom();
    Forms::KRPFilter().Show(ui::vbModeless);
}

void KRPAnalyzeVX200::PDDisp_Click()
{
    // PassVar is set before Show so that the graph form already knows its mode when it appears.
    // The word must be spelled exactly so, since motionPageFor compares it letter for letter and
    // has no page for any other.
    Forms::TestGraphics().PassVar = QStringLiteral("Displacement");
    Forms::TestGraphics().Show(ui::vbModeless);
}

void KRPAnalyzeVX200::PDACCEL_Click()
{
    // Uses the same form as PDDisp_Click, so the word set last decides the mode.
    Forms::TestGraphics().PassVar = QStringLiteral("Acceleration");
    Forms::TestGraphics().Show(ui::vbModeless);
}

void KRPAnalyzeVX200::AVP_Click()
{
    // With no event the menu's print command does nothing and gives no message, unlike the filter
    // command.
    if (eventLoaded())
        printEvent();
}

void KRPAnalyzeVX200::Toolbar1_ButtonClick(int index)
{
    // Returns silently for every button, so the message in AVF_Click can appear only when the
    // filter is chosen from the menu.
    if (!eventLoaded())
        return;
    // Positions count from 1, in the order of the Buttons array. The print case can call
    // printEvent directly because the event test that AVP_Click makes has already been done above.
    switch (index) {
    case 1:
        AVB_Click();
        break;
    case 2:
        AVFFT_Click();
        break;
    case 3:
        AVF_Click();
        break;
    case 4:
        printEvent();
        break;
    default:
        break;
    }
}

void KRPAnalyzeVX200::printEvent()
{
    // Anything but exactly "On" ends the command before a print run is started.
    if (printing::Check_Printer() != QLatin1String("On"))
        return;
    const printing::RunResult r = printing::Print_This_VX200();
    // The button's caption serves as a flag and is read after the run. Completion is reported only
    // if the run succeeded and the button still shows text 1214; with any other caption nothing is
    // said. Both sides must use the same resource text, or the message would never appear.
    const QString abort = texts::LoadResString(1214);
    if (Forms::KRPProgressBar().Command1->text() == abort && r.succeeded())
        platform::dialogs::MsgBox(texts::LoadResString(1317), platform::dialogs::vbOKOnly,
                                  texts::LoadResString(1347));
}

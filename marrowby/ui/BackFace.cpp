/*
 * Builds the service window and runs its cycle: each timer tick works out the minutes left, writes
 * them on the button and starts the sweep when it is due. The tick and the button both go through
 * runSweep, which stamps Last_Sweep_Time, the moment the next countdown is reckoned from. The
 * sweep gets this window as its view and reports back through the show and enable methods. The
 * mail indicator's colour is kept outside the window and shared with the mail account window.
 * buildControls has to run before Form_Load, which fills the controls it made.
 */
#include "marrowby/ui/BackFace.h"

#include "marrowby/Countdown.h"
#include "marrowby/Globals.h"
#include "marrowby/Leftovers.h"
#include "marrowby/LocationList.h"
#include "marrowby/MailAccount.h"
#include "marrowby/Startup.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/ui/frmEmail.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ui::ColorNumber DarkRed = draw::Maroon; // the site code of the web mode

QLabel *boldLabel(QWidget *parent, const QString &name)
{
    auto *label = ui::makeControl<QLabel>(parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString versionText()
{
    const QStringList parts = QStringLiteral(MARROWBY_VERSION).split(QLatin1Char('.'));
    return QStringLiteral("v. %1.%2.%3").arg(parts.value(0), parts.value(1), parts.value(2));
}

// A stored period: its list entry when it has one, else the text as typed.
void showPeriod(QComboBox *box, const QString &text)
{
    // findText gives -1 when no entry matches. setEditText then works because periodBox made the
    // box editable.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
}

QComboBox *periodBox(QWidget *parent, const QString &name, const QStringList &list)
{
    auto *box = ui::makeControl<QComboBox>(parent, name);
    box->setEditable(true); // a period may be typed as well as picked
    box->addItems(list);
    // Adding entries to an empty combo box selects the first one; -1 takes that back, so the box
    // stays blank until Form_Load shows the stored period.
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

void BackFace::buildControls()
{
    setCaption(QStringLiteral("Marrowby"));
    auto *layout = new QVBoxLayout(this);

    layout->addLayout(buildPeriodRow());

    txtStatus = ui::makeControl<ui::StatusLine>(this, QStringLiteral("txtStatus"));
    txtStatus->setFrameShape(QFrame::StyledPanel); // a box, as the other boxes
    layout->addWidget(txtStatus);

    layout->addLayout(buildIndicatorRow());

    ProgressBar1 = ui::makeControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->reset(); // no value until a sweep sets one
    layout->addWidget(ProgressBar1);

    Picture1 = ui::makeControl<QFrame>(this, QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setMinimumHeight(24);
    auto *pictureLayout = new QHBoxLayout(Picture1);
    pictureLayout->setContentsMargins(4, 2, 4, 2); // the version fits its 24 pixels
    Label2 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label2"));
    pictureLayout->addWidget(Label2);
    layout->addWidget(Picture1);

    // The hidden parts: the report path and the folder listing of the sweep.
    PDFName = ui::makeControl<QLineEdit>(this, QStringLiteral("PDFName"));
    PDFName->setVisible(false);
    File1 = ui::makeControl<ui::FileListBox>(this, QStringLiteral("File1"));
    File1->setVisible(false);

    Timer1 = new ui::VbTimer(this, QStringLiteral("Timer1"));
    Timer1->setEnabled(false);
    Timer1->setInterval(marrowby::CountdownIntervalMs);
    Timer1->Timer = [this] { Timer1_Timer(); };

    connect(cmdRunServe, &QPushButton::clicked, this, [this] { cmdRunServe_Click(); });
    // Typed: a Change. Picked from the list: a Click.
    connect(cmbHours->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbHours_Change(); });
    // textEdited and activated come from the user's own action and not from setting the text in
    // code, so showPeriod can fill the boxes at start-up without storing the value again or
    // restarting the countdown.
    connect(cmbMinutes->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbMinutes_Change(); });
    connect(cmbHours, &QComboBox::activated, this, [this] { cmbHours_Click(); });
    connect(cmbMinutes, &QComboBox::activated, this, [this] { cmbMinutes_Click(); });
    ui::onMouseEvent(lblSMSPath, QEvent::MouseMove, [this] { lblSMSPath_MouseMove(); });
}

void BackFace::Form_Load()
{
    using namespace marrowby;
    Label2->setText(versionText());
    if (!findCallerFolder(platform::fs::Paths::programFolder())) {
        // Queued, because exit() has no effect before the event loop runs. The exit code is 1 here
        // and 0 when the web set-up returns false; in both cases the rest of the start-up is
        // skipped and Timer1 stays off.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    Program_Folder = platform::fs::Paths::programFolder();
    readStartupSettings();
    removeRunLeftovers(); // the single-copy lock is held (main.cpp)
    deleteMailFailureLog();
    if (!webSetup(this)) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    showModeAndSms();

    showPeriod(cmbHours, startupSetting(HoursIntervalKey, DefaultHoursInterval));
    showPeriod(cmbMinutes, startupSetting(MinutesIntervalKey, DefaultMinutesInterval));

    // No sweep and no new period while the location list is read.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdRunServe, cmbHours, cmbMinutes})
        w->setEnabled(false);
    // showStatus repaints at once, so the text is on the screen while the read below keeps the
    // event loop waiting.
    showStatus(ReadingDatabaseText, ServiceColour::Yellow);
    Read_Autocall_Database();
    removeLocationLeftovers();
    for (QWidget *w : std::initializer_list<QWidget *>{cmbHours, cmbMinutes, cmdRunServe})
        w->setEnabled(true);

    // A failure stays on the status line until the first tick, and in its tool tip.
    const QString settingsFailure = readMainSettings();
    // With no failure the text is empty, which leaves no tool tip. The line below replaces the
    // text alone, so a failure stands on the yellow set before the read until a tick sets its own
    // colour.
    txtStatus->setToolTip(settingsFailure);
    if (!settingsFailure.isEmpty())
        txtStatus->setText(settingsFailure);

    restartLibraryLog();
    // There is no earlier sweep to count from, so the first countdown starts at the moment of
    // loading.
    Last_Sweep_Time = platform::clock::Now();
    Reset_Timer();
    // A sweep that did not finish (closed, killed or crashed) runs again at once.
    if (lastSweepUnfinished())
        QTimer::singleShot(0, this, [this] {
            // This runs from the event loop after Form_Load has returned, when the window may
            // already be closing or its button gone.
            if (cmdRunServe && !isUnloadPending())
                cmdRunServe_Click();
        });
}

// Shows the start-up state of lblUrgent, Label4 and lblSMSPath. Site_Code and SMSPath must have
// their values by now, so Form_Load calls it after the settings and the web set-up.
void BackFace::showModeAndSms()
{
    const marrowby::ModeDisplay mode = marrowby::modeDisplay(marrowby::Site_Code);
    showMode();
    lblUrgent->setVisible(true);
    if (mode.showSiteCode) {
        Label4->setText(marrowby::Site_Code);
        Label4->setVisible(true);
    }
    if (marrowby::smsFolderExists(marrowby::SMSPath)) {
        ui::setBackColor(lblSMSPath, ui::ColorNumber(marrowby::ServiceColour::Green));
        lblSMSPath->setText(marrowby::SmsLabelCaption);
    } else {
        // Without the folder the SMS label disappears instead of changing colour.
        lblSMSPath->setVisible(false);
    }
}

void BackFace::Form_Unload(int &cancel)
{
    (void)cancel;
    // The countdown stops first, so no tick can start a sweep while the windows close.
    if (Timer1)
        Timer1->setEnabled(false);
    ui::unload<frmEmail>();
}

void BackFace::runSweep()
{
    // Closing the window meanwhile ends the sweep at its next step; the controls go
    // when it has returned.
    BusyScope busy(*this, [] { marrowby::requestSweepStop(); });
    sweep(*this);
    // Stamped when the sweep has ended, not when it began, so its own length does not use up the
    // next period. With a period of one hour, a sweep from 10:00 to 10:10 is followed by the next
    // at about 11:10.
    marrowby::Last_Sweep_Time = platform::clock::Now();
}

void BackFace::cmdRunServe_Click()
{
    runSweep();
    Reset_Timer();
}

void BackFace::cmbHours_Change()
{
    marrowby::saveStartupSetting(marrowby::HoursIntervalKey, cmbHours->currentText());
}

void BackFace::cmbMinutes_Change()
{
    marrowby::saveStartupSetting(marrowby::MinutesIntervalKey, cmbMinutes->currentText());
}

// The tick reads the period from the box itself; the stored value serves the next start of the
// program. The restart therefore shows the new minutes at once, and sweeps at once if the new
// period has already run out.
void BackFace::cmbHours_Click()
{
    cmbHours_Change();
    Reset_Timer();
}

void BackFace::cmbMinutes_Click()
{
    cmbMinutes_Change();
    Reset_Timer();
}

// Last_Sweep_Time is left alone, so this brings the next tick forward without lengthening the
// period. The short interval holds for one tick, as Timer1_Timer puts the normal one back.
void BackFace::Reset_Timer()
{
    Timer1->setEnabled(false);
    Timer1->setInterval(marrowby::ImmediateTickMs);
    Timer1->setEnabled(true);
}

void BackFace::lblSMSPath_MouseMove()
{
    // Set at each move over the label, so the tip follows the current path.
    lblSMSPath->setToolTip(marrowby::SMSPath);
}

void BackFace::Timer1_Timer()
{
    using namespace marrowby;
    // Off for the whole tick: a sweep can let window events run, and a second tick must not start
    // another sweep inside the first.
    Timer1->setEnabled(false);
    Timer1->setInterval(CountdownIntervalMs);
    const CountdownTick tick = countdownTick(cmbHours->currentText(), cmbMinutes->currentText(),
                                             Last_Sweep_Time, platform::clock::Now());
    // Written before the sweep starts, so the button shows the count that set it off.
    cmdRunServe->setText(sweepButtonCaption(tick.minutesLeft));
    if (tick.sweepNow) {
        runSweep();
        // The window may have gone during the sweep.
        if (!Timer1)
            return;
        // Another tick follows at once, so the button shows the new period without waiting a full
        // interval.
        Timer1->setInterval(ImmediateTickMs);
    }
    Timer1->setEnabled(true);
    // The figures are read after any sweep, so the ready status reflects the one that has just
    // ended.
    const StatusLine status = idleStatus_.line(Location_Count(), lastSweepFigures().alarmsWaiting);
    showStatus(status.text, status.colour);
}

// Window events are handled during the wait, so clicks and timer ticks can arrive before this
// returns. A caller that must not be re-entered has to switch off the controls and the countdown
// first.
platform::shell::RunOutcome BackFace::ShellandWait(const QString &program,
                                                   const QStringList &arguments, int limitSeconds)
{
    return platform::shell::runAndWait(program, arguments, limitSeconds, [] { ui::DoEvents(); });
}

QHBoxLayout *BackFace::buildPeriodRow()
{
    auto *row = new QHBoxLayout;
    cmdRunServe = ui::makeControl<QPushButton>(this, QStringLiteral("cmdRunServe"));
    // Room for the countdown of the longest listed period (24 h 45 min).
    cmdRunServe->setText(marrowby::sweepButtonCaption(24 * 60 + 45));
    // The width is measured with the longest caption, 24 * 60 + 45 = 1485 minutes, and fixed
    // before the real caption goes in, so the row does not shift as the count changes.
    cmdRunServe->setMinimumWidth(cmdRunServe->sizeHint().width());
    cmdRunServe->setText(QStringLiteral("Run File Sweep"));
    cmbHours = periodBox(this, QStringLiteral("cmbHours"),
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("24")});
    cmbMinutes = periodBox(this, QStringLiteral("cmbMinutes"),
                           {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                            QStringLiteral("30"), QStringLiteral("45")});
    const std::array<QString, 2> captions{QStringLiteral("Hours"), QStringLiteral("Minutes")};
    const std::array<QComboBox *, 2> boxes{cmbHours, cmbMinutes};
    row->addWidget(cmdRunServe, 1);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = ui::makeControl<QLabel>(this, QStringLiteral("Label1"));
        // Both labels have the same object name; the Index property tells them apart, 0 for hours
        // and 1 for minutes.
        Label1[i]->setProperty("Index", i); // a control array of two
        Label1[i]->setText(captions[i]);
        row->addWidget(Label1[i]);
        row->addWidget(boxes[i]);
    }
    return row;
}

QHBoxLayout *BackFace::buildIndicatorRow()
{
    auto *row = new QHBoxLayout;
    lblUrgent = boldLabel(this, QStringLiteral("lblUrgent"));
    lblUrgent->setAlignment(Qt::AlignCenter);
    // Room for the longest mode caption (a failed posting's) with a margin on either side.
    lblUrgent->setMinimumWidth(lblUrgent->fontMetrics().horizontalAdvance(
                                   marrowby::postingFailedCaption(QStringLiteral("x"))) +
                               2 * lblUrgent->fontMetrics().averageCharWidth());
    // Hidden until showModeAndSms, when the site code is known. A hidden label takes no room in
    // the row.
    lblUrgent->setVisible(false);
    Label4 = ui::makeControl<QLabel>(this, QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    ui::setForeColor(Label4, DarkRed);
    Label4->setVisible(false);
    lblSMSPath = ui::makeControl<QLabel>(this, QStringLiteral("lblSMSPath"));
    lblSMSPath->setText(QStringLiteral("SMS"));
    lblSMSPath->setAlignment(Qt::AlignCenter);
    ui::setBackColor(lblSMSPath, ui::vbWhite);
    lblEmail = boldLabel(this, QStringLiteral("lblEmail"));
    // The shared colour is set before showIndicator reads it, so the mail indicator starts white.
    marrowby::setIndicatorColour(ui::vbWhite);
    showIndicator();
    cmdEmail = ui::makeControl<QPushButton>(this, QStringLiteral("cmdEmail"));
    cmdEmail->setText(QStringLiteral("Setup"));
    connect(cmdEmail, &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
    for (QWidget *w : std::initializer_list<QWidget *>{lblUrgent, Label4, lblSMSPath, lblEmail})
        row->addWidget(w, 1);
    row->addWidget(cmdEmail);
    return row;
}

// The mail window starts with this window's colour. It hands its own back when it unloads, and
// Form_Activate then shows that here.
void BackFace::cmdEmail_Click()
{
    frmEmail &mail = Forms::frmEmail();
    ui::setBackColor(mail.lblEmail, ui::backColor(lblEmail));
    mail.Show(ui::vbModeless);
}

void BackFace::showPdfName(const QString &path)
{
    // The pointer becomes null when its control is destroyed, which can happen while a sweep still
    // reports.
    if (PDFName)
        PDFName->setText(path);
}

void BackFace::showProgress(int value)
{
    if (!ProgressBar1)
        return;
    ProgressBar1->setValue(value);
    // repaint() draws at once. A plain update would wait for the event loop, which may not run
    // during a sweep.
    ProgressBar1->repaint();
}

void BackFace::showStatus(const QString &text, std::uint32_t colour)
{
    if (!txtStatus)
        return;
    txtStatus->setText(text);
    ui::setBackColor(txtStatus, ui::ColorNumber(colour));
    txtStatus->repaint();
}

void BackFace::showProgressBar(bool shown)
{
    if (ProgressBar1)
        ProgressBar1->setVisible(shown);
}

void BackFace::enableSweepControls(bool on)
{
    // The Setup button is switched here too, unlike at start-up, so the mail window cannot be
    // opened from it while the sweep has the controls off.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdRunServe, cmbHours, cmbMinutes, cmdEmail})
        if (w)
            w->setEnabled(on);
}

void BackFace::showPostingOutcome(bool posted)
{
    // Kept in a member, so the failure stays on show until a later posting succeeds.
    postingFailed_ = !posted;
    showMode();
}

void BackFace::showMode()
{
    const QString &code = marrowby::Site_Code;
    // Text and colour both follow the same flag, so a failed caption cannot stand on green.
    lblUrgent->setText(postingFailed_ ? marrowby::postingFailedCaption(code)
                                      : marrowby::modeDisplay(code).caption);
    ui::setBackColor(lblUrgent, ui::ColorNumber(postingFailed_ ? marrowby::ServiceColour::Red
                                                               : marrowby::ServiceColour::Green));
}

void BackFace::showAlarmOutcome(bool sent, const QString &tooltip)
{
    if (!lblEmail)
        return;
    // The shared colour is stored before the label takes it, so a later Form_Activate repeats this
    // outcome and does not bring back an older one.
    marrowby::setIndicatorColour(sent ? marrowby::ServiceColour::Green
                                      : marrowby::ServiceColour::Red);
    showIndicator();
    lblEmail->setToolTip(tooltip);
}

void BackFace::Form_Activate()
{
    showIndicator();
}

void BackFace::showIndicator()
{
    if (lblEmail)
        ui::setBackColor(lblEmail, marrowby::indicatorColour());
}

void BackFace::enableCountdown(bool on)
{
    // Leaves the interval as it is. Switching the countdown on during a tick has the effect of
    // ending the pause that Timer1_Timer made.
    if (Timer1)
        Timer1->setEnabled(on);
}

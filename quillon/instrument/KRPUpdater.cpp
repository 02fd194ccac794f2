// KRPUpdater: the controls, opening and closing with the stored folder, the
// drive and folder lists, the abort button, the connection options, the
// progress box and the wait.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/UpdaterStates.h"

#include "common/LinkBuffers.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/VbColor.h"
#include "quillon/startup/WorkFolder.h"
#include "texts/Texts.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using common::Abort_Flag;
namespace colour = instrument::updater_colour;

namespace {

// Builds the updater window's controls in code, wires their signals to the handlers and keeps the
// drive, folder and file lists in step. Opening restores the stored drive and folder through the
// same handlers a user's choice runs, and closing stores them again. The handlers mostly move the
// window between named states with Display_Functions and leave the upload dialogue to BeginVX300
// and BeginVX400. The image type kept as text in the hidden RECType box decides which of these two
// roads is taken. The handlers use the controls without a null test, so buildControls must have
// run first.
const QString SettingsApp = QStringLiteral("VFU");
const QString SettingsSection = QStringLiteral("Startup");
constexpr int DriveNotAccessible = 1331, UnexpectedError = 1332, ChooseGraphStatus = 1381,
              ChooseConnectionMethod = 1382;

// The fallback is handed on as the default, so a first opening, with nothing stored yet, still
// gets a drive and a folder to try.
QString stored(const char *key, const char *fallback)
{
    return platform::settings::GetSetting(SettingsApp, SettingsSection, QString::fromLatin1(key),
                                          QString::fromLatin1(fallback));
}

// A read-only line edit serves as a lamp: later code changes its text and background colour, while
// the user cannot type into it.
QLineEdit *indicator(QWidget *parent, const char *name, const QString &text, ui::ColorNumber colour)
{
    auto *box = ui::makeControl<QLineEdit>(parent, QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setText(text);
    ui::setBackColor(box, colour);
    return box;
}

QRadioButton *option(QWidget *parent, const char *name, const QString &caption)
{
    auto *o = ui::makeControl<QRadioButton>(parent, QString::fromLatin1(name));
    o->setText(caption);
    o->setAutoExclusive(false); // "cleared" must be possible
    return o;
}

// Compares whole strings and minds case; an empty list of types gives false.
bool isImageType(const QString &type, std::initializer_list<const char *> types)
{
    for (const char *t : types)
        if (type == QLatin1String(t))
            return true;
    return false;
}

} // namespace

void KRPUpdater::buildControls()
{
    // The caption is set first because the title line below is put together from Caption().
    setCaption(texts::LoadResString(1677));
    auto *layout = new QVBoxLayout(this);
    Text1 = indicator(this, "Text1", Caption() + QStringLiteral(" 3.0"), colour::Grey);
    Image1 = ui::makeControl<ui::PictureBox>(this, QStringLiteral("Image1"));
    Image1->setMinimumSize(32, 32);
    auto *title = new QHBoxLayout;
    title->addWidget(Image1);
    title->addWidget(Text1, 1);
    layout->addLayout(title);

    buildImageFrame();
    buildCommsFrame();
    auto *frames = new QHBoxLayout;
    frames->addWidget(FrameFirmware, 1);
    frames->addWidget(FrameComms);
    layout->addLayout(frames, 1);
    // Creates the progress box and the abort button as well as the status boxes, so it must run
    // before any of them is added to a layout.
    buildStatus();
    layout->addWidget(txtStatus);
    auto *indicators = new QHBoxLayout;
    // The connection line holds the longest text: it gets twice the room.
    for (QLineEdit *box : {txtFirmware.data(), txtGraph.data(), txtConnected.data()})
        indicators->addWidget(box, box == txtConnected ? 2 : 1);
    layout->addLayout(indicators);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picProgress, 1);
    bottom->addWidget(VFUAbort);
    layout->addLayout(bottom);

    // These three boxes are never laid out; they keep state as text. RECType is written by the
    // image check and read back by the option handlers.
    RECType = ui::makeControl<QLineEdit>(this, QStringLiteral("RECType"));
    RecordNumber = ui::makeControl<QLineEdit>(this, QStringLiteral("RecordNumber"));
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    RECType->setText(QStringLiteral("0"));
    RecordNumber->setText(QStringLiteral("0"));
    text5->setText(QStringLiteral("VX300 bps"));
    for (QLineEdit *hidden : {RECType.data(), RecordNumber.data(), text5.data()}) {
        hidden->setReadOnly(true);
        hidden->hide();
    }
    // Comes last because Qt refuses a connection whose sender is null: every list, option and
    // button must exist by now.
    connectHandlers();
}

void KRPUpdater::buildImageFrame()
{
    FrameFirmware = ui::makeControl<QGroupBox>(this, QStringLiteral("FrameFirmware"));
    FrameFirmware->setTitle(QStringLiteral("Firmware"));
    lstdrives = ui::makeControl<ui::DriveListBox>(FrameFirmware, QStringLiteral("lstdrives"));
    lstfolders = ui::makeControl<ui::FolderListBox>(FrameFirmware, QStringLiteral("lstfolders"));
    lstfiles = ui::makeControl<ui::FileListBox>(FrameFirmware, QStringLiteral("lstfiles"));
    lstdrives->setToolTip(browse::drivesToolTip());
    lstfolders->setToolTip(browse::foldersToolTip());
    lstfiles->setToolTip(browse::filesToolTip());
    auto *grid = new QGridLayout(FrameFirmware);
    grid->addWidget(lstdrives, 0, 0);
    grid->addWidget(lstfolders, 1, 0);
    // Row 0, column 1, two rows high and one column wide: the file list stands beside both the
    // drive list and the folder list.
    grid->addWidget(lstfiles, 0, 1, 2, 1);
}

void KRPUpdater::buildCommsFrame()
{
    FrameComms = ui::makeControl<QGroupBox>(this, QStringLiteral("FrameComms"));
    FrameComms->setTitle(texts::LoadResString(1071));
    OptLocal = option(FrameComms, "OptLocal", QStringLiteral("Local"));
    OptRemote = option(FrameComms, "OptRemote", QStringLiteral("Remote"));
    optOff = option(FrameComms, "optOff", texts::LoadResString(1681));
    optRun = option(FrameComms, "optRun", texts::LoadResString(1682));
    optDial = option(FrameComms, "optDial", QStringLiteral("Modem/Dial"));
    auto *grid = new QGridLayout(FrameComms);
    grid->addWidget(OptLocal, 0, 0);
    grid->addWidget(OptRemote, 1, 0);
    grid->addWidget(optOff, 0, 1); // optDial stands at optOff's place: one of them shows
    grid->addWidget(optDial, 0, 1);
    grid->addWidget(optRun, 1, 1);
}

void KRPUpdater::buildStatus()
{
    txtStatus = indicator(this, "txtStatus", QStringLiteral("Select upload file"), colour::White);
    txtFirmware = indicator(this, "txtFirmware", QStringLiteral("Firmware"), colour::Yellow);
    txtGraph = indicator(this, "txtGraph", QStringLiteral("Tremlog"), colour::Yellow);
    // 25 underscores joined by 24 spaces make a line of 49 characters, the connection box's first
    // text.
    QStringList underscores;
    for (int i = 0; i < 25; ++i)
        underscores << QStringLiteral("_");
    txtConnected = indicator(this, "txtConnected", underscores.join(QLatin1Char(' ')), colour::Red);
    picProgress = ui::makeControl<ui::PictureBox>(this, QStringLiteral("picProgress"));
    picProgress->setMinimumHeight(24);
    picProgress->setBackColor(colour::Grey);
    VFUAbort = ui::makeControl<QPushButton>(this, QStringLiteral("VFUAbort"));
    VFUAbort->setText(texts::LoadResString(1214));
}

// Each lambda has the window as its context object, so Qt drops the connection when the window is
// destroyed. The signals itemClicked and clicked come from the user's action: selecting a file or
// checking an option in code does not run these handlers.
void KRPUpdater::connectHandlers()
{
    connect(lstdrives, &ui::DriveListBox::Change, this, [this] { lstdrives_Change(); });
    connect(lstfolders, &ui::FolderListBox::Change, this, [this] { lstfolders_Change(); });
    connect(lstfiles, &QListWidget::itemClicked, this, [this] { lstfiles_Click(); });
    connect(VFUAbort, &QPushButton::clicked, this, [this] { VFUAbort_Click(); });
    connect(OptLocal, &QRadioButton::clicked, this, [this] { OptLocal_Click(); });
    connect(OptRemote, &QRadioButton::clicked, this, [this] { OptRemote_Click(); });
    connect(optOff, &QRadioButton::clicked, this, [this] { optOff_Click(); });
    connect(optRun, &QRadioButton::clicked, this, [this] { optRun_Click(); });
    connect(optDial, &QRadioButton::clicked, this, [this] { optDial_Click(); });
    // Without tracking, Qt reports mouse moves only while a button is held down. The window
    // filters its own events to see them.
    setMouseTracking(true);
    installEventFilter(this);
}

bool KRPUpdater::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    // The move is only observed, not consumed: the base class still decides what happens to the
    // event.
    return Form::eventFilter(watched, event);
}

// Opening: the stored drive, then the stored folder; a change of either list
// runs its handler. When either cannot be shown, the work folder is stored
// for the next opening.
void KRPUpdater::Form_Load()
{
    const QString drive = stored("Drive", "C:");
    const QString folder = platform::fs::Paths::fromWindows(stored("Folder", "C:\\"));
    const bool driveShown = platform::fs::folderExists(ui::DriveListBox::driveFolder(drive));
    // The drive goes before the folder. Its handler moves the folder list to a folder of that
    // drive, so in the opposite order it could replace the stored folder just shown.
    if (driveShown)
        lstdrives->setDrive(drive);
    // When the drive is missing, the stored folder is not tried at all, because the first half of
    // the test already decides.
    if (!driveShown || !moveFolderList(folder))
        startup::Save_Folder_Setting(true);
}

void KRPUpdater::Form_Unload(int &)
{
    platform::settings::SaveSetting(SettingsApp, SettingsSection, QStringLiteral("Folder"),
                                    lstfolders->Path());
    // Only the letter and the colon are kept, the same form as the "C:" that Form_Load falls back
    // to.
    platform::settings::SaveSetting(SettingsApp, SettingsSection, QStringLiteral("Drive"),
                                    lstdrives->Drive().left(2));
    // formIfLoaded avoids creating the link window merely to close it. The disconnect must come
    // before the unload, since the port is reached through that window.
    KRPDialog *link = ui::formIfLoaded<KRPDialog>();
    if (link && link->VXInstrument && link->VXInstrument->portOpen())
        comms::Disconnect_Graph();
    ui::unload<KRPDialog>();
}

// A coloured status line goes back to white as soon as the mouse moves over the window, so yellow
// marks a message only until then.
void KRPUpdater::Form_MouseMove()
{
    ui::setBackColor(txtStatus, colour::White);
}

bool KRPUpdater::moveFolderList(const QString &path)
{
    // The path is compared before and after, so the handler runs only if the list really moved.
    // Setting the folder already shown returns true without running it; false means that the
    // folder could not be set.
    const QString before = lstfolders->Path();
    if (!lstfolders->setPath(path))
        return false;
    if (lstfolders->Path() != before)
        lstfolders_Change();
    return true;
}

// The folder the list shows for a drive: the current directory when it lies
// on that drive (the folder handler makes the chosen folder current first),
// else the drive's own folder.
static QString folderOfDrive(const QString &drive)
{
    // The drive text is cut to its letter and colon and put in lower case before the comparison.
    // With the current directory on C:, the drive "C:" gives that directory, while "D:" gives D's
    // own folder.
    const QString current = QDir::currentPath();
    return ui::DriveListBox::driveOf(current) == drive.left(2).toLower()
               ? current
               : ui::DriveListBox::driveFolder(drive);
}

void KRPUpdater::lstdrives_Change()
{
    Display_Functions(QStringLiteral("Start"));
    // Each turn reads the chosen drive and tries its folder again, so Retry can succeed once the
    // drive has become ready. Any answer other than Retry gives up.
    for (;;) {
        lstfiles->setPath(lstfolders->Path());
        if (moveFolderList(folderOfDrive(lstdrives->Drive())))
            return;
        const QString text = lstdrives->Drive() + QLatin1Char(' ') +
                             texts::LoadResString(DriveNotAccessible) + QLatin1Char(' ');
        if (platform::dialogs::MsgBox(text, platform::dialogs::vbRetryCancel |
                                                platform::dialogs::vbCritical) !=
            platform::dialogs::vbRetry)
            return;
    }
}

void KRPUpdater::lstfolders_Change()
{
    Display_Functions(QStringLiteral("Start"));
    // Setting the drive below can run lstdrives_Change, which calls moveFolderList and may come
    // back here. The flag ends that inner call before it touches the lists; without it the two
    // handlers could keep calling each other.
    if (folderChangeRunning_)
        return;
    folderChangeRunning_ = true;
    const QString path = lstfolders->Path();
    // The folder is made current before the drive list is set, so that folderOfDrive, asked by the
    // drive handler, finds this same folder and the list stays put. If the folder cannot be made
    // current, the file and drive lists are left alone.
    if (QDir::setCurrent(path)) {
        lstfiles->setPath(path);
        lstdrives->setDrive(ui::DriveListBox::driveOf(path));
    }
    folderChangeRunning_ = false;
}

QString KRPUpdater::selectedFile() const
{
    // With no current item the result is empty, which lstfiles_Click takes as nothing to do.
    const QListWidgetItem *item = lstfiles->currentItem();
    return item ? QDir(lstfolders->Path()).filePath(item->text()) : QString();
}

// Abort: every running loop ends at its next test; the window goes back to
// choosing an image, or, during a search or an upload (both frames hidden),
// to choosing the connection. Visibility is read afresh at each step.
void KRPUpdater::VFUAbort_Click()
{
    // The flag is set before the states change, because running loops watch it: the progress
    // callback of the image check, for one, stops on any text but "No".
    Abort_Flag = QStringLiteral("Yes");
    if (!FrameComms->isHidden())
        Display_Functions(QStringLiteral("Start"));
    if (FrameFirmware->isHidden() && FrameComms->isHidden())
        Display_Functions(QStringLiteral("FirmConf"));
    if (!FrameFirmware->isHidden())
        Display_Functions(QStringLiteral("Start"));
    // Closing comes after the flag is set, so a dialogue that loses its port here can tell an
    // abort from a port failure, as Found_VX400 does.
    closeLinkPort();
}

void KRPUpdater::OptLocal_Click()
{
    optOff->show();
    optRun->show();
    optDial->hide();
    txtStatus->setText(texts::LoadResString(ChooseGraphStatus));
}

void KRPUpdater::OptRemote_Click()
{
    // The refusal comes before any option is shown or hidden, so for the two VX400 types this
    // click does not offer optDial.
    if (isImageType(RECType->text(), {instrument::TypeVx400S, instrument::TypeVx400B})) {
        platform::dialogs::MsgBox(QStringLiteral("Remote Upgrade is not a feature of the VX400."),
                                  platform::dialogs::vbCritical,
                                  QStringLiteral("Try again! Click ABORT"));
        return;
    }
    optOff->hide();
    optRun->hide();
    optDial->show();
    txtStatus->setText(texts::LoadResString(ChooseConnectionMethod));
}

void KRPUpdater::optOff_Click()
{
    // TypeMcore and Type430 take the VX300 road, the two VX400 types the other; any other text
    // starts nothing.
    const QString type = RECType->text();
    if (isImageType(type, {instrument::TypeMcore, instrument::Type430}))
        BeginVX300();
    else if (isImageType(type, {instrument::TypeVx400B, instrument::TypeVx400S}))
        BeginVX400();
}

// Redraws only when the text or the bar's width in pixels changes: the same
// picture, some 100 redraws for a whole image.
void KRPUpdater::UpdateStatus(ui::PictureBox &box, float fraction)
{
    // Only the window's own progress box is filtered; any other box is drawn at each call. The
    // width takes part so that a resized box is drawn again at an unchanged fraction.
    if (&box == picProgress.data() && !progressShown_.changes(box.width(), fraction))
        return;
    instrument::drawProgress(box, fraction);
    box.update();
}

void KRPUpdater::forgetProgress()
{
    // UpdateStatus compares with what it drew last. After a clearing, the same fraction and width
    // would be skipped and the box would stay blank.
    progressShown_.forget();
}

void KRPUpdater::DelayTimer(double &seconds)
{
    // The wait takes its argument by reference. The session's delay callback passes its own copy,
    // so a change made to it stays there.
    comms::dialogueWait(seconds);
}

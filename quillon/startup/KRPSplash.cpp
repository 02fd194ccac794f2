#include "quillon/startup/KRPSplash.h"

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/ConfigDatabase.h"
#include "quillon/startup/GetDefaults.h"
#include "quillon/startup/KRPSLang.h"
#include "quillon/startup/StartupValues.h"
#include "quillon/startup/WindowPlacement.h"
#include "texts/Texts.h"

#include "chart/StandardsDb.h"
#include "common/Crc.h"
#include "common/DownloadLog.h"
#include "common/SettingsCache.h"
#include "platform/app/SingleInstance.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbTimer.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace quillon {
int versionMajor();
int versionMinor();
int versionRevision();
} // namespace quillon

namespace startup {
std::int16_t Splash_Count = 0;
float Work_Area_Width = 0;
float Work_Area_Height = 0;
} // namespace startup

using texts::LoadResString;

std::function<void()> KRPSplash::onProgramEnd;
std::function<void()> KRPSplash::onHandedOver;

namespace {

constexpr int TickMs = 100;
constexpr int CountStep = 2;
constexpr int CountEnd = 100;
constexpr int BarRange = 200;
// Comment text of the version information; empty unless a build sets one.
constexpr const char *VersionComment = "";

constexpr const char *MakerName = "Vexal Dizudivizede";
constexpr const char *MakerStreet = "12 Quarry Lane";
constexpr const char *MakerTown = "Hollowmere";
constexpr const char *SupportContacts = "Support: support@vexal.example   Tel. +1 555 0100";

QString workFile(const char *name)
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(), QString::fromUtf8(name));
}

// The logo: a seismic trace drawn across the picture.
QPixmap logo(int w, int h, const QColor &ink)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2));
    QPainterPath path(QPointF(0, h / 2.0));
    for (int x = 1; x < w; ++x) {
        const double t = static_cast<double>(x) / w;
        const double envelope = std::exp(-std::pow((t - 0.35) * 5.0, 2));
        path.lineTo(x, h / 2.0 - envelope * (h / 2.5) * std::sin(t * 60.0));
    }
    p.drawPath(path);
    return pm;
}

QLabel *pictureLabel(QWidget *parent, const char *name, int w, int h, const QColor &ink)
{
    auto *label = ui::makeControl<QLabel>(parent, QString::fromUtf8(name));
    label->setPixmap(logo(w, h, ink));
    label->setFixedSize(w, h);
    return label;
}

QLineEdit *readOnlyLine(QWidget *parent, const char *name, const char *text)
{
    auto *box = ui::makeControl<QLineEdit>(parent, QString::fromUtf8(name));
    box->setText(QString::fromUtf8(text));
    box->setReadOnly(true);
    box->setFrame(false);
    return box;
}

void applyGeometry(ui::Form &w, const startup::WindowPlacement &p)
{
    w.setHeight(p.height);
    w.setWidth(p.width);
    w.setTop(p.top);
    w.setLeft(p.left);
}

} // namespace

KRPSplash::KRPSplash() : Form(QStringLiteral("KRPSplash")) {}

KRPSplash::~KRPSplash() = default;

void KRPSplash::buildControls()
{
    setWindowFlags(Qt::SplashScreen);
    setCaption(QStringLiteral("Quillon"));
    setMouseTracking(true);

    auto *top = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Picture1 = pictureLabel(this, "Picture1", 260, 70, QColor(0, 70, 140));
    head->addWidget(Picture1);
    auto *title = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("Quillon"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    title->addWidget(name);
    Label2 = ui::makeControl<QLabel>(this, QStringLiteral("Label2"));
    title->addWidget(Label2);
    head->addLayout(title);
    top->addLayout(head);

    Frame1 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    auto *maker = new QVBoxLayout(Frame1);
    Text4 = readOnlyLine(Frame1, "Text4", MakerName);
    Text2 = readOnlyLine(Frame1, "Text2", MakerStreet);
    Text3 = readOnlyLine(Frame1, "Text3", MakerTown);
    Label1 = ui::makeControl<QLabel>(Frame1, QStringLiteral("Label1"));
    Label1->setText(QString::fromUtf8(SupportContacts));
    for (QWidget *w : {static_cast<QWidget *>(Text4.data()), static_cast<QWidget *>(Text2.data()),
                       static_cast<QWidget *>(Text3.data()), static_cast<QWidget *>(Label1.data())})
        maker->addWidget(w);
    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame1, 1);
    auto *marks = new QVBoxLayout;
    Image1 = pictureLabel(this, "Image1", 90, 40, QColor(170, 30, 30));
    Image2 = pictureLabel(this, "Image2", 90, 40, QColor(30, 120, 60));
    marks->addWidget(Image1);
    marks->addWidget(Image2);
    middle->addLayout(marks);
    top->addLayout(middle);

    Frame2 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    auto *notice = new QVBoxLayout(Frame2);
    Text10 = ui::makeControl<QPlainTextEdit>(Frame2, QStringLiteral("Text10"));
    Text10->setReadOnly(true);
    Text10->setFixedHeight(70);
    notice->addWidget(Text10);
    top->addWidget(Frame2);

    ProgressBar1 = ui::makeControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, BarRange);
    ProgressBar1->setValue(BarRange);
    ProgressBar1->setTextVisible(false);
    top->addWidget(ProgressBar1);

    Timer1 = new ui::VbTimer(this, QStringLiteral("Timer1"));
    Timer1->Timer = [this] { Timer1_Timer(); };
    resize(560, 380);
}

void KRPSplash::stop(const QString &message)
{
    state_ = StartState::Failed;
    failure_ = message;
    if (Timer1)
        Timer1->setInterval(0);
    platform::dialogs::MsgBox(QStringLiteral("Quillon cannot start.\n\n") + message,
                              platform::dialogs::vbCritical, LoadResString(1270));
}

void KRPSplash::Form_Load()
{
    state_ = StartState::Running;

    // 1. One copy only: a second start ends at once, with no window, no file
    // and no message box (failure() says why). The lock lives in the work
    // folder, so a missing work folder is made first.
    platform::fs::Paths::makeWorkFolder();
    instance_ = std::make_unique<platform::app::SingleInstance>(QStringLiteral("Quillon"));
    if (!instance_->tryLock()) {
        // Only another running copy ends this one quietly; a lock that cannot
        // be taken for any other reason stops the start with a message.
        if (instance_->PrevInstance()) {
            state_ = StartState::SecondCopy;
            failure_ = instance_->refusal(QStringLiteral("Quillon"));
        } else
            stop(QStringLiteral("The single-copy lock cannot be taken in the work folder: ") +
                 platform::fs::Paths::workFolder());
        return;
    }

    // 2. CRC table.
    common::Init_CRC_Table(QString());

    // 3. Version.
    Label2->setText(QStringLiteral("v. %1.%2.%3%4")
                        .arg(quillon::versionMajor())
                        .arg(quillon::versionMinor())
                        .arg(quillon::versionRevision())
                        .arg(QString::fromUtf8(VersionComment)));

    // 4. The countdown starts here; ticks may fall due during step 8.
    startup::Splash_Count = 0;
    Timer1->setInterval(TickMs);

    // 5. Work area.
    const QRect area = ui::Screen::workArea();
    startup::Work_Area_Width = static_cast<float>(area.width());
    startup::Work_Area_Height = static_cast<float>(area.height());

    // 6. Texts of the user's language.
    Text10->setPlainText(LoadResString(1001));
    Frame1->setTitle(LoadResString(1002) + QStringLiteral(":"));
    Frame2->setTitle(LoadResString(1234) + QStringLiteral("!"));

    // 7. Work folder.
    if (!platform::fs::Paths::makeWorkFolder()) {
        stop(QStringLiteral("The work folder cannot be created: ") +
             platform::fs::Paths::workFolder());
        return;
    }

    // 8. Configuration database and settings (may ask for the language).
    if (!Get_Defaults())
        return;
    // The standards database beside it, from the shipped standards when there is none
    // yet: the background service only reads it. Without it the charts say so.
    QString standardsError;
    if (!chart::ensureStandardsDb(&standardsError))
        platform::dialogs::MsgBox(standardsError, platform::dialogs::vbExclamation,
                                  LoadResString(1263));

    // 9-13. Library log.
    libraryLogSteps();

    state_ = StartState::Ready;
}

// The library log starts afresh at every start, holding only the library's
// opening line; the download log of the previous run goes.
void KRPSplash::libraryLogSteps()
{
    const QByteArray libraryLog = QFile::encodeName(workFile("VANTADLL.LOG"));
    InitVexalDll(libraryLog.constData());
    common::removeDownloadLog();
    vexal_CloseLogFile();
    // A log the library could not create is simply not there to delete.
    if (platform::fs::fileExists(workFile("VANTADLL.LOG")))
        platform::fs::deleteFile(workFile("VANTADLL.LOG"));
    vexal_OpenLogFile(libraryLog.constData());
}

bool KRPSplash::Check_DB()
{
    QString error;
    if (startup::Check_DB(&error))
        return true;
    stop(error);
    return false;
}

bool KRPSplash::Get_Defaults()
{
    QString error;
    const bool ok = startup::Get_Defaults([] { Forms::KRPSLang().Show(ui::vbModal); }, &error);
    if (!ok)
        stop(error);
    return ok;
}

void KRPSplash::Timer1_Timer()
{
    if (startup::Splash_Count >= CountEnd) {
        // The main window opens only once the start sequence (and a language
        // question still open) has finished.
        if (state_ == StartState::Ready)
            Unload();
        return;
    }
    startup::Splash_Count = static_cast<std::int16_t>(startup::Splash_Count + CountStep);
    Timer1->setInterval(TickMs);
    ProgressBar1->setValue(BarRange - 2 * startup::Splash_Count);
}

void KRPSplash::Form_MouseMove(int, int, float, float)
{
    if (state_ == StartState::Ready)
        Unload();
}

void KRPSplash::mouseMoveEvent(QMouseEvent *e)
{
    // Only the window's own surface counts, not its controls.
    const QPoint pos = e->position().toPoint();
    if (!childAt(pos))
        Form_MouseMove(static_cast<int>(e->buttons()), static_cast<int>(e->modifiers()),
                       static_cast<float>(pos.x()), static_cast<float>(pos.y()));
    Form::mouseMoveEvent(e);
}

void KRPSplash::Form_QueryUnload(int &, int unloadMode)
{
    unloadMode_ = unloadMode;
}

void KRPSplash::Form_Unload(int &)
{
    if (Timer1)
        Timer1->setInterval(0);
    // The program ending while the window still counts opens nothing.
    if (state_ == StartState::Ready && unloadMode_ != ui::vbFormProgramEnd)
        handOver();
}

void KRPSplash::handOver()
{
    state_ = StartState::HandedOver;
    const QString type = common::Settings_Cache.VXType;
    if (type == QLatin1String("VX200")) {
        Forms::KRPPresentVX200().Show(ui::vbModeless);
    } else if (type == QLatin1String("VX300")) {
        KRPPresentVX300 &browser = Forms::KRPPresentVX300();
        const startup::WindowPlacement placement = startup::readWindowPlacement();
        browser.setVbWindowState(placement.state);
        const bool normal = browser.WindowState() == ui::vbNormal;
        // The stored size counts the window frame; the window keeps that
        // outer size once the window system has framed it.
        if (normal)
            applyGeometry(browser, placement);
        browser.Show(ui::vbModeless);
    } else {
        // No main window for this model: say so, then end with a failure code.
        const QString value = type.isNull() ? QStringLiteral("VXType holds no value")
                                            : QStringLiteral("VXType is \"%1\"").arg(type);
        stop(startup::configDatabaseMessage(
            QStringLiteral("The configuration database names no known instrument model"), value));
        if (onProgramEnd)
            onProgramEnd();
        return;
    }
    if (onHandedOver)
        onHandedOver();
}

#include "quillon/comms/KRPDialog.h"

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "texts/Texts.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace comms {
bool Redial_Wait = false;
int Instrument_Event_Count = 0;
} // namespace comms

using common::Abort_Flag;
using common::Receive_Buffer;
using texts::LoadResString;

namespace {

// The status box of a window, found by name; null when it has none.
QLineEdit *statusBoxOf(QWidget *w)
{
    return w ? w->findChild<QLineEdit *>(QStringLiteral("text5")) : nullptr;
}

} // namespace

// The link's status, boxes and unlock code on the link window and the download windows.
class comms::ProgramLink::WindowView : public comms::LinkView {
public:
    void showLinkWindow() override { Forms::KRPDialog().Show(); }
    void hideLinkWindow() override { Forms::KRPDialog().Hide(); }
    void showStatus(const QString &text) override
    {
        if (auto *d = ui::formIfLoaded<KRPDialog>())
            d->setStatus(text);
    }
    void showReplyMode(const QString &mode) override
    {
        if (auto &box = Forms::KRPPresentVX300().BinCompText)
            box->setText(mode);
    }
    void showNotice(const QString &text, const QString &title) override
    {
        platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly, title);
    }
    void showSummaryLost() override
    {
        if (auto *w = ui::formIfLoaded<KRPPresentVX300Data>())
            ui::setBackColor(w->text5, ui::vbRed);
    }
    void hideDownloadWindowInFront() override
    {
        if (auto *w = qobject_cast<KRPPresentVX200Data *>(ui::Forms::ActiveForm()))
            w->Hide();
    }
    void showUnlockCode(const QString &code) override
    {
        if (auto *d = ui::formIfLoaded<KRPDialog>(); d && d->UnlockCode)
            d->UnlockCode->setText(code);
    }
};

namespace {
comms::ProgramLink *programLink = nullptr;
}

comms::ProgramLink::ProgramLink()
    : view_(std::make_unique<WindowView>()),
      link_(*view_, [](const QString &replyMode) { return dialogLine(replyMode); })
{
    if (programLink)
        qFatal("a second program link");
    programLink = this;
}

comms::ProgramLink::~ProgramLink()
{
    ui::Forms::destroyAll();
    programLink = nullptr;
}

comms::ProgramLink &comms::ProgramLink::current()
{
    if (!programLink)
        qFatal("no program link: the program's run, or the test, builds one before its windows");
    return *programLink;
}

// The link's port among the window's controls: made with them, it hands the
// port's events to the window; destroyed with them (at the unload, once a
// busy handler has returned, or with the window), it drops that connection
// and has the link close the port and reset it.
class KRPDialog::PortControl : public QObject {
public:
    explicit PortControl(KRPDialog &w) : QObject(&w), link_(w.link_)
    {
        connect(&link_.port(), &serial::CommPort::OnComm, this, [&w] { w.VXInstrument_OnComm(); });
    }
    ~PortControl() override { link_.resetPort(); }

private:
    comms::WorkbenchLink &link_;
};

serial::CommPort *KRPDialog::PortHandle::data() const
{
    return w_.portControl_ ? &w_.link_.port() : nullptr;
}

KRPDialog::KRPDialog()
    : Form(QStringLiteral("KRPDialog")), link_(comms::ProgramLink::current().link())
{}

KRPDialog::~KRPDialog()
{
    // The code goes with the box; the window no longer hears of it.
    if (UnlockCode) {
        disconnect(UnlockCode, nullptr, this, nullptr);
        link_.setUnlockCode(QString());
    }
}

void KRPDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    UnlockCode = ui::makeControl<QLineEdit>(this, QStringLiteral("UnlockCode"));
    UnlockCode->setEchoMode(QLineEdit::Password);
    UnlockCode->hide();
    // The box shows the link's code: what is put in it goes to the link, and
    // the code goes with the box.
    UnlockCode->setText(link_.unlockCode());
    connect(UnlockCode, &QLineEdit::textChanged, this,
            [this](const QString &code) { link_.setUnlockCode(code); });
    connect(UnlockCode, &QObject::destroyed, this, [this] { link_.setUnlockCode(QString()); });
    vxmessages = ui::makeControl<ui::StatusLine>(this, QStringLiteral("vxmessages"));
    vxmessages->setMinimumWidth(360);
    Abort = ui::makeControl<QPushButton>(this, QStringLiteral("Abort"));
    layout->addWidget(text5);
    layout->addWidget(vxmessages);
    layout->addWidget(Abort);
    connect(Abort, &QPushButton::clicked, this, [this] { Abort_Click(); });
    Abort->installEventFilter(this);
    abortButton_ = Abort;
    TimerReceive = new ui::VbTimer(this, QStringLiteral("TimerReceive"));
    TimerReceive->setInterval(5000);
    TimerReceive->setEnabled(false);
    TimerReceive->Timer = [this] { TimerReceive_Timer(); };
    portControl_ = new PortControl(*this);
}

// The caption names the model the settings hold now.
QString KRPDialog::modelCaption()
{
    return common::Settings_Cache.VXType + QStringLiteral(" - ") + LoadResString(1226);
}

void KRPDialog::Form_Load()
{
    showModelCaption();
    Abort->setText(LoadResString(1214));
}

void KRPDialog::showModelCaption()
{
    setCaption(modelCaption());
    captionModel_ = common::Settings_Cache.VXType;
}

void KRPDialog::showEvent(QShowEvent *e)
{
    if (captionModel_ != common::Settings_Cache.VXType)
        showModelCaption();
    Form::showEvent(e);
}

void KRPDialog::setRunLine(const QString &text)
{
    runLine_ = text;
}

bool KRPDialog::modemCallUp() const
{
    return common::Settings_Cache.comType == QLatin1String("Modem") && VXInstrument &&
           VXInstrument->portOpen() && VXInstrument->cdHolding();
}

void KRPDialog::Form_Unload(int &cancel)
{
    (void)cancel;
    if (modemCallUp())
        comms::Disconnect_Graph();
}

void KRPDialog::setStatus(const QString &text)
{
    if (!vxmessages)
        return; // unloaded by Abort in the middle of a dialogue
    vxmessages->setText(runLine_.isEmpty() || text.startsWith(runLine_)
                            ? text
                            : runLine_ + QStringLiteral(" - ") + text);
    vxmessages->repaint();
}

void KRPDialog::DelayTimer(double seconds)
{
    comms::Wait_Seconds(seconds);
}

void KRPDialog::VXInstrument_OnComm()
{
    const int ev = VXInstrument ? VXInstrument->commEvent() : 0;
    if (ev == serial::comEvReceive) {
        common::Last_Receive_Time = platform::clock::Now();
        return;
    }
    if (ev != serial::comEvCD)
        return;
    ui::Form *active = ui::Forms::ActiveForm();
    // While a dialogue runs this window is in front of its caller: the
    // caller is then the window whose dialogue it is.
    QLineEdit *box = statusBoxOf(active && active != this ? active : ui::Forms::busyForm());
    const bool modem = common::Settings_Cache.comType == QLatin1String("Modem");
    if (!VXInstrument->cdHolding()) {
        if (box)
            ui::setBackColor(box, ui::vbRed);
        markDownloadWindowLost();
        if (modem) {
            // No call is left to watch.
            TimerReceive->setEnabled(false);
            platform::dialogs::MsgBox(LoadResString(1415), platform::dialogs::vbOKOnly,
                                      LoadResString(1302));
        }
        return;
    }
    if (box)
        ui::setBackColor(box, ui::vbYellow);
    if (active && active->isBusy())
        return; // its dialogue runs already
    const bool serialLink = common::Settings_Cache.comType == QLatin1String("Serial");
    if (auto *w = qobject_cast<KRPPresentVX300Data *>(active)) {
        if (serialLink) {
            w->Connect_Graph();
            Abort_Flag = QStringLiteral("No");
            w->UnlockandSummary();
        } else if (modem) {
            comms::handToAddressBook(QStringLiteral("DL"));
        }
    } else if (auto *c = qobject_cast<KRPQNConfig *>(active)) {
        if (serialLink) {
            c->Connect_Graph();
            Abort_Flag = QStringLiteral("No");
            c->UnlockandConfig();
        } else if (modem) {
            comms::handToAddressBook(QStringLiteral("RC"));
        }
    }
}

// The line is gone: the download window, whichever window is active, no
// longer shows itself connected (green), so its next download is refused.
void KRPDialog::markDownloadWindowLost()
{
    auto *w = ui::formIfLoaded<KRPPresentVX300Data>();
    if (w && ui::backColor(w->text5) == ui::vbGreen)
        ui::setBackColor(w->text5, ui::vbRed);
}

void KRPDialog::TimerReceive_Timer()
{
    if (!VXInstrument || !VXInstrument->portOpen()) {
        TimerReceive->setEnabled(false);
        return;
    }
    if (!common::Last_Receive_Time.isValid())
        return;
    // Minutes counted on the clock's minute boundaries.
    const qint64 last = common::Last_Receive_Time.toSecsSinceEpoch() / 60;
    const qint64 now = platform::clock::Now().toSecsSinceEpoch() / 60;
    if (now - last <= 6)
        return;
    comms::Disconnect_Graph();
    Abort_Flag = QStringLiteral("Yes");
    platform::dialogs::MsgBox(LoadResString(1125) + QLatin1Char(' ') + LoadResString(1079),
                              platform::dialogs::vbOKOnly);
    if (qobject_cast<KRPQNConfig *>(ui::Forms::ActiveForm()))
        ui::unload<KRPQNConfig>();
    if (qobject_cast<KRPPresentVX300Data *>(ui::Forms::ActiveForm()))
        ui::unload<KRPPresentVX300Data>();
    if (qobject_cast<KRPUpdater *>(ui::Forms::ActiveForm()))
        ui::unload<KRPUpdater>();
    if (TimerReceive)
        TimerReceive->setEnabled(false);
}

namespace {
int abortCount = 0;
}

int KRPDialog::abortsPressed()
{
    return abortCount;
}

void KRPDialog::Abort_Click()
{
    ++abortCount;
    ++linkEndNotices_;
    comms::Summary_Retry = false;
    Abort_Flag = QStringLiteral("Yes");
    comms::Redial_Wait = false;
    if (VXInstrument && VXInstrument->portOpen()) {
        VXInstrument->setOutBufferCount(0);
        VXInstrument->setPortOpen(false);
    }
    if (common::Settings_Cache.VXType == QLatin1String("VX200"))
        if (auto *t = ui::formIfLoaded<KRPTerm>())
            t->showLinkState(false);
    if (auto *w = ui::formIfLoaded<KRPPresentVX300Data>(); w && w->Visible())
        Forms::KRPAddressBook().Network_Entry = false;
    Unload();
}

bool KRPDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: the button's destructor still sends events,
    // and a QPointer<QPushButton> would cast an object that is no longer one.
    if (watched == abortButton_ && event->type() == QEvent::FocusOut) {
        // Only a focus the user moved away; handled once the move is over.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason ||
            why == Qt::BacktabFocusReason || why == Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { Abort_LostFocus(); });
    }
    return Form::eventFilter(watched, event);
}

void KRPDialog::Abort_LostFocus()
{
    // The link window stays in front of the windows that talk to the
    // instrument through it.
    if (!isLoaded() || !Visible())
        return;
    ui::Form *active = ui::Forms::ActiveForm();
    if (!qobject_cast<KRPQNConfig *>(active) && !qobject_cast<KRPPresentVX300 *>(active) &&
        !qobject_cast<KRPPresentVX300Data *>(active))
        return;
    ui::Forms::activate(this);
    raise();
    activateWindow();
    if (Abort)
        Abort->setFocus();
}

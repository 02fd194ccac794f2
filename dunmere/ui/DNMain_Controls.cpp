#include "dunmere/ui/DNMain.h"

#include "common/Texts.h"
#include "common/calldb/CallDb.h"
#include "dunmere/CallCycle.h"
#include "dunmere/CallEditor.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/CustomerEntry.h"
#include "dunmere/Schedule.h"
#include "dunmere/ui/PullCustomer.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "vxfile/vexal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QMetaObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// Steps installed in place of the window's own automated system.
std::optional<CallerSteps> &installedSteps()
{
    static std::optional<CallerSteps> s;
    return s;
}

std::function<int(const QString &)> &documentOpener()
{
    static std::function<int(const QString &)> open = platform::shell::ShellOpen;
    return open;
}

const QString None = QStringLiteral("NONE");
const QString Yes = QStringLiteral("Yes");

// Height and width the window takes back after a maximise, twips.
constexpr int RestoredHeight = 11550;
constexpr int RestoredWidth = 7665;

QStringList numbers(std::initializer_list<int> values, int width = 0)
{
    QStringList list;
    for (int v : values)
        list << QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    return list;
}

QStringList range(int from, int to, int width = 0)
{
    QStringList list;
    for (int v = from; v <= to; ++v)
        list << QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    return list;
}

template <class T>
T *indexed(QWidget *parent, const char *name, int index)
{
    T *w = ui::makeControl<T>(parent, QString::fromLatin1(name));
    w->setProperty("Index", index);
    return w;
}

QComboBox *listBox(QWidget *parent, const QString &name, const QStringList &items, bool editable = true)
{
    auto *box = ui::makeControl<QComboBox>(parent, name);
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

// The hour box takes an hour of the day as two digits: "00" to "23"; a lone
// digit is written with its leading zero as the box is left.
class HourValidator : public QRegularExpressionValidator {
public:
    explicit HourValidator(QObject *parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[01][0-9]|2[0-3]")), parent)
    {
    }
    State validate(QString &input, int &pos) const override
    {
        if (input.size() == 1 && input[0].isDigit()) return Intermediate;
        return QRegularExpressionValidator::validate(input, pos);
    }
    void fixup(QString &input) const override
    {
        if (input.size() == 1 && input[0].isDigit()) input.prepend(QLatin1Char('0'));
    }
};

QString versionText()
{
    const QStringList parts = QStringLiteral(DUNMERE_VERSION).split(QLatin1Char('.'));
    return QStringLiteral("v. %1.%2.%3 ").arg(parts.value(0), parts.value(1), parts.value(2));
}

using dunmere::Align;
using dunmere::Box;
using dunmere::Control;
using dunmere::Timer;

// The window's controls as the call steps write them. A control already destroyed (the
// window unloading under a running call) takes nothing, and the port is then a closed one.
class WindowView final : public dunmere::CallerView {
public:
    explicit WindowView(DNMain &w) : w_(w) {}

    QString text(Box b) const override { return box(b) ? box(b)->text() : QString(); }
    void setText(Box b, const QString &text) override
    {
        if (QLineEdit *e = box(b)) e->setText(text);
    }
    void setBackColour(Box b, std::uint32_t colour) override
    {
        if (QLineEdit *e = box(b)) {
            ui::setBackColor(e, ui::ColorNumber(colour));
            ui::setForeColor(e, ui::ColorNumber(dunmere::colour::textOn(colour)));
        }
    }
    void setAlignment(Box b, Align a) override
    {
        if (QLineEdit *e = box(b)) e->setAlignment(a == Align::Left ? Qt::AlignLeft : Qt::AlignCenter);
    }
    void repaint(Box b) override
    {
        if (QLineEdit *e = box(b)) e->repaint();
    }
    void setEnabled(Control c, bool on) override
    {
        if (QWidget *widget = control(c)) widget->setEnabled(on);
    }
    dunmere::CallerLog &log() override { return w_.log; }

    void arm(Timer t, int intervalMs) override
    {
        if (ui::VbTimer *timer = this->timer(t)) {
            timer->setEnabled(false);
            timer->setInterval(intervalMs);
            timer->setEnabled(true);
        }
    }
    void stop(Timer t) override
    {
        if (ui::VbTimer *timer = this->timer(t)) timer->setEnabled(false);
    }
    bool enabled(Timer t) const override
    {
        const ui::VbTimer *timer = this->timer(t);
        return timer && timer->Enabled();
    }

    QString portText() const override { return w_.AutoCOM ? w_.AutoCOM->currentText() : QString(); }
    QString speedText() const override { return w_.AutoSpeed ? w_.AutoSpeed->currentText() : QString(); }
    QString modemInit() const override { return w_.ModemInInit ? w_.ModemInInit->text() : QString(); }
    QString retryMinText() const override { return w_.RetryMin ? w_.RetryMin->currentText() : QString(); }
    bool useSerial() const override { return w_.UseSerial && w_.UseSerial->isChecked(); }
    bool configurationShown() const override { return w_.Frame3 && !w_.Frame3->isHidden(); }
    serial::CommPort &port() override { return w_.VXInstrument ? *w_.VXInstrument : closed_; }

    void pump() override
    {
        vb::DoEvents();
        if (w_.VXInstrument && w_.VXInstrument->portOpen()) w_.VXInstrument->pollNow();
    }

private:
    QLineEdit *box(Box b) const
    {
        switch (b) {
        case Box::Action: return w_.txtAction;
        case Box::Next: return w_.txtNext;
        case Box::Clock: return w_.GraphTimeSet;
        }
        return nullptr;
    }
    QWidget *control(Control c) const
    {
        switch (c) {
        case Control::Config: return w_.cmdConfig;
        case Control::KillLog: return w_.cmdKillLog;
        case Control::ViewLog: return w_.cmdViewLog;
        case Control::Status: return w_.cmdStatus;
        case Control::TestModem: return w_.cmdTestModem;
        case Control::AutoCOM: return w_.AutoCOM;
        case Control::AutoSpeed: return w_.AutoSpeed;
        case Control::RetryMin: return w_.RetryMin;
        case Control::ModemInInit: return w_.ModemInInit;
        }
        return nullptr;
    }
    ui::VbTimer *timer(Timer t) const
    {
        switch (t) {
        case Timer::Watchdog: return w_.Timer1;
        case Timer::Call: return w_.TimerCall;
        case Timer::Carrier: return w_.TimerCarrier;
        }
        return nullptr;
    }

    DNMain &w_;
    serial::CommPort closed_;
};

} // namespace

DNMain::DNMain()
    : Form(QStringLiteral("DNMain")),
      view_(std::make_unique<WindowView>(*this)),
      cycle_(std::make_unique<dunmere::CallCycle>(*view_)),
      Last_Reread_Time(cycle_->Last_Reread_Time),
      Modem_Found(cycle_->state().Modem_Found),
      Outbound_Active(cycle_->state().Outbound_Active),
      Inbound_Active(cycle_->state().Inbound_Active)
{
}
DNMain::~DNMain() = default;

void DNMain::setCallerSteps(CallerSteps s)
{
    const bool empty = !s.Test_Modem && !s.OffOn && !s.Reset_Modem && !s.BuildCallArray && !s.endCalls;
    installedSteps() = empty ? std::nullopt : std::optional<CallerSteps>(std::move(s));
}

CallerSteps DNMain::activeSteps()
{
    if (installedSteps())
        return *installedSteps();
    dunmere::CallCycle &c = *cycle_;
    return {[&c] { return c.caller.Test_Modem(); }, [&c](bool on) { c.OffOn(on); },
            [&c] { c.caller.Reset_Modem(); }, [&c] { c.BuildCallArray(); }, [&c] { c.endCalls(); }};
}

// The timers and the port's events run the automated system. A call keeps the window
// busy: closing it meanwhile hangs up, and the controls go once the call has returned.
void DNMain::connectCallEvents()
{
    const auto busy = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] {
            ui::Form::BusyScope scope(*this, [this] {
                if (const auto end = activeSteps().endCalls) end();
            });
            handler();
        };
    };
    Timer1->Timer = [this] { cycle_->Timer1_Timer(); };
    TimerCall->Timer = busy([this] { cycle_->TimerCall_Timer(); });
    Timer2->Timer = [this] { cycle_->Timer2_Timer(); };
    TimerCarrier->Timer = [this] { cycle_->TimerCarrier_Timer(); };
    // The event's code is read when it comes; it is handled from the event loop.
    connect(VXInstrument, &serial::CommPort::OnComm, this, [this, busy] {
        const int code = VXInstrument->commEvent();
        QMetaObject::invokeMethod(this, busy([this, code] { cycle_->VXInstrument_OnComm(code); }),
                                  Qt::QueuedConnection);
    });
}

void DNMain::setDocumentOpener(std::function<int(const QString &)> opener)
{
    documentOpener() = opener ? std::move(opener) : platform::shell::ShellOpen;
}

// ---------------------------------------------------------------------------------------
// Controls

void DNMain::buildControls()
{
    setCaption(QStringLiteral("Dunmere"));
    auto *layout = new QVBoxLayout(this);
    // The window keeps the size it is given; the frames share it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    txtAction = ui::makeControl<QLineEdit>(this, QStringLiteral("txtAction"));
    txtAction->setText(QStringLiteral("Idle"));
    txtAction->setAlignment(Qt::AlignCenter);
    ui::setBackColor(txtAction, draw::Orange);
    GraphTimeSet = ui::makeControl<QLineEdit>(this, QStringLiteral("GraphTimeSet"));
    GraphTimeSet->setAlignment(Qt::AlignCenter);
    layout->addWidget(txtAction);
    layout->addWidget(GraphTimeSet);

    buildConfigFrame();
    buildModemFrame();
    buildAutoCallsFrame();
    // The editor frame lies over the modem and call frames while it is shown.
    auto *area = new QWidget(this);
    auto *stack = new QStackedLayout(area);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *normal = new QWidget(area);
    auto *normalLayout = new QVBoxLayout(normal);
    normalLayout->setContentsMargins(0, 0, 0, 0);
    normalLayout->addWidget(Frame2);
    normalLayout->addWidget(Frame1, 1);
    stack->addWidget(normal);
    stack->addWidget(Frame3);
    stack->setCurrentWidget(Frame3);
    Frame3->setAutoFillBackground(true);
    Frame3->setVisible(false);
    layout->addWidget(area, 1);

    Picture1 = ui::makeControl<QFrame>(this, QStringLiteral("Picture1"));
    auto *labels = new QHBoxLayout(Picture1);
    Label2 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Version Info"));
    Label4 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label4"));
    Label4->setVisible(false);
    labels->addWidget(Label2);
    labels->addWidget(Label4);
    layout->addWidget(Picture1);

    // The hidden state boxes and the bound boxes behind the check boxes.
    for (auto [box, name] : {std::pair{&txtPrevSerial, "txtPrevSerial"}, {&txtPrevLoc, "txtPrevLoc"},
                             {&txtPrevCust, "txtPrevCust"}, {&txtPCCheck, "txtPCCheck"},
                             {&txtPostings, "txtPostings"}, {&txtFirmware, "txtFirmware"},
                             {&txtHangYN, "txtHangYN"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        (*box)->setVisible(false);
    }
    Data1->bind(txtPostings, QStringLiteral("Notifications"));
    Data1->bind(txtFirmware, QStringLiteral("Firmware"));
    Data1->bind(txtHangYN, QStringLiteral("SendHangYN"));

    VXInstrument = new serial::CommPort(this);
    VXInstrument->setObjectName(QStringLiteral("VXInstrument"));
    Timer1 = new ui::VbTimer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(0);
    Timer1->setEnabled(true);
    TimerCall = new ui::VbTimer(this, QStringLiteral("TimerCall"));
    TimerCall->setInterval(15000);
    TimerCall->setEnabled(false);
    Timer2 = new ui::VbTimer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(65000);
    Timer2->setEnabled(false);
    TimerCarrier = new ui::VbTimer(this, QStringLiteral("TimerCarrier"));
    TimerCarrier->setInterval(10000);
    TimerCarrier->setEnabled(false);
    connectCallEvents();

    log.setChanged([this] {
        if (txtLog)
            txtLog->setPlainText(log.text());
    });
    Move(Left(), Top(), RestoredWidth, RestoredHeight);
}

void DNMain::buildConfigFrame()
{
    Frame3 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame3"));
    Frame3->setTitle(QStringLiteral("Configure Calls"));
    Frame3->setVisible(false);
    auto *grid = new QGridLayout(Frame3);

    Data1 = ui::makeControl<ui::DataControl>(Frame3, QStringLiteral("Data1"));
    Data1->setCaption(QStringLiteral("Graphs configured for AutoCall"));
    Data1->setRecordSource(calldb::CallsTable);
    Data1->setRefusalCheck(dunmere::refusalText);
    connect(Data1, &ui::DataControl::Reposition, this, [this] { Data1_Reposition(); });
    connect(Data1, &ui::DataControl::MouseDown, this, [this] { Data1_MouseDown(); });
    grid->addWidget(Data1, 0, 0, 1, 4);

    buildEditorFields(Frame3);

    Frame4 = ui::makeControl<QGroupBox>(Frame3, QStringLiteral("Frame4"));
    Frame4->setTitle(QStringLiteral("Notification"));
    buildNotificationFrame(Frame4);

    // The editor's field rows: label or button, box.
    int row = 1;
    const auto addRow = [&](QWidget *caption, QWidget *box, QWidget *extra = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1, 1, extra ? 1 : 3);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(Label1[0], Text1[0]);
    addRow(Label1[1], Text1[1], Command2);
    addRow(cmdNextCall, Text1[2]);
    addRow(Label1[3], Text1[3]);
    addRow(Label1[6], Text1[6]);
    addRow(Label1[7], Combo1[0]);
    addRow(Label1[8], Combo1[1]);
    addRow(Label1[2], CDelay);
    addRow(Label1[4], TDelay);
    addRow(Label1[5], DialRetries);
    addRow(Label1[9], ModemInit);
    grid->addWidget(CheckFirmware, row, 0, 1, 2);
    grid->addWidget(cmdHangYN, row++, 2, 1, 2);
    grid->addWidget(Frame4, row++, 0, 1, 4);
    grid->addWidget(cmdAdd, row, 0);
    grid->addWidget(cmdRemove, row, 1);
    grid->addWidget(Command4, row, 2);
    grid->addWidget(cmdReturn, row++, 3);
    grid->addWidget(Calendar1, 1, 1, row - 1, 3);
    Calendar1->raise();
}

void DNMain::buildEditorFields(QGroupBox *frame)
{
    const char *captions[] = {"Serial #:", "Events stored to folder:", "Communications Delay:",
                              "Phone #:", "Timeout Delay:", "Dial Retries:", "Unlock Code:",
                              "Call Frequency:", "On Hour:", "Modem Init String:",
                              "Title for this Location:"};
    for (int i = 0; i < int(Label1.size()); ++i) {
        Label1[i] = indexed<QLabel>(frame, "Label1", i);
        Label1[i]->setText(QString::fromLatin1(captions[i]));
    }
    for (int i = 0; i < int(Text1.size()); ++i) {
        Text1[i] = indexed<QLineEdit>(frame, "Text1", i);
        Text1[i]->installEventFilter(this);
        fieldBoxes_[i] = Text1[i];
    }
    Text1[2]->setReadOnly(true);
    Text1[6]->setEchoMode(QLineEdit::Password);  // the unlock code is never shown

    Combo1[0] = listBox(frame, QStringLiteral("Combo1"),
                        {QStringLiteral("<Disabled>"), QStringLiteral("Hourly"), QStringLiteral("Daily"),
                         QStringLiteral("Weekly"), QStringLiteral("Monthly")});
    Combo1[1] = listBox(frame, QStringLiteral("Combo1"), range(0, 23, 2));
    Combo1[1]->setValidator(new HourValidator(Combo1[1]));
    Combo1[0]->setProperty("Index", 0);
    Combo1[1]->setProperty("Index", 1);
    CDelay = listBox(frame, QStringLiteral("CDelay"), range(1, 9) + numbers({10, 15, 20, 30, 40, 50, 60, 90}));
    TDelay = listBox(frame, QStringLiteral("TDelay"), numbers({30, 60}));
    DialRetries = listBox(frame, QStringLiteral("DialRetries"), range(1, 9));
    ModemInit = listBox(frame, QStringLiteral("ModemInit"), {});

    const std::pair<QWidget *, const char *> bound[] = {
        {Text1[0], "GraphSerial"}, {Text1[1], "GraphFolder"}, {Text1[2], "CallDate"},
        {Text1[3], "GraphPhone"},  {Text1[4], "CustCode"},    {Text1[6], "UnlockCode"},
        {Combo1[0], "CallFRQ"},    {Combo1[1], "CallHour"},   {CDelay, "CDelay"},
        {TDelay, "TDelay"},        {ModemInit, "ModemINIT"},  {DialRetries, "DialRetry"}};
    for (auto [box, field] : bound) {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            Data1->bind(line, QString::fromLatin1(field));
        else
            Data1->bind(qobject_cast<QComboBox *>(box), QString::fromLatin1(field));
    }

    Calendar1 = ui::makeControl<QCalendarWidget>(frame, QStringLiteral("Calendar1"));
    Calendar1->setVisible(false);
    connect(Calendar1, &QCalendarWidget::clicked, this, [this] { Calendar1_Click(); });
    cmdNextCall = ui::makeControl<QPushButton>(frame, QStringLiteral("cmdNextCall"));
    cmdNextCall->setText(QStringLiteral("Next Call:"));
    connect(cmdNextCall, &QPushButton::clicked, this, [this] {
        Calendar1->setVisible(true);
        Calendar1->raise();
    });

    const auto button = [frame, this](QPointer<QPushButton> &b, const char *name, const char *text,
                                      void (DNMain::*handler)()) {
        b = ui::makeControl<QPushButton>(frame, QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        connect(b, &QPushButton::clicked, this, handler);
    };
    button(Command2, "Command2", "Browse", &DNMain::Command2_Click);
    button(cmdAdd, "cmdAdd", "Add", &DNMain::cmdAdd_Click);
    button(cmdRemove, "cmdRemove", "Remove", &DNMain::cmdRemove_Click);
    button(Command4, "Command4", "Browse Graphs", &DNMain::Command4_Click);
    button(cmdReturn, "cmdReturn", "Return to AutoCall", &DNMain::cmdReturn_Click);

    CheckFirmware = ui::makeControl<QCheckBox>(frame, QStringLiteral("CheckFirmware"));
    CheckFirmware->setText(QStringLiteral("Download New Events only"));
    connect(CheckFirmware, &QCheckBox::toggled, this, [this] { CheckFirmware_Click(); });
    cmdHangYN = ui::makeControl<QCheckBox>(frame, QStringLiteral("cmdHangYN"));
    cmdHangYN->setText(QStringLiteral("Send Hangup command"));
    connect(cmdHangYN, &QCheckBox::toggled, this, [this] { cmdHangYN_Click(); });
}

void DNMain::buildNotificationFrame(QGroupBox *frame)
{
    auto *grid = new QGridLayout(frame);
    Command1 = ui::makeControl<QPushButton>(frame, QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("Customer Code:"));
    connect(Command1, &QPushButton::clicked, this, &DNMain::Command1_Click);
    Text1[4]->setParent(frame);
    Text1[5]->setParent(frame);
    Label1[10]->setParent(frame);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1[4], 0, 1, 1, 2);
    grid->addWidget(Label1[10], 1, 0);
    grid->addWidget(Text1[5], 1, 1, 1, 2);

    Check1 = ui::makeControl<QCheckBox>(frame, QStringLiteral("Check1"));
    Check1->setText(QStringLiteral("Web Posting"));
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    const char *pair[] = {"SMS", "Email"};
    for (int i = 0; i < 2; ++i) {
        Check2[i] = indexed<QCheckBox>(frame, "Check2", i);
        Check2[i]->setText(QString::fromLatin1(pair[i]));
        // A click by mouse or by the space key; not a change made by the record view.
        connect(Check2[i], &QCheckBox::clicked, this, [this, i] { Check2_MouseUp(i); });
    }
    Command3 = ui::makeControl<QPushButton>(frame, QStringLiteral("Command3"));
    Command3->setText(QStringLiteral("Path"));
    connect(Command3, &QPushButton::clicked, this, &DNMain::Command3_Click);
    grid->addWidget(Check1, 2, 0);
    grid->addWidget(Check2[0], 2, 1);
    grid->addWidget(Check2[1], 2, 2);
    grid->addWidget(Command3, 2, 3);

    Frame5 = ui::makeControl<QGroupBox>(frame, QStringLiteral("Frame5"));
    auto *units = new QHBoxLayout(Frame5);
    const char *unitNames[] = {"Imperial", "Metric"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = indexed<QRadioButton>(Frame5, "Option2", i);
        Option2[i]->setText(QString::fromLatin1(unitNames[i]));
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_MouseUp(i); });
        units->addWidget(Option2[i]);
    }
    grid->addWidget(Frame5, 3, 0, 2, 1);
    const char *levelNames[] = {"PPV", "Air (dB)", "Notification Levels"};
    for (int i = 0; i < 3; ++i) {
        Label5[i] = indexed<QLabel>(frame, "Label5", i);
        Label5[i]->setText(QString::fromLatin1(levelNames[i]));
    }
    grid->addWidget(Label5[2], 3, 1, 1, 2);
    for (int i = 0; i < 2; ++i) {
        Text2[i] = indexed<QLineEdit>(frame, "Text2", i);
        grid->addWidget(Label5[i], 4, 1 + 2 * i);
        grid->addWidget(Text2[i], 4, 2 + 2 * i);
    }
    Data1->bind(Text2[0], QStringLiteral("NotifPPV"));
    Data1->bind(Text2[1], QStringLiteral("NotifAir"));
}

void DNMain::buildModemFrame()
{
    Frame2 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    Frame2->setTitle(QStringLiteral("Modem Configuration"));
    auto *grid = new QGridLayout(Frame2);
    AutoCOM = listBox(Frame2, QStringLiteral("AutoCOM"), {});
    AutoSpeed = listBox(Frame2, QStringLiteral("AutoSpeed"), numbers({9600, 19200, 38400}));
    RetryMin = listBox(Frame2, QStringLiteral("RetryMin"), range(1, 15));
    ModemInInit = ui::makeControl<QLineEdit>(Frame2, QStringLiteral("ModemInInit"));
    connect(AutoCOM, &QComboBox::activated, this, [this] { AutoCOM_Click(); });
    connect(AutoSpeed, &QComboBox::activated, this, [this] { AutoSpeed_Click(); });
    connect(RetryMin, &QComboBox::activated, this, [this] { RetryMin_Click(); });
    connect(ModemInInit, &QLineEdit::textEdited, this, [this] { ModemInInit_Change(); });
    ModemInInit->installEventFilter(this);
    modemInitBox_ = ModemInInit;
    cmdTestModem = ui::makeControl<QPushButton>(Frame2, QStringLiteral("cmdTestModem"));
    cmdTestModem->setText(QStringLiteral("Test Modem"));
    connect(cmdTestModem, &QPushButton::clicked, this, &DNMain::cmdTestModem_Click);

    const std::pair<const char *, QWidget *> rows[] = {
        {"Port", AutoCOM}, {"Speed", AutoSpeed}, {"Inbound Modem Init", ModemInInit},
        {"Outbound Retry Min", RetryMin}};
    int col = 0;
    for (auto [caption, box] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption), Frame2);
        grid->addWidget(label, 0, col);
        grid->addWidget(box, 1, col++);
    }
    grid->addWidget(cmdTestModem, 1, col);
}

void DNMain::buildAutoCallsFrame()
{
    Frame1 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    Frame1->setTitle(QStringLiteral("Auto Calls"));
    auto *grid = new QGridLayout(Frame1);
    const auto button = [this](QPointer<QPushButton> &b, const char *name, const char *text,
                               void (DNMain::*handler)()) {
        b = ui::makeControl<QPushButton>(Frame1, QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        connect(b, &QPushButton::clicked, this, handler);
    };
    button(cmdViewLog, "cmdViewLog", "View LOG", &DNMain::cmdViewLog_Click);
    button(cmdKillLog, "cmdKillLog", "Erase LOG", &DNMain::cmdKillLog_Click);
    button(cmdConfig, "cmdConfig", "Configure call DB", &DNMain::cmdConfig_Click);
    button(cmdStatus, "cmdStatus", "Graph Status", &DNMain::cmdStatus_Click);
    UseSerial = ui::makeControl<QCheckBox>(Frame1, QStringLiteral("UseSerial"));
    UseSerial->setText(QStringLiteral("Use graph serial # ?"));
    connect(UseSerial, &QCheckBox::clicked, this, [this] { UseSerial_Click(); });
    txtNext = ui::makeControl<QLineEdit>(Frame1, QStringLiteral("txtNext"));
    txtNext->setReadOnly(true);
    txtLog = ui::makeControl<QPlainTextEdit>(Frame1, QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    grid->addWidget(cmdViewLog, 0, 0);
    grid->addWidget(cmdKillLog, 0, 1);
    grid->addWidget(cmdConfig, 0, 2);
    grid->addWidget(cmdStatus, 0, 3);
    grid->addWidget(UseSerial, 1, 0, 1, 4);
    grid->addWidget(txtNext, 2, 0, 1, 4);
    grid->addWidget(txtLog, 3, 0, 1, 4);
}

// ---------------------------------------------------------------------------------------
// Start-up, settings and shutdown

void DNMain::Form_Load()
{
    closing_ = false;
    // Every start begins with a fresh automated system.
    cycle_->state() = dunmere::CallerState{};
    cycle_->schedule = dunmere::Schedule{};
    Label2->setText(versionText());
    showSiteCode();
    Last_Reread_Time = platform::clock::Now();
    Show();

    Data1->setDatabaseName(calldb::databasePath());
    const calldb::Result db = calldb::Check_DB();
    if (!db.ok) {
        // The file is not replaced: the start ends with the engine's reason.
        ui::MsgBox(db.error, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Dunmere"));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    Data1->Refresh();

    startVx300LibraryLog();
    QDir().mkpath(dunmere::callerTmpFolder());
    Get_Registry_Settings();

    Frame3->setVisible(true);
    QCoreApplication::processEvents();
    Frame3->setVisible(false);

    fillPortList();
    Modem_Found = activeSteps().Test_Modem ? activeSteps().Test_Modem() : false;
    if (activeSteps().OffOn)
        activeSteps().OffOn(Modem_Found);
    Timer2->setEnabled(true);
    GraphTimeSet->setText(dunmere::clockText(platform::clock::Now()));
}

void DNMain::startVx300LibraryLog()
{
    const QByteArray path =
        platform::fs::Paths::join(platform::fs::Paths::programFolder(), QStringLiteral("VANTADLL.LOG")).toLocal8Bit();
    InitVexalDll(path.constData());
    vexal_CloseLogFile();
    QFile::remove(QString::fromLocal8Bit(path));
    vexal_OpenLogFile(path.constData());
}

void DNMain::fillPortList()
{
    // Ports 1 to 16 that open; the port is left closed.
    for (int n = 1; n <= 16; ++n) {
        if (VXInstrument->portOpen())
            break;
        if (VXInstrument->setCommPort(n) && VXInstrument->setPortOpen(true)) {
            VXInstrument->setPortOpen(false);
            AutoCOM->addItem(QString::number(n));
        }
    }
    AutoCOM->setEditText(dunmere::readLineSettings().port);
}

void DNMain::Get_Registry_Settings()
{
    const dunmere::LineSettings s = dunmere::readLineSettings();
    AutoCOM->setEditText(s.port);
    AutoSpeed->setEditText(s.speed);
    RetryMin->setEditText(s.retryMin);
    ModemInInit->setText(s.modemInit);
    UseSerial->setChecked(dunmere::readUseSerial() != 0);
}

void DNMain::Set_Registry_Settings()
{
    dunmere::saveLineSettings({AutoCOM->currentText(), AutoSpeed->currentText(), RetryMin->currentText(),
                               ModemInInit->text()});
}

void DNMain::UseSerial_Click() { dunmere::saveUseSerial(UseSerial->isChecked() ? 1 : 0); }

void DNMain::ModemInInit_LostFocus()
{
    if (!Outbound_Active && !Inbound_Active && activeSteps().Reset_Modem)
        activeSteps().Reset_Modem();
}

void DNMain::cmdTestModem_Click()
{
    Modem_Found = activeSteps().Test_Modem ? activeSteps().Test_Modem() : false;
}

void DNMain::cmdHangYN_Click() { txtHangYN->setText(cmdHangYN->isChecked() ? Yes : QStringLiteral("No")); }

void DNMain::CheckFirmware_Click()
{
    txtFirmware->setText(CheckFirmware->isChecked() ? Yes : QStringLiteral("No"));
}

void DNMain::Command3_Click()
{
    const QString answer =
        ui::InputBox(QStringLiteral("Path for SMS files?"), QStringLiteral("SMS File Creator"), dunmere::readSmsPath());
    switch (dunmere::storeSmsPath(answer)) {
    case dunmere::SmsPathOutcome::Cancelled:
        ui::MsgBox(QStringLiteral("No action taken."), ui::vbOKOnly, QStringLiteral("Cancelled"));
        break;
    case dunmere::SmsPathOutcome::Saved:
        ui::MsgBox(QStringLiteral("Path saved."), ui::vbOKOnly, QStringLiteral("Success"));
        break;
    case dunmere::SmsPathOutcome::Created:
        ui::MsgBox(QStringLiteral("Folder created and path saved."), ui::vbOKOnly, QStringLiteral("Success"));
        break;
    case dunmere::SmsPathOutcome::Failed:
        ui::MsgBox(QStringLiteral("Could not create a folder with that path format. Please try again."),
                   ui::vbOKOnly, QStringLiteral("Path error!"));
        break;
    }
}

// The background service's web set-up may have given or taken the site code
// since the start: it is read at start-up and each time the editor opens.
void DNMain::showSiteCode()
{
    Site_Code = dunmere::readSiteCode();
    if (!Site_Code.isEmpty()) Label4->setText(QStringLiteral("Marrowby Site Code: ") + Site_Code);
    Label4->setVisible(!Site_Code.isEmpty());
    Check1->setEnabled(!Site_Code.isEmpty());
}

void DNMain::cmdConfig_Click()
{
    showSiteCode();
    // Records the calls added meanwhile (an instrument that called in) are shown too.
    Data1->Refresh();
    Calendar1->setVisible(false);
    Frame3->setVisible(true);
    GraphTimeSet->setVisible(false);
    TimerCall->setEnabled(false);
    Inbound_Active = false;
    Outbound_Active = false;
    if (VXInstrument->portOpen())
        VXInstrument->setPortOpen(false);
    Log(QStringLiteral("Entered configuration: ") + dunmere::dateAtTime());
}

void DNMain::cmdReturn_Click()
{
    // A record that cannot be saved keeps the editor open, the typed values in it.
    if (!Data1->Update())
        return;
    Data1->Refresh();
    Frame3->setVisible(false);
    GraphTimeSet->setVisible(true);
    if (!Modem_Found)
        return;
    if (VXInstrument->portOpen())
        VXInstrument->setPortOpen(false);
    VXInstrument->setCommPort(AutoCOM->currentText().toInt());
    VXInstrument->setSettings(AutoSpeed->currentText() + QStringLiteral(",N,8,1"));
    VXInstrument->setPortOpen(true);
    if (activeSteps().BuildCallArray)
        activeSteps().BuildCallArray();
    if (activeSteps().Reset_Modem)
        activeSteps().Reset_Modem();
}

void DNMain::cmdViewLog_Click()
{
    if (!dunmere::copyLogToReadCopy()) {
        ui::MsgBox(common::LoadResString(1352) + QStringLiteral(": ") + dunmere::logFilePath(), ui::vbOKOnly,
                   common::LoadResString(1353));
        return;
    }
    const int result = documentOpener()(dunmere::logReadCopyPath());
    if (result == platform::shell::ShellNoAssociation)
        ui::MsgBox(common::LoadResString(1597) + QStringLiteral(": ") + dunmere::logReadCopyPath(), ui::vbOKOnly,
                   common::LoadResString(1598));
    else if (result == platform::shell::ShellFileNotFound)
        ui::MsgBox(common::LoadResString(1352) + QStringLiteral(": ") + dunmere::logReadCopyPath(), ui::vbOKOnly,
                   common::LoadResString(1353));
}

void DNMain::cmdKillLog_Click()
{
    if (ui::MsgBox(QStringLiteral("Kill the log on DISK & SCREEN?"), ui::vbYesNo, QStringLiteral("Remove log trace"))
        != ui::vbYes)
        return;
    dunmere::eraseLogFile();
    log.clear();
}

void DNMain::changeEvent(QEvent *event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (WindowState() == ui::vbMaximized)
        QTimer::singleShot(0, this, [this] { Form_Resize(); });
    else if (WindowState() == ui::vbNormal && restoreSize_)
        // The window system puts the old size back after the state change: the size follows it.
        QTimer::singleShot(0, this, [this] {
            restoreSize_ = false;
            setHeight(RestoredHeight);
            setWidth(RestoredWidth);
        });
}

void DNMain::Form_Resize()
{
    if (WindowState() != ui::vbMaximized)
        return;
    AutoCOM->setEnabled(true);
    AutoSpeed->setEnabled(true);
    restoreSize_ = true;
    setVbWindowState(ui::vbNormal);
}

void DNMain::Form_Unload(int &cancel)
{
    (void)cancel;
    closing_ = true;
    // A running call hangs up and its waits end; then the settings are kept.
    if (activeSteps().endCalls)
        activeSteps().endCalls();
    Set_Registry_Settings();
}

// ---------------------------------------------------------------------------------------
// The call record editor

bool DNMain::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    // Compared as plain objects: a box's destructor still sends events, and a
    // QPointer<QLineEdit> would cast an object that is no longer one.
    if ((in || out) && !closing_) {
        if (watched == modemInitBox_ && out)
            ModemInInit_LostFocus();
        for (int i = 0; i < int(fieldBoxes_.size()); ++i) {
            if (watched != fieldBoxes_[i])
                continue;
            if (in)
                Text1_GotFocus(i);
            else
                Text1_LostFocus(i);
        }
    }
    return Form::eventFilter(watched, event);
}

void DNMain::Text1_GotFocus(int index)
{
    Data1->setEnabled(false);
    if (index == 0)
        txtPrevSerial->setText(Text1[0]->text());
    if (index == 1)
        txtPrevLoc->setText(Text1[1]->text());
    if (index == 4 && txtPCCheck->text().isEmpty())
        txtPrevCust->setText(Text1[4]->text());
    txtPCCheck->clear();
}

void DNMain::Text1_LostFocus(int index)
{
    Text1[index]->setText(Text1[index]->text().toUpper());
    switch (index) {
    case 0: serialLostFocus(); break;
    case 1: folderLostFocus(); break;
    case 4: customerLostFocus(); break;
    case 5: titleLostFocus(); break;
    default: break;
    }
    Data1->setEnabled(true);
}

void DNMain::serialLostFocus()
{
    const QString serial = Text1[0]->text();
    if (serial == txtPrevSerial->text() || !calldb::Find_Graph_Serial(serial).found)
        return;
    ui::MsgBox(QStringLiteral("Click to key another serial number, or accept a newly calculated one."), ui::vbOKOnly,
               QStringLiteral("Duplicate serial number!"));
    Text1[0]->setText(dunmere::firstFreePlaceholderSerial());
}

void DNMain::folderLostFocus()
{
    const QString folder = dunmere::correctFolder(Text1[1]->text());
    Text1[1]->setText(folder);
    dunmere::MakeNewUserFolder(folder);
    const std::optional<dunmere::Location> location = dunmere::findLocation(folder);
    if (!location) {
        if (Text1[4]->text().isEmpty())
            Text1[4]->setText(None);
        dunmere::addLocation(folder, dunmere::NoLocationTitle, Text1[4]->text());
        return;
    }
    if (location->custCode.toUpper() != Text1[4]->text().toUpper() && Text1[4]->text() != None) {
        ui::MsgBox(QStringLiteral("This location is already assigned to customer: ") + location->custCode,
                   ui::vbOKOnly, QStringLiteral("Linking error!"));
        Text1[1]->setText(txtPrevLoc->text());
    }
}

void DNMain::customerLostFocus()
{
    const dunmere::CustomerEntered entered = dunmere::enterCustomer(
        {Text1[4]->text(), txtPrevCust->text(), Text1[0]->text(), Text1[1]->text(), Option2[0]->isChecked()});
    if (entered.refusal == dunmere::CustomerRefusal::NotOneWord) {
        Text1[4]->setText(entered.code);
        ui::MsgBox(QStringLiteral("Customer/User names must be one word without spaces (i.e. 'TREMLOG' not 'TREM LOG'."),
                   ui::vbOKOnly, QStringLiteral("Error!"));
        return;
    }
    if (entered.refusal == dunmere::CustomerRefusal::FolderTaken)
        ui::MsgBox(QStringLiteral("Customer ") + entered.refusedCode
                       + QStringLiteral(" cannot be assigned - this location stores additional graphs for customer: ")
                       + entered.code,
                   ui::vbOKOnly, QStringLiteral("Linking error!"));
    Text1[4]->setText(entered.code);
    setCustomerGroupEnabled(entered.customerSet);
    if (entered.customerSet) {
        if (!Site_Code.isEmpty())
            Check1->setVisible(true);
    } else {
        Text1[5]->clear();
        Check1->setVisible(false);
    }
}

void DNMain::titleLostFocus()
{
    if (Text1[5]->text().isEmpty())
        Text1[5]->setText(dunmere::NoLocationTitle);
    const QString folder = Text1[1]->text();
    if (dunmere::findLocation(folder))
        dunmere::setLocationTitle(folder, Text1[5]->text());
    else
        dunmere::addLocation(folder.toUpper(), Text1[5]->text().toUpper(), Text1[4]->text().toUpper());
}

void DNMain::setCustomerGroupEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Text1[5], Label1[10], Check2[0], Check2[1], Option2[0],
                                                       Option2[1], Label5[0], Label5[1], Text2[0], Text2[1]})
        w->setEnabled(on);
}

void DNMain::Data1_Reposition()
{
    if (Data1->hasCurrentRow()) {
        Data1->setCaption(QStringLiteral("Graph: ") + Text1[0]->text());
        CheckFirmware->setChecked(txtFirmware->text() == Yes);
        cmdHangYN->setChecked(txtHangYN->text() == Yes);
        Check2[0]->setChecked(false);
        Check2[1]->setChecked(false);
        const dunmere::NotificationView v = dunmere::viewNotifications(txtPostings->text(), Text1[4]->text());
        if (v.code != txtPostings->text())
            txtPostings->setText(v.code);
        Check1->setChecked(v.webPosting);
        Check2[0]->setChecked(v.sms);
        Check2[1]->setChecked(v.email);
        Command3->setEnabled(v.pathEnabled);
    }
    if (Text1[1]->text().isEmpty())
        Text1[1]->setText(dunmere::EmptyFolderText);
    const QString customer = Text1[4]->text();
    if (customer.isEmpty() || customer == None) {
        setCustomerGroupEnabled(false);
        Text1[5]->clear();
        Check1->setEnabled(false);
        return;
    }
    if (const std::optional<dunmere::Location> location = dunmere::findLocation(Text1[1]->text())) {
        Text1[5]->setText(location->title);
        if (const std::optional<QString> units = dunmere::customerUnits(customer)) {
            Option2[0]->setChecked(*units == QLatin1String("IN"));
            Option2[1]->setChecked(*units != QLatin1String("IN"));
        }
    } else {
        Text1[5]->setText(dunmere::NoLocationTitle);
    }
    if (!Site_Code.isEmpty()) {
        setCustomerGroupEnabled(true);
        Check1->setEnabled(true);
    }
}

void DNMain::Data1_MouseDown()
{
    if (Command1->isEnabled())
        Command1->setFocus();
}

void DNMain::Check1_Click() { txtPostings->setText(dunmere::withWebPosting(txtPostings->text(), Check1->isChecked())); }

void DNMain::Check2_MouseUp(int index)
{
    const dunmere::PairOutcome o =
        dunmere::afterPairClick(txtPostings->text(), index, Check2[0]->isChecked(), Check2[1]->isChecked());
    Check2[0]->setChecked(o.sms);
    Check2[1]->setChecked(o.email);
    Command3->setEnabled(o.pathEnabled);
    txtPostings->setText(o.code);
}

void DNMain::Option2_MouseUp(int index)
{
    const QString code = Text1[4]->text();
    if (dunmere::customerUnits(code))
        dunmere::setCustomerUnits(code, index == 0 ? QStringLiteral("IN") : QStringLiteral("MM"));
}

void DNMain::cmdAdd_Click()
{
    // Every field gets its default; the serial is the first free placeholder.
    QVariantMap values = calldb::newCallRecordValues();
    values.insert(QStringLiteral("GraphSerial"), dunmere::firstFreePlaceholderSerial());
    values.insert(QStringLiteral("GraphFolder"), dunmere::NewRecordFolder);
    if (!Data1->AddNew(values) || !Data1->MoveLast())
        return;
    CheckFirmware->setChecked(true);
    cmdHangYN->setChecked(true);
    Calendar1->setSelectedDate(platform::clock::Now().date());
    Calendar1_Click();
}

void DNMain::cmdRemove_Click()
{
    if (Data1->RecordCount() <= 1 || !Data1->hasCurrentRow())
        return;
    const QString folder = Text1[1]->text();
    if (!Data1->Delete())
        return;
    // Removing the first record shows the new first one.
    if (!Data1->MovePrevious() || !Data1->hasCurrentRow())
        Data1->MoveFirst();
    dunmere::freeLocationIfUnused(folder);
}

void DNMain::Calendar1_Click()
{
    Calendar1->setVisible(false);
    Text1[2]->setText(dunmere::callDateText(Calendar1->selectedDate()));
}

void DNMain::Command2_Click()
{
    const QString before = Text1[1]->text();
    const QString chosen =
        ui::BrowseFolder(QStringLiteral("Select a Folder"), platform::fs::Paths::root());
    Text1[1]->setText(chosen.isEmpty() ? before : dunmere::windowsFormOf(chosen));
    if (!chosen.isEmpty())
        Text1[1]->setFocus();
}

StatusFrame DNMain::statusFrame() const
{
    return {Height(), Picture1->geometry(), Label2->text(), Label4->text(), Label2->geometry(), Label4->geometry(),
            Frame1->y()};
}

void DNMain::openPullCustomer(const QString &mode, PullCustomer::Pick onPick)
{
    PullCustomer::open(mode, std::move(onPick), statusFrame());
}

void DNMain::applyCustomerPick(const QString &code)
{
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Z0-9]+$"));
    if (!lettersAndDigits.match(code).hasMatch()) {
        Text1[4]->setText(None);
        return;
    }
    txtPrevCust->setText(Text1[4]->text().toUpper());
    Text1[4]->setText(code);
    txtPCCheck->setText(QStringLiteral("Y"));
    Text1[4]->setFocus();
}

void DNMain::showPickedGraph(const QString &serial)
{
    // The grid read the table as it is now: so does the navigator before it looks.
    if (!Data1->Refresh())
        return;
    int found = -1;
    for (int i = 0; i < Data1->RecordCount() && found < 0; ++i)
        if (Data1->fieldText(i, QStringLiteral("GraphSerial")).toUpper() == serial)
            found = i;
    // The move shows the record's own fields through the bound boxes, and the record
    // view sets the flags and notification boxes from them.
    Data1->setAbsolutePosition(found);
}

void DNMain::Command1_Click()
{
    openPullCustomer(QStringLiteral("CustomerDB"), [this](const QString &code) { applyCustomerPick(code); });
}
void DNMain::Command4_Click()
{
    openPullCustomer(QStringLiteral("BrowseGraphs"), [this](const QString &serial) { showPickedGraph(serial); });
}
void DNMain::cmdStatus_Click() { openPullCustomer(QStringLiteral("BrowseStatus"), {}); }

// DNMain: its controls, built in their frames and bound to the call record.
#include "dunmere/ui/DNMain.h"

#include "common/calldb/CallDb.h"
#include "dunmere/CallEditor.h"
#include "dunmere/ui/DNMain_Parts.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

using dunmere::dnmain::RestoredHeight;
using dunmere::dnmain::RestoredWidth;

// A width pads with leading zeros, so 5 at width 2 gives "05"; the default width 0 adds none.
QStringList numbers(std::initializer_list<int> values, int width = 0)
{
    QStringList list;
    for (int v : values)
        list << QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    return list;
}

// Both ends are included: range(0, 23, 2) gives the 24 texts "00" to "23". A from above to gives
// an empty list.
QStringList range(int from, int to, int width = 0)
{
    QStringList list;
    for (int v = from; v <= to; ++v)
        list << QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    return list;
}

// The members of a control array share one object name and differ only in the "Index" property, so
// a search by name alone cannot tell them apart.
template <class T> T *indexed(QWidget *parent, const char *name, int index)
{
    T *w = ui::makeControl<T>(parent, QString::fromLatin1(name));
    w->setProperty("Index", index);
    return w;
}

QComboBox *listBox(QWidget *parent, const QString &name, const QStringList &items,
                   bool editable = true)
{
    auto *box = ui::makeControl<QComboBox>(parent, name);
    box->setEditable(editable);
    box->addItems(items);
    // Qt selects the first item when a list is added to an empty box. Clearing the choice keeps
    // the box blank until a record, a setting or the user fills it.
    box->setCurrentIndex(-1);
    return box;
}

// The hour box takes an hour of the day as two digits: "00" to "23"; a lone
// digit is written with its leading zero as the box is left.
class HourValidator : public QRegularExpressionValidator {
public:
    // The validator matches the whole text, so "19" and "23" pass and "24" is refused.
    explicit HourValidator(QObject *parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[01][0-9]|2[0-3]")),
                                      parent)
    {}
    State validate(QString &input, int &pos) const override
    {
        // No hour in the pattern begins with 3 to 9, so the base class would refuse such a digit
        // as it is typed. Intermediate lets a lone "7" stand until fixup completes it.
        if (input.size() == 1 && input[0].isDigit())
            return Intermediate;
        return QRegularExpressionValidator::validate(input, pos);
    }
    void fixup(QString &input) const override
    {
        // Qt calls fixup when editing ends on text that is not yet acceptable. "7" becomes "07",
        // which the pattern takes. The two digits matter because an hour key is the date followed
        // by the hour and is compared as text; one digit would make the key nine long.
        if (input.size() == 1 && input[0].isDigit())
            input.prepend(QLatin1Char('0'));
    }
};

} // namespace

// The order of the steps matters: the frames are built before the stack that holds them, Data1
// (made in buildConfigFrame) before the hidden boxes are bound to it, and the port and timers
// before their events are connected.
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
    // The default mode would hide the modem and call frames whenever the editor is the current
    // widget. StackAll leaves them shown and only changes which widget lies on top.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *normal = new QWidget(area);
    auto *normalLayout = new QVBoxLayout(normal);
    normalLayout->setContentsMargins(0, 0, 0, 0);
    normalLayout->addWidget(Frame2);
    // The stretch of 1 gives spare height to the call frame with its log, while the modem frame
    // keeps the height it needs.
    normalLayout->addWidget(Frame1, 1);
    stack->addWidget(normal);
    stack->addWidget(Frame3);
    // Making Frame3 current puts it above the normal view but also shows it, so it has to be
    // hidden after this call and not before.
    stack->setCurrentWidget(Frame3);
    // A group box does not fill its background by itself, and the frames beneath would show
    // through the editor.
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
    for (auto [box, name] : {std::pair{&txtPrevSerial, "txtPrevSerial"},
                             {&txtPrevLoc, "txtPrevLoc"},
                             {&txtPrevCust, "txtPrevCust"},
                             {&txtPCCheck, "txtPCCheck"},
                             {&txtPostings, "txtPostings"},
                             {&txtFirmware, "txtFirmware"},
                             {&txtHangYN, "txtHangYN"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        (*box)->setVisible(false);
    }
    // Only these three of the hidden boxes are bound to record fields. The three txtPrev boxes and
    // txtPCCheck are not bound, so a change of record does not fill them by itself.
    Data1->bind(txtPostings, QStringLiteral("Notifications"));
    Data1->bind(txtFirmware, QStringLiteral("Firmware"));
    Data1->bind(txtHangYN, QStringLiteral("SendHangYN"));

    VXInstrument = new serial::CommPort(this);
    VXInstrument->setObjectName(QStringLiteral("VXInstrument"));
    Timer1 = new ui::VbTimer(this, QStringLiteral("Timer1"));
    // This interval is only the starting value; the call steps set another through the view's arm,
    // where Timer1 goes by the name Watchdog.
    Timer1->setInterval(0);
    Timer1->setEnabled(true);
    TimerCall = new ui::VbTimer(this, QStringLiteral("TimerCall"));
    // Intervals are in milliseconds, so this is 15 seconds. The timer is left disabled until
    // something arms it.
    TimerCall->setInterval(15000);
    TimerCall->setEnabled(false);
    Timer2 = new ui::VbTimer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(65000);
    Timer2->setEnabled(false);
    TimerCarrier = new ui::VbTimer(this, QStringLiteral("TimerCarrier"));
    TimerCarrier->setInterval(10000);
    TimerCarrier->setEnabled(false);
    // Must follow the creation of the port and all four timers, because it uses those pointers
    // without checking them.
    connectCallEvents();

    log.setChanged([this] {
        // The log belongs to the window object and can be written to after the box is gone, hence
        // the check. Each change replaces the whole text, which also returns the box to its top.
        if (txtLog)
            txtLog->setPlainText(log.text());
    });
    // Only the size changes here; the window stays where it is.
    Move(Left(), Top(), RestoredWidth, RestoredHeight);
}

// Builds the editor in a fixed order: Data1 first, because the field boxes are bound to it as they
// are made, then the fields, then Frame4, which takes over three of those controls. Only then are
// they laid out in the grid.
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
    // A box spans columns 1 to 3 when it is alone in its row. With an extra control it keeps to
    // column 1 and the extra goes into column 2. Each call moves row on by one.
    const auto addRow = [&](QWidget *caption, QWidget *box, QWidget *extra = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1, 1, extra ? 1 : 3);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    // The indexes follow the control arrays and not the rows, so Label1[2] belongs to CDelay,
    // while Text1[2] has the cmdNextCall button as its caption. Text1[4], Text1[5] and Label1[10]
    // are left out because they sit in Frame4.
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
    // The eleven rows above leave row at 12. The two check boxes share row 12, Frame4 takes 13 and
    // the buttons 14, so the row is raised only with the last control of each.
    grid->addWidget(CheckFirmware, row, 0, 1, 2);
    grid->addWidget(cmdHangYN, row++, 2, 1, 2);
    grid->addWidget(Frame4, row++, 0, 1, 4);
    grid->addWidget(cmdAdd, row, 0);
    grid->addWidget(cmdRemove, row, 1);
    grid->addWidget(Command4, row, 2);
    grid->addWidget(cmdReturn, row++, 3);
    // row is 15 by now, so the calendar spans the 14 rows from 1 to 14 in columns 1 to 3, the same
    // cells as the boxes. It is hidden until cmdNextCall shows it.
    grid->addWidget(Calendar1, 1, 1, row - 1, 3);
    // Frame4 was made after the calendar and would otherwise lie on top of it.
    Calendar1->raise();
}

void DNMain::buildEditorFields(QGroupBox *frame)
{
    const char *captions[] = {
        "Serial #:",          "Events stored to folder:", "Communications Delay:",
        "Phone #:",           "Timeout Delay:",           "Dial Retries:",
        "Unlock Code:",       "Call Frequency:",          "On Hour:",
        "Modem Init String:", "Title for this Location:"};
    // The captions stand in index order. The loop runs to the size of Label1, so the list must
    // have at least as many entries, 11 at present.
    for (int i = 0; i < int(Label1.size()); ++i) {
        Label1[i] = indexed<QLabel>(frame, "Label1", i);
        Label1[i]->setText(QString::fromLatin1(captions[i]));
    }
    for (int i = 0; i < int(Text1.size()); ++i) {
        Text1[i] = indexed<QLineEdit>(frame, "Text1", i);
        Text1[i]->installEventFilter(this);
        // A plain address, good for comparing with the object an event came to. Unlike the
        // QPointer in Text1 it is not cleared when the box is destroyed, so it must not be
        // followed.
        fieldBoxes_[i] = Text1[i];
    }
    // Read-only stops typing but not setText, so the date can still be filled in by the program.
    Text1[2]->setReadOnly(true);
    Text1[6]->setEchoMode(QLineEdit::Password); // the unlock code is never shown

    // The last four words are the frequencies the schedule rules in Schedule.h name. "<Disabled>"
    // is none of them, so those rules leave such a record's call time unchanged; a changed
    // spelling here would have the same effect.
    Combo1[0] =
        listBox(frame, QStringLiteral("Combo1"),
                {QStringLiteral("<Disabled>"), QStringLiteral("Hourly"), QStringLiteral("Daily"),
                 QStringLiteral("Weekly"), QStringLiteral("Monthly")});
    Combo1[1] = listBox(frame, QStringLiteral("Combo1"), range(0, 23, 2));
    // The list only offers the hours; the box is editable, so typed text needs the validator too.
    Combo1[1]->setValidator(new HourValidator(Combo1[1]));
    // listBox does not set the "Index" property as indexed does, and both boxes are named Combo1.
    Combo1[0]->setProperty("Index", 0);
    Combo1[1]->setProperty("Index", 1);
    CDelay = listBox(frame, QStringLiteral("CDelay"),
                     range(1, 9) + numbers({10, 15, 20, 30, 40, 50, 60, 90}));
    TDelay = listBox(frame, QStringLiteral("TDelay"), numbers({30, 60}));
    DialRetries = listBox(frame, QStringLiteral("DialRetries"), range(1, 9));
    ModemInit = listBox(frame, QStringLiteral("ModemInit"), {});

    // Text1[5], the location's title, is missing from this table on purpose of the binding: it is
    // not tied to a field of the call record here.
    const std::pair<QWidget *, const char *> bound[] = {
        {Text1[0], "GraphSerial"}, {Text1[1], "GraphFolder"}, {Text1[2], "CallDate"},
        {Text1[3], "GraphPhone"},  {Text1[4], "CustCode"},    {Text1[6], "UnlockCode"},
        {Combo1[0], "CallFRQ"},    {Combo1[1], "CallHour"},   {CDelay, "CDelay"},
        {TDelay, "TDelay"},        {ModemInit, "ModemINIT"},  {DialRetries, "DialRetry"}};
    for (auto [box, field] : bound) {
        // The table holds plain widgets, so the cast picks the right form of bind. An entry that
        // is neither a line edit nor a combo box would reach bind as a null pointer.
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

    // The handlers take no arguments, so Qt drops the checked flag that clicked carries.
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
    // toggled also fires when the program changes the box, for example while a record is being
    // shown, so the handler runs without a click from the user. The same holds for cmdHangYN and
    // Check1.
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
    // These three were made in the editor frame together with the rest of their arrays. Moving
    // them to another parent keeps their bindings, index and event filter, which belong to the
    // objects themselves.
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
        // The two buttons share Frame5 as parent, so Qt lets only one be on at a time. clicked
        // comes from the user alone, so showing a customer's stored units does not run the
        // handler.
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_MouseUp(i); });
        units->addWidget(Option2[i]);
    }
    // Spans rows 3 and 4, beside the heading of the levels and the boxes below it.
    grid->addWidget(Frame5, 3, 0, 2, 1);
    const char *levelNames[] = {"PPV", "Air (dB)", "Notification Levels"};
    for (int i = 0; i < 3; ++i) {
        Label5[i] = indexed<QLabel>(frame, "Label5", i);
        Label5[i]->setText(QString::fromLatin1(levelNames[i]));
    }
    grid->addWidget(Label5[2], 3, 1, 1, 2);
    for (int i = 0; i < 2; ++i) {
        Text2[i] = indexed<QLineEdit>(frame, "Text2", i);
        // Label and box alternate along row 4: PPV takes columns 1 and 2, Air takes 3 and 4.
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
    // activated fires for the user's choice and not for setCurrentIndex, so filling these boxes
    // from the stored settings does not write the settings again.
    connect(AutoCOM, &QComboBox::activated, this, [this] { AutoCOM_Click(); });
    connect(AutoSpeed, &QComboBox::activated, this, [this] { AutoSpeed_Click(); });
    connect(RetryMin, &QComboBox::activated, this, [this] { RetryMin_Click(); });
    // textEdited likewise leaves out setText and reports only what the user changes.
    connect(ModemInInit, &QLineEdit::textEdited, this, [this] { ModemInInit_Change(); });
    ModemInInit->installEventFilter(this);
    modemInitBox_ = ModemInInit;
    cmdTestModem = ui::makeControl<QPushButton>(Frame2, QStringLiteral("cmdTestModem"));
    cmdTestModem->setText(QStringLiteral("Test Modem"));
    connect(cmdTestModem, &QPushButton::clicked, this, &DNMain::cmdTestModem_Click);

    const std::pair<const char *, QWidget *> rows[] = {{"Port", AutoCOM},
                                                       {"Speed", AutoSpeed},
                                                       {"Inbound Modem Init", ModemInInit},
                                                       {"Outbound Retry Min", RetryMin}};
    int col = 0;
    for (auto [caption, box] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption), Frame2);
        grid->addWidget(label, 0, col);
        // Each caption stands in row 0 above its box in row 1, and col moves on after the pair. It
        // ends at 4, which puts the Test Modem button to the right of the four boxes.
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
    // Reacts to the user's click only; a setChecked from the program does not reach the handler.
    connect(UseSerial, &QCheckBox::clicked, this, [this] { UseSerial_Click(); });
    txtNext = ui::makeControl<QLineEdit>(Frame1, QStringLiteral("txtNext"));
    txtNext->setReadOnly(true);
    txtLog = ui::makeControl<QPlainTextEdit>(Frame1, QStringLiteral("txtLog"));
    // The box only displays the log. Its text is replaced from the log at each change, so anything
    // typed here would be lost.
    txtLog->setReadOnly(true);
    grid->addWidget(cmdViewLog, 0, 0);
    grid->addWidget(cmdKillLog, 0, 1);
    grid->addWidget(cmdConfig, 0, 2);
    grid->addWidget(cmdStatus, 0, 3);
    grid->addWidget(UseSerial, 1, 0, 1, 4);
    grid->addWidget(txtNext, 2, 0, 1, 4);
    grid->addWidget(txtLog, 3, 0, 1, 4);
}

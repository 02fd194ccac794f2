/*
 * Runs a terminal window over a serial port: it places a call, shows what comes in and sends typed
 * lines. Named states such as "offline" or "gotcarrier" go through UserUpdate, which sets captions
 * and enables controls, and the caption of Command2 in turn decides what its click does. Connect
 * and Command1_Click wait inside their handlers while events keep running, so other handlers,
 * Abort and MSComm1_OnComm among them, run in the middle of them. They tell the waiting code what
 * happened through received_, abortFlag_, closing_ and the port itself. The controls must be built
 * before Form_Load fills them.
 */
#include "portwick/Form1.h"

#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/WindowLook.h"
#include "portwick/ui/Artwork.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>

namespace {

using platform::settings::GetSetting;
using platform::settings::SaveSetting;

// The window's inside, twips: the controls' places fill it to 135 twips of
// its right and bottom edges.
constexpr int FormWidth = 10470;
constexpr int FormHeight = 8070;
constexpr int KeyEnter = 13;

QFont vbFont(const char *family, double points, bool bold = false, bool italic = false)
{
    return ui::designFont(QString::fromLatin1(family), points, bold, italic);
}

// Puts a control at its place, in twips within the window.
template <class T>
T *placed(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    T *c = ui::makeControl<T>(parent, QString::fromLatin1(name));
    c->setGeometry(ui::toPixels(QRect(left, top, width, height)));
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption, QRect twips,
                    bool enabled)
{
    auto *b =
        placed<QPushButton>(parent, name, twips.left(), twips.top(), twips.width(), twips.height());
    b->setText(QString::fromLatin1(caption));
    b->setFont(vbFont("Arial", 9.75, true));
    b->setEnabled(enabled);
    return b;
}

// The labels no code shows.
QLabel *hiddenLabel(QWidget *parent, const char *name, const char *caption, QRect twips,
                    Qt::Alignment align, bool bold)
{
    auto *l =
        placed<QLabel>(parent, name, twips.left(), twips.top(), twips.width(), twips.height());
    l->setText(QString::fromLatin1(caption));
    l->setAlignment(align | Qt::AlignVCenter);
    if (bold)
        l->setFont(vbFont("Arial", 9.75, true));
    l->hide();
    return l;
}

// Reads a value under the program's one application and section name, the same pair that store
// writes to, so a key alone names a setting.
QString stored(const char *key)
{
    return GetSetting(QString::fromLatin1(portwick::SettingsApp),
                      QString::fromLatin1(portwick::SettingsSection), QString::fromLatin1(key));
}

void store(const char *key, const QString &value)
{
    SaveSetting(QString::fromLatin1(portwick::SettingsApp),
                QString::fromLatin1(portwick::SettingsSection), QString::fromLatin1(key), value);
}

} // namespace

Form1::Form1() : Form(QStringLiteral("Form1")) {}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setCaption(QStringLiteral("IP Device Configuration"));
    // No maximize button is asked for: the controls have fixed places and would not follow a
    // larger window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(portwick::art::programIcon());
    setFont(vbFont("Arial", 9.75));
    const QSize inside = ui::toPixels(QRect(0, 0, FormWidth, FormHeight)).size();
    resize(inside);
    Move((ui::Screen::Width() - FormWidth) / 2, (ui::Screen::Height() - FormHeight) / 2);
    QPalette back = palette();
    back.setBrush(QPalette::Window, portwick::art::backgroundPicture(inside));
    setPalette(back);
    setAutoFillBackground(true);

    Command2 = button(this, "Command2", "Connect", QRect(240, 1920, 1335, 495), true);
    Command1 = button(this, "Command1", "Menu", QRect(1800, 1920, 1215, 495), false);

    Picture1 = placed<QLabel>(this, "Picture1", 3240, 1080, 4095, 615);
    ui::setBackColor(Picture1, ui::vbWindowBackground);
    // The banner is made for the label's size in pixels, so the label must have its place first.
    Picture1->setPixmap(portwick::art::bannerPicture(Picture1->size()));

    Label3 = placed<QLabel>(this, "Label3", 3360, 1800, 3855, 255);
    Label3->setText(QStringLiteral("Type command, then <enter> or Send"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(vbFont("Arial", 9.75, false, true));
    Label3->setEnabled(false);

    Text2 = placed<QLineEdit>(this, "Text2", 3240, 2040, 4095, 390);
    Text2->setFont(vbFont("Arial", 12));
    Text2->setEnabled(false);

    Command3 = button(this, "Command3", "Send", QRect(7560, 1920, 1215, 495), false);

    Label1 = placed<QLabel>(this, "Label1", 9120, 1800, 1335, 255);
    Label1->setText(QStringLiteral("COM Port"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(vbFont("Arial", 9, true));

    Combo1 = placed<QComboBox>(this, "Combo1", 9120, 2040, 1095, 330);
    Combo1->setEditable(true);
    // A typed port stays in the edit field and does not become an entry, so the list shows only
    // ports the scan opened.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(vbFont("Arial", 8.25));

    Text1 = placed<QPlainTextEdit>(this, "Text1", 120, 2520, 10215, 5415);
    Text1->setReadOnly(true);
    // With undo on, the document would keep a history of all received text.
    Text1->setUndoRedoEnabled(false);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFont(vbFont("MS Sans Serif", 8.25));

    Label5 = hiddenLabel(this, "Label5", "<<<<<<<<<<<<<<<<<<<<<<<<", QRect(120, 1320, 3015, 255),
                         Qt::AlignRight, false);
    Label6 = hiddenLabel(this, "Label6", ">>>>>>>>>>>>>>>>>>>>>>>>", QRect(7320, 1320, 3015, 255),
                         Qt::AlignRight, false);
    Label2 = hiddenLabel(this, "Label2", "Remote Configuration", QRect(0, 7920, 2655, 255),
                         Qt::AlignLeft, true);
    Label4 =
        hiddenLabel(this, "Label4", "PORTWICK", QRect(8880, 7920, 1695, 255), Qt::AlignRight, true);

    MSComm1 = new serial::CommPort(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text2_KeyPress(KeyEnter); });
    // activated comes from a choice by the user, not from setCurrentIndex, so filling the list in
    // Form_Load stores nothing.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(MSComm1, &serial::CommPort::OnComm, this, [this] { MSComm1_OnComm(); });
    // eventFilter compares the watched object with these two pointers, so they are set before the
    // filter is installed.
    text2Watched_ = Text2;
    combo1Watched_ = Combo1;
    Text2->installEventFilter(this);
    Combo1->installEventFilter(this);
}

// Text2 gains the focus when the user or the code moves it there; the window
// coming back to the front (or a popup closing) only gives it back, which
// leaves the typed line alone.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text2Watched_ && event->type() == QEvent::FocusIn) {
        // A setFocus call without a reason, as in UserUpdate, carries Qt::OtherFocusReason and so
        // counts as a real move that clears the line.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            Text2_GotFocus();
    }
    if (watched == combo1Watched_ && event->type() == QEvent::FocusOut)
        Combo1_LostFocus();
    // The event is passed on after the handlers have run, so the controls still do their own focus
    // work.
    return Form::eventFilter(watched, event);
}

// Start-up: the stored port as the list's text, the ports that open as its
// entries (none selected), then "offline". It runs before the window shows.
void Form1::Form_Load()
{
    abortFlag_ = false;
    closing_ = false;
    portwick::PortScan ports{};
    Check_COM_Ports(ports);
    Combo1->addItems(portwick::portList(ports));
    Combo1->setCurrentIndex(-1);
    // Adding entries to an empty combo box selects the first one and puts it in the edit field,
    // and clearing the selection empties that field. The stored port therefore has to be set last.
    Combo1->setEditText(stored(portwick::CommPortKey));
    UserUpdate(QStringLiteral("offline"));
}

// Puts the window into a named state by copying the settings that stateSettings gives for it. A
// name without settings changes nothing. The caption set here is what Command2_Click compares, so
// the captions in the settings and in that method must stay the same.
void Form1::UserUpdate(const QString &state)
{
    const std::optional<portwick::ControlSettings> s = portwick::stateSettings(state);
    if (!s)
        return;
    Command2->setText(s->command2Caption);
    Command1->setEnabled(s->menuEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{Text2, Label3, Command3})
        w->setEnabled(s->commandLineEnabled);
    Combo1->setEnabled(s->portListEnabled);
    Label1->setEnabled(s->portListEnabled);
    // A state without a receive text leaves the box as it is; one with a text replaces all that
    // was received so far.
    if (s->receiveText)
        setReceiveText(*s->receiveText);
    // This comes after the enabling above, because a disabled control cannot take the focus. If
    // Text2 did not have the focus yet, gaining it also clears the typed line through eventFilter.
    if (s->focusCommandLine)
        Text2->setFocus();
}

// The devices are looked up once for the whole scan; a port that names no
// device is not tried.
void Form1::Check_COM_Ports(portwick::PortScan &ports)
{
    const QStringList devices =
        serial::CommPort::devicePathsFor(portwick::FirstPort, portwick::LastPort);
    for (int port = portwick::FirstPort; port <= portwick::LastPort; ++port) {
        const QString &device = devices[port - portwick::FirstPort];
        // devices begins with FirstPort at index 0, while ports is indexed by the port number
        // itself. The empty test comes first, so Open_Port is not called for a port without a
        // device.
        ports[std::size_t(port)] = !device.isEmpty() && Open_Port(port, device);
    }
}

// Tries a port by opening it and closing it at once; it counts only when both succeed. The trial
// uses MSComm1 itself, the object the calls use, so it belongs before any call. The scan leaves
// the last port tried selected, and openCallPort selects the wanted one anew.
bool Form1::Open_Port(int port, const QString &device)
{
    if (!MSComm1->setCommPort(port))
        return false;
    MSComm1->setDevicePath(device);
    return MSComm1->setPortOpen(true) && MSComm1->setPortOpen(false);
}

void Form1::storePort()
{
    store(portwick::CommPortKey, portwick::storedPortText(Combo1->currentText()));
}

void Form1::Combo1_Click()
{
    storePort();
}
// Catches a port that was typed and not picked from the list. Leaving the field stores its text
// even when nothing was changed.
void Form1::Combo1_LostFocus()
{
    storePort();
}

// The caption is the only record of what the button does now. A caption other than these three
// makes the click do nothing.
void Form1::Command2_Click()
{
    const QString caption = Command2->text();
    if (caption == QLatin1String("Connect"))
        Connect();
    else if (caption == QLatin1String("Abort"))
        Abort();
    else if (caption == QLatin1String("Disconnect"))
        Disconnect();
}

// A port number outside 1 to 255, or a port that does not open, is told in
// the receive box; nothing is written then.
bool Form1::openCallPort(double port)
{
    // The order matters: the range is tested before the conversion to int, so a port of 300 stops
    // at the first test, and the line settings are made before the port opens. The first step that
    // fails ends the chain.
    return portwick::isPortNumber(port) && MSComm1->setCommPort(int(port)) &&
           MSComm1->setSettings(QString::fromLatin1(portwick::LineSettings)) &&
           MSComm1->setPortOpen(true);
}

// The port is opened first: one that cannot be opened is told at once, before the
// call string is asked for.
void Form1::Connect()
{
    const double port = portwick::portNumber(Combo1->currentText());
    if (!openCallPort(port)) {
        appendMessage(portwick::cannotOpenMessage(port));
        return;
    }
    const QString call = platform::dialogs::InputBox(
        QStringLiteral("Call IP string:"), QStringLiteral("Place call"), stored(portwick::IpKey));
    // The port is already open at this point and has to be closed again. The window is still in
    // its earlier state, so no UserUpdate is needed.
    if (call.isEmpty()) {
        MSComm1->setPortOpen(false);
        return;
    }
    // Cleared before the wait, since a flag left over from an earlier Abort would end it at once.
    abortFlag_ = false;
    store(portwick::IpKey, call);
    UserUpdate(QStringLiteral("connecting"));
    MSComm1->output(portwick::callBytes(call));
    // Closing the window during the wait sets closing_, which ends the wait; the code after it
    // then returns without touching the controls or the port.
    Form::BusyScope busy(*this, [this] { closing_ = true; });
    waitFor(portwick::ConnectAnswer, true);
    if (closing_)
        return;
    // A port closed meanwhile (Abort) has no carrier. With the carrier, the
    // port event has already set "gotcarrier".
    if (MSComm1->cdHolding())
        return;
    // Reached after the time ran out, after Abort and after a lost carrier alike, since waitFor
    // does not say why it ended. In the last two cases the port is closed already, hence the
    // portOpen test below.
    UserUpdate(QStringLiteral("offline"));
    appendMessage(QString::fromLatin1(portwick::NoCarrierMessage));
    if (MSComm1->portOpen())
        MSComm1->setPortOpen(false);
}

// Runs from the event loop while Connect is still inside waitFor. The flag ends that wait; Connect
// then goes on, finds no carrier and writes its own message after this method has returned.
void Form1::Abort()
{
    UserUpdate(QStringLiteral("offline"));
    MSComm1->setPortOpen(false);
    abortFlag_ = true;
}

void Form1::Disconnect()
{
    UserUpdate(QStringLiteral("offline"));
    MSComm1->setPortOpen(false);
    appendMessage(QString::fromLatin1(portwick::CallCancelledMessage));
}

// Asks the other end for its menu and waits until the prompt shows up in the receive box. The
// window goes to "gotmenu" when it does, and back to "gotcarrier" when it does not and the port is
// still open.
void Form1::Command1_Click()
{
    binaryWrite(portwick::menuRequestBytes());
    UserUpdate(QStringLiteral("findmenu"));
    Form::BusyScope busy(*this, [this] { closing_ = true; });
    // Not abortable, so abortFlag_ is ignored here. A carrier lost meanwhile does not end the wait
    // either; it runs on until the prompt, the time limit or the closing of the window.
    waitFor(portwick::MenuPrompt, false);
    if (closing_)
        return;
    // The text is tested again because the wait may also have ended by running out of time.
    if (received_.contains(portwick::MenuPrompt)) {
        UserUpdate(QStringLiteral("gotmenu"));
        return;
    }
    appendMessage(QString::fromLatin1(portwick::MenuFailedMessage));
    // When the carrier was lost during the wait, MSComm1_OnComm has closed the port and set
    // "offline", and that state must stay.
    if (MSComm1->portOpen())
        UserUpdate(QStringLiteral("gotcarrier"));
}

// Processes events, pass after pass, until the receive box holds the text,
// 30 seconds have passed, (abortable) Abort was pressed, or the window was
// closed; the test comes before each pass.
void Form1::waitFor(const char *text, bool abortable)
{
    const auto done = [this, text, abortable] {
        // The whole receive box is searched, so a text that was there before the wait began ends
        // it as well.
        return closing_ || received_.contains(text) || (abortable && abortFlag_);
    };
    // When the condition already holds, no events are processed at all. Otherwise DoEvents is what
    // lets the port and button handlers run and change the condition.
    if (!done())
        platform::clock::waitUntil(portwick::WaitSeconds, done, [] { ui::DoEvents(); });
}

void Form1::Command3_Click()
{
    Send_Command();
}

void Form1::Text2_KeyPress(int keyAscii)
{
    if (keyAscii == KeyEnter)
        Send_Command();
}

void Form1::Text2_GotFocus()
{
    Text2->clear();
}

// The common end of the Send button and the Enter key. An empty line is passed on like any other,
// and the text is read before the box is cleared.
void Form1::Send_Command()
{
    binaryWrite(portwick::commandLineBytes(Text2->text()));
    Text2->clear();
}

// Bytes go out unchanged in either input mode; received data is always
// read as text.
void Form1::binaryWrite(const QByteArray &bytes)
{
    MSComm1->setInputMode(serial::InputMode::Binary);
    MSComm1->output(bytes);
    // Put back at once, because the receive branch of MSComm1_OnComm turns the input into text.
    MSComm1->setInputMode(serial::InputMode::Text);
}

// Handles carrier changes and incoming data. It can run inside the waits of Connect and
// Command1_Click, whose conditions look at the text it adds to received_.
void Form1::MSComm1_OnComm()
{
    switch (MSComm1->commEvent()) {
    case serial::comEvCD:
        if (MSComm1->cdHolding()) {
            setReceiveText(QString::fromLatin1(portwick::ConnectedText));
            UserUpdate(QStringLiteral("gotcarrier"));
        }
        // The carrier is asked for a second time instead of using else, so one that dropped during
        // the lines above is dealt with in the same event.
        if (!MSComm1->cdHolding()) {
            appendMessage(QString::fromLatin1(portwick::LostCarrierMessage));
            MSComm1->setPortOpen(false);
            UserUpdate(QStringLiteral("offline"));
        }
        break;
    case serial::comEvReceive:
        appendReceived(portwick::receivedText(MSComm1->input()));
        break;
    default:
        break;
    }
    scrollToEnd();
}

// received_ is what the waits search and Text1 is what the user sees. Text enters both through
// this method or appendReceived, which keeps them in step; writing to Text1 directly would part
// them.
void Form1::setReceiveText(const QString &text)
{
    Text1->setPlainText(received_.set(text));
}

void Form1::appendReceived(const QString &text)
{
    // append gives back the part to be shown, which may be empty; the box is then left untouched.
    const QString shown = received_.append(text);
    if (shown.isEmpty())
        return;
    // A cursor of its own on the document adds the text at the end wherever the user has clicked,
    // and does not replace a selection. The read-only setting holds back the user's typing, not
    // this cursor.
    QTextCursor end(Text1->document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown);
}

void Form1::appendMessage(const QString &message)
{
    appendReceived(portwick::messageLine(message));
    scrollToEnd();
}

void Form1::scrollToEnd()
{
    ScrollText(Text1, received_.text().size());
}

// Moves the bar down by count steps, but no further than its maximum; a negative count moves
// nothing. scrollToEnd passes the length of the whole text, more than enough as a rule: from 40
// with a count of 500 and a maximum of 120, the target 540 is cut to 120.
void Form1::ScrollText(QPlainTextEdit *box, qsizetype count)
{
    QScrollBar *bar = box->verticalScrollBar();
    // Added in 64 bits, so a very long text cannot overflow int before the limit is applied.
    const qint64 target = qint64(bar->value()) + std::max<qint64>(count, 0);
    bar->setValue(int(std::min<qint64>(target, bar->maximum())));
}

/*
 * Runs a terminal window over the instrument link: the event filter catches typed keys and sends
 * them out, and a timer reads what comes back and puts it in the box. Code that needs the port
 * asks comms for the open one each time, and none means disconnected. The text is kept in text_
 * with CR LF breaks while the box holds plain LF, and writingBox_ keeps the program's own writes
 * from being copied back. Connecting has to put text in before starting the pump, because the pump
 * stops on an empty text.
 */
#include "quillon/comms/KRPTerm.h"

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"

#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "texts/Texts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QTextCursor>

using texts::LoadResString;

namespace {

// How often the receive pump looks at the port (ms).
constexpr int PumpIntervalMs = 50;
constexpr int PictureSizePx = 32;

QString disconnectedTip()
{
    return QStringLiteral("Click here to communicate with graph");
}

// The box shows a CR LF line break as one line break.
QString forBox(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A lone CR goes too, so a pair split over two reads still gives one break: the CR ending the
    // first piece vanishes and the LF opening the second one breaks the line.
    shown.remove(QLatin1Char('\r'));
    return shown;
}

// The box reports LF alone, so A, LF, B becomes the four characters A, CR, LF, B. Text that
// already has CR LF must not go in: it would come out as CR CR LF.
QString fromBox(const QString &shown)
{
    QString text = shown;
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QIcon picture(int resource)
{
    return QIcon(QStringLiteral(":/quillon/pictures/%1.png").arg(resource));
}

QPushButton *buttonWithTip(QWidget *parent, const char *name, const QString &caption,
                           const QString &tip)
{
    auto *b = ui::makeControl<QPushButton>(parent, QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(tip);
    return b;
}

} // namespace

void KRPTerm::buildControls()
{
    setCaption(LoadResString(1676));
    text_.clear();
    txtTerm = ui::makeControl<QPlainTextEdit>(this, QStringLiteral("txtTerm"));
    txtTerm->installEventFilter(this);
    termBox_ = txtTerm;
    Command1 = buttonWithTip(this, "Command1", QStringLiteral("Exit"), LoadResString(1635));
    Dial = buttonWithTip(this, "Dial", QStringLiteral("Dial"), LoadResString(1635));
    DC = buttonWithTip(this, "DC", QString(), QString());
    DC->setIconSize(QSize(PictureSizePx, PictureSizePx));
    DL = buttonWithTip(this, "DL", QStringLiteral("DL"),
                       QStringLiteral("Display stored events on this graph"));
    Image1 = ui::makeControl<QLabel>(this, QStringLiteral("Image1"));
    showLinkState(false);

    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Command1, Dial, DC, DL})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(Image1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtTerm, 1);
    layout->addLayout(buttons);

    receivePump_ = new ui::VbTimer(this, QStringLiteral("receivePump"));
    receivePump_->setInterval(PumpIntervalMs);
    receivePump_->setEnabled(false);
    receivePump_->Timer = [this] { pumpOnce(); };

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Dial, &QPushButton::clicked, this, [this] { Dial_Click(); });
    connect(DC, &QPushButton::clicked, this, [this] { DC_Click(); });
    connect(DL, &QPushButton::clicked, this, [this] { DL_Click(); });
    // Typing while disconnected edits the box itself.
    connect(txtTerm, &QPlainTextEdit::textChanged, this, [this] {
        if (!writingBox_)
            text_ = fromBox(txtTerm->toPlainText());
    });
}

void KRPTerm::Form_Load()
{
    DC->setToolTip(disconnectedTip());
    DL->setEnabled(false);
    ui::setForeColor(txtTerm, draw::vbBlue);
    Command1->setText(LoadResString(1478));
}

void KRPTerm::showLinkState(bool connected)
{
    dcPicture_ = connected ? ConnectedPicture : DisconnectedPicture;
    DC->setIcon(picture(dcPicture_));
    DC->setToolTip(connected ? LoadResString(1428) : disconnectedTip());
    DL->setEnabled(connected);
}

void KRPTerm::setTerminalText(const QString &text)
{
    text_ = text;
    showWholeText();
}

void KRPTerm::showWholeText()
{
    // setPlainText fires textChanged at once. Without the flag its handler would rebuild text_
    // from the box, and a lone CR dropped by forBox would be lost.
    writingBox_ = true;
    txtTerm->setPlainText(forBox(text_));
    txtTerm->moveCursor(QTextCursor::End);
    writingBox_ = false;
}

// Received text goes at the end without setting the whole box again: the
// box may hold 16000 characters.
void KRPTerm::appendToBox(const QString &text)
{
    writingBox_ = true;
    QTextCursor at(txtTerm->document());
    at.movePosition(QTextCursor::End);
    at.insertText(forBox(text));
    txtTerm->setTextCursor(at);
    writingBox_ = false;
}

// text_ is brought up to date first and the box follows it. A trim or a replaced last character
// changes what the box already shows, so it is written anew; otherwise only the insert is added.
void KRPTerm::Show_Terminal_Text(const QString &received)
{
    const vx200::TerminalAppend append = vx200::terminalAppend(text_.size(), received);
    text_ = vx200::applyTerminalAppend(text_, append);
    if (append.trim || append.replaceLast)
        showWholeText();
    else
        appendToBox(append.insert);
}

void KRPTerm::InputMode()
{
    if (!receivePump_)
        return; // unloaded
    receivePump_->setEnabled(false);
    receivePump_->setEnabled(true);
    // Reads at once instead of waiting 50 ms for the first tick; with no open port or an empty
    // text this call switches the timer off again.
    pumpOnce();
}

void KRPTerm::pumpOnce()
{
    serial::CommPort *port = comms::openLinkPort();
    // Only InputMode turns the timer on again, so a key, a focus or a connect has to follow.
    if (!port || text_.isEmpty()) {
        receivePump_->setEnabled(false);
        return;
    }
    // The timer stays on here, so reading resumes by itself at a tick after the dialogue ends.
    if (ui::Forms::busyForm())
        return; // an instrument dialogue reads the port meanwhile
    port->setInputMode(serial::InputMode::Text);
    const QByteArray got = port->input();
    if (!got.isEmpty())
        Show_Terminal_Text(comms::textOf(got));
}

bool KRPTerm::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: the box's destructor still sends events,
    // and a QPointer<QPlainTextEdit> would cast an object that is no longer one.
    if (watched == termBox_ && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Keys without text, such as Shift, and keys typed while disconnected go on to the box; a
        // taken key stops here so that the box does not insert it.
        if (!typed.isEmpty() && txtTerm_KeyPress(typed))
            return true;
    } else if (watched == termBox_ && event->type() == QEvent::FocusIn) {
        txtTerm_GotFocus();
    }
    return Form::eventFilter(watched, event);
}

bool KRPTerm::txtTerm_KeyPress(const QString &typed)
{
    serial::CommPort *port = comms::openLinkPort();
    if (!port)
        return false;
    // While a dialogue talks to the instrument a typed key would become part
    // of its command: it is dropped.
    if (ui::Forms::busyForm())
        return true;
    // The key is not written to the box here; it shows only if the instrument sends it back.
    port->output(comms::bytesOf(typed));
    InputMode();
    return true;
}

void KRPTerm::txtTerm_GotFocus()
{
    InputMode();
}

void KRPTerm::Command1_Click()
{
    Unload();
}

void KRPTerm::Dial_Click()
{
    Forms::KRPAddressBook().Show(ui::vbModeless);
}

void KRPTerm::DC_Click()
{
    if (comms::openLinkPort())
        disconnectPort();
    else
        connectPort();
}

void KRPTerm::connectPort()
{
    KRPDialog &dlg = Forms::KRPDialog();
    if (!dlg.OpenConfiguredPort())
        return; // told; the terminal stays disconnected
    serial::CommPort *port = dlg.VXInstrument;
    showLinkState(true);
    port->setInBufferCount(0); // a connect starts from fresh input
    setTerminalText(LoadResString(1429) + QStringLiteral("\r\n"));
    txtTerm->setFocus();
    // setFocus reaches the pump only through a FocusIn event, which does not come when the box
    // already has the focus, so the pump is started here as well.
    InputMode();
}

// No hang-up sequence: closing the port drops DTR, which ends a call.
void KRPTerm::disconnectPort()
{
    if (common::Settings_Cache.comType == QLatin1String("Serial"))
        platform::dialogs::MsgBox(LoadResString(1424), platform::dialogs::vbOKOnly,
                                  LoadResString(1232));
    showLinkState(false);
    // The port is asked for again because the message box lets other events run, and it may have
    // been closed meanwhile.
    if (serial::CommPort *port = comms::openLinkPort())
        port->setPortOpen(false);
}

void KRPTerm::DL_Click()
{
    if (!comms::openLinkPort() || ui::Forms::busyForm())
        return;
    const QString type = common::Settings_Cache.VXType;
    KRPDialog &dlg = Forms::KRPDialog();
    for (const char *known : {"VX200", "VX270", "VX300"})
        if (type == QLatin1String(known))
            dlg.setCaption(QStringLiteral("KRP - ") + type + QStringLiteral(" Communications"));
    if (type != QLatin1String("VX200"))
        return;
    bool found = false;
    {
        // The braces end the guard before the fresh listing is shown.
        comms::Dialogue guard(*this);
        found = dlg.ReadVX200Directory();
    }
    // The link may have closed during the read, so it is checked again.
    if (found && comms::openLinkPort())
        KRPPresentVX200Data::showFreshListing();
}

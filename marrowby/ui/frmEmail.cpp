/*
 * Builds the mail account window, fills it from the stored settings and writes them back on Apply
 * or OK. The three logon boxes show a mask, while three hidden boxes hold the values; typing
 * replaces a hidden value when the box loses the focus, and SaveSMTP turns it into the stored
 * form. The enabled state of Apply doubles as the record of unsaved text, and OK relies on it. The
 * check boxes stand outside this and are stored at each click. A panel with two more of them
 * slides up from a label and is hidden by moves over the frames.
 */
#include "marrowby/ui/frmEmail.h"

#include "marrowby/MWFunctions.h"
#include "marrowby/MailAccount.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/StoredLogon.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <vector>

using ui::design::control;

namespace {

// At 96 dots per inch a pixel is 15 twips, so the client area comes to 339 by 498 pixels.
constexpr int ClientWidth = 5085, ClientHeight = 7470; // twips

QFont arial(double points, bool bold = false)
{
    return ui::designFont(QStringLiteral("Arial"), points, bold);
}

void setTabIndex(QWidget *w, int index)
{
    // Kept as a property of the widget; setTabOrderByIndex reads it once all the controls exist.
    w->setProperty("TabIndex", index);
}

// Stores at the click and does not wait for Apply, so Cancel does not take the change back.
void saveCheck(const QCheckBox *box, const QString &key)
{
    marrowby::saveStartupSetting(key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

QLabel *label(QWidget *parent, const QString &caption, const ui::design::Twips &t, int tab)
{
    auto *l = control<QLabel>(parent, QStringLiteral("Label1"), t);
    l->setText(caption);
    setTabIndex(l, tab);
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, const ui::design::Twips &t, int tab)
{
    auto *box = control<QLineEdit>(parent, name, t);
    setTabIndex(box, tab);
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption,
                    const ui::design::Twips &t, int tab)
{
    auto *box = control<QCheckBox>(parent, name, t);
    box->setText(caption);
    setTabIndex(box, tab);
    return box;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption,
                 const ui::design::Twips &t, int tab)
{
    auto *f = control<QGroupBox>(parent, name, t);
    f->setTitle(caption);
    setTabIndex(f, tab);
    return f;
}

} // namespace

// The order matters. buildUserFrame connects Text7, which must exist by then, and the text
// handlers use Command1[0], so no connected box may change its text before the buttons are made.
// The tab order comes last, because it walks over all the controls.
void frmEmail::buildControls()
{
    setCaption(QStringLiteral("Setup / Internet Email Account"));
    setFont(arial(8.25));
    resize(ui::toPixelsX(ClientWidth), ui::toPixelsY(ClientHeight));

    Label1[9] = label(this, QStringLiteral("Company Name (used for &reports):"),
                      {1080, 240, 3135, 255}, 26);
    Label1[9]->setFont(arial(9, true));
    ui::setForeColor(Label1[9], ui::vbBlue);
    Text7 = textBox(this, "Text7", {960, 600, 3015, 315}, 3);
    // The buddy gets the focus when the label's underlined letter is pressed, here Alt+R.
    Label1[9]->setBuddy(Text7);

    buildUserFrame();
    buildServerFrame();

    const std::array<QString, 3> captions{QStringLiteral("&Apply"), QStringLiteral("Cancel"),
                                          QStringLiteral("OK")};
    // The index gives the meaning, not the position: 0 is Apply, 1 Cancel and 2 OK, but from left
    // to right they stand as OK, Cancel, Apply. The tab indexes 14 to 16 follow the positions.
    const std::array<int, 3> lefts{3960, 2880, 1800}, tabs{16, 15, 14};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = control<QPushButton>(this, "Command1", {double(lefts[i]), 6960, 975, 375});
        Command1[i]->setProperty("Index", i);
        Command1[i]->setText(captions[i]);
        setTabIndex(Command1[i], tabs[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Off until a text changes.
    Command1[0]->setEnabled(false);

    Label2 = control<QLabel>(this, "Label2", {120, 7080, 1215, 255});
    Label2->setText(QStringLiteral("Add'tl Setup"));
    Label2->setAlignment(Qt::AlignCenter);
    ui::setBackColor(Label2, ui::vbApplicationWorkspace);
    setTabIndex(Label2, 28);
    ui::onMouseEvent(Label2, QEvent::MouseMove, [this] {
        // HidePanel clears panelArmed_ when the pointer rests on this label, since the next small
        // move would otherwise open the panel again. Leaving the label arms it once more.
        if (panelArmed_)
            Label2_MouseMove();
    });
    ui::onMouseEvent(Label2, QEvent::Leave, [this] { panelArmed_ = true; });

    buildPanel();
    setTabOrderByIndex();
}

void frmEmail::buildUserFrame()
{
    // The frame runs from -120 to 5175 twips, past both sides of the 5085 wide window, so its side
    // edges are not seen.
    Frame2 = frame(this, "Frame2", QStringLiteral("    Mail User Information"),
                   {-120, 1200, 5295, 1575}, 22);
    Label1[4] = label(Frame2, QStringLiteral("&Name:"), {360, 360, 1575, 255}, 23);
    Text5 = textBox(Frame2, "Text5", {2040, 360, 3015, 315}, 2);
    Label1[4]->setBuddy(Text5);
    Label1[5] = label(Frame2, QStringLiteral("E-&mail address:"), {360, 840, 1575, 255}, 24);
    Text6 = textBox(Frame2, "Text6", {2040, 840, 3015, 315}, 1);
    Label1[5]->setBuddy(Text6);
    Label1[6] = label(Frame2, QStringLiteral("(Required)"), {240, 1080, 1335, 255}, 25);
    Label1[6]->setFont(ui::designFont(QStringLiteral("Verdana"), 8.25, true));
    Label1[6]->setAlignment(Qt::AlignCenter);
    ui::setForeColor(Label1[6], ui::vbRed);
    ui::onMouseEvent(Frame2, QEvent::MouseMove, [this] { HidePanel(); });

    // Kept for eventFilter, which compares the watched object with it.
    text6Box_ = Text6;
    Text6->installEventFilter(this);
    // textChanged also fires when code sets a new text, so loading the stored account switches
    // Apply on; Form_Load deals with that.
    for (QLineEdit *box : {Text5.data(), Text6.data(), Text7.data()})
        connect(box, &QLineEdit::textChanged, this, [this] { Command1[0]->setEnabled(true); });
}

void frmEmail::buildServerFrame()
{
    Frame1 = frame(this, "Frame1", QStringLiteral("  Outgoing Mail Server"),
                   {-120, 3000, 5295, 3855}, 0);
    Label1[0] = label(
        Frame1, QStringLiteral("My outgoing mail server is a:                        server."),
        {360, 480, 3735, 255}, 4);
    // Stands over the gap in the label's sentence, so moving or rewording one means adjusting the
    // other.
    Text1 = textBox(Frame1, "Text1", {2640, 480, 735, 315}, 5);
    Text1->setText(QStringLiteral("SMTP"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(arial(9));
    ui::setBackColor(Text1, ui::vbScrollBars);
    text1Box_ = Text1;
    Text1->installEventFilter(this);

    // Widened to the left, up to its box: its caption needs more than the 1575 twips designed.
    Label1[1] = label(Frame1, QStringLiteral("O&utgoing mail (SMTP):"), {240, 960, 1800, 255}, 6);
    Text2 = textBox(Frame1, "Text2", {2040, 960, 3015, 315}, 7);
    Label1[2] = label(Frame1, QStringLiteral("A&ccount name:"), {360, 1800, 1575, 255}, 8);
    Text3 = textBox(Frame1, "Text3", {2040, 1680, 3015, 315}, 9);
    Label1[3] = label(Frame1, QStringLiteral("&Password:"), {360, 2160, 1575, 255}, 10);
    Text4 = textBox(Frame1, "Text4", {2040, 2160, 3015, 315}, 11);
    Text4->setEchoMode(QLineEdit::Password);
    Label1[1]->setBuddy(Text2);
    Label1[2]->setBuddy(Text3);
    Label1[3]->setBuddy(Text4);
    // The order server, user, password is shared with the arrays in eventFilter and Form_Load;
    // change them together.
    logonBoxes_ = {Text2, Text3, Text4};
    for (QLineEdit *box : {Text2.data(), Text3.data(), Text4.data()}) {
        box->setMaxLength(marrowby::LogonTypedLimit);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { Command1[0]->setEnabled(true); });
    }

    // The label reaches 120 twips beyond the Test button on every side and so shows as a coloured
    // border round it. The button is made afterwards and therefore lies on top.
    lblEmail = control<QLabel>(Frame1, "lblEmail", {480, 2520, 1215, 615});
    lblEmail->setAutoFillBackground(true);
    ui::setBackColor(lblEmail, ui::vbWhite);
    setTabIndex(lblEmail, 21);
    cmdtest = control<QPushButton>(Frame1, "cmdtest", {600, 2640, 975, 375});
    cmdtest->setText(QStringLiteral("Test"));
    setTabIndex(cmdtest, 17);
    connect(cmdtest, &QPushButton::clicked, this, [this] { cmdtest_Click(); });
    ui::onMouseEvent(cmdtest, QEvent::MouseMove, [this] { HidePanel(); });

    Check1 = checkBox(Frame1, "Check1", QStringLiteral("Remember pass&word"),
                      {2040, 2640, 2295, 255}, 12);
    Check1->setChecked(true);
    // Always ticked and not open to change; saving does not ask for its state.
    Check1->setEnabled(false);
    Check2 =
        checkBox(Frame1, "Check2", QStringLiteral("SSL connection?"), {480, 3240, 1695, 255}, 13);
    // clicked comes from the user and not from setChecked, so loading the stored state does not
    // write it back.
    connect(Check2, &QCheckBox::clicked, this,
            [this] { saveCheck(Check2, QStringLiteral("SSL")); });

    const std::array<const char *, 3> hiddenNames{"SMTPServer", "UName", "UPass"};
    // Pointers to the members, so that the loop fills SMTPServer, UName and UPass themselves.
    // These boxes have no size and stay hidden; they carry the values behind the masked boxes.
    const std::array<QPointer<QLineEdit> *, 3> hidden{&SMTPServer, &UName, &UPass};
    for (int i = 0; i < 3; ++i) {
        *hidden[i] = textBox(Frame1, hiddenNames[i], {0, 0, 0, 0}, 18 + i);
        (*hidden[i])->setVisible(false);
    }
    ui::onMouseEvent(Frame1, QEvent::MouseMove, [this] { HidePanel(); });
}

void frmEmail::buildPanel()
{
    Frame3 = frame(this, "Frame3", QStringLiteral("Additional Setup"), {120, 3000, 3855, 4335}, 27);
    Frame3->setFont(arial(8.25, true));
    Frame3->setAutoFillBackground(true); // opaque: what it covers is not drawn through it
    const std::array<QString, 2> captions{QStringLiteral("Export waveform data?"),
                                          QStringLiteral("Email/SMS - CAL events?")};
    const std::array<QString, 2> keys{QStringLiteral("Waveform"), QStringLiteral("NotifyCAL")};
    for (int i = 0; i < 2; ++i) {
        Check3[i] =
            checkBox(Frame3, "Check3", captions[i], {360, 600.0 + 600 * i, 3135, 375}, 29 + i);
        Check3[i]->setProperty("Index", i);
        Check3[i]->setFont(arial(8.25));
        // i and the key are captured by value, because both the loop variable and the array are
        // gone when a click comes.
        connect(Check3[i], &QCheckBox::clicked, this,
                [this, i, key = keys[i]] { saveCheck(Check3[i], key); });
    }
    Frame3->setVisible(false);
    ui::onMouseEvent(Frame3, QEvent::MouseButtonPress, [this] { HidePanel(); });
    // Belongs to the whole window, so Escape hides the panel and does not close the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { HidePanel(); });
}

void frmEmail::setTabOrderByIndex()
{
    std::vector<QWidget *> order;
    // Labels and frames carry an index too but take no focus, so they drop out here. The chain
    // then begins with Text6 (1), Text5 (2), Text7 (3) and Text1 (5).
    for (QWidget *w : findChildren<QWidget *>())
        if (w->property("TabIndex").isValid() && w->focusPolicy() != Qt::NoFocus)
            order.push_back(w);
    std::stable_sort(order.begin(), order.end(), [](QWidget *a, QWidget *b) {
        return a->property("TabIndex").toInt() < b->property("TabIndex").toInt();
    });
    // Each call links one pair, so the pairs must be given in sorted order to form a single chain.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    Text6->setFocus();
}

// The stored logon goes to the hidden boxes, and a visible box gets the mask if its value is not
// empty. An empty box thus tells the user what is still to be entered.
void frmEmail::Form_Load()
{
    const marrowby::EmailLogon logon = marrowby::Get_User_EmailLogon();
    Text7->setText(logon.companyName);
    Text5->setText(logon.mailName);
    Text6->setText(logon.mailReply);
    SMTPServer->setText(logon.server);
    UName->setText(logon.user);
    UPass->setText(logon.password);
    const std::array<QLineEdit *, 3> boxes{Text2, Text3, Text4};
    const std::array<QLineEdit *, 3> hidden{SMTPServer, UName, UPass};
    bool allStored = true;
    for (int i = 0; i < 3; ++i) {
        if (!hidden[i]->text().isEmpty())
            boxes[i]->setText(marrowby::MaskedLogon);
        allStored = allStored && boxes[i]->text() == marrowby::MaskedLogon;
    }
    // Filling the boxes has switched Apply on. With all three logon values stored there is nothing
    // to save, so it goes off again; otherwise it stays as the filling left it.
    if (allStored)
        Command1[0]->setEnabled(false);
    Check3[0]->setChecked(
        marrowby::startupSetting(QStringLiteral("Waveform"), QStringLiteral("0")).toInt() == 1);
    // CAL notices count as on when nothing is stored, whereas the other two settings count as off.
    // A stored text that is not a number gives 0 and leaves the box unticked.
    Check3[1]->setChecked(
        marrowby::startupSetting(QStringLiteral("NotifyCAL"), QStringLiteral("1")).toInt() == 1);
    Check2->setChecked(
        marrowby::startupSetting(QStringLiteral("SSL"), QStringLiteral("0")).toInt() == 1);
    Text6->setFocus();
}

void frmEmail::Form_Unload(int &cancel)
{
    (void)cancel;
    marrowby::setIndicatorColour(ui::backColor(lblEmail)); // BackFace shows it when activated again
}

// Turns focus events of the watched boxes into the GotFocus and LostFocus methods, then passes the
// event on, so the boxes still handle it themselves.
bool frmEmail::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    if (in || out) {
        for (int i = 0; i < 3; ++i)
            if (watched == logonBoxes_[i]) {
                QLineEdit *box = std::array<QLineEdit *, 3>{Text2, Text3, Text4}[i];
                in ? LogonBox_GotFocus(box) : LogonBox_LostFocus(box);
            }
        if (in && watched == text1Box_)
            Text1_GotFocus();
        // Only a move to another control of this window checks the address.
        const QWidget *next = QApplication::focusWidget();
        // next is null or in another window when the user leaves this one, and then no message
        // appears.
        if (out && watched == text6Box_ && next && next->window() == this)
            Text6_LostFocus();
    }
    return Form::eventFilter(watched, event);
}

// Whatever is not Text2 or Text3 gives the password box, so pass one of the three logon boxes and
// nothing else.
QLineEdit *frmEmail::hiddenBoxOf(const QLineEdit *box) const
{
    return box == Text2 ? SMTPServer.data() : box == Text3 ? UName.data() : UPass.data();
}

void frmEmail::LogonBox_GotFocus(QLineEdit *box)
{
    // Clearing a mask counts as a text change, so entering a filled box already switches Apply on.
    box->clear(); // a stored string is replaced, never edited
    ui::setBackColor(box, ui::vbWhite);
}

void frmEmail::LogonBox_LostFocus(QLineEdit *box)
{
    hiddenBoxOf(box)->setText(box->text());
    cmdtest->setEnabled(false); // until Apply has stored the account
}

void frmEmail::Text1_GotFocus()
{
    // Queued, because the mouse press that brought the focus would otherwise set the cursor
    // afterwards and drop the selection.
    QTimer::singleShot(0, Text1, [box = Text1] {
        if (box)
            box->selectAll();
    });
}

// Returns true for a well-formed address, and also while its own message is open, so the focus
// change caused by the message does not bring up a second one.
bool frmEmail::Text6_LostFocus()
{
    if (checkingAddress_ || marrowby::isWellFormedAddress(Text6->text()))
        return true;
    checkingAddress_ = true; // the message box takes the focus too
    platform::dialogs::MsgBox(QStringLiteral("Improperly formed email address."),
                              platform::dialogs::vbOKOnly, QStringLiteral("Try again"));
    checkingAddress_ = false;
    // Waits until the current focus change is complete; setting the focus inside it would be mixed
    // up with the move still going on.
    QTimer::singleShot(0, Text6, [box = Text6] {
        if (box)
            box->setFocus();
    });
    return false;
}

// Stores the logon, then the names, and masks the visible boxes again. An empty name or reply
// address is filled with a default before it is stored, so the window shows what was saved.
void frmEmail::SaveSMTP()
{
    const std::array<QLineEdit *, 3> boxes{Text2, Text3, Text4};
    for (QLineEdit *box : boxes) {
        QLineEdit *hidden = hiddenBoxOf(box);
        // The result replaces the hidden text, so from here on the hidden boxes hold the same form
        // that is stored and that the test uses.
        hidden->setText(marrowby::storedLogonForm(box->text(), hidden->text()));
    }
    marrowby::Scramble_Logon(SMTPServer->text(), UName->text(), UPass->text());
    if (Text5->text().isEmpty())
        Text5->setText(QStringLiteral("Graph"));
    if (Text6->text().isEmpty())
        Text6->setText(marrowby::defaultReplyAddress());
    marrowby::saveStartupSetting(QStringLiteral("Mail Name"), Text5->text());
    marrowby::saveStartupSetting(QStringLiteral("Mail Reply"), Text6->text());
    marrowby::saveStartupSetting(QStringLiteral("Company Name"), Text7->text());
    // Must follow the loop above, which still reads the typed text. Setting the mask can switch
    // Apply on again.
    for (QLineEdit *box : boxes)
        box->setText(marrowby::MaskedLogon);
}

void frmEmail::Command1_Click(int index)
{
    switch (index) {
    case 0: // Apply
        SaveSMTP();
        // Comes after SaveSMTP, because masking the boxes there can enable Apply.
        Command1[0]->setEnabled(false);
        // White replaces the colour of the former account, and Form_Unload passes it on to the
        // main window.
        ui::setBackColor(lblEmail, ui::vbWhite);
        cmdtest->setEnabled(true);
        break;
    case 2: // OK
        // An enabled Apply means there is unsaved text; otherwise OK simply closes.
        if (Command1[0]->isEnabled())
            SaveSMTP();
        Unload();
        break;
    default: // Cancel
        Unload();
        break;
    }
}

void frmEmail::cmdtest_Click()
{
    platform::dialogs::MsgBox(QStringLiteral(
        "A test email will be sent to your reply address - Click OK to send test ..."));
    // The logon comes from the hidden boxes, while the address and the SSL choice are taken as
    // they stand in the window, applied or not.
    const marrowby::MailOutcome outcome = marrowby::sendTestMail(
        {Text6->text(), SMTPServer->text(), UName->text(), UPass->text(), Check2->isChecked()});
    // Zero means success; any other result shows the error text.
    if (outcome.result == 0)
        platform::dialogs::MsgBox(QStringLiteral("Email was sent successfully!"),
                                  platform::dialogs::vbOKOnly, QStringLiteral("Check your inbox"));
    else
        platform::dialogs::MsgBox(QStringLiteral("Failed to send email with the following error:") +
                                      outcome.error,
                                  platform::dialogs::vbCritical, QStringLiteral("Please re-try."));
}

// Slides the panel up from PanelBottom. Top and height always add up to PanelBottom, so the lower
// edge stays still while the panel grows from no height at all.
void frmEmail::Label2_MouseMove()
{
    ui::design::place(Frame3, {120, PanelBottom, 3855, 0});
    Frame3->setVisible(true);
    Frame3->raise();
    // The last step lands exactly on PanelTop if PanelStep divides the distance evenly; keep that
    // in mind when changing any of the three.
    for (int top = PanelBottom; top >= PanelTop; top -= PanelStep) {
        ui::design::place(Frame3, {120, double(top), 3855, double(PanelBottom - top)});
        // Draws each step at once, since the event loop does not run inside this loop and the
        // movement would not be seen.
        Frame3->repaint();
        if (panelStepShown)
            panelStepShown(top);
    }
}

void frmEmail::HidePanel()
{
    // Mouse moves over the frames call this again and again, so it leaves early when there is
    // nothing to hide.
    if (!Frame3 || !Frame3->isVisible())
        return;
    if (Label2 && Label2->rect().contains(Label2->mapFromGlobal(QCursor::pos())))
        panelArmed_ = false;
    Frame3->setVisible(false);
}

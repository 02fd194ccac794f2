// The mail account window under the offscreen platform with scripted dialogs: its
// controls, the load cases, the editing rules, the address check, SaveSMTP, the
// buttons, the sliding panel, Test against the test SMTP server, and the password
// kept out of every file but the settings file.
#include "marrowby/ui/frmEmail.h"
#include "marrowby/Globals.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/ui/BackFace.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "support/DialogCheck.h"
#include "support/SmtpTestServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using marrowby::MWFunctions::Base64Encode;
using testsupport::answerButton;
using testsupport::messages;

namespace {

const QString Startup = QStringLiteral("Startup");
// Every filled logon box shows these same five characters whatever the length of its value, so the
// mask reveals nothing about it.
const QString Masked = QStringLiteral("*****");

// Writes past the window, straight into the settings store; an open window shows such a value only
// after reopened() has loaded it again.
void save(const QString &key, const QString &value)
{
    platform::settings::SaveSetting(marrowby::SettingsApp, Startup, key, value);
}

QString stored(const QString &key)
{
    return platform::settings::GetSetting(marrowby::SettingsApp, Startup, key);
}

// The forms come from the shared Forms accessors, so a window left loaded by one test would still
// be there in the next. TearDown unloads them all, and the next opened() reads the settings
// afresh.
class MailWindow : public ::testing::Test {
protected:
    void TearDown() override { ui::Forms::unloadAll(); }

    // Loads and shows the window, then waits until it is exposed. EXPECT is used rather than
    // ASSERT because ASSERT returns without a value, which a function returning a reference cannot
    // do.
    frmEmail &opened()
    {
        frmEmail &w = Forms::frmEmail();
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Unloads first so that the load code runs again on what is stored now. Tests that reload hold
    // the window by pointer and take the new address from the result.
    frmEmail &reopened()
    {
        ui::unload<frmEmail>();
        return opened();
    }
    // The user enters a logon box, types and leaves it.
    static void type(frmEmail &w, QLineEdit *box, const QString &text)
    {
        // The order matters: entering the box empties a masked one, so the text must be set after
        // that, and leaving it is what takes the text over. The handlers are called directly, so
        // no real focus is needed.
        w.LogonBox_GotFocus(box);
        box->setText(text);
        w.LogonBox_LostFocus(box);
    }
    // Puts a complete account in the store before the window is opened. Scramble_Logon receives
    // server, user and password already in Base64, and Get_User_EmailLogon gives them back in that
    // form; the reply address is stored as plain text.
    static void storeAccount(const QString &server, const QString &user, const QString &password)
    {
        marrowby::Scramble_Logon(Base64Encode(server), Base64Encode(user), Base64Encode(password));
        save(QStringLiteral("Mail Reply"), QStringLiteral("ops@example.com"));
    }
};

// QWidget::geometry() counts from the parent, so the expected places of controls inside a frame
// are relative to that frame, not to the window.
QRect twipsOf(const QWidget *w)
{
    return ui::toTwips(w->geometry());
}

TEST_F(MailWindow, ControlsSitAtTheirPlacesWithCaptionsAndTabOrder)
{
    frmEmail &w = opened();
    EXPECT_EQ(w.Caption(), QStringLiteral("Setup / Internet Email Account"));
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so the tolerance of 15 used throughout
    // allows one pixel of rounding: 5085 twips are 339 pixels.
    EXPECT_NEAR(ui::toTwipsX(w.width()), 5085, 15);
    EXPECT_NEAR(ui::toTwipsY(w.height()), 7470, 15);
    EXPECT_EQ(w.font().family(), QStringLiteral("Arial"));
    // The control is held as a plain QWidget so that labels, boxes, buttons and frames fit one
    // table. Ampersands and leading blanks belong to the compared caption, and for a line edit the
    // caption column holds its text.
    const struct {
        QWidget *control;
        QString caption;
        QRect twips;
    } controls[] = {
        {w.Label1[9], QStringLiteral("Company Name (used for &reports):"), {1080, 240, 3135, 255}},
        {w.Text7, QString(), {960, 600, 3015, 315}},
        {w.Frame2, QStringLiteral("    Mail User Information"), {-120, 1200, 5295, 1575}},
        {w.Label1[4], QStringLiteral("&Name:"), {360, 360, 1575, 255}},
        {w.Text6, QString(), {2040, 840, 3015, 315}},
        {w.Label1[6], QStringLiteral("(Required)"), {240, 1080, 1335, 255}},
        {w.Frame1, QStringLiteral("  Outgoing Mail Server"), {-120, 3000, 5295, 3855}},
        {w.Text1, QStringLiteral("SMTP"), {2640, 480, 735, 315}},
        {w.Label1[1], QStringLiteral("O&utgoing mail (SMTP):"), {240, 960, 1800, 255}},
        {w.Label1[2], QStringLiteral("A&ccount name:"), {360, 1800, 1575, 255}},
        {w.Text3, QString(), {2040, 1680, 3015, 315}},
        {w.Label1[3], QStringLiteral("&Password:"), {360, 2160, 1575, 255}},
        {w.lblEmail, QString(), {480, 2520, 1215, 615}},
        {w.cmdtest, QStringLiteral("Test"), {600, 2640, 975, 375}},
        {w.Check1, QStringLiteral("Remember pass&word"), {2040, 2640, 2295, 255}},
        {w.Check2, QStringLiteral("SSL connection?"), {480, 3240, 1695, 255}},
        {w.Command1[2], QStringLiteral("OK"), {1800, 6960, 975, 375}},
        {w.Command1[1], QStringLiteral("Cancel"), {2880, 6960, 975, 375}},
        {w.Command1[0], QStringLiteral("&Apply"), {3960, 6960, 975, 375}},
        {w.Label2, QStringLiteral("Add'tl Setup"), {120, 7080, 1215, 255}},
        {w.Check3[1], QStringLiteral("Email/SMS - CAL events?"), {360, 1200, 3135, 375}},
    };
    for (const auto &c : controls) {
        // The next line dereferences the pointer, so a missing control has to end the test here.
        ASSERT_NE(c.control, nullptr);
        const QString name = c.control->objectName();
        QString caption;
        // At most one of these four casts succeeds for a control. If none did, the caption would
        // stay a null QString, which compares equal to an empty one.
        if (auto *l = qobject_cast<QLabel *>(c.control))
            caption = l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c.control))
            caption = b->text();
        if (auto *e = qobject_cast<QLineEdit *>(c.control))
            caption = e->text();
        if (auto *g = qobject_cast<QGroupBox *>(c.control))
            caption = g->title();
        EXPECT_EQ(caption, c.caption) << name.toStdString();
        const QRect got = twipsOf(c.control);
        EXPECT_NEAR(got.left(), c.twips.left(), 15) << name.toStdString();
        EXPECT_NEAR(got.top(), c.twips.top(), 15) << name.toStdString();
        EXPECT_NEAR(got.width(), c.twips.width(), 15) << name.toStdString();
        EXPECT_NEAR(got.height(), c.twips.height(), 15) << name.toStdString();
    }
    EXPECT_EQ(ui::foreColor(w.Label1[9]), ui::vbBlue);
    EXPECT_TRUE(w.Label1[9]->font().bold());
    EXPECT_EQ(ui::foreColor(w.Label1[6]), ui::vbRed);
    EXPECT_EQ(w.Label1[6]->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(w.Text4->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_FALSE(w.Frame3->isVisible());
    // SMTPServer carries the actual server value while Text2 shows the mask, so it has to stay out
    // of sight.
    EXPECT_FALSE(w.SMTPServer->isVisible() || w.UName->isVisible() || w.UPass->isVisible());
    for (QLineEdit *box : {w.Text2.data(), w.Text3.data(), w.Text4.data()})
        EXPECT_EQ(box->maxLength(), 189);

    // The focus starts in Text6 and moves along the tab numbers.
    EXPECT_EQ(w.focusWidget(), w.Text6.data());
    QStringList order;
    QWidget *at = w.Text6;
    for (int i = 0; i < 9; ++i) {
        order << at->objectName();
        // Steps to the next control that Tab would reach, passing over widgets without a tab
        // number and those hidden, disabled or refusing focus, such as the disabled Check1. The
        // chain is circular, so the loop ends at the latest when it is back at its starting
        // control.
        do
            at = at->nextInFocusChain();
        while (!at->property("TabIndex").isValid() || !at->isVisibleTo(&w) || !at->isEnabled() ||
               at->focusPolicy() == Qt::NoFocus);
    }
    // The controls of the sliding panel are absent because the panel is hidden. The last name does
    // not tell which button of the Command1 array was reached.
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("Text6 Text5 Text7 Text1 Text2 Text3 Text4 Check2 Command1"));
}

TEST_F(MailWindow, LoadCasesSetTheBoxesApplyAndTheChecks)
{
    frmEmail *w = &opened(); // first use: nothing stored
    for (QLineEdit *box : {w->Text2.data(), w->Text3.data(), w->Text4.data()})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->cmdtest->isEnabled());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_FALSE(w->Check3[0]->isChecked());
    EXPECT_TRUE(w->Check3[1]->isChecked()); // NotifyCAL defaults to 1

    // Stored behind the open window's back; only the reload below brings these values into its
    // controls.
    save(QStringLiteral("Mail Name"), QStringLiteral("Ops"));
    save(QStringLiteral("SSL"), QStringLiteral("1"));
    w = &reopened(); // a loaded name enables Apply
    EXPECT_EQ(w->Text5->text(), QStringLiteral("Ops"));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Check2->isChecked());

    // The name stored above remains, so this third load differs only by the logon and the reply
    // address, and that turns Apply from enabled to disabled.
    storeAccount(QStringLiteral("smtp.example.com"), QStringLiteral("alarms"),
                 QStringLiteral("s3cret"));
    w = &reopened(); // everything stored: masked and Apply disabled
    for (QLineEdit *box : {w->Text2.data(), w->Text3.data(), w->Text4.data()})
        EXPECT_EQ(box->text(), Masked);
    // Only the visible box is masked; the hidden one holds the stored Base64 text unchanged.
    EXPECT_EQ(w->SMTPServer->text(), Base64Encode(QStringLiteral("smtp.example.com")));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
}

TEST_F(MailWindow, EditingApplyOkAndCancel)
{
    // No Mail Name is stored here, so Text5 loads empty and the default name can be seen to take
    // its place on Apply.
    storeAccount(QStringLiteral("smtp.example.com"), QStringLiteral("alarms"),
                 QStringLiteral("s3cret"));
    frmEmail *w = &opened();
    // Only the company name changes: the stored logon stays, and the empty name becomes "Graph".
    w->Text7->setText(QStringLiteral("Acme"));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    // The index selects the button: 0 is Apply, 1 is Cancel and 2 is OK.
    w->Command1_Click(0);
    EXPECT_EQ(stored(QStringLiteral("Company Name")), QStringLiteral("Acme"));
    EXPECT_EQ(w->Text5->text(), QStringLiteral("Graph"));
    EXPECT_EQ(stored(QStringLiteral("Mail Name")), QStringLiteral("Graph"));
    // The logon comes back still in Base64, so this would also fail if Apply had saved the mask or
    // encoded the stored text a second time.
    EXPECT_EQ(marrowby::Get_User_EmailLogon().password, Base64Encode(QStringLiteral("s3cret")));
    EXPECT_FALSE(w->Command1[0]->isEnabled());

    // A masked box entered and left empty stores an empty string; Test waits for Apply.
    type(*w, w->Text3, QString());
    EXPECT_FALSE(w->cmdtest->isEnabled());
    w->Command1_Click(0);
    EXPECT_TRUE(w->cmdtest->isEnabled());
    // Apply masks the box even though its value is now empty. In the open window an emptied
    // account name therefore looks like a kept one, and only the reload tells them apart.
    EXPECT_EQ(w->Text3->text(), Masked);
    w = &reopened();
    EXPECT_TRUE(w->Text3->text().isEmpty());
    EXPECT_EQ(w->Text2->text(), Masked);

    // Cancel after typing a new password stores nothing.
    type(*w, w->Text4, QStringLiteral("new-pass"));
    w->Command1_Click(1);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(marrowby::Get_User_EmailLogon().password, Base64Encode(QStringLiteral("s3cret")));

    // OK saves when Apply is enabled; an empty reply takes the installation's default.
    w = &opened();
    // Clearing the text does not leave the box, so the address check, which refuses an empty
    // address with a message, is not called by this line.
    w->Text6->clear();
    type(*w, w->Text4, QStringLiteral("newer-pass"));
    w->Command1_Click(2);
    EXPECT_EQ(marrowby::Get_User_EmailLogon().password, Base64Encode(QStringLiteral("newer-pass")));
    EXPECT_EQ(stored(QStringLiteral("Mail Reply")), QStringLiteral("marrowby@localhost"));
}

TEST_F(MailWindow, AddressCheckAndTheCheckBoxesSavedAtOnce)
{
    frmEmail &w = opened();
    // The rows mark the limits of the check: a dot directly after the @ is refused, while nothing
    // at all before the @ is accepted. It judges the rough shape of an address, not whether it can
    // be delivered to.
    const std::pair<const char *, bool> addresses[] = {
        {"ops@example.com", true},  {"a@b.c", true}, {"a@.bc", false},
        {"ops.example.com", false}, {"", false},     {"@x.y", true},
    };
    for (const auto &[address, accepted] : addresses) {
        // Each row expects either one message or none, so those of the row before must go first.
        testsupport::clearMessages();
        w.Text6->setText(QString::fromLatin1(address));
        if (!accepted)
            answerButton(platform::dialogs::vbOK);
        // The handler reports its verdict as its result as well as by the message. A refused row
        // has its answer queued before this call, because the dialog opens inside it.
        EXPECT_EQ(w.Text6_LostFocus(), accepted) << address;
        if (!accepted) {
            ASSERT_EQ(messages().size(), 1u) << address;
            EXPECT_EQ(messages()[0].text, QStringLiteral("Improperly formed email address."));
            EXPECT_EQ(messages()[0].title, QStringLiteral("Try again"));
        }
    }
    w.Text6->setText(QStringLiteral("ops@example.com"));
    // Apply is switched off by hand so that the last check can tell whether the clicks below
    // switched it on.
    w.Command1[0]->setEnabled(false);
    // click() toggles a box even while its panel is hidden. Check3[0] and Check2 start off and
    // store 1; Check3[1] starts on, from its default of 1, and stores 0.
    w.Check3[0]->click();
    w.Check3[1]->click();
    w.Check2->click();
    EXPECT_EQ(stored(QStringLiteral("Waveform")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("NotifyCAL")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("SSL")), QStringLiteral("1"));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
}

// The same rules through real focus moves between the window's controls.
TEST_F(MailWindow, FocusMovesEmptyLogonBoxesAndCheckTheAddress)
{
    storeAccount(QStringLiteral("smtp.example.com"), QStringLiteral("alarms"),
                 QStringLiteral("s3cret"));
    frmEmail &w = opened();
    // Focus events reach the controls only in an active window; without this wait setFocus() would
    // not run the handlers under test.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Text2->setFocus();
    EXPECT_TRUE(w.Text2->text().isEmpty()); // entering empties the masked box
    w.Text2->setText(QStringLiteral("mail.example.org"));
    w.Text3->setFocus();
    EXPECT_EQ(w.SMTPServer->text(), QStringLiteral("mail.example.org")); // as typed, until Apply
    EXPECT_FALSE(w.cmdtest->isEnabled());

    // Text6 must hold the focus before it gets the bad text, since the check runs when the box is
    // left, here by the move to Text5.
    w.Text6->setFocus();
    w.Text6->setText(QStringLiteral("no-at-sign"));
    answerButton(platform::dialogs::vbOK);
    w.Text5->setFocus();
    // Runs the event loop for a moment, so that work posted by the focus change is done before the
    // checks.
    QTest::qWait(20);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Improperly formed email address."));
    EXPECT_EQ(QApplication::focusWidget(), w.Text6.data());
    // A good address again, so that leaving the box while the window closes cannot raise a second
    // message with no answer queued.
    w.Text6->setText(QStringLiteral("ops@example.com"));
}

TEST_F(MailWindow, PanelSlidesInOverNineteenStepsAndHidesAgain)
{
    frmEmail &w = opened();
    std::vector<int> tops, heights;
    // The hook is called at each step of the slide with the panel's top in twips. QRect::bottom()
    // is one pixel short of the edge, hence the + 1; the lower edge has to stay at 7335 while the
    // top rises.
    w.panelStepShown = [&](int top) {
        tops.push_back(top);
        heights.push_back(ui::toTwipsY(w.Frame3->height()));
        EXPECT_NEAR(ui::toTwipsY(w.Frame3->geometry().bottom() + 1), 7335, 15);
    };
    // The whole slide runs inside this call, so the steps can be counted as soon as it returns.
    w.Label2_MouseMove();
    ASSERT_EQ(tops.size(), 19u);
    // The tops run 7335, 7235 and so on to 7335 - 18 * 100 = 5535, which leaves a final height of
    // 7335 - 5535 = 1800.
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_EQ(tops[i], 7335 - 100 * int(i));
    EXPECT_NEAR(heights.back(), 1800, 15);
    EXPECT_TRUE(w.Frame3->isVisible());
    w.HidePanel();
    EXPECT_FALSE(w.Frame3->isVisible());
    // The hook refers to the local vectors, so it must be gone before they are; the window itself
    // lives on until TearDown.
    w.panelStepShown = nullptr;
}

TEST_F(MailWindow, ThePanelCoversWhatIsUnderItAndEscapeOrAClickBesideItsBoxesHideIt)
{
    frmEmail &w = opened();
    w.Text6->setText(QStringLiteral("ops@example.com")); // leaving it is checked
    // QApplication::focusWidget(), used for the Escape key below, is null unless a window of the
    // program is active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Label2_MouseMove();
    ASSERT_TRUE(w.Frame3->isVisible());
    // The panel is opaque: Cancel under it is not drawn through it.
    const QImage shot = w.grab().toImage();
    // The colour at the panel's centre stands for its plain surface. Widget coordinates serve as
    // image coordinates here, which holds at a device pixel ratio of 1.
    const QColor fill = shot.pixelColor(w.Frame3->geometry().center());
    // Cancel ends at 6960 + 375 = 7335 twips, exactly the panel's lower edge. The rectangle is
    // drawn in on each side, most at the bottom, to keep edge pixels out of the count.
    const QRect cancel = w.Command1[1]->geometry().adjusted(2, 2, -2, -5);
    int through = 0;
    for (int y = cancel.top(); y <= cancel.bottom(); ++y)
        for (int x = cancel.left(); x <= cancel.right(); ++x)
            through += shot.pixelColor(x, y) != fill;
    EXPECT_EQ(through, 0);
    // The key goes to whichever control has the focus, not to the panel, so Escape has to work
    // from there too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.Frame3->isVisible());
    EXPECT_TRUE(w.isVisible());

    w.Label2_MouseMove();
    QTest::mouseClick(w.Check3[1], Qt::LeftButton); // a box takes its click, the panel stays
    EXPECT_TRUE(w.Frame3->isVisible());
    // The slid-in panel covers Label2, so the click is given to Frame3 with the label's centre
    // converted to the panel's own coordinates, a spot beside its boxes.
    QTest::mouseClick(w.Frame3, Qt::LeftButton, {},
                      w.Frame3->mapFrom(&w, w.Label2->geometry().center()));
    EXPECT_FALSE(w.Frame3->isVisible());
}

TEST_F(MailWindow, SetupOnBackFaceOpensItAndItsColourGoesBack)
{
    BackFace &main = Forms::BackFace();
    main.Show();
    ui::setBackColor(main.lblEmail, ui::vbRed);
    main.cmdEmail->click();
    // formIfLoaded gives null if the click opened nothing, whereas Forms::frmEmail() returns a
    // reference and could not report that.
    frmEmail *w = ui::formIfLoaded<frmEmail>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The window is not modal, which is why click() has returned while it is still open.
    EXPECT_FALSE(w->isModalShowing());
    EXPECT_EQ(ui::backColor(w->lblEmail), ui::vbRed);
    ui::setBackColor(w->lblEmail, ui::vbWhite);
    // Cancel discards edits, yet the indicator's colour is still handed back to BackFace when the
    // window closes.
    w->Command1_Click(1);
    EXPECT_EQ(ui::backColor(main.lblEmail), ui::vbWhite);
}

// The mail window's colour wins over an alarm's that came while it was open, and a
// later activation of BackFace keeps the colour of the alarm after it.
TEST_F(MailWindow, TheIndicatorShowsTheLastColourLeftAtEveryActivation)
{
    BackFace &main = Forms::BackFace();
    main.Show();
    main.cmdEmail->click();
    frmEmail *w = ui::formIfLoaded<frmEmail>();
    ASSERT_NE(w, nullptr);
    ui::setBackColor(w->lblEmail, ui::vbRed);
    // This outcome arrives while the mail window is open with a red indicator; closing the window
    // then puts red over it.
    main.showAlarmOutcome(true, QStringLiteral("Email sent Successfully"));
    w->Command1_Click(1);
    EXPECT_EQ(ui::backColor(main.lblEmail), ui::vbRed);
    main.showAlarmOutcome(true, QStringLiteral("Email sent Successfully"));
    // The red was handed over once, at the close. If activation applied it again, the green of the
    // second alarm would be lost here.
    ui::Forms::activate(&main);
    EXPECT_EQ(ui::backColor(main.lblEmail), ui::vbGreen);
}

// Test: the message of a good send, a server failure, SSL against a server without
// TLS, and a stored logon that does not decode.
TEST_F(MailWindow, TestSendsThroughTheStoredAccount)
{
    testsupport::SmtpTestServer server(
        testsupport::loginOptions(QStringLiteral("alarms"), QStringLiteral("s3cret-pw")));
    ASSERT_TRUE(server.running());
    storeAccount(server.address(), QStringLiteral("alarms"), QStringLiteral("s3cret-pw"));
    frmEmail &w = opened();
    // Two answers, queued in advance: one for the announcement before the send, one for the report
    // after it.
    answerButton(platform::dialogs::vbOK);
    answerButton(platform::dialogs::vbOK);
    w.cmdtest_Click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral(
                  "A test email will be sent to your reply address - Click OK to send test ..."));
    EXPECT_EQ(messages()[1].text, QStringLiteral("Email was sent successfully!"));
    EXPECT_EQ(messages()[1].title, QStringLiteral("Check your inbox"));
    ASSERT_EQ(server.messages().size(), 1u);
    const QByteArray m = server.messages()[0];
    // The recorded message begins with its envelope, which shows the reply address used both as
    // sender and as recipient.
    EXPECT_TRUE(m.startsWith("MAIL FROM:<ops@example.com>\r\nRCPT TO:<ops@example.com>\r\n"));
    EXPECT_TRUE(m.contains("\r\nSubject: Test Email from Marrowby\r\n"));
    EXPECT_TRUE(m.contains("\r\nThis is a test email sent from Marrowby, do not reply\r\n"));

    // Nothing but the settings file holds the password, and that only in Base64.
    const QByteArray plain = "s3cret-pw";
    const QString settingsFile = platform::settings::storeFile(marrowby::SettingsApp);
    for (const QString &root : {qEnvironmentVariable("QUILLON_TEST_SANDBOX"), server.folder()}) {
        // Hidden files and subfolders are searched as well, so a stray log or temporary copy would
        // be found.
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A file that could not be opened would give no bytes and pass the search unnoticed,
            // so it ends the test.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_FALSE(bytes.contains(plain)) << f.fileName().toStdString();
            // The settings file is excused from the Base64 search only; the plain password is not
            // allowed there either. The paths are compared as text, so both must be spelled alike.
            if (f.fileName() != settingsFile) {
                EXPECT_FALSE(bytes.contains(Base64Encode(QString::fromLatin1(plain)).toLatin1()))
                    << f.fileName().toStdString();
            }
        }
    }
}

TEST_F(MailWindow, TestReportsFailuresAndKeepsTheWindow)
{
    // The 554 given here is the server's refusal code, which has to reach the user inside the
    // error message.
    testsupport::SmtpTestServer failing(
        {QStringLiteral("alarms"), QStringLiteral("pw"), {}, 1, 554});
    storeAccount(failing.address(), QStringLiteral("alarms"), QStringLiteral("pw"));
    frmEmail *w = &opened();
    answerButton(platform::dialogs::vbOK);
    answerButton(platform::dialogs::vbOK);
    w->cmdtest_Click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].text.startsWith(
        QStringLiteral("Failed to send email with the following error:")));
    EXPECT_TRUE(messages()[1].text.contains(QStringLiteral("554")));
    EXPECT_EQ(platform::dialogs::iconOf(messages()[1].style), platform::dialogs::vbCritical);
    EXPECT_EQ(messages()[1].title, QStringLiteral("Please re-try."));

    // SSL against a server without TLS: no login is ever offered.
    testsupport::SmtpTestServer plainServer(
        testsupport::loginOptions(QStringLiteral("alarms"), QStringLiteral("pw")));
    storeAccount(plainServer.address(), QStringLiteral("alarms"), QStringLiteral("pw"));
    save(QStringLiteral("SSL"), QStringLiteral("1"));
    w = &reopened();
    // The first part left two messages behind; without this the count below would be four.
    testsupport::clearMessages();
    answerButton(platform::dialogs::vbOK);
    answerButton(platform::dialogs::vbOK);
    w->cmdtest_Click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].text.startsWith(QStringLiteral("Failed to send email")));
    // With SSL wanted and no TLS to be had, the send must stop before the login, so that the
    // password never crosses the connection in the clear.
    EXPECT_TRUE(plainServer.auths().isEmpty());
    EXPECT_TRUE(plainServer.messages().isEmpty());

    // A stored server that is not Base64: the decoder's text, and the window stays.
    marrowby::Scramble_Logon(QStringLiteral("Zm9v-Zm9"), QString(), QString());
    w = &reopened();
    testsupport::clearMessages();
    answerButton(platform::dialogs::vbOK);
    answerButton(platform::dialogs::vbOK);
    w->cmdtest_Click();
    ASSERT_EQ(messages().size(), 2u);
    // The hyphen is not in the standard Base64 alphabet, while the eight characters are a proper
    // length, so the character alone is at fault. The decoder's text follows the colon without a
    // space.
    EXPECT_EQ(messages()[1].text.toStdString(),
              "Failed to send email with the following error:Bad character In Base64 string.");
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(MailWindow, Screenshot)
{
    frmEmail &w = opened();
    w.Label2_MouseMove();
    const QImage shot = w.grab().toImage();
    EXPECT_GT(shot.width(), 100);
    // The picture is written only when this variable names a file; otherwise the test just proves
    // that the window can be drawn with its panel out.
    const QString path = qEnvironmentVariable("MAIL_WINDOW_SHOT");
    if (!path.isEmpty())
        shot.save(path);
}

} // namespace

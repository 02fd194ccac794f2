// The configuration window against the simulated VX300 and VX400 on a real
// pseudo-terminal, in virtual time: a read fills every tab, the read faults
// leave the window in their states, profiles load whole or not at all, and
// the restart and the erase speak to the instrument.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/InstrumentFields.h"
#include "quillon/instrument/ProfileStore.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/UserDates.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/ShownNumber.h"
#include "sim/SimSession.h"
#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"
#include "support/QtTestSupport.h"
#include "support/TextFit.h"
#include "tests/quillon/comms/AddressBookCallSim.h"
#include "tests/quillon/comms/LinkWindowSim.h"
#include "tests/quillon/instrument/ConfigWindowSim.h"
#include "tests/quillon/instrument/RecordWriter.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Every page of the window, filled by a read, shows its texts whole.
void expectEveryPageFits(KRPQNConfig &w)
{
    // The page is put in front and its pending events are run before measuring, so the texts are
    // measured as laid out on a page that is showing. The checks don't stop at the first cut page,
    // and afterwards the last page stays current, so a caller that depends on the current tab must
    // set it again.
    for (int page = 0; page < w.TabStrip1->count(); ++page) {
        w.TabStrip1->setCurrentIndex(page);
        ui::DoEvents();
        const auto cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << "page " << page << ":\n"
                                  << testsupport::describe(cuts).toStdString();
    }
}

using platform::fs::Paths;
using texts::LoadResString;
using vxsim::FaultKind;
namespace f = instrument::cfg::field;

// The fixture adds nothing of its own; it gives these tests their own suite name on top of the
// shared window simulation, from which they take start(), open(), fault(), requestsOf() and raw().
class ConfigE2E : public configsim::ConfigWindowSim {};

// A level or figure as the window shows it: with the user's decimal separator,
// and the user's thousands separator in place of each ",".
QString shown(const char *classicText)
{
    // The text is mapped character by character into a new string, because replacing first one
    // separator and then the other would mix them up where the user's locale swaps them: with a
    // German locale "1,234,567.5" becomes "1.234.567,5". The expected texts therefore hold under
    // whatever locale the window formats with.
    const QLocale user = vb::shownNumberLocale();
    QString out;
    for (const QChar c : QString::fromLatin1(classicText))
        out += c == u'.' ? user.decimalPoint() : c == u',' ? user.groupSeparator() : QString(c);
    return out;
}

QString text(QComboBox *c)
{
    return c->currentText();
}

mode_t permissions(const QString &name)
{
    // The mask 0777 drops the file type bits so the result compares directly with a mode such as
    // 0600. A file that can't be found gives 0, which makes the comparison fail instead of passing
    // unnoticed.
    struct stat st {};
    const QByteArray path = Paths::join(Paths::workFolder(), name).toLocal8Bit();
    return ::stat(path.constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A read: every tab shows the instrument's example configuration.
struct ReadCase {
    vxsim::Model model;
    vxsim::Form form;
    const char *bits;
    const char *firmware;
    // The four levels are written with "." as the decimal separator and go through shown() before
    // they are compared, so they are not literally what the window holds under every locale.
    const char *seismicTrigger;
    const char *airTrigger;
    const char *alarmSeismic;
    const char *alarmAir;
    const char *airSensor;
    const char *wrapping; // the FlashOnOff button chosen
};

// The download window's configuration button (a picture) hands over to the
// configuration window, which connects and reads the instrument.
TEST_F(ConfigE2E, TheDownloadWindowsConfigurationButtonOpensAWindowThatReads)
{
    start();
    KRPPresentVX300Data &d = Forms::KRPPresentVX300Data();
    EXPECT_FALSE(d.Command2->icon().isNull());
    EXPECT_TRUE(d.Command2->text().isEmpty());
    // Yellow is neither the connected green nor the failed red, so the green asserted below shows
    // that Show() itself connected and set the colour.
    ui::setBackColor(d.text5, ui::vbYellow);
    testsupport::answerButton(platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
    d.Show();
    ASSERT_EQ(ui::backColor(d.text5), ui::vbGreen);
    // Answers are queued before the step that raises the message, because the message comes up
    // inside the click and there is no chance to answer it afterwards.
    testsupport::answerButton(
        platform::dialogs::vbOK); // the same, for the configuration window's own connection
    // The click returns only after the configuration window has connected and read, which is why
    // the results can be checked on the next lines without any further waiting.
    d.Command2->click();
    KRPQNConfig &w = Forms::KRPQNConfig();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ui::backColor(w.text5), ui::vbGreen);
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
    EXPECT_EQ(w.sys[0]->text(), "Waveform");
    EXPECT_EQ(w.sys[5]->text(), "4");
    // A single main record request shows that handing over from one window to the other doesn't
    // start the read twice.
    EXPECT_EQ(requestsOf("DCM"), 1);
}

TEST_F(ConfigE2E, AReadShowsTheInstrumentsValuesOnEveryTab)
{
    // For each model the binary and the hex form carry the same expected values, so a difference
    // between the two decoders shows up as a failure in just one of the pair. Between the models,
    // the bit accuracy, the firmware, the levels, the air unit and the memory wrapping differ.
    const ReadCase cases[] = {
        {vxsim::Model::VX300, vxsim::Form::Binary, "16", "Firmware Version: 1.64", ".025", "120",
         ".05", "130", "Normal - dBL", "0"},
        {vxsim::Model::VX300, vxsim::Form::Hex, "16", "Firmware Version: 1.64", ".025", "120",
         ".05", "130", "Normal - dBL", "0"},
        {vxsim::Model::VX400, vxsim::Form::Binary, "14", "Firmware Version: 2.5", ".625", "0.2000",
         "1.25", "0.64", "Microphone - mb", "1"},
        {vxsim::Model::VX400, vxsim::Form::Hex, "14", "Firmware Version: 2.5", ".625", "0.2000",
         "1.25", "0.64", "Microphone - mb", "1"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + (c.form == vxsim::Form::Hex ? " hex" : " binary"));
        // Each case gets a whole new session, ended by the TearDown() at the foot of the loop.
        // GoogleTest calls TearDown() once more after the test body, so it has to cope with a
        // session that is already closed.
        start(c.model, c.form);
        KRPQNConfig &w = open();
        EXPECT_EQ(messageTexts().size(), 1u) << "only the cable message";
        // The window's state after a complete read.
        EXPECT_EQ(w.text5->text(), LoadResString(1125));
        EXPECT_EQ(ui::backColor(w.text5), ui::vbGreen);
        EXPECT_TRUE(w.TabStrip1->isVisible());
        for (QPushButton *b : {w.Command1.data(), w.Command2.data(), w.Command3.data()})
            EXPECT_TRUE(b->isEnabled());
        for (int fld : {f::ClockMonth, f::ClockDay, f::ClockYear, f::ClockHour, f::ClockMinute})
            EXPECT_TRUE(w.cmbFields[fld]->isEnabled()) << fld;
        EXPECT_EQ(w.txtActive->text(), "Last Downloaded");
        // The button reads the instrument again after a profile has been loaded, as the profile
        // test shows. Straight after a read the window already holds the instrument's own
        // settings, so it is disabled.
        EXPECT_FALSE(w.cmdLoadConfig->isEnabled());
        EXPECT_FALSE(Forms::KRPDialog().isVisible());
        EXPECT_EQ(w.txtChanges->text(), "NONE");
        // One request is 19 characters here: two for the line break, 16 of text and the closing
        // return. Three of them make 57, so this compares the very end of what was sent: the main,
        // modem and flash requests in that order, with nothing after them.
        EXPECT_EQ(raw().substr(raw().size() - 57),
                  "\r\nDCMx0000000042FF\r\r\nDMMx0000000042FF\r\r\nGFSx0000000042FF\r");
        // The raw replies are kept in the work folder with access for the owner alone; a missing
        // file would give 0 and fail here too.
        for (const char *file : {"DCM.txt", "DMM.txt", "GFS.txt"})
            EXPECT_EQ(permissions(file), mode_t(0600)) << file;
        // Reply_Copy holds the reply as hex digits, two to a byte, so these twelve digits are its
        // first six bytes. The same text is expected in all four cases, whichever form the
        // instrument answered in.
        EXPECT_EQ(common::Reply_Copy.left(12), "44434D783031");

        // Status page.
        EXPECT_EQ(w.sys[0]->text(), "Waveform");
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1256)) << "the simulator monitors";
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1107));
        EXPECT_FALSE(w.cmdCM->isEnabled());
        EXPECT_EQ(w.sys[3]->text(), shown("10.24 in"));
        EXPECT_EQ(w.sys[4]->text(), c.airSensor);
        EXPECT_EQ(w.sys[5]->text(), "4");
        EXPECT_EQ(w.sys[7]->text(), c.bits);
        EXPECT_EQ(w.sys[402]->text(), "02");
        EXPECT_EQ(w.sys[401]->text(), "04");
        EXPECT_EQ(w.sys[403]->text(), "01");
        EXPECT_EQ(w.MainFrame[0]->title(), c.firmware);
        EXPECT_EQ(w.MainFrame[0]->toolTip(), "Build (C)");
        // Comparing just the first two digits keeps the check valid for any clock date from 2000
        // to 2099.
        EXPECT_EQ(text(w.cmbFields[f::ClockYear]).left(2), "20");
        EXPECT_FALSE(w.GraphDateSet->text().isEmpty());
        EXPECT_EQ(text(w.cmbFields[f::PreTrigger]), shown(".50s"));
        // Parameters.
        EXPECT_EQ(w.txtEST[1]->text(), shown(c.seismicTrigger));
        EXPECT_EQ(w.txtEAT[1]->text(), shown(c.airTrigger));
        // The record holds 123.45 ft and the box shows whole units.
        EXPECT_EQ(w.DistField->text(), "123");
        EXPECT_EQ(w.WPDField->text(), "50");
        EXPECT_EQ(text(w.cmbFields[f::RecordTime]), "3");
        EXPECT_EQ(text(w.cmbFields[f::BarInterval]), "10");
        EXPECT_EQ(text(w.cmbFields[f::SummaryInterval]), "15");
        EXPECT_EQ(w.Label2[5]->text(), LoadResString(1131) + " (min):");
        EXPECT_EQ(w.Text4->text(), "Tremlog Test Site");
        EXPECT_EQ(w.Text2->text(), "J. Operator");
        EXPECT_EQ(w.Text3->text(), "North Quarry");
        EXPECT_EQ(w.Text1->toPlainText(), "Bench 4, face east");
        EXPECT_TRUE(w.optSAMP[0]->isChecked());
        // Alarms.
        EXPECT_EQ(text(w.cmbFields[f::FirstAlarmMode]), "Seismic");
        EXPECT_EQ(text(w.cmbFields[f::SecondAlarmMode]), "OFF");
        EXPECT_EQ(w.txtEST[2]->text(), shown(c.alarmSeismic));
        EXPECT_EQ(w.txtEAT[2]->text(), shown(c.alarmAir));
        // The second alarm is OFF, and its seismic level box reads N instead of a figure.
        EXPECT_EQ(w.txtEST[3]->text(), "N");
        EXPECT_EQ(text(w.cmbFields[f::FirstAlarmTime]), shown("1.50"));
        EXPECT_EQ(text(w.cmbFields[f::SecondAlarmTime]), shown("2.00"));
        // Timer and automatic functions.
        EXPECT_EQ(text(w.cmbFields[f::AutoMonitor]), "3");
        EXPECT_EQ(text(w.cmbFields[f::AutoCalibration]), "24");
        EXPECT_TRUE(w.Option2[1]->isChecked());
        EXPECT_EQ(text(w.cmbFields[f::TimerFrequency]), "Daily");
        EXPECT_EQ(w.autoBox[3]->text(), "60");
        EXPECT_EQ(text(w.cmbFields[f::StartMonth]), platform::app::Month_Name(4));
        EXPECT_EQ(text(w.cmbFields[f::StartYear]), "2021");
        EXPECT_EQ(text(w.cmbFields[f::StopDay]), "30");
        EXPECT_EQ(text(w.cmbFields[f::StopHour]), "18");
        // Printer.
        EXPECT_TRUE(w.Option1[0]->isChecked());
        EXPECT_TRUE(w.Option4[1]->isChecked());
        EXPECT_EQ(text(w.cmbFields[f::PrintedLanguage]), "English");
        EXPECT_EQ(text(w.cmbFields[f::PlotStandard]), "USBM RI 8507");
        // Modem and memory.
        EXPECT_TRUE(w.ModemOnOff[0]->isChecked());
        EXPECT_EQ(w.ModemUnlock->text(), "4321");
        // The password echo mode hides the code on the screen only; text() still returns the real
        // characters, which is why the line above can compare them.
        EXPECT_EQ(w.ModemUnlock->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.Text7[0]->text(), "AT&F&C1&D2");
        EXPECT_EQ(w.Text7[1]->text(), "ATDT");
        EXPECT_EQ(w.Text7[2]->text(), "ATZ");
        EXPECT_EQ(text(w.cmbFields[f::Attempts]), "3");
        EXPECT_EQ(text(w.cmbFields[f::AttemptMinutes]), "2");
        // The used and the free figure add up to 16,777,216 bytes, that is 16 MB. 1,234,567 of
        // that is 7.36 percent and the rest 92.64 percent, so the rounded shares are 7 and 93.
        EXPECT_EQ(w.Label7[11]->text(), shown("1,234,567 = 7%"));
        EXPECT_EQ(w.Label7[12]->text(), shown("15,542,649 = 93%"));
        EXPECT_EQ(w.Label7[13]->text(), "321");
        // The case names the button by its index as text: "0" checks FlashOnOff[0] for the VX300
        // and "1" checks FlashOnOff[1] for the VX400.
        EXPECT_TRUE(w.FlashOnOff[std::atoi(c.wrapping)]->isChecked());
        // Program-wide values.
        EXPECT_EQ(common::Event_Header.Sample_Kind, 2048);
        EXPECT_EQ(common::Event_Header.Gain_Setting, 4);
        EXPECT_EQ(common::Event_Details.Company, "Tremlog Test Site");
        // This comes after the field checks because it steps through the tabs and leaves the last
        // one in front.
        expectEveryPageFits(w);
        TearDown();
    }
}

TEST_F(ConfigE2E, AReadInGermanShowsTheTablesTexts)
{
    // The language is switched before the session starts, so the window is built with the German
    // table and not relabelled later.
    texts::setTableLanguage(texts::Language::German);
    start(vxsim::Model::VX400, vxsim::Form::Hex, [](vxsim::Instrument &in) {
        in.configuration().set(instrument::Field::AutoCalibration, 200);
    });
    KRPQNConfig &w = open();
    // A value the list does not hold is shown as read, and not added to it.
    EXPECT_EQ(text(w.cmbFields[f::AutoCalibration]), "200");
    // findText() gives -1 for a text that is not among the entries, so the 200 shown above must
    // stand in the box without a list entry behind it.
    EXPECT_EQ(w.cmbFields[f::AutoCalibration]->findText("200"), -1);
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
    EXPECT_EQ(w.sys[2]->text(), LoadResString(1256));
    // The line above would also hold if the table had stayed English, since both sides come from
    // the same lookup. Comparing with the literal English word shows that the language really
    // changed.
    EXPECT_NE(w.sys[2]->text(), "Sampling");
    EXPECT_EQ(w.cmdSS->text(), LoadResString(1107));
    EXPECT_EQ(w.Label2[5]->text(), LoadResString(1131) + " (min):");
    EXPECT_EQ(w.ModemOnOff[0]->text(), LoadResString(1152));
    expectEveryPageFits(w);
}

TEST_F(ConfigE2E, AWrongCrcIsAskedAgainAndTheThirdFailureEndsTheRead)
{
    // Once: the count is shown, the read succeeds.
    start(vxsim::Model::VX300, vxsim::Form::Binary, [](vxsim::Instrument &) {});
    // The last argument is how many replies are spoilt: 1 lets the repeated request succeed, while
    // -1, used further down, spoils every one.
    fault(FaultKind::WrongCrc, "DCM", 1);
    // Within this test the name hides the function shown(), so separators can't be converted here.
    std::vector<QString> shown;
    // The action has to be set up before open(), which returns only when the read is over. It
    // catches the count at the moment of the second request, because a successful repeat then
    // overwrites the same field with "Waveform". The size check below also proves that it ran
    // exactly once.
    sim->during([this] { return requestsOf("DCM") == 2; },
                [&shown] { shown.push_back(Forms::KRPQNConfig().sys[0]->text()); });
    KRPQNConfig &w = open();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "CRC failure count 1 of 3");
    EXPECT_EQ(requestsOf("DCM"), 2);
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
    EXPECT_TRUE(w.TabStrip1->isVisible());
    EXPECT_EQ(w.sys[0]->text(), "Waveform");
    TearDown();

    // Three times: the message, the commands disabled, the count stays on white.
    start();
    fault(FaultKind::WrongCrc, "DCM", -1);
    // This answers the failure message at the end of the read. The cable message is the first in
    // the list and open() copes with it, so index 1 is the first message that the fault itself
    // causes.
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPQNConfig &failed = open();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, "CRC failure retrieving remote configuration.");
    EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1396));
    // Three main record requests match the "3 of 3" shown, and the modem record is not asked for
    // once the main record has failed.
    EXPECT_EQ(requestsOf("DCM"), 3);
    EXPECT_EQ(requestsOf("DMM"), 0);
    for (QPushButton *b : {failed.Command1.data(), failed.Command2.data(), failed.Command3.data()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(failed.sys[0]->text(), "CRC failure count 3 of 3");
    EXPECT_EQ(ui::backColor(failed.sys[0]), ui::vbWhite);
    EXPECT_FALSE(failed.TabStrip1->isVisible());
}

TEST_F(ConfigE2E, TheModemRecordFailingLeavesTheMainFieldsAndHidesTheTabs)
{
    for (FaultKind kind : {FaultKind::NoHeader, FaultKind::DropLine}) {
        SCOPED_TRACE(kind == FaultKind::NoHeader ? "no header" : "line dropped mid-reply");
        start(vxsim::Model::VX400, vxsim::Form::Hex);
        // The -1 spoils the repeats as well, so the modem record can't be saved by asking again.
        // The main record was requested and decoded before it, which is why its fields are filled
        // while the tabs stay hidden.
        fault(kind, "DMM", -1, 30);
        testsupport::answerButton(platform::dialogs::vbOK);
        KRPQNConfig &w = open();
        EXPECT_EQ(w.sys[0]->text(), "Waveform") << "the main record stays decoded";
        EXPECT_EQ(w.sys[7]->text(), "14");
        EXPECT_FALSE(w.TabStrip1->isVisible());
        EXPECT_FALSE(w.Command3->isEnabled());
        EXPECT_FALSE(w.cmbFields[f::ClockMonth]->isEnabled());
        // The records are read in a fixed order and a failure ends the sequence, so the flash
        // record after the failed modem record is not requested.
        EXPECT_EQ(requestsOf("GFS"), 0);
        EXPECT_EQ(w.ModemUnlock->text(), "");
        TearDown();
    }
}

TEST_F(ConfigE2E, BytesBeforeTheHeaderAndAReplyInPiecesAreRead)
{
    start(vxsim::Model::VX300, vxsim::Form::Hex);
    fault(FaultKind::Prefix, "DCM", 1, 0, 9);
    // The flash reply comes in three pieces with one second between them. That gap is shorter than
    // the two seconds of silence the read allows, so the pieces must be joined into one reply.
    fault(FaultKind::Pieces, "GFS", 1, 0, 3, 1);
    KRPQNConfig &w = open();
    // One request for each record shows that the reply was understood at the first attempt, and
    // not rescued by the CRC repeat.
    EXPECT_EQ(requestsOf("DCM"), 1);
    EXPECT_EQ(requestsOf("GFS"), 1);
    EXPECT_EQ(w.sys[0]->text(), "Waveform");
    EXPECT_EQ(w.Label7[11]->text(), shown("1,234,567 = 7%"));
    EXPECT_TRUE(w.TabStrip1->isVisible());
}

// The configuration window unlocks through the link window: an unlock reply
// later than CDelay does not leave the instrument locked by the retry.
TEST_F(ConfigE2E, LateUnlockRepliesStillReadTheInstrument)
{
    // In each case the reply is later than the one-second CDelay set below, by half a second at
    // the least. With times at 1 just the first reply is late; the -1 of the last case delays
    // every unlock reply by four seconds.
    const struct {
        double late;
        int times;
    } cases[] = {{1.5, 1}, {2.5, 1}, {4, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.late << " s late, " << c.times);
        start();
        common::Settings_Cache.CDelay = QStringLiteral("1");
        fault(FaultKind::Delay, "UNL", c.times, 0, 1, c.late);
        KRPQNConfig &w = open();
        EXPECT_EQ(w.sys[0]->text(), "Waveform");
        EXPECT_TRUE(w.TabStrip1->isVisible());
        // The flag is the counterpart of the "Yes" that a timed-out or refused connection leaves
        // behind.
        EXPECT_EQ(common::Abort_Flag, "No");
        TearDown();
    }
}

TEST_F(ConfigE2E, ASilentInstrumentTimesOutCleanly)
{
    start();
    common::Settings_Cache.TDelay = QStringLiteral("1"); // shorter than the 2 s silence allowance
    fault(FaultKind::Silence, "DCM", -1);
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPQNConfig &w = open();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1302));
    EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1079));
    // Silence is handled differently from a wrong CRC: the request is not repeated, the port is
    // closed and the abort flag is set.
    EXPECT_EQ(requestsOf("DCM"), 1);
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
    EXPECT_EQ(w.text5->text(), "");
    EXPECT_EQ(common::Abort_Flag, "Yes");
    EXPECT_FALSE(w.TabStrip1->isVisible());
}

TEST_F(ConfigE2E, FirmwareZeroIsAcceptedUncheckedAndReadsNoFurtherRecord)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary,
          [](vxsim::Instrument &in) { in.configuration().setFirmware(0, 9); });
    // Every main record reply carries a wrong CRC, so a checked read would ask three times and
    // fail. A single request followed by the connected state shows that firmware major number 0
    // skips the check.
    fault(FaultKind::WrongCrc, "DCM", -1);
    KRPQNConfig &w = open();
    EXPECT_EQ(requestsOf("DCM"), 1);
    EXPECT_EQ(requestsOf("DMM"), 0);
    EXPECT_EQ(requestsOf("GFS"), 0);
    EXPECT_EQ(w.MainFrame[0]->title(), "");
    // With six pages the highest index is 5, so the index 6 under which the profile tests find
    // their tab does not exist for such an instrument.
    EXPECT_EQ(w.TabStrip1->count(), 6) << "the modem and flash tab is gone";
    EXPECT_TRUE(w.TabStrip1->isVisible());
    EXPECT_TRUE(w.Command3->isEnabled());
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
}

TEST_F(ConfigE2E, AFailedUnlockIsReportedAndNothingIsRead)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary,
          [](vxsim::Instrument &in) { in.config.unlockCode = "1111"; });
    testsupport::answerButton(platform::dialogs::vbOK);
    KRPQNConfig &w = open();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1171) + ": " + LoadResString(1211));
    EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1302));
    EXPECT_EQ(requestsOf("DCM"), 0);
    EXPECT_EQ(w.text5->text(), "");
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
    EXPECT_EQ(common::Abort_Flag, "Yes");
    EXPECT_FALSE(Forms::KRPDialog().isVisible());
}

TEST_F(ConfigE2E, AbortDuringTheSecondRequestEndsTheReadWithoutMessage)
{
    start();
    fault(FaultKind::WrongCrc, "DCM", -1);
    // At the second request one failure has been counted. The reply to that request is still
    // handled and raises the count to 2, and then the abort keeps the third request from going
    // out.
    sim->during([this] { return requestsOf("DCM") == 2; },
                [] { Forms::KRPDialog().Abort_Click(); });
    KRPQNConfig &w = open();
    EXPECT_EQ(testsupport::messages().size(), 1u) << "no failure message";
    EXPECT_EQ(requestsOf("DCM"), 2);
    EXPECT_EQ(w.sys[0]->text(), "CRC failure count 2 of 3");
    // This colour has the same value in VB's blue-green-red order and in the usual red-green-blue
    // one. It belongs to the running count; the white of the final failure is not reached after an
    // abort.
    EXPECT_EQ(ui::backColor(w.sys[0]), 0xFF00FF);
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
}

TEST_F(ConfigE2E, TheCarrierComingUpOnACableReadsTheInstrument)
{
    // The last argument gives the test control of the line signals, which it then drives through
    // lines->carrier. The carrier is dropped before the window exists, so the window finds none
    // when it opens the port.
    start(vxsim::Model::VX400, vxsim::Form::Binary, {}, true);
    lines->carrier = false;
    KRPQNConfig &w = Forms::KRPQNConfig();
    ui::setBackColor(w.text5, ui::vbYellow);
    w.Show(); // the port opens; without carrier a cable link waits
    KRPDialog &dlg = Forms::KRPDialog();
    ASSERT_TRUE(dlg.VXInstrument->portOpen());
    EXPECT_EQ(requestsOf("UNL"), 0);
    // The answer can be queued this late because Show() raised no message: without a carrier it
    // has opened the port and sent nothing.
    testsupport::answerButton(platform::dialogs::vbOK); // "Graph must be showing 'VEXAL MAIN MENU'"
    lines->carrier = true;
    double settleSeconds = 3;
    // The events run while this waits in virtual time, so the carrier change is noticed and the
    // unlock and all three record requests take place inside this call.
    w.DelayTimer(settleSeconds);
    ASSERT_GE(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, LoadResString(1167));
    EXPECT_EQ(requestsOf("GFS"), 1);
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
    EXPECT_EQ(w.sys[7]->text(), "14");

    // The carrier lost while the window is in front: the status turns red.
    ui::Screen::setActiveForm(&w);
    lines->carrier = false;
    settleSeconds = 2;
    w.DelayTimer(settleSeconds);
    EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
}

// The carrier lost while a record is being answered: the reply in progress
// fails, nothing more is asked for without carrier, and the read ends in the
// failed state of that record with the status red.
TEST_F(ConfigE2E, TheCarrierLostInTheMiddleOfAReadAsksNothingMore)
{
    struct Case {
        const char *record;
        const char *shownMode; // sys(0) afterwards
    };
    // A request is not repeated without carrier, so the main record counts one
    // failure; after a good main record its fields stay decoded.
    const Case cases[] = {{"DCM", "CRC failure count 1 of 3"}, {"DMM", "Waveform"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        start(vxsim::Model::VX400, vxsim::Form::Hex, {}, true);
        fault(FaultKind::Pieces, c.record, 1, 0, 4, 1); // four pieces, 1 s apart
        // The carrier goes as soon as the record is requested, while its four pieces are still
        // coming. The main record case hits an empty window, the modem record case a window that
        // already shows decoded fields.
        sim->during([this, &c] { return requestsOf(c.record) == 1; },
                    [this] { lines->carrier = false; });
        testsupport::answerButton(platform::dialogs::vbOK);
        KRPQNConfig &w = open();
        // The list is compared whole, so a second failure message or a separate one about the lost
        // carrier would fail the test.
        EXPECT_EQ(messageTexts(),
                  (std::vector<QString>{LoadResString(1167),
                                        "CRC failure retrieving remote configuration."}));
        EXPECT_EQ(requestsOf(c.record), 1) << "no request without carrier";
        EXPECT_EQ(requestsOf("GFS"), 0);
        EXPECT_EQ(w.sys[0]->text(), c.shownMode);
        EXPECT_FALSE(w.TabStrip1->isVisible());
        for (QPushButton *b : {w.Command1.data(), w.Command2.data(), w.Command3.data()})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(w.ModemUnlock->text(), "") << "no part of a record is decoded";
        EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
        EXPECT_FALSE(Forms::KRPDialog().isVisible());
        TearDown();
    }
}

// Metric units: the sensor range, the distance, the weight, the levels and
// the unit captions in millimetres, kilograms and metres; an accelerometer
// shows mg and its factors stay 1.
TEST_F(ConfigE2E, AReadInMetricUnitsShowsMetricValuesAndCaptions)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    // The units are set before open(), because the conversion factors are chosen while the record
    // is read and the fields are filled with them already applied.
    common::Settings_Cache.Units = QStringLiteral("MM");
    KRPQNConfig &w = open();
    EXPECT_EQ(common::Unit_Factors.Vel_Factor, 25.4);
    EXPECT_EQ(common::Unit_Factors.Weight_Factor, 0.45359237) << "the exact kg per lb";
    EXPECT_EQ(common::Unit_Factors.Dist_Factor, 0.3048);
    EXPECT_EQ(common::Event_Header.File_Units, "IN") << "the record is imperial";
    EXPECT_EQ(w.sys[3]->text(), shown("260.096 mm")); // 25.4 x 2048 / 200
    // The conversion uses the exact value from the record and rounds afterwards: 123.45 x 0.3048 =
    // 37.63 gives 38, and 50 x 0.45359237 = 22.68 gives 23.
    EXPECT_EQ(w.DistField->text(), "38");             // 123.45 ft
    EXPECT_EQ(w.WPDField->text(), "23");              // 50 lb
    EXPECT_EQ(w.txtEST[1]->text(), shown(".635"));    // .025 in/s
    EXPECT_EQ(w.txtEST[2]->text(), shown("1.27"));    // .05 in/s
    EXPECT_EQ(w.txtEAT[1]->text(), "120") << "air levels keep their own unit";
    EXPECT_TRUE(w.sys1[2]->text().endsWith(" (mm/s):")) << w.sys1[2]->text().toStdString();
    EXPECT_TRUE(w.Label2[7]->text().endsWith(" (kg): ")) << w.Label2[7]->text().toStdString();
    EXPECT_EQ(w.Label2[17]->text(), LoadResString(1056) + " (m): ");
    TearDown();

    start(vxsim::Model::VX300, vxsim::Form::Binary, [](vxsim::Instrument &in) {
        // The code is divided by 200 as for the other sensor: 51200 / 200 = 256.00, this time in
        // mg.
        in.configuration().set(instrument::Field::SensorCode, 51200);
    });
    common::Settings_Cache.Units = QStringLiteral("MM");
    KRPQNConfig &accel = open();
    EXPECT_EQ(accel.sys[3]->text(), shown("256.00 mg"));
    // Metric units are still set, yet the factors stay at 1, so distance and weight keep their
    // figures and the weight caption says pounds.
    EXPECT_EQ(common::Unit_Factors.Vel_Factor, 1);
    EXPECT_EQ(common::Unit_Factors.Weight_Factor, 1);
    EXPECT_EQ(accel.DistField->text(), "123") << "unconverted";
    EXPECT_EQ(accel.WPDField->text(), "50");
    EXPECT_TRUE(accel.sys1[2]->text().endsWith(" (mg):")) << accel.sys1[2]->text().toStdString();
    EXPECT_TRUE(accel.Label2[7]->text().endsWith(" (lbs): "))
        << accel.Label2[7]->text().toStdString();
}

// Profiles, written here from the records' layout.
struct ProfileFiles {
    // Each string is one line of a profile file, named after the extension it is written under.
    QString ucm, umm, gfs;
};

// The main and modem frames are taken by value because their headers are overwritten here, which
// leaves the caller's frames as they were. The flash frame is only read and goes into the profile
// with its own header, wholly in hex.
ProfileFiles profileOf(recordtest::Frame main, recordtest::Frame modem,
                       const recordtest::Frame &flash)
{
    // The header goes into the frame first so that hex() works on a record that already carries
    // it, although those digits are then replaced.
    for (int i = 0; i < 16; ++i)
        main.bytes[std::size_t(i)] = std::uint8_t("UCMx000000044400"[i]);
    for (int i = 0; i < 16; ++i)
        modem.bytes[std::size_t(i)] = std::uint8_t("UMMx000000014000"[i]);
    // In the file the 16 header characters stand as plain text and the rest as hex. Sixteen bytes
    // are 32 hex digits, so mid(32) cuts off exactly the header that the plain text replaces.
    return {QStringLiteral("UCMx000000044400") + main.hex().mid(32),
            QStringLiteral("UMMx000000014000") + modem.hex().mid(32), flash.hex()};
}

void writeProfile(const QString &stem, const ProfileFiles &p, bool withFlash = true)
{
    const QString folder = instrument::profileFolder();
    QDir().mkpath(folder);
    // The assertion returns from this lambda alone, so if one file can't be opened the test is
    // marked as failed but the others are still written.
    const auto put = [&](const char *ext, const QString &line) {
        QFile file(Paths::join(folder, stem + QLatin1String(ext)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line.toLatin1());
        // Leaving out the line end for an empty line makes a file of zero length, which the
        // damaged profile test needs for its empty record.
        if (!line.isEmpty())
            file.write("\r\n");
    };
    put(".QNP", QString());
    put(".UCM", p.ucm);
    put(".UMM", p.umm);
    // Without this file the profile is still listed but lacks its flash record.
    if (withFlash)
        put(".GFS", p.gfs);
}

ProfileFiles goodProfile()
{
    // The numbers given to put() are offset, width and value. The firmware, build and sensor
    // written here differ from those of the simulated instrument, so a load that took them over
    // would be seen: the sensor value 4096 would show 4096 / 200 = 20.48 in instead of 10.24 in.
    recordtest::Frame main = recordtest::goldenVx300();
    main.put(46, 1, 0); // a written-back VX300 record holds no resolution
    main.put(50, 1, 3).put(51, 1, 1).put(433, 1, 'Z'); // saved on other firmware
    main.put(42, 2, 4096);                             // and another sensor
    return profileOf(main, recordtest::goldenModem(), recordtest::goldenFlash());
}

// What a load may change, field by field.
QStringList snapshot(KRPQNConfig &w)
{
    // The window's state becomes a flat list of texts, so one comparison covers it. The combo
    // boxes and sys fields carry their index and a difference names them; the others are told
    // apart by their position alone.
    QStringList s;
    for (const auto &[i, c] : w.cmbFields)
        s << QString::number(i) + '=' + c->currentText();
    for (const auto &[i, b] : w.sys)
        s << "sys" + QString::number(i) + '=' + b->text();
    // Slot 1 is the trigger level, slots 2 and 3 are the levels of the two alarms.
    for (int slot = 1; slot <= 3; ++slot)
        s << w.txtEST[slot]->text() << w.txtEAT[slot]->text();
    s << w.Text1->toPlainText() << w.Text2->text() << w.Text4->text() << w.ModemUnlock->text()
      << w.Text7[0]->text() << w.Label7[11]->text() << w.txtActive->text() << w.txtChanges->text()
      << w.MainFrame[0]->title() << w.DistField->text() << w.WPDField->text();
    return s;
}

TEST_F(ConfigE2E, AProfileLoadsWholeAndKeepsTheInstrumentsIdentity)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    KRPQNConfig &w = open();
    writeProfile("Quarry7", goodProfile());
    // The profile has to be written before this, since going to the tab is what fills the list.
    w.TabStrip1->setCurrentIndex(6); // the profiles tab lists them
    ASSERT_EQ(w.List1->count(), 1);
    // The list shows the file stem in capitals, whatever case it was saved in.
    EXPECT_EQ(w.List1->item(0)->text(), "QUARRY7");
    w.List1->setCurrentRow(0);
    // Selecting a row from code is not a click, so the handler is called directly.
    w.List1_Click();
    // Still just the cable message from the read, so a good profile loads without asking or
    // reporting anything.
    EXPECT_EQ(testsupport::messages().size(), 1u);
    // The profile's settings ...
    EXPECT_EQ(w.Text4->text(), "Quarry Works Ltd");
    // The unlock code is handled as text; as a number it would lose its leading zeros.
    EXPECT_EQ(w.ModemUnlock->text(), "0007");
    // 15,000,000 of the 16,777,216 bytes is 89.4 percent.
    EXPECT_EQ(w.Label7[11]->text(), shown("15,000,000 = 89%"));
    EXPECT_EQ(text(w.cmbFields[f::AutoMonitor]), "3");
    EXPECT_EQ(w.txtActive->text(), "QUARRY7");
    EXPECT_EQ(w.txtChanges->text(), "NONE");
    EXPECT_EQ(ui::backColor(w.List1), 0xFFC0C0);
    EXPECT_TRUE(w.cmdLoadConfig->isEnabled());
    EXPECT_EQ(w.cmdLoadConfig->text(), LoadResString(1110));
    // ... on the connected instrument.
    EXPECT_EQ(w.MainFrame[0]->title(), "Firmware Version: 1.64");
    EXPECT_EQ(w.MainFrame[0]->toolTip(), "Build (C)");
    EXPECT_EQ(w.sys[3]->text(), shown("10.24 in"));
    EXPECT_EQ(w.sys[7]->text(), "16") << "a VX300 profile never shows bit accuracy 0";
    EXPECT_EQ(w.sys[402]->text(), "02");
    EXPECT_EQ(w.txtEST[1]->text(), shown(".025"));

    // Reading the instrument again.
    w.cmdLoadConfig_Click();
    EXPECT_EQ(w.txtActive->text(), "Last Downloaded");
    EXPECT_EQ(w.Text4->text(), "Tremlog Test Site");
}

TEST_F(ConfigE2E, ADamagedProfileChangesNothing)
{
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    KRPQNConfig &w = open();
    const ProfileFiles good = goodProfile();
    writeProfile("Good", good);
    ProfileFiles flipped = good;
    // One digit past the 16-character header is changed. The choice between 0 and 1 makes sure
    // that the digit really differs, so the stored CRC can't match any more.
    flipped.umm[40] = flipped.umm[40] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    writeProfile("Flipped", flipped);
    writeProfile("NoFlash", good, false);
    ProfileFiles empty = good;
    // The file exists but holds nothing, and the expected message is the one for a missing record,
    // the same as for NoFlash.
    empty.ucm.clear();
    writeProfile("Empty", empty);
    ProfileFiles shortRecord = good;
    // One hundred hex digits are fifty bytes. A record cut short is reported as a CRC failure and
    // has no message of its own.
    shortRecord.ucm.chop(100);
    writeProfile("Short", shortRecord);
    w.TabStrip1->setCurrentIndex(6);
    // Rows are looked up by name so that the test doesn't rest on the list's sort order. Names
    // must be given in capitals, as the list shows them; -1 means that the name is not listed.
    const auto row = [&w](const char *name) {
        for (int i = 0; i < w.List1->count(); ++i)
            if (w.List1->item(i)->text() == QLatin1String(name))
                return i;
        return -1;
    };
    w.List1->setCurrentRow(row("GOOD"));
    w.List1_Click();
    // Unsaved edits are put in on top of a good profile. Both fields are part of the snapshot, so
    // a refused load that quietly restored the profile or reset the change mark would be noticed.
    w.Text4->setText("Edited");
    w.txtChanges->setText("CHANGED");
    w.TabStrip1->setCurrentIndex(0);
    w.TabStrip1->setCurrentIndex(6); // the list is filled again
    // The selection is cleared after the refill, yet a refused load is expected to return to GOOD.
    // The window must therefore remember the entry that was loaded last and can't take it from the
    // list.
    w.List1->setCurrentRow(-1);
    const QStringList before = snapshot(w);
    const struct {
        const char *name;
        QString message;
    } cases[] = {{"FLIPPED", instrument::ProfileCrcMessage},
                 {"NOFLASH", instrument::ProfileMissingMessage},
                 {"EMPTY", instrument::ProfileMissingMessage},
                 {"SHORT", instrument::ProfileCrcMessage}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A count kept from before the click; it hides the function shown() inside the loop.
        const std::size_t shown = testsupport::messages().size();
        testsupport::answerButton(platform::dialogs::vbOK);
        // Checked first, because a row of -1 would clear the selection and the click would then
        // test nothing.
        ASSERT_GE(row(c.name), 0);
        w.List1->setCurrentRow(row(c.name));
        w.List1_Click();
        ASSERT_EQ(testsupport::messages().size(), shown + 1);
        EXPECT_EQ(testsupport::messages().back().text, c.message);
        EXPECT_EQ(testsupport::messages().back().title, LoadResString(1263));
        // The refusal must come before the first field is written. The broken part may be the
        // second or third record, so all three have to be checked before any of them is shown.
        EXPECT_EQ(snapshot(w), before);
        EXPECT_EQ(w.List1->currentRow(), row("GOOD")) << "back to the previous entry";
        // In VB's blue-green-red order this is a light red, against the light blue left by a
        // successful load.
        EXPECT_EQ(ui::backColor(w.List1), 0x8080FF);
    }
    // A click while the list is being refilled loads nothing.
    w.Profile_List_Busy = true;
    w.List1->setCurrentRow(row("GOOD"));
    w.List1_Click();
    EXPECT_EQ(snapshot(w), before);
}

TEST_F(ConfigE2E, RestartSendsItsCommandClosesThePortAndTheWindow)
{
    start();
    KRPQNConfig &w = open();
    testsupport::answerButton(platform::dialogs::vbOK);
    // The window is unloaded inside this call, so w must not be used afterwards; the checks go
    // through formIfLoaded() and the link window instead.
    w.Command2_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1274));
    EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1275));
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    EXPECT_EQ(ui::formIfLoaded<KRPQNConfig>(), nullptr);
    EXPECT_EQ(requestsOf("RST"), 1);
    EXPECT_NE(raw().find("RSTx00\r"), std::string::npos);

    // With the port closed: nothing is sent.
    KRPQNConfig &again = Forms::KRPQNConfig();
    again.Show();
    testsupport::answerButton(platform::dialogs::vbOK);
    again.Command2_Click();
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1276));
    EXPECT_EQ(testsupport::messages().back().title, LoadResString(1263));
    EXPECT_EQ(requestsOf("RST"), 1);
    EXPECT_EQ(ui::formIfLoaded<KRPQNConfig>(), nullptr);
}

TEST_F(ConfigE2E, EraseAsksThreeTimesAndAnyNoSendsNothing)
{
    start();
    KRPQNConfig &w = open();
    const std::size_t sentBefore = raw().size();
    // The loop variable is the number of questions answered Yes before the No. With 2, two Yes
    // answers and one No are queued, and three messages must appear.
    for (int no = 0; no < 3; ++no) {
        SCOPED_TRACE(no);
        for (int yes = 0; yes < no; ++yes)
            testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbNo);
        const std::size_t shown = testsupport::messages().size();
        w.Command3_Click();
        EXPECT_EQ(testsupport::messages().size(), shown + std::size_t(no) + 1);
        // The total number of characters sent is compared, so neither the halt nor the erase
        // command may go out before the third Yes.
        EXPECT_EQ(raw().size(), sentBefore);
        for (QPushButton *b : {w.cmdSS.data(), w.cmdCM.data(), w.Command1.data(), w.Command2.data(),
                               w.Command3.data()})
            EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(w.TabStrip1->isVisible());
    }
    // The last round got as far as the third question, so the last three messages are the
    // questions in the order in which they are asked.
    const auto &m = testsupport::messages();
    EXPECT_EQ(m[m.size() - 3].text, LoadResString(1277));
    EXPECT_EQ(m[m.size() - 2].text, LoadResString(1278));
    EXPECT_EQ(m[m.size() - 1].text, LoadResString(1280));
}

struct EraseCase {
    const char *what;
    vxsim::EraseAnswer answer;
    int pieces;
    double seconds;
    // The message and title are numbers in the text table, looked up with LoadResString() when
    // they are compared.
    int message;
    int title;
};

TEST_F(ConfigE2E, EraseWaitsForTheInstrumentsConfirmation)
{
    const EraseCase cases[] = {
        {"confirmed after 30 s", vxsim::EraseAnswer::Hex, 1, 30, 1282, 1232},
        {"in pieces", vxsim::EraseAnswer::Hex, 3, 10, 1282, 1232},
        {"in raw bytes", vxsim::EraseAnswer::Raw, 1, 5, 1282, 1232},
        {"another text", vxsim::EraseAnswer::Other, 1, 5, 1283, 1263},
        {"nothing", vxsim::EraseAnswer::Nothing, 1, 0, 1284, 1079},
    };
    for (const EraseCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is set through the setup function, so the instrument has it before the window
        // connects.
        start(vxsim::Model::VX300, vxsim::Form::Binary, [&c](vxsim::Instrument &in) {
            in.config.eraseAnswer = c.answer;
            in.config.erasePieces = c.pieces;
            in.config.eraseSeconds = c.seconds;
        });
        KRPQNConfig &w = open();
        QString hint, progress;
        // The hint and the progress text are visible only while the erase is waiting, and
        // Command3_Click() returns after they are gone. They are copied from inside the wait and
        // checked later.
        sim->during([this] { return requestsOf("EEM") == 1; },
                    [&] {
                        KRPQNConfig &cw = Forms::KRPQNConfig();
                        hint = cw.EraseEventsSizeWarning->text();
                        progress = cw.sys[2]->text();
                        EXPECT_TRUE(cw.EraseEventsSizeWarning->isVisible());
                        EXPECT_FALSE(cw.Command1->isEnabled());
                        EXPECT_FALSE(cw.TabStrip1->isVisible());
                    });
        // The answers are used in the order in which they are queued: three times Yes for the
        // questions, then OK for the message that reports the outcome.
        for (int i = 0; i < 3; ++i)
            testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbOK);
        // The clock is the simulation's own, so the long wait for an answer that doesn't come
        // costs no real time.
        const qint64 began = sim->clock.steadyMs();
        w.Command3_Click();
        const auto &m = testsupport::messages();
        EXPECT_EQ(m.back().text, LoadResString(c.message));
        EXPECT_EQ(m.back().title, LoadResString(c.title));
        EXPECT_EQ(requestsOf("HLT"), 1);
        EXPECT_EQ(requestsOf("EEM"), 1);
        EXPECT_NE(raw().find("\r\nHLTx0000000016FF\r\n"), std::string::npos);
        EXPECT_NE(raw().find("\r\nEEMx0000000016FF\r\n"), std::string::npos);
        EXPECT_TRUE(hint.startsWith("Size <2,000,000")) << hint.toStdString();
        EXPECT_TRUE(progress.startsWith(LoadResString(1281) + " ")) << progress.toStdString();
        if (c.answer == vxsim::EraseAnswer::Nothing) {
            // Fifty cycles of about six seconds are some 300 seconds; the bounds of 250 and 350
            // seconds leave room for the exact length of a cycle.
            EXPECT_GE(sim->clock.steadyMs() - began, 50 * 5000); // fifty cycles of about 6 s
            EXPECT_LE(sim->clock.steadyMs() - began, 50 * 7000);
        }
        // Before the erase the window showed the simulator as monitoring, with text 1256 here and
        // 1107 on the button. The halt sent with the erase changes both, and they stay changed
        // even when the erase was not confirmed.
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1255));
        EXPECT_EQ(ui::backColor(w.sys[2]), ui::vbWhite);
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1106));
        EXPECT_TRUE(w.Command3->isEnabled());
        EXPECT_TRUE(w.TabStrip1->isVisible());
        EXPECT_FALSE(w.EraseEventsSizeWarning->isVisible());
        EXPECT_EQ(ui::backColor(w.EraseEventsSizeWarning), ui::vbWindowBackground);
        TearDown();
    }
}

// The level boxes on the scale of the record read: 16 bits, 5.12 in/s, dB.
TEST_F(ConfigE2E, TypedLevelsAreCheckedConvertedAndSteppedOneCount)
{
    start();
    KRPQNConfig &w = open();
    // One count at 16 bits is 5.12 / 32768 = 0.00015625 in/s, shown as .00016.
    EXPECT_EQ(w.lblEST[1]->text(), shown(".00016"));
    EXPECT_EQ(w.lblEAT[1]->text(), "1");
    bool cancel = false;
    // A seismic level out of range keeps the typed text and the focus.
    w.txtEST_GotFocus(1);
    // Entering the box empties it, so a new level is typed from scratch.
    EXPECT_EQ(w.txtEST[1]->text(), "");
    w.txtEST[1]->setText("-1");
    testsupport::answerButton(platform::dialogs::vbOK);
    w.txtEST_Validate(1, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(testsupport::messages().back().text,
              shown("Please enter a PPV value within 0 and 5.12") + ".");
    EXPECT_EQ(testsupport::messages().back().title, "Validation error!");
    EXPECT_EQ(w.txtEST[1]->text(), "-1");
    // A good one, typed with the user's separator, converts on leaving:
    // 0.5 in/s is 3200 counts.
    cancel = false;
    w.txtEST[1]->setText(shown("0.5"));
    w.txtEST_Validate(1, cancel);
    EXPECT_FALSE(cancel);
    w.txtEST_LostFocus(1);
    // The level is turned into counts of half the 16-bit range: 0.5 / 5.12 x 32768 = 3200.
    EXPECT_EQ(w.Seismic_Counts[1], 3200);
    EXPECT_EQ(w.txtEST[1]->text(), shown(".50"));
    // The spin's upper arrow: one count up, and the spin rests again.
    w.VScroll1[1]->setValue(-1);
    EXPECT_EQ(w.Seismic_Counts[1], 3201);
    EXPECT_EQ(w.VScroll1[1]->value(), 0);
    // 3201 x 5.12 / 32768 = 0.50015625, shown with five decimals.
    EXPECT_EQ(w.txtEST[1]->text(), shown(".50016"));
    // An air level out of range: the previous text comes back.
    w.txtEAT_GotFocus(1);
    w.txtEAT[1]->setText("91");
    testsupport::answerButton(platform::dialogs::vbOK);
    w.txtEAT_Validate(1, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(testsupport::messages().back().text, "Please enter a dBL value within 92 and 148.");
    // Unlike the seismic box, which keeps the refused text, the air box goes back to its last good
    // level.
    EXPECT_EQ(w.txtEAT[1]->text(), "120");
    w.txtEAT_LostFocus(1);
    w.VScroll2[1]->setValue(-1);
    EXPECT_EQ(w.txtEAT[1]->text(), "121");
    // 16 to 12 bits: the counts follow the shown level, which stays.
    w.cmbBits->setCurrentIndex(w.cmbBits->findText("12"));
    w.cmbBits_Click();
    EXPECT_EQ(w.sys[7]->text(), "12");
    // The new count comes from the level on the screen and may be a fraction: 0.50016 / 5.12 x
    // 2048 = 200.064. Scaling the old count would give 3201 / 16 = 200.0625, and the narrow
    // tolerance tells the two apart.
    EXPECT_NEAR(w.Seismic_Counts[1], 0.50016 / 5.12 * 2048, 1e-9);
    EXPECT_EQ(w.txtEST[1]->text(), shown(".50016"));
    // 5.12 / 2048 = 0.0025 in/s for one count at 12 bits.
    EXPECT_EQ(w.lblEST[1]->text(), shown(".0025"));
    // Air in millibar: 121 dB re-expressed through counts.
    w.optmb->setChecked(true);
    // 90 counts of 0.0025 mb each are 0.2250 mb.
    EXPECT_EQ(w.txtEAT[1]->text(), shown("0.2250")); // 90 counts at 12 bits
    EXPECT_EQ(w.lblEAT[1]->text(), shown(".0025"));
}

TEST_F(ConfigE2E, ClosingTheWindowDuringAReadOrAnEraseEndsTheWait)
{
    // During the read: the reply in progress is handled, no further record is asked for.
    start(vxsim::Model::VX300, vxsim::Form::Binary);
    sim->during([this] { return requestsOf("DCM") == 1; },
                [] { callsim::closeByUser(Forms::KRPQNConfig()); });
    // The returned reference is dropped on purpose, because the window has been closed by the time
    // open() returns.
    open();
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf("DMM"), 0);
    EXPECT_EQ(ui::formIfLoaded<KRPQNConfig>(), nullptr);
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen())
        << "a direct call ends with the window";
    // Closing the window is the user's own act, so no failure is reported; the one message is
    // still the cable message.
    EXPECT_EQ(testsupport::messages().size(), 1u);
    TearDown();

    // During the erase: the wait for an answer that never comes ends at once.
    start(vxsim::Model::VX300, vxsim::Form::Binary,
          [](vxsim::Instrument &in) { in.config.eraseAnswer = vxsim::EraseAnswer::Nothing; });
    KRPQNConfig &w = open();
    sim->during([this] { return requestsOf("EEM") == 1; },
                [] { callsim::closeByUser(Forms::KRPQNConfig()); });
    // Three Yes answers and no OK: with the window closed, no message about the outcome is
    // expected.
    for (int i = 0; i < 3; ++i)
        testsupport::answerButton(platform::dialogs::vbYes);
    const qint64 began = sim->clock.steadyMs();
    w.Command3_Click();
    QCoreApplication::processEvents();
    // The full time-out takes about 300 seconds of virtual time, so staying under 30 shows that
    // closing the window cut the wait short.
    EXPECT_LT(sim->clock.steadyMs() - began, 30000);
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1280)) << "no time-out message";
    EXPECT_EQ(ui::formIfLoaded<KRPQNConfig>(), nullptr);
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
}

// The "RC" road: the address book calls the instrument through the
// simulated modem, and the connected call reads the configuration.
class ConfigWindowCall : public callsim::AddressBookCall {};

TEST_F(ConfigWindowCall, ARemoteConfigurationCallReadsTheInstrument)
{
    // The simulated modem is planned to connect when the number is dialled, with an instrument
    // behind it that unlocks with 7319. The same code is given as the typed answer below.
    start([](vxsim::HayesModem &m) {
        m.plan(callsim::Number, {{vxsim::DialResult::Connect, 20, "9600"}},
               callsim::simInstrument("7319"));
    });
    KRPQNConfig &w = Forms::KRPQNConfig();
    KRPAddressBook &book = dialRow(QStringLiteral("RC"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerText(QStringLiteral("7319"));
    // The mouse move has to be delivered from inside the call, because Dial_Graph() returns only
    // when the configuration has been read.
    sim->during([this] { return plays() >= 1; }, [] { Forms::KRPQNConfig().MouseMove(); });
    book.Dial_Graph();
    EXPECT_EQ(w.text5->text(), LoadResString(1125));
    EXPECT_EQ(ui::backColor(w.text5), ui::vbGreen);
    EXPECT_EQ(w.sys[7]->text(), "16");
    EXPECT_EQ(w.Label7[11]->text(), shown("1,234,567 = 7%"));
    EXPECT_EQ(w.txtActive->text(), "Last Downloaded");
    // What reached the instrument is searched, not what was sent to the modem, so the requests
    // must have got through the connected call.
    const std::string sent = instrumentInput();
    for (const char *request : {"DCMx0000000042FF\r", "DMMx0000000042FF\r", "GFSx0000000042FF\r"})
        EXPECT_NE(sent.find(request), std::string::npos) << request;
}

} // namespace

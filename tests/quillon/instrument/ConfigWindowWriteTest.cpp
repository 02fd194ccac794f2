// Writing from the configuration window against the simulated VX300 and
// VX400 on a real pseudo-terminal, in virtual time: read, edit, write and
// read again; the instrument's answers and their messages; the failures on
// the way and the state each leaves; the checks that stop a write before
// anything is sent.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/InstrumentFields.h"

#include "platform/app/UserDates.h"
#include "platform/serial/CommPort.h"
#include "platform/vb/Convert.h"
#include "support/QtPrinters.h"
#include "tests/quillon/comms/AddressBookCallSim.h"
#include "tests/quillon/instrument/ConfigWindowSim.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <sys/stat.h>

namespace {

using instrument::Field;
using platform::fs::Paths;
using texts::LoadResString;
using vxsim::FaultKind;
namespace f = instrument::cfg::field;

// The mode box's background while it shows a CRC failure count. The answers test records the box's
// texts just while it has this colour, which separates the counts from the mode name.
constexpr ui::ColorNumber Magenta = 0xFF00FF;

// A stop a year after the start: an unedited write changes no timer field.
void timerStopAYearOn(vxsim::Instrument &in)
{
    in.configuration().setBytes(Field::TimerStop, {22, 4, 30, 0, 0, 18, 0, 0, 0});
}

// A list field given a text as the user gives it: its entry, or typed.
void setField(QComboBox *c, const QString &text)
{
    // findText matches the whole text by default, case included. A listed entry is chosen by
    // index, so the list's current index moves with it; setEditText changes just the text in the
    // edit line and leaves the index alone, as typing a value outside the list does.
    const int at = c->findText(text);
    if (at >= 0)
        c->setCurrentIndex(at);
    else
        c->setEditText(text);
}

// A file that cannot be opened gives a null string, so isEmpty() holds for a missing file as well
// as for an empty one. Latin-1 turns each byte into one character, so no byte is lost or merged
// when the text is compared with what the instrument received.
QString workFile(const QString &name)
{
    QFile file(Paths::join(Paths::workFolder(), name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The mask keeps the nine permission bits and drops the file type. A failed stat gives 0, which
// cannot equal the 0600 a caller expects, so a missing file fails the check.
mode_t workFilePermissions(const QString &name)
{
    struct stat st {};
    const QByteArray path = Paths::join(Paths::workFolder(), name).toLocal8Bit();
    return ::stat(path.constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Frame offsets the main record always writes as this program does: the
// program's version, the clock group and zeros, the off alarm words and
// the zero fields.
bool alwaysWritten(std::size_t at)
{
    // Offsets here count from the start of the frame, while the bytes in configuration().main
    // start 16 further on: callers pass i + 16. Offsets 18 and 19, for example, are main[2] and
    // main[3]. Everything from 434 to the end of the record is included.
    return at == 18 || at == 19 || (at >= 20 && at <= 31) || (at >= 96 && at < 98) ||
           (at >= 306 && at < 344) || (at >= 364 && at < 368) || (at >= 372 && at < 376) ||
           (at >= 380 && at < 384) || (at >= 388 && at < 392) || (at >= 376 && at < 380) ||
           (at >= 384 && at < 388) || (at >= 400 && at < 404) || (at >= 416 && at < 420) ||
           (at >= 428 && at < 432) || at >= 434;
}

// Runs act once, from the event processing of the running handler, as soon
// as ready() holds: the write processes events after every character.
void onceWhen(std::function<bool()> ready, std::function<void()> act, int tries = 100000)
{
    // Each check posts the next one to the event queue instead of looping, so the handler that is
    // running goes on between checks. The functions are captured by value because onceWhen has
    // returned long before they run; whatever they refer to must still outlive the write. After
    // the last try the polling ends without a sign, so a test has to prove by its own expectations
    // that act ran.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ready, act, tries] {
            if (ready())
                act();
            else if (tries > 0)
                onceWhen(ready, act, tries - 1);
        },
        Qt::QueuedConnection);
}

// The link window's status line shows the stars of a record going out.
bool recordGoingOut()
{
    // Asks for the window without requiring that it is loaded: a null pointer counts as no record
    // going out, so the poll can start before the write has opened the link window.
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    return dlg && dlg->vxmessages && dlg->vxmessages->text().contains(QLatin1Char('*'));
}

// The fixture for the write tests. read() starts an instrument and opens the window on it, edit()
// changes a box, write() queues the answers and presses the button, and instrument() and checks()
// then look at what arrived on the other side. The instrument's state is reached through
// server->with throughout.
class ConfigWriteE2E : public configsim::ConfigWindowSim {
protected:
    KRPQNConfig &read(vxsim::Model model = vxsim::Model::VX300,
                      vxsim::Form form = vxsim::Form::Binary,
                      std::function<void(vxsim::Instrument &)> setUp = {})
    {
        start(model, form, [&setUp](vxsim::Instrument &in) {
            // The timer stop is set before the caller's setUp, so a case can still override it
            // along with the other fields.
            timerStopAYearOn(in);
            if (setUp)
                setUp(in);
        });
        KRPQNConfig &w = open();
        // Opening the window has already exchanged records with the instrument. Clearing them here
        // lets the tests expect an empty raw() when nothing was sent, and count from zero the
        // records a write sends.
        server->with([](vxsim::Instrument &in) {
            in.clearRecord();
            return 0;
        });
        return w;
    }

    template <class F> auto instrument(F fn)
    {
        // The plain auto return type drops references, so what comes out is a copy. A test can
        // keep a configuration's bytes from before a write and compare them with the bytes after
        // it.
        return server->with([&](vxsim::Instrument &in) { return fn(in); });
    }

    std::vector<vxsim::RecordCheck> checks(const std::string &mnemonic)
    {
        // Keeps the instrument's order, so element 0 is the first attempt at that record. Refused
        // attempts are in the list too: its size is the number of whole records that arrived, not
        // the number accepted.
        return instrument([&](vxsim::Instrument &in) {
            std::vector<vxsim::RecordCheck> out;
            for (const auto &c : in.recordChecks())
                if (c.mnemonic == mnemonic)
                    out.push_back(c);
            return out;
        });
    }

    // Presses the write button; the confirmation is answered, then every
    // message after it with OK.
    void write(KRPQNConfig &w, int confirmation = platform::dialogs::vbYes, int messagesAfter = 1)
    {
        // The answers are queued before the click because click() returns only when the write is
        // over, its messages included. They are used in the order queued: the confirmation first,
        // then the verdict. A write that ends without a verdict, as after an abort, needs
        // messagesAfter = 0.
        testsupport::answerButton(confirmation);
        for (int i = 0; i < messagesAfter; ++i)
            testsupport::answerButton(platform::dialogs::vbOK);
        w.Command1->click();
    }

    // Needs at least one message, since back() on an empty list is undefined. After read() there
    // is one already: the tests find the first message of a click at index 1.
    const platform::dialogs::DialogRecord &lastMessage() { return testsupport::messages().back(); }

    // An edit as the user makes one: the change mark is set.
    static void edit(KRPQNConfig &w, QLineEdit *box, const QString &text)
    {
        // setText does not emit textEdited, the signal for typing, so the mark is set by hand on
        // the next line. The download window's test types with key events instead and checks that
        // the window sets the mark itself.
        box->setText(text);
        w.txtChanges->setText(instrument::cfg::Changed);
    }
};

// The state a write leaves when it ended without the instrument's verdict:
// the write button back, the mode box as it was, the edits still marked.
void expectTidyEnd(KRPQNConfig &w, const QString &mode)
{
    EXPECT_TRUE(w.Command1->isEnabled());
    // The write borrows this box for its failure counts, in another colour, so the text and the
    // background both have to be put back.
    EXPECT_EQ(w.sys[0]->text(), mode);
    EXPECT_EQ(ui::backColor(w.sys[0]), ui::vbWhite);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed)
        << "the edits are still to be written";
    EXPECT_FALSE(Forms::KRPDialog().isVisible());
}

// One way to the instrument: a model and the form its records take on the line. The round trip
// runs over all four pairs.
struct Road {
    vxsim::Model model;
    vxsim::Form form;
};

TEST_F(ConfigWriteE2E, ReadEditWriteAndReadAgain)
{
    for (const Road &road : {Road{vxsim::Model::VX300, vxsim::Form::Binary},
                             Road{vxsim::Model::VX300, vxsim::Form::Hex},
                             Road{vxsim::Model::VX400, vxsim::Form::Binary},
                             Road{vxsim::Model::VX400, vxsim::Form::Hex}}) {
        SCOPED_TRACE(std::string(road.model == vxsim::Model::VX400 ? "VX400 " : "VX300 ") +
                     (road.form == vxsim::Form::Hex ? "hex" : "binary"));
        // Options on and off unlike their neighbours, so no two can be mixed up unseen.
        KRPQNConfig &w = read(road.model, road.form, [](vxsim::Instrument &in) {
            auto &c = in.configuration();
            c.set(Field::FrequencyPlot, 1);
            c.set(Field::VectorSum, 0);
            c.set(Field::PrintedUnits, 2);
            c.set(Field::ExternalTrigger, 1);
            c.set(Field::Rs232Power, 0);
            c.set(Field::Printer, 0);
        });
        // Taken as a copy before the write, to be compared byte by byte with what the instrument
        // holds afterwards.
        const vxsim::Bytes before =
            instrument([](vxsim::Instrument &in) { return in.configuration().main; });

        // Unedited: the instrument gets its own settings back.
        write(w);
        // Index 0 is the message left from opening the window, 1 the confirmation and 2 the
        // verdict. That makes three in all, although two records were sent and answered.
        EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1271));
        EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1272));
        EXPECT_EQ(lastMessage().text, LoadResString(1287));
        EXPECT_EQ(lastMessage().title, LoadResString(1232));
        EXPECT_EQ(testsupport::messages().size(), 3u) << "one verdict for both records";
        const auto ucm = checks("UCM"), umm = checks("UMM");
        ASSERT_EQ(ucm.size(), 1u);
        ASSERT_EQ(umm.size(), 1u);
        EXPECT_TRUE(ucm[0].crcOk && ucm[0].lengthOk && ucm[0].hexOk);
        EXPECT_TRUE(umm[0].crcOk);
        // The work file must hold the very text that went over the line. trimmed() takes off white
        // space at the ends, such as a closing line end, which is not part of the record's text.
        EXPECT_EQ(QString::fromStdString(ucm[0].text),
                  workFile(instrument::MainWorkFile).trimmed());
        EXPECT_EQ(QString::fromStdString(umm[0].text),
                  workFile(instrument::ModemWorkFile).trimmed());
        // The modem record carries the unlock code, so its work file may be read and written by
        // the owner alone.
        EXPECT_EQ(workFilePermissions(instrument::ModemWorkFile), mode_t(0600));
        const vxsim::Bytes after =
            instrument([](vxsim::Instrument &in) { return in.configuration().main; });
        // The distance and weight boxes show whole feet and pounds.
        const auto shownWhole = [](std::size_t at) { return at >= 32 && at < 40; };
        for (std::size_t i = 0; i < before.size(); ++i) {
            // main[i] is frame byte i + 16, and both exceptions are given in frame offsets. Each
            // remaining byte has to come back as it was: a setting that was read wrongly, or
            // written into its neighbour's place, shows up here with its offset.
            if (!alwaysWritten(i + 16) && !shownWhole(i + 16)) {
                EXPECT_EQ(int(after[i]), int(before[i])) << "frame byte " << i + 16;
            }
        }
        // The field holds hundredths of the box's unit: a box showing 120 must give 12000. Since
        // the box shows whole numbers, a fraction the instrument held before is gone after the
        // write, so the distance is checked against the box and not against the old bytes.
        EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                      return in.configuration().get(Field::Distance);
                  }),
                  std::uint64_t(vb::Val(w.DistField->text()) * 100));
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1255));
        EXPECT_EQ(w.cmdSS->text(), LoadResString(1106));
        for (QPushButton *b : {w.Command1.data(), w.cmdSS.data(), w.cmdCM.data(), w.Command2.data(),
                               w.Command3.data()})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(Forms::KRPDialog().isVisible());
        // After a write that went through, the link stays open for the next command; the failures
        // further down expect the port closed.
        EXPECT_TRUE(Forms::KRPDialog().VXInstrument->portOpen());

        // Edited: the marks are reset, and the next read shows the edits.
        edit(w, w.Text4, QStringLiteral("Carrière Sud"));
        edit(w, w.Text7[1], QStringLiteral("ATDT0123"));
        // The focus handlers are called around the change because setText moves no focus, and the
        // window takes over a trigger level when its box is left.
        w.txtEST_GotFocus(1);
        w.txtEST[1]->setText(QStringLiteral("0.05"));
        w.txtEST_LostFocus(1);
        // Read back after the handler has run, not assumed to be "0.05", so the comparison after
        // the next read holds whatever form the handler gives the number.
        const QString trigger = w.txtEST[1]->text();
        write(w);
        EXPECT_EQ(lastMessage().text, LoadResString(1287));
        EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Unedited);
        // Emptied so that the text expected below can come only from the instrument and not from
        // what was left in the box.
        w.Text4->clear();
        w.UnlockandConfig();
        EXPECT_EQ(w.Text4->text(), QStringLiteral("Carrière Sud"));
        EXPECT_EQ(w.Text7[1]->text(), QStringLiteral("ATDT0123"));
        EXPECT_EQ(w.txtEST[1]->text(), trigger);
        // Called by hand so that each pass starts with a fresh instrument and window. GoogleTest
        // calls TearDown again after the test body, so it has to bear being run twice.
        TearDown();
    }
}

TEST_F(ConfigWriteE2E, WithoutALinkNothingIsSent)
{
    // A cable: the user is told to connect.
    KRPQNConfig &w = read();
    // The red box is the window's own sign that there is no link. Nothing is wrong with the
    // simulated line here: the colour alone has to stop the write.
    ui::setBackColor(w.text5, ui::vbRed);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    EXPECT_EQ(
        lastMessage().text,
        QStringLiteral("Your graph is not connected. Click OK then turn it on or re-connect it."));
    EXPECT_EQ(lastMessage().title, LoadResString(1071));
    EXPECT_TRUE(raw().empty());
    EXPECT_TRUE(w.Command1->isEnabled());

    // A modem: the port closes and the address book calls for the configuration.
    callsim::AddressBookCall::freshConfigDatabase();
    // The box is still red from the first half. With the kind of link changed to a modem, the same
    // click leads to the address book instead of a message, so no answer is queued.
    common::Settings_Cache.comType = QStringLiteral("Modem");
    w.Command1->click();
    EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
    KRPAddressBook *book = ui::formIfLoaded<KRPAddressBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(book->DLorRCorFU->text(), QStringLiteral("RC"));
    EXPECT_TRUE(raw().empty());
}

TEST_F(ConfigWriteE2E, AnEditedClockIsWrittenAndShown)
{
    KRPQNConfig &w = read();
    // The clock has its own change mark, txtChangeDT, apart from the one for the settings. It is
    // set when a clock field is left after an edit, which is why the handlers enclose the five
    // changes.
    w.cmbFields_GotFocus(f::ClockMinute);
    w.cmbFields[f::ClockMonth]->setEditText(platform::app::Month_Name(3));
    w.cmbFields[f::ClockDay]->setEditText(QStringLiteral("5"));
    w.cmbFields[f::ClockYear]->setEditText(QStringLiteral("2026"));
    w.cmbFields[f::ClockHour]->setEditText(QStringLiteral("10"));
    w.cmbFields[f::ClockMinute]->setEditText(QStringLiteral("30"));
    w.cmbFields_LostFocus(f::ClockMinute);
    ASSERT_EQ(w.txtChangeDT->text(), instrument::cfg::Changed);
    write(w);
    const vxsim::Stamp clock = instrument([](vxsim::Instrument &in) { return in.config.clock; });
    // The instrument keeps a year of two digits: 2026 in the box arrives as 26.
    EXPECT_EQ(std::vector<int>({clock.year, clock.month, clock.day, clock.hour, clock.minute}),
              std::vector<int>({26, 3, 5, 10, 30}));
    EXPECT_EQ(lastMessage().text, LoadResString(1287));
    EXPECT_EQ(w.GraphDateSet->text(), QStringLiteral("3-5-2026"));
    EXPECT_TRUE(w.GraphTime->text().contains(QStringLiteral("2026")))
        << w.GraphTime->text().toStdString();
    EXPECT_TRUE(w.GraphTime->text().contains(QStringLiteral("10:30")))
        << w.GraphTime->text().toStdString();
    EXPECT_EQ(w.txtChangeDT->text(), instrument::cfg::Unedited);
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Unedited);
}

// The instrument's answers: how many records went, what the user is told,
// and whether the edits count as written.
struct AnswerCase {
    const char *what;
    std::function<void(vxsim::Instrument &)> setUp;
    // Whole records that reached the instrument, refused attempts included: a refusal followed by
    // a success counts 2.
    std::size_t mainRecords, modemRecords;
    int message, title;
    // Whether the edits count as written. This needs both records where both are sent: a refused
    // modem record leaves the mark set although the main record was accepted.
    bool taken;
    std::vector<QString> countsShown; // on the mode box
};

TEST_F(ConfigWriteE2E, TheInstrumentsAnswersAndTheirMessages)
{
    // Makes a setUp that breaks the first answer to the main record into four pieces, with the
    // given pause between them. Later answers come normally, since the fault is used once.
    const auto pieces = [](double seconds) {
        return [seconds](vxsim::Instrument &in) {
            vxsim::Fault fl;
            fl.kind = FaultKind::Pieces;
            fl.mnemonic = "UCM";
            fl.times = 1;
            fl.count = 4;
            fl.seconds = seconds;
            in.addFault(fl);
        };
    };
    const std::vector<AnswerCase> cases = {
        {"three refusals",
         [](vxsim::Instrument &in) {
             // Each entry answers one attempt. Three refusals use up all three attempts, so the
             // modem record is not sent at all; a script with a single entry runs out after the
             // first, and the second attempt gets the normal answer.
             in.config.writeScript["UCM"] = {43, 43, 43};
         },
         3,
         0,
         1396,
         1263,
         false,
         {"CRC failure count 1 of 3", "CRC failure count 2 of 3", "CRC failure count 3 of 3"}},
        {"a refusal, then taken",
         [](vxsim::Instrument &in) { in.config.writeScript["UCM"] = {2}; },
         2,
         1,
         1287,
         1232,
         true,
         {"CRC failure count 1 of 3"}},
        {"still monitoring",
         [](vxsim::Instrument &in) { in.config.haltAnswerFromCycle = 0; },
         3,
         0,
         1290,
         1291,
         false,
         {"CRC failure count 1 of 3", "CRC failure count 2 of 3", "CRC failure count 3 of 3"}},
        {"the modem record refused",
         [](vxsim::Instrument &in) {
             // The main record passes at the first attempt and the modem record then has three
             // attempts of its own: its count starts again at 1 of 3.
             in.config.writeScript["UMM"] = {44, 44, 44};
         },
         1,
         3,
         1072,
         1263,
         false,
         {"CRC failure count 1 of 3", "CRC failure count 2 of 3", "CRC failure count 3 of 3"}},
        {"no firmware: the main record only",
         [](vxsim::Instrument &in) { in.configuration().setFirmware(0, 9); },
         1,
         0,
         1287,
         1232,
         true,
         {}},
        {"pieces 2 s apart", pieces(2), 1, 1, 1287, 1232, true, {}},
        // Only the first piece is the answer; the late pieces spoil the second
        // attempt's answer too, and the third is taken.
        {"pieces 4 s apart",
         pieces(4),
         3,
         1,
         1287,
         1232,
         true,
         {"CRC failure count 1 of 3", "CRC failure count 2 of 3"}},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.what);
        KRPQNConfig &w = read(vxsim::Model::VX300, vxsim::Form::Hex, c.setUp);
        common::Settings_Cache.TDelay = QStringLiteral("10"); // longer than the answer in pieces
        edit(w, w.Text2, QStringLiteral("K. Writer"));
        std::vector<QString> shown;
        // The colour test also fixes the order of the write's steps. The box must turn magenta
        // before a count is put in, or the count would be missed, and white before the mode name
        // comes back, or "Waveform" would be recorded as one more text.
        QObject::connect(w.sys[0], &QLineEdit::textChanged, [&shown, &w](const QString &t) {
            if (ui::backColor(w.sys[0]) == Magenta)
                shown.push_back(t);
        });
        write(w);
        EXPECT_EQ(checks("UCM").size(), c.mainRecords);
        EXPECT_EQ(checks("UMM").size(), c.modemRecords);
        EXPECT_EQ(lastMessage().text, LoadResString(c.message));
        EXPECT_EQ(lastMessage().title, LoadResString(c.title));
        EXPECT_EQ(testsupport::messages().size(), 3u) << "one verdict";
        EXPECT_EQ(shown, c.countsShown);
        EXPECT_EQ(w.sys[0]->text(), QStringLiteral("Waveform"));
        EXPECT_EQ(ui::backColor(w.sys[0]), ui::vbWhite);
        EXPECT_EQ(w.sys[2]->text(), LoadResString(1255));
        EXPECT_EQ(w.txtChanges->text(),
                  c.taken ? instrument::cfg::Unedited : instrument::cfg::Changed);
        EXPECT_TRUE(w.Command1->isEnabled());
        TearDown();
    }
}

// The write ends early: the state it leaves, the port, the messages.
enum class AbortIn { Nothing, MainRecord, ModemRecord };
struct FailureCase {
    const char *what;
    std::function<void(vxsim::Instrument &)> setUp;
    AbortIn abort;
    // Also decides how many answers are queued: the time-out shows a message that must be
    // answered, an abort shows none.
    bool timeOut;                          // the reply time-out's message
    std::size_t mainChecked, modemChecked; // records the instrument saw whole
};

TEST_F(ConfigWriteE2E, SilenceAbortAndADroppedLineEndTheWriteTidily)
{
    const auto silence = [](vxsim::Instrument &in) {
        vxsim::Fault fl;
        fl.kind = FaultKind::Silence;
        fl.mnemonic = "UCM";
        fl.times = -1;
        in.addFault(fl);
    };
    // The dropped line cuts the main record after 100 characters, so no whole record is counted,
    // yet it ends in the same time-out message as silence after a complete record.
    const FailureCase cases[] = {
        {"silence after the main record", silence, AbortIn::Nothing, true, 1, 0},
        {"Abort during the main record", {}, AbortIn::MainRecord, false, 0, 0},
        {"Abort during the modem record", {}, AbortIn::ModemRecord, false, 1, 0},
        {"the line dropped mid-record",
         [](vxsim::Instrument &in) { in.config.dropLineAfterRecordChars = 100; }, AbortIn::Nothing,
         true, 0, 0},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        KRPQNConfig &w = read(vxsim::Model::VX300, vxsim::Form::Hex, c.setUp);
        edit(w, w.Text2, QStringLiteral("K. Writer"));
        if (c.abort != AbortIn::Nothing) {
            const bool modem = c.abort == AbortIn::ModemRecord;
            // The stars show for either record, so the main records received tell them apart: with
            // none yet, the stars belong to the main record; with one, to the modem record. The
            // poll is posted before the click because write() does not return until the write is
            // over.
            onceWhen(
                [this, modem] {
                    return recordGoingOut() && checks("UCM").size() == (modem ? 1u : 0u);
                },
                [] { Forms::KRPDialog().Abort_Click(); });
        }
        // This is the simulation's clock, so the limit below is 30 seconds of virtual time, not of
        // the test's own running time.
        const qint64 began = sim->clock.steadyMs();
        write(w, platform::dialogs::vbYes, c.timeOut ? 1 : 0);
        if (c.timeOut) {
            EXPECT_EQ(lastMessage().text, LoadResString(1302));
            EXPECT_EQ(lastMessage().title, LoadResString(1079));
            EXPECT_LT(sim->clock.steadyMs() - began, 30000) << "bounded by the reply time-out";
        } else {
            // The last message is still the write's own confirmation: the user who pressed Abort
            // is told nothing more.
            EXPECT_EQ(lastMessage().text, LoadResString(1271)) << "no verdict after an abort";
        }
        EXPECT_EQ(checks("UCM").size(), c.mainChecked);
        EXPECT_EQ(checks("UMM").size(), c.modemChecked);
        expectTidyEnd(w, QStringLiteral("Waveform"));
        EXPECT_FALSE(Forms::KRPDialog().VXInstrument->portOpen());
        EXPECT_EQ(ui::backColor(w.text5), ui::vbRed);
        // Without a link these four commands are off, while the write button stays on. Pressing it
        // then gives the message to connect, as the test without a link shows.
        for (QPushButton *b :
             {w.cmdSS.data(), w.cmdCM.data(), w.Command2.data(), w.Command3.data()})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        TearDown();
    }
}

// Checks that stop the write before anything goes to the instrument.
struct RefusalCase {
    const char *what;
    // Changes the boxes directly, without the focus handlers, so the bad value is still there when
    // the write button is pressed and the build has to find it.
    std::function<void(KRPQNConfig &)> edit;
    std::function<QString()> message;
    int title;
    int frame; // the page brought forward
};

TEST_F(ConfigWriteE2E, ARefusedBuildSendsNothingAndBringsItsTabForward)
{
    const RefusalCase cases[] = {
        {"an alarm without its level",
         [](KRPQNConfig &w) {
             setField(w.cmbFields[f::FirstAlarmMode], QStringLiteral("Both"));
             w.txtEST[2]->setText(QStringLiteral("N"));
         },
         [] {
             return QStringLiteral(
                 "Alarm #1 cannot include SEISMIC MODE when it's Seismic Alarm Level is 'N'.");
         },
         1262, 2},
        {"a distance that is no number",
         [](KRPQNConfig &w) { w.DistField->setText(QStringLiteral("abc")); },
         [] { return LoadResString(1056) + QStringLiteral(": abc - ") + LoadResString(1262); },
         1263, 1},
        {"a record time beyond the rate's longest",
         [](KRPQNConfig &w) { w.cmbFields[f::RecordTime]->setEditText(QStringLiteral("5000")); },
         [] { return LoadResString(1059) + QStringLiteral(": 5000 - ") + LoadResString(1262); },
         1263, 1},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        KRPQNConfig &w = read();
        c.edit(w);
        w.txtChanges->setText(instrument::cfg::Changed);
        testsupport::answerButton(platform::dialogs::vbOK);
        w.Command1->click();
        EXPECT_EQ(lastMessage().text, c.message());
        EXPECT_EQ(lastMessage().title, LoadResString(c.title));
        // The page number is kept as the tab's data. It is compared in place of the tab's
        // position, which need not be the same number.
        EXPECT_EQ(w.TabStrip1->tabData(w.TabStrip1->currentIndex()).toInt(), c.frame);
        EXPECT_TRUE(w.Command1->isEnabled());
        EXPECT_TRUE(w.cmdSS->isEnabled());
        EXPECT_EQ(raw().find("HLT"), std::string::npos) << "nothing sent";
        EXPECT_TRUE(workFile(instrument::MainWorkFile).isEmpty());
        // The build stopped part of the way: the record has its header but not its full length.
        // Together with the empty work file this shows that an unfinished record was neither
        // stored nor sent.
        EXPECT_TRUE(w.Record_Text.startsWith(instrument::MainRecordHeader));
        EXPECT_LT(w.Record_Text.size(), instrument::MainRecordChars);
        TearDown();
    }
}

TEST_F(ConfigWriteE2E, TheBarGraphRateAndTheConfirmationAnsweredNo)
{
    KRPQNConfig &w = read();
    w.sys[0]->setText(QStringLiteral("BarGraph"));
    // 512 is not kept in bar graph mode: the click first reports it and raises the rate to 1024,
    // then asks for the confirmation. Hence the two answers, OK and then No.
    setField(w.cmbFields[f::SampleRate], QStringLiteral("512"));
    w.txtChanges->setText(instrument::cfg::Changed);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbNo);
    w.Command1->click();
    const auto &m = testsupport::messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].text, LoadResString(1264));
    EXPECT_EQ(m[1].title, LoadResString(1265));
    EXPECT_EQ(m[2].text, LoadResString(1271));
    // The corrected rate stays in the box although the user then declined to write.
    EXPECT_EQ(w.cmbFields[f::SampleRate]->currentText(), QStringLiteral("1024"));
    EXPECT_TRUE(raw().empty()) << "nothing sent";
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.cmdSS.data());
    EXPECT_EQ(w.sys[0]->text(), QStringLiteral("BarGraph"));
    EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed)
        << "the edits are still to be written";
}

// A modem record the builder refuses: the main record went, the modem
// record does not, and the edits stay marked.
struct ModemRefusal {
    const char *what;
    int box; // Text7 index; -1 the unlock code
    const char *text;
    QString message;
    // Both unlock code cases expect 24: the record stops at the same length whether the code is
    // too short or holds a letter.
    qsizetype recordChars; // of Record_Text afterwards; 0 not checked
};

TEST_F(ConfigWriteE2E, ARefusedModemRecordIsNotSent)
{
    const ModemRefusal cases[] = {
        {"a tab in the init string", 0, "AT\tZ",
         LoadResString(1462) + QStringLiteral(": printable characters only, at most 63."), 0},
        {"a letter beyond ASCII in the dial string", 1, "ATDT\xe9",
         LoadResString(1463) + QStringLiteral(": printable characters only, at most 31."), 0},
        {"an unlock code of two digits", -1, "12", instrument::UnlockLengthMessage, 24},
        {"an unlock code with a letter", -1, "12a4", instrument::UnlockDigitsMessage, 24},
    };
    for (const ModemRefusal &c : cases) {
        SCOPED_TRACE(c.what);
        KRPQNConfig &w = read();
        // The case texts are Latin-1 bytes, so "\xe9" becomes the one letter é, a printable
        // character but beyond ASCII. Read as UTF-8 the lone byte would turn into a replacement
        // character, and the case would test something else.
        edit(w, c.box < 0 ? w.ModemUnlock.data() : w.Text7[c.box].data(),
             QString::fromLatin1(c.text));
        write(w);
        EXPECT_EQ(lastMessage().text, c.message);
        EXPECT_EQ(testsupport::messages().size(), 3u)
            << "the refusal is the only word after the confirmation";
        // The main record has gone and been accepted before the modem record is built, so a
        // refusal here leaves the instrument with the new main settings and the old modem ones.
        EXPECT_EQ(checks("UCM").size(), 1u);
        EXPECT_TRUE(checks("UMM").empty());
        EXPECT_EQ(w.TabStrip1->tabData(w.TabStrip1->currentIndex()).toInt(), 5);
        if (c.recordChars) {
            EXPECT_EQ(w.Record_Text.size(), c.recordChars);
        }
        EXPECT_EQ(w.txtChanges->text(), instrument::cfg::Changed);
        EXPECT_TRUE(w.Command1->isEnabled());
        EXPECT_FALSE(Forms::KRPDialog().isVisible());
        TearDown();
    }
}

TEST_F(ConfigWriteE2E, CorrectionsComeBackIntoTheBoxesAlsoAfterARefusal)
{
    KRPQNConfig &w = read();
    // Three values the build corrects without refusing: "N" for the distance becomes 0, a bar
    // interval of 0 becomes 30, and an alarm level below the trigger is raised to it.
    w.DistField->setText(QStringLiteral("N"));
    setField(w.cmbFields[f::BarInterval], QStringLiteral("0"));
    w.txtEST[2]->setText(QStringLiteral(".01")); // below the trigger
    // A daily timer that stops before it starts: refused after the corrections.
    w.Option2[0]->setChecked(true);
    setField(w.cmbFields[f::TimerFrequency], QStringLiteral("Daily"));
    // The timer starts in 2021, so a stop in 2020 lies before it. This check comes after the
    // corrections, so one refused click shows both the message and the corrected boxes.
    setField(w.cmbFields[f::StopYear], QStringLiteral("2020"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    EXPECT_EQ(lastMessage().text, LoadResString(1269));
    EXPECT_EQ(lastMessage().title, LoadResString(1270));
    EXPECT_EQ(w.TabStrip1->tabData(w.TabStrip1->currentIndex()).toInt(), 3);
    EXPECT_EQ(w.DistField->text(), QStringLiteral("0"));
    EXPECT_EQ(w.cmbFields[f::BarInterval]->currentText(), QStringLiteral("30"));
    EXPECT_EQ(w.txtEST[2]->text(), w.txtEST[1]->text()) << "raised to the trigger";
    EXPECT_TRUE(raw().empty());

    // The timer disabled: the write goes with the corrected values.
    w.Option2[1]->setChecked(true);
    write(w);
    EXPECT_EQ(lastMessage().text, LoadResString(1287));
    // With the timer disabled the stop date is no longer refused but replaced: 2020 becomes 2021 +
    // 1.
    EXPECT_EQ(w.cmbFields[f::StopYear]->currentText(), QStringLiteral("2022"))
        << "the start year and one";
    EXPECT_EQ(instrument(
                  [](vxsim::Instrument &in) { return in.configuration().get(Field::BarInterval); }),
              30u);
    EXPECT_EQ(
        instrument([](vxsim::Instrument &in) { return in.configuration().get(Field::Distance); }),
        0u);
    // Compared as the instrument's own counts, so the raised alarm level has to equal the trigger
    // exactly and not just look the same in the boxes.
    EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                  return in.configuration().get(Field::Alarm1Seismic);
              }),
              instrument([](vxsim::Instrument &in) {
                  return in.configuration().get(Field::SeismicTrigger);
              }));
}

TEST_F(ConfigWriteE2E, OldFirmwareWritesTheTriggersShown)
{
    KRPQNConfig &w = read(vxsim::Model::VX300, vxsim::Form::Binary,
                          [](vxsim::Instrument &in) { in.configuration().setFirmware(1, 51); });
    w.txtEST_GotFocus(1);
    w.txtEST[1]->setText(QStringLiteral("0.05"));
    w.txtEST_LostFocus(1);
    // With this firmware the first two lists carry the trigger levels as well, and have to follow
    // the boxes once a level is changed.
    EXPECT_EQ(w.cmbFields[0]->currentText(), w.txtEST[1]->text());
    EXPECT_EQ(w.cmbFields[1]->currentText(), w.txtEAT[1]->text());
    write(w);
    EXPECT_EQ(lastMessage().text, LoadResString(1287));
    // 0.05 in/s of 5.12 at 16 bits: 320 counts; the alarm level .05 too.
    EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                  return in.configuration().get(Field::SeismicTrigger);
              }),
              320u);
    EXPECT_EQ(instrument([](vxsim::Instrument &in) {
                  return in.configuration().get(Field::Alarm1Seismic);
              }),
              320u);
    // The air trigger is stored as the number its box shows, without the scaling the seismic
    // levels have.
    EXPECT_EQ(
        instrument([](vxsim::Instrument &in) { return in.configuration().get(Field::AirTrigger); }),
        std::uint64_t(vb::Val(w.txtEAT[1]->text())));
}

TEST_F(ConfigWriteE2E, WhileAWriteRunsTheCommandsWaitAndTheLinkWindowShowsProgress)
{
    KRPQNConfig &w = read();
    std::vector<bool> enabled;
    QString status;
    bool linkShown = false;
    // The function runs in the middle of the write and just notes what it sees; the comparisons
    // follow when write() has returned. The variables it refers to are still alive, because the
    // write ends before this test body does.
    onceWhen(recordGoingOut, [&] {
        KRPQNConfig &cw = Forms::KRPQNConfig();
        for (QPushButton *b :
             {cw.cmdSS.data(), cw.cmdCM.data(), cw.Command1.data(), cw.Command2.data(),
              cw.Command3.data(), cw.cmdLoadConfig.data(), cw.cmdSaveProfile.data()})
            enabled.push_back(b->isEnabled());
        KRPDialog &dlg = Forms::KRPDialog();
        linkShown = dlg.isVisible();
        status = dlg.vxmessages->text();
        const QImage shot = dlg.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QDir(QStringLiteral(CONFIG_SCREENSHOT_DIR))
                                  .filePath(QStringLiteral("config-writing.png"))));
    });
    write(w);
    // Seven false values also prove that the function ran at all: had no star been seen, the list
    // would be empty and the comparison would fail.
    EXPECT_EQ(enabled, std::vector<bool>(7, false));
    EXPECT_TRUE(linkShown);
    EXPECT_TRUE(status.startsWith(LoadResString(1273) + QStringLiteral("*")))
        << status.toStdString();
    EXPECT_TRUE(w.Command1->isEnabled());
}

// The user's locale chooses the texts of the write's messages.
class FrenchLocale {
public:
    // The old value is saved in the initialiser list, before the body replaces it. The table
    // language is set after the variable, since userLanguage() has to find the new locale.
    FrenchLocale() : saved_(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", "fr_FR.UTF-8");
        texts::setTableLanguage(texts::userLanguage());
    }
    ~FrenchLocale()
    {
        // qgetenv gives an empty array both for a variable that is not set and for one set to
        // nothing. Both end as not set, which means the same for a locale variable.
        if (saved_.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved_);
        texts::setTableLanguage(texts::Language::English);
    }

private:
    QByteArray saved_;
};

TEST_F(ConfigWriteE2E, TheWriteSpeaksTheUsersLanguage)
{
    FrenchLocale french;
    ASSERT_EQ(texts::tableLanguage(), texts::Language::French);
    const auto fr = [](int n) { return texts::tableText(texts::Language::French, n); };
    // The French and English texts must differ for these numbers, or the comparisons below would
    // pass with the wrong language in the table.
    for (int n : {1056, 1262, 1271, 1287})
        ASSERT_NE(fr(n), texts::tableText(texts::Language::English, n)) << n;
    KRPQNConfig &w = read();
    w.DistField->setText(QStringLiteral("abc"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Command1->click();
    EXPECT_EQ(lastMessage().text, fr(1056) + QStringLiteral(": abc - ") + fr(1262));
    EXPECT_EQ(lastMessage().title, fr(1263));
    w.DistField->setText(QStringLiteral("120"));
    write(w);
    const auto &m = testsupport::messages();
    // Counted from the end, because the refused first attempt has already left a message of its
    // own: the last two are the confirmation and the verdict of the second attempt.
    EXPECT_EQ(m[m.size() - 2].text, fr(1271));
    EXPECT_EQ(m[m.size() - 2].title, fr(1272));
    EXPECT_EQ(m.back().text, fr(1287));
    EXPECT_EQ(m.back().title, fr(1232));
    EXPECT_EQ(w.sys[2]->text(), fr(1255));
    EXPECT_EQ(w.cmdSS->text(), fr(1106));
}

// What the download window shows at the moment it appears: its caption,
// its command captions and its grid's headings.
class ShownDownloadWindow : public QObject {
public:
    explicit ShownDownloadWindow(KRPPresentVX300Data &d) : d_(d) { d.installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // An event filter runs before the window handles the event, so these are the texts set
        // before it shows, not ones filled in afterwards. Once the list is filled, a later show
        // does not replace it.
        if (watched == &d_ && e->type() == QEvent::Show && texts.isEmpty()) {
            texts = QStringList{d_.windowTitle(), d_.statframe->title(), d_.DLLog->text(),
                                d_.cmdSS->text()};
            for (int c = 2; c < 5; ++c)
                texts << d_.KRPDataDetail->TextMatrix(0, c);
        }
        // False passes the event on; with true the window would not get its own show event.
        return false;
    }

private:
    KRPPresentVX300Data &d_;
};

// The "Downloadable Events" picture switches to the download window; typed
// edits not yet written are offered for writing first, and the window is
// captioned from the moment it shows.
TEST_F(ConfigWriteE2E, TheDownloadableEventsPictureAsksToWriteTypedEdits)
{
    struct Case {
        const char *what;
        // Typed with key events, not set by edit(), so the window itself has to notice the change
        // and set the mark.
        bool typed;
        int answer;       // to "write these changes first?"; 0 not asked
        int confirmation; // to the write's own question; 0 not asked
        bool written;
        bool switched;
    };
    const Case cases[] = {
        {"unedited", false, 0, 0, false, true},
        {"written first", true, platform::dialogs::vbYes, platform::dialogs::vbYes, true, true},
        {"left unwritten", true, platform::dialogs::vbNo, 0, false, true},
        {"write refused", true, platform::dialogs::vbYes, platform::dialogs::vbNo, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KRPQNConfig &w = read();
        if (c.typed) {
            // End puts the cursor behind the text already there, so " Nord" is added to the site's
            // name, as the check of Text4 below expects.
            QTest::keyClick(w.Text4, Qt::Key_End);
            QTest::keyClicks(w.Text4, QStringLiteral(" Nord"));
        }
        ASSERT_EQ(w.txtChanges->text() == instrument::cfg::Changed, c.typed);
        // Opening the window has left a message already, so the first message caused by the click
        // is the one at this index.
        const std::size_t before = testsupport::messages().size();
        // The answers are queued in the order the questions come: write first or not, the write's
        // own confirmation, its verdict, then the download window's message. A case that skips a
        // question must skip its answer too, or the later answers would go to the wrong messages.
        if (c.answer)
            testsupport::answerButton(c.answer);
        if (c.confirmation)
            testsupport::answerButton(c.confirmation);
        if (c.written)
            testsupport::answerButton(platform::dialogs::vbOK); // the write's verdict
        if (c.switched)
            testsupport::answerButton(platform::dialogs::vbOK); // "Graph must be showing ..."
        // The window is fetched before the click so that the filter is in place when it first
        // shows.
        KRPPresentVX300Data &d = Forms::KRPPresentVX300Data();
        ShownDownloadWindow shown(d);
        QTest::mouseClick(w.Command4, Qt::LeftButton);

        const auto &m = testsupport::messages();
        ASSERT_GT(m.size(), before);
        if (c.answer) {
            EXPECT_EQ(m[before].text, LoadResString(1259));
            EXPECT_EQ(m[before].title, LoadResString(1260));
        } else {
            EXPECT_NE(m[before].text, LoadResString(1259));
        }
        EXPECT_EQ(checks("UCM").size(), c.written ? 1u : 0u);
        // The typed text stays in the box in every case, whether it was written, left unwritten or
        // its write was declined.
        EXPECT_EQ(w.Text4->text(), QStringLiteral("Tremlog Test Site") +
                                       (c.typed ? QStringLiteral(" Nord") : QString()));
        EXPECT_EQ(d.isVisible(), c.switched);
        // Exactly one of the two windows is on screen. Declining the write's confirmation keeps
        // the user in the configuration window, while answering No to the first question switches
        // without writing.
        EXPECT_EQ(w.isVisible(), !c.switched);
        if (c.switched) {
            EXPECT_EQ(shown.texts,
                      (QStringList{QStringLiteral("Quillon - ") + LoadResString(1181),
                                   LoadResString(1174), LoadResString(1458),
                                   LoadResString(1106) + QLatin1Char('/') + LoadResString(1107),
                                   LoadResString(1042), LoadResString(1043), LoadResString(1044)}));
            EXPECT_EQ(ui::backColor(d.text5), ui::vbGreen) << "the summary was read";
        }
        TearDown();
    }
}

} // namespace

// The summary CSV of the marked events from the listing window's CSV button,
// on folders of generated events: the file byte for byte against bytes the
// test composes from the fixture's counts, the same file read by Python's
// csv module, the question, the messages and the failure paths.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/CsvSummary.h"
#include "quillon/printing/KRPExportSL.h"

#include "common/CsvLines.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/CsvReading.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "tests/support/UserMonths.h"
#include "tests/support/Vx200Files.h"
#include "texts/Texts.h"

#include <cmath>
#include <map>

namespace {

using namespace browsetest;
using testsupport::answerButton;
using testsupport::messages;

// The two lines that end a summary, in English: a field holding one space, then the end text. A
// CSV reader counts them as two rows of one field.
const QByteArray Closing("\" \"\r\n\"end of data\"\r\n");

// A quoted field. Inner quotes are not doubled here, so a text that holds one has to be spelled
// out by the test itself.
QByteArray q(const QString &text)
{
    return '"' + text.toLatin1() + '"';
}
QByteArray q(const char *text)
{
    return q(QString::fromLatin1(text));
}
// A bare field, written without quotes. Which of q and n a value goes through is part of what the
// byte comparison checks.
QByteArray n(double value)
{
    return common::plainNumber(value);
}
// Joins fields that are already quoted or bare and ends the line with CR LF, so whole lines can
// simply be added together.
QByteArray join(std::initializer_list<QByteArray> fields)
{
    QByteArrayList list(fields);
    return list.join(',') + "\r\n";
}

// The lines of a file's bytes, for a readable difference; the bytes are
// compared as well.
std::vector<std::string> linesOf(const QByteArray &bytes)
{
    // Splitting at LF leaves the CR on each line, so a wrong line end shows up as a difference.
    // Bytes that end in a line break give one more, empty, piece: heading and closing lines
    // together make four pieces, not three.
    std::vector<std::string> lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}
// Both arguments are evaluated once into locals, so csv() reads the file a single time and both
// comparisons see the same bytes. The do/while makes the macro one statement, usable after an if
// without braces.
#define EXPECT_BYTES(actual, expected)                                                             \
    do {                                                                                           \
        const QByteArray a_ = (actual), e_ = (expected);                                           \
        EXPECT_EQ(linesOf(a_), linesOf(e_));                                                       \
        EXPECT_EQ(a_, e_);                                                                         \
    } while (false)

// The 23 columns for a set to inches with velocity events. Counted from 0, column 4 is the radial
// velocity, 10 the vector sum, 14 the air pressure, 15 the seismic trigger and 20 the serial; the
// tests address cells by these positions. The last two, End Date and End Time, are filled by bar
// graphs, while a waveform line stops at the serial.
const QByteArray Vx300Heading = "\"File Name\",\"Event #\",\"Date\",\"Time\",\"Radial  "
                                "(in/s)\",\"Radial (Hz)\",\"Transverse  (in/s)\","
                                "\"Transverse (Hz)\",\"Vertical  (in/s)\",\"Vertical "
                                "(Hz)\",\"Vector Sum  (in/s)\",\"Air (mb)\",\"Air (dBL)\","
                                "\"Air (Hz)\",\"Air (psi)\",\"Seismic Trigger  (in/s)\",\"Air "
                                "Trigger (mb)\",\"Air Trigger (dBL)\",\"Battery\","
                                "\"Cal Date\",\"Graph Serial\",\"End Date\",\"End Time\"\r\n";

using testsupport::CsvReading;
using testsupport::readWithPython;

// The fields of each kind of line; the VX300/VX400 heading has the bar
// graph's, the VX200 heading the waveform's; a closing line has one.
const int CalPulseFields = printing::summaryFieldCount(printing::SummaryLine::CalPulse);
const int WaveFields = printing::summaryFieldCount(printing::SummaryLine::Waveform);
const int BarFields = printing::summaryFieldCount(printing::SummaryLine::BarGraph);

// Runs the export through the real listing window and CSV button. The helpers put event files in
// the folder, mark their rows, press the button with the answers prepared, and compose the
// expected line from the same specification that made the file.
class SummaryCsvExport : public BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        // A skip in the base class returns from the base's SetUp alone, so this one has to look
        // for it before going on.
        BrowserWithoutCommandLine::SetUp();
        if (IsSkipped())
            return;
        // Fixes the decimal sign of formatted texts to a point, whatever the machine's locale; the
        // expected lines are formatted under the same setting.
        vb::setShownNumberLocale(QLocale::c());
    }
    void TearDown() override
    {
        // Takes back the C locale, or the French or Italian one a test has set, so that the next
        // test does not inherit it.
        vb::resetShownNumberLocale();
        BrowserWithoutCommandLine::TearDown();
    }

    // A waveform with both triggers on; later numbers earlier in the day, so
    // the grid (newest first) lists them by number.
    static fx::WaveformSpec wave(std::uint16_t number)
    {
        // The seconds are 59 - number, so event 1 is at 14:30:58 and event 6 at 14:30:53. Numbers
        // above 59 would wrap in the unsigned byte and break the order.
        fx::WaveformSpec s = waveform(number, {21, 3, 10, 14, 30, std::uint8_t(59 - number)});
        // The two triggers have different units: 100 is in counts and goes through the velocity
        // scale, 120 is in decibels. waveLine turns the latter into 10^(120/20) x 2e-7 = 0.2,
        // written as 0.2000000.
        s.seismicTrigger = 100;
        s.airTrigger = 120;
        return s;
    }
    const fx::Event &putWave(const QString &name, const fx::WaveformSpec &s)
    {
        return put(name, fx::makeWaveform(s));
    }

    // Looks the file name up in the listed rows, which start at 1. A missing name is recorded as a
    // failure but does not stop the test: the caller goes on with row 0, outside the event rows.
    static int rowOf(const QString &name)
    {
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (w.KRPDataDetail->TextMatrix(r, browse::ColFile) == name)
                return r;
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return 0;
    }
    // Writes the X straight into the mark column, with no click. The names have to be listed
    // already, so call this after open() or after the folder is listed again.
    static void mark(const QStringList &names)
    {
        for (const QString &name : names)
            Forms::KRPPresentVX300().KRPDataDetail->setTextMatrix(rowOf(name), browse::ColMark,
                                                                  QStringLiteral("X"));
    }
    // Sorts the names by their present row. A test uses it to prove that its expected lines,
    // written in name order, are also in grid order.
    static QStringList gridOrder(const QStringList &names)
    {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return rowOf(a) < rowOf(b); });
        return sorted;
    }

    // Presses the CSV button of a summary listing: Yes to the question, OK
    // to each box after it.
    static void exportCsv(int okBoxes = 1)
    {
        // The answers have to be in place before the click, because the message boxes come up
        // while the click is handled. They are used in order: the question first, then one OK for
        // the completion box and one more for a list of unreadable files.
        KRPExportSL &sl = Forms::KRPExportSL();
        sl.setMode(QStringLiteral("S"));
        answerButton(platform::dialogs::vbYes);
        for (int i = 0; i < okBoxes; ++i)
            answerButton(platform::dialogs::vbOK);
        sl.cmdExcel->click();
    }
    QString csvPath() const { return path(QStringLiteral("QLNSummary.CSV")); }
    // With no file at the path the result is the text <missing>, so a comparison fails with a
    // readable reason.
    QByteArray csv() const { return testbytes::fileBytes(csvPath(), "<missing>"); }

    // The waveform line of a fixture waveform, from its counts: velocities
    // counts / 2048 x S (S = kind / 4 / 100) x vf, air 3.625e-5 psi a count.
    static QByteArray waveLine(const QString &name, const fx::Event &e, const fx::WaveformSpec &s,
                               double vf = 1, double airFactor = 1)
    {
        // With a sample kind of 1000, S is 2.5, so 600 counts come to 600 / 2048 x 2.5 =
        // 0.732421875 in/s; vf then turns this into the unit of the heading.
        const Shown shown{e};
        const double kind = s.sampleKind;
        // 0x1FFF stands for a trigger that is off. The seismic trigger is then a bare 0, while
        // both air trigger fields become the text N.
        const double trigger =
            s.seismicTrigger == 0x1FFF ? 0 : shown.velocity(s.seismicTrigger, s.sampleKind);
        // Without air pressure the decibel field is 0 and the millibar field N. The millibar
        // pattern has two to four decimals and no leading zero, as in .1379, and takes no unit
        // factor: airFactor applies to the bare pressure column alone.
        const bool air = shown.airPsi() > 0;
        const QString db = air ? QString::number(shown.airDb()) : QStringLiteral("0");
        const QString mb =
            air ? vb::Format(shown.airPsi() * common::MbarPerPsi, QStringLiteral("#.00##"))
                : QStringLiteral("N");
        // The 21 fields in heading order, ending at the serial. Date and time are those that
        // wave() sets, with the seconds again 59 - number, so the specification has to come from
        // wave(). Values formatted by a pattern are quoted texts, and the others are bare numbers.
        return join(
            {q(name),
             n(s.eventNumber),
             q(testsupport::withUserMonthNames(QStringLiteral("10-Mar-21"))),
             q(QStringLiteral("14:30:%1").arg(59 - s.eventNumber, 2, 10, QLatin1Char('0'))),
             n(shown.velocity(e.expected.peakR, kind) * vf),
             n(e.expected.freqR / 10.0),
             n(shown.velocity(e.expected.peakT, kind) * vf),
             n(e.expected.freqT / 10.0),
             n(shown.velocity(e.expected.peakV, kind) * vf),
             n(e.expected.freqV / 10.0),
             q(vb::Format(shown.velocity(std::sqrt(double(e.expected.vectorSumSquared)), kind) * vf,
                          QStringLiteral("###.#0"))),
             q(mb),
             q(db),
             n(e.expected.freqA / 10.0),
             n(shown.airPsi() * airFactor),
             n(trigger * vf),
             s.airTrigger == 0x1FFF ? q("N")
                                    : q(vb::Format(std::pow(10.0, s.airTrigger / 20.0) * 2e-7,
                                                   QStringLiteral("0.0000000"))),
             s.airTrigger == 0x1FFF ? q("N") : q(QString::number(s.airTrigger)),
             n(s.batteryHundredths / 100.0),
             q(testsupport::withUserMonthNames(QStringLiteral("10Mar21"))),
             q(QString::fromStdString(s.serial))});
    }
};

TEST_F(SummaryCsvExport, EveryKindOfMarkedEventByteForByteAndReadBack)
{
    const fx::WaveformSpec w1 = wave(1);
    const fx::Event &e1 = putWave(QStringLiteral("00001.VXZ"), w1);
    fx::BarSpec bar;
    bar.eventNumber = 2;
    // Second 57 is 59 - 2, which puts the bar graph between waveforms 1 and 3 in the grid.
    bar.eventTime = {21, 3, 10, 14, 30, 57};
    const fx::Event &e2 = put(QStringLiteral("00002.VXZ"), fx::makeBarGraph(bar));
    fx::WaveformSpec pulse = wave(3);
    // Type 0x0D gives the short line of five fields: name, number, date, time and the words Cal
    // Pulse.
    pulse.eventType = 0x0D;
    put(QStringLiteral("00003.VXZ"), fx::makeWaveform(pulse));
    fx::WaveformSpec combination = wave(4);
    // Type 0x0C gives no line in the file, and the event is not named among the unreadable files
    // either.
    combination.eventType = 0x0C;
    put(QStringLiteral("00004.VXZ"), fx::makeWaveform(combination));
    fx::WaveformSpec quiet = wave(5); // no air, both triggers off
    quiet.air.amplitude = 0;
    quiet.seismicTrigger = quiet.airTrigger = 0x1FFF;
    const fx::Event &e5 = putWave(QStringLiteral("00005.VXZ"), quiet);
    putWave(QStringLiteral("00006.VXZ"), wave(6));
    open();
    const QStringList names = {"00001.VXZ", "00002.VXZ", "00003.VXZ",
                               "00004.VXZ", "00005.VXZ", "00006.VXZ"};
    mark(names);
    // The expected bytes below are in name order, so the test is meaningful only if the grid lists
    // the files that way.
    ASSERT_EQ(gridOrder(names), names);
    putBytes(QStringLiteral("00006.VXZ"), QByteArray(3000, '\x5A')); // damaged after it was listed
    // The old content has to be gone afterwards: the export replaces the file and does not append
    // to it.
    putBytes(QStringLiteral("QLNSummary.CSV"), "an earlier summary");

    // Two boxes follow the question here: the list with the damaged file, then the completion.
    exportCsv(2);

    const Shown bars{e2};
    // All 23 fields. A bar graph has no frequencies, so those are 0, and its trigger and battery
    // fields are fixed values. The end date is unquoted between number signs, the form in which
    // Visual Basic's Write # puts a date.
    const QByteArray barLine =
        join({q("00002.VXZ"),
              "2",
              q(testsupport::withUserMonthNames(QStringLiteral("10-Mar-21"))),
              q("14:30:57"),
              n(bars.velocity(e2.expected.peakR)),
              "0",
              n(bars.velocity(e2.expected.peakT)),
              "0",
              n(bars.velocity(e2.expected.peakV)),
              "0",
              n(bars.vectorSum()), // a bare number on a bar-graph line
              q(vb::Format(bars.airPsi() * common::MbarPerPsi, QStringLiteral("#.00##"))),
              q(QString::number(bars.airDb())),
              "0",
              n(bars.airPsi()),
              "0",
              q("N"),
              q(""),
              "0",
              q(testsupport::withUserMonthNames(QStringLiteral("10Mar21"))),
              q("VX3-10421"),
              "#2014-03-10#",
              q("15:30:05")});
    const QByteArray quietLine = waveLine(QStringLiteral("00005.VXZ"), e5, quiet);
    EXPECT_BYTES(csv(), Vx300Heading + waveLine(QStringLiteral("00001.VXZ"), e1, w1) + barLine +
                            testsupport::withUserMonthNames(QByteArray(
                                "\"00003.VXZ\",3,\"10-Mar-21\",\"14:30:56\",\"Cal Pulse\"\r\n")) +
                            quietLine + Closing);

    // A standard reader sees the same rows and fields.
    CsvReading r = readWithPython(csvPath(), {"0:4", "1:0", "2:21", "3:4", "4:11", "4:16", "6:0"});
    // Seven rows: the heading, events 1, 2, 3 and 5, and the two closing lines. Cell keys are
    // row:column from 0, so 4:16 is the millibar air trigger of the quiet event 5.
    EXPECT_EQ(r.rows, 7);
    EXPECT_EQ(r.fields, (std::vector<int>{BarFields, WaveFields, BarFields, CalPulseFields,
                                          WaveFields, 1, 1}));
    EXPECT_EQ(r.cells["0:4"], QStringLiteral("Radial  (in/s)"));
    EXPECT_EQ(r.cells["1:0"], QStringLiteral("00001.VXZ"));
    EXPECT_EQ(r.cells["2:21"], QStringLiteral("#2014-03-10#"));
    EXPECT_EQ(r.cells["3:4"], QStringLiteral("Cal Pulse"));
    EXPECT_EQ(r.cells["4:11"], QStringLiteral("N"));
    EXPECT_EQ(r.cells["4:16"], QStringLiteral("N"));
    EXPECT_EQ(r.cells["6:0"], QStringLiteral("end of data"));

    // The numbers against the reference before formatting: within 1e-9.
    const QList<QByteArray> cells = csv().split('\n')[1].split(',');
    const Shown w{e1};
    // The expected line went through common::plainNumber itself, so equal bytes alone would not
    // prove its digits. Reading the written number back checks the precision as well.
    EXPECT_NEAR(cells[4].toDouble(), w.velocity(e1.expected.peakR),
                1e-9 * w.velocity(e1.expected.peakR));
    EXPECT_NEAR(cells[14].toDouble(), w.airPsi(), 1e-9 * w.airPsi());

    // The question, the unreadable file, then the completion box.
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral("Export all selected files?")); // one question mark
    EXPECT_EQ(messages()[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(messages()[0].style, platform::dialogs::vbYesNo);
    EXPECT_EQ(messages()[1].text, QStringLiteral("These files could not be exported:\n00006.VXZ"));
    EXPECT_EQ(messages()[2].text, QStringLiteral("Your files can be found in: ") + folder +
                                      QStringLiteral(" (QLNSummary.CSV)"));
    EXPECT_EQ(messages()[2].title, QStringLiteral("Completed"));
    // Every marked event read in full; the marks stay.
    EXPECT_EQ(common::Summary_Only, QLatin1String("No"));
    EXPECT_EQ(Forms::KRPPresentVX300().KRPDataDetail->TextMatrix(rowOf(QStringLiteral("00001.VXZ")),
                                                                 browse::ColMark),
              QStringLiteral("X"));
}

TEST_F(SummaryCsvExport, HeadingUnitsComeFromTheFirstMarkedEventRead)
{
    // vf and airFactor are the factors expected in the values. Acceleration, sample kind 51200,
    // stays in mg under both unit settings, so its vf is 1 even in metric, while its air pressure
    // still changes to kPa.
    const struct {
        const char *name, *units;
        int sampleKind;
        const char *velocity, *air;
        double vf, airFactor;
    } cases[] = {
        {"inches", "IN", 1000, "  (in/s)", "(psi)", 1, 1},
        {"metric", "MM", 1000, "  (mm/s)", "(kPa)", common::MmPerInch, common::KpaPerPsi},
        {"acceleration", "IN", 51200, " mg", "(psi)", 1, 1},
        {"acceleration, metric", "MM", 51200, " mg", "(kPa)", 1, common::KpaPerPsi},
    };
    fx::WaveformSpec s = wave(1);
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        s.sampleKind = std::uint16_t(c.sampleKind);
        const fx::Event &e = putWave(QStringLiteral("00001.VXZ"), s);
        // The file was just rewritten under the same name, so the folder is listed again before
        // its row is marked.
        Forms::KRPPresentVX300().lstfolders_Change();
        mark({QStringLiteral("00001.VXZ")});
        // The event in memory before the run is another kind: it never names the units.
        common::Event_Header.Sample_Kind = c.sampleKind == 51200 ? 1000 : 51200;
        // 3 is the factor of none of the cases, so a value left over from before the run would
        // show in the velocities.
        common::Unit_Factors.Vel_Factor = 3;
        testsupport::clearMessages();
        exportCsv();
        const QList<QByteArray> lines = csv().split('\n');
        // Heading, event, two closing lines, and the empty piece after the last line break.
        ASSERT_EQ(lines.size(), 5);
        const QList<QByteArray> heading = lines[0].split(',');
        ASSERT_EQ(heading.size(), BarFields);
        // The three velocities, the vector sum and the seismic trigger share one unit. The closing
        // quote is part of the comparison, so nothing may follow the unit.
        for (int col : {4, 6, 8, 10, 15})
            EXPECT_TRUE(heading[col].endsWith(QByteArray(c.velocity) + '"'))
                << heading[col].toStdString();
        EXPECT_EQ(heading[14], QByteArray("\"Air ") + c.air + '"');
        const QList<QByteArray> line = lines[1].split(',');
        const Shown shown{e};
        EXPECT_EQ(line[4], n(shown.velocity(e.expected.peakR, c.sampleKind) * c.vf));
        EXPECT_EQ(line[14], n(shown.airPsi() * c.airFactor));
    }
}

TEST_F(SummaryCsvExport, NoMarkedRowNoAnswerAndADriveRoot)
{
    putWave(QStringLiteral("00001.VXZ"), wave(1));
    open();
    // No row marked: the heading and the closing lines, and the completion box.
    exportCsv();
    EXPECT_BYTES(csv(), Vx300Heading + Closing);
    EXPECT_EQ(messages().back().title, QStringLiteral("Completed"));

    // Anything but Yes writes nothing.
    testsupport::clearMessages();
    mark({QStringLiteral("00001.VXZ")});
    answerButton(platform::dialogs::vbNo);
    // The window still has the summary mode that exportCsv set, so the button can be pressed
    // directly.
    Forms::KRPExportSL().cmdExcel->click();
    // A row is marked now, yet the file still holds the bytes of the run before, with no event
    // line.
    EXPECT_BYTES(csv(), Vx300Heading + Closing);
    EXPECT_EQ(messages().size(), 1u);

    // The drive's root folder: the file follows the root directly.
    const QString root = platform::fs::Paths::root();
    // The event goes straight into the root, not through putWave, and a copy is kept here to
    // compose the expected line from.
    const fx::WaveformSpec s = wave(1);
    const fx::Event e = fx::makeWaveform(s);
    fx::writeFile(platform::fs::Paths::join(root, QStringLiteral("00001.VXZ")).toStdString(),
                  fx::encode(e, fx::Kind::Vxz));
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    ASSERT_TRUE(w.lstfolders->setPath(root));
    w.lstfolders_Change();
    mark({QStringLiteral("00001.VXZ")});
    testsupport::clearMessages();
    exportCsv();
    EXPECT_BYTES(testbytes::fileBytes(QDir(root).filePath(QStringLiteral("QLNSummary.CSV"))),
                 Vx300Heading + waveLine(QStringLiteral("00001.VXZ"), e, s) + Closing);
    // Current_File still names the event read last, which shows the path built for reading: the
    // root and the name with a single separator between them.
    EXPECT_EQ(common::Current_File, QDir(root).filePath(QStringLiteral("00001.VXZ")));
    EXPECT_EQ(messages().back().text, QStringLiteral("Your files can be found in: ") +
                                          w.lstfolders->Path() +
                                          QStringLiteral(" (QLNSummary.CSV)"));
}

TEST_F(SummaryCsvExport, TextsFromTheEventNeverAddAFieldOrARow)
{
    fx::WaveformSpec s = wave(1);
    // A quote, a CR and an LF would each end the field or the row early if written as they are.
    // The quotes are expected doubled and the CR and LF turned into a space each, hence the two
    // spaces before 421.
    s.serial = "VX3-\"10\"\r\n421";
    putWave(QStringLiteral("00001.VXZ"), s);
    open();
    mark({QStringLiteral("00001.VXZ")});
    exportCsv();
    EXPECT_TRUE(csv().contains(",\"VX3-\"\"10\"\"  421\"\r\n")) << csv().toStdString();
    CsvReading r = readWithPython(csvPath(), {"1:20"});
    EXPECT_EQ(r.fields, (std::vector<int>{BarFields, WaveFields, 1, 1}));
    // The reader undoes the doubling, so the serial comes back as one field with its quotes, still
    // the last of the line.
    EXPECT_EQ(r.cells["1:20"], QStringLiteral("VX3-\"10\"  421"));
}

TEST_F(SummaryCsvExport, AFileThatCannotBeWrittenIsReportedWithItsReason)
{
    putWave(QStringLiteral("00001.VXZ"), wave(1));
    open();
    mark({QStringLiteral("00001.VXZ")});
    // A folder of that name makes the write fail even for a user whom file permissions do not hold
    // back.
    ASSERT_TRUE(QDir().mkdir(csvPath())); // a folder holds the name
    answerButton(platform::dialogs::vbYes);
    answerButton(platform::dialogs::vbOK);
    Forms::KRPExportSL().cmdExcel->click();
    ASSERT_EQ(messages().size(), 2u);
    // The reason after the colon depends on the system, so the fixed beginning is compared and the
    // rest need only be there.
    EXPECT_TRUE(messages()[1].text.startsWith(QStringLiteral("The summary file ") + csvPath() +
                                              QStringLiteral(" could not be written: ")))
        << messages()[1].text.toStdString();
    EXPECT_GT(messages()[1].text.size(),
              (QStringLiteral("The summary file ") + csvPath() + " could not be written: ").size());
    EXPECT_EQ(messages()[1].title, QStringLiteral("Error"));
    EXPECT_TRUE(QFileInfo(csvPath()).isDir());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{"00001.VXZ"}); // nothing half-written left
}

TEST_F(SummaryCsvExport, TheVx200SetNamesTheFieldsItWrites)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    const std::string text = fx::vx200Text(fx::Vx200Event{});
    testbytes::writeBytes(path(QStringLiteral("B.ETB")), testbytes::bytesOf(text));
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    ASSERT_EQ(common::Event_List_Count, 1);
    // mark() works on the VX300 window, so the row of this window is marked directly, with its own
    // mark column.
    w.KRPDataDetail->setTextMatrix(1, KRPPresentVX200::ColMark, QStringLiteral("X"));
    exportCsv();
    // This set says Acoustic and dB where the other says Air and dBL, and has no End Date and End
    // Time: 21 columns, not 23.
    const QByteArray heading =
        "\"File Name\",\"Event #\",\"Date\",\"Time\",\"Radial  (in/s)\",\"Radial "
        "(Hz)\",\"Transverse  (in/s)\","
        "\"Transverse (Hz)\",\"Vertical  (in/s)\",\"Vertical (Hz)\",\"Vector Sum  "
        "(in/s)\",\"Acoustic (mb)\","
        "\"Acoustic (dB)\",\"Acoustic (Hz)\",\"Acoustic (psi)\",\"Seismic Trigger  "
        "(in/s)\",\"Acoustic Trigger (mb)\","
        "\"Acoustic Trigger (dB)\",\"Battery\",\"Cal Date\",\"Graph Serial\"\r\n";
    // 0.0020 psi x 68.94757 mb; the event number "123-A" stays a text.
    const QByteArray line =
        "\"B.ETB\",\"123-A\",\"05Jan21\",\"10:20:30\",0.25,12.5,0.125,8,0.5,0,\".00\",\".1379\","
        "\"120\",4,0.002,0.02,\"N\",\"N\",0,\"01Dec20\",\"1234567/H\"\r\n";
    // The product 0.13789514 is written as .1379, and a vector sum of 0 as .00, both without a
    // leading zero.
    EXPECT_BYTES(csv(), heading + line + Closing);
    CsvReading r = readWithPython(csvPath());
    // Heading and event line have the same length here, whereas a VX300 heading is two fields
    // longer than its waveform lines.
    EXPECT_EQ(r.fields, (std::vector<int>{WaveFields, WaveFields, 1, 1}));
}

TEST_F(SummaryCsvExport, ClosingLineAndPatternsInTheUsersLanguage)
{
    const struct {
        texts::Language language;
        QLocale locale;
        const char *endOfData, *vectorSum;
    } cases[] = {
        {texts::Language::French, QLocale(QLocale::French), "fin de", "1,28"},
        {texts::Language::Italian, QLocale(QLocale::Italian), "fine dei dati", "1,28"},
    };
    putWave(QStringLiteral("00001.VXZ"), wave(1));
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.endOfData);
        texts::setTableLanguage(c.language);
        // Language and number locale are set separately: the first changes the closing text, the
        // second the decimal sign in formatted texts.
        vb::setShownNumberLocale(c.locale);
        mark({QStringLiteral("00001.VXZ")});
        exportCsv();
        const QList<QByteArray> lines = csv().split('\n');
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[3], QByteArray("\"") + c.endOfData + "\"\r");
        const QList<QByteArray> fields = lines[1].split(',');
        EXPECT_EQ(fields[4], "0.732421875"); // bare numbers keep their point
        // Split at quotes, because the decimal comma inside the text would break a split at
        // commas. Pieces 1, 3 and 5 are the name, date and time, so 7 is the next quoted text, the
        // vector sum.
        EXPECT_EQ(lines[1].split('"')[7], c.vectorSum) << lines[1].toStdString();
        CsvReading r = readWithPython(csvPath());
        EXPECT_EQ(r.rows, 4);
    }
}

// A folder of 1000 events, every tenth a bar graph and a few calibration
// pulses, all marked: one line per event in grid order.
TEST_F(SummaryCsvExport, AThousandMarkedEvents)
{
    // The expected field count by file name, since the order of the rows is not known until the
    // grid has listed them.
    std::map<QString, int> fieldsOf;
    QStringList names;
    for (int i = 1; i <= 1000; ++i) {
        const QString name = QStringLiteral("%1.VXZ").arg(i, 5, 10, QLatin1Char('0'));
        // Times repeat: events 1 and 61 are both at 12:01 on the first day. The expected order is
        // therefore read from the grid below and not worked out from the numbers.
        fx::WaveformSpec s = waveform(
            std::uint16_t(i), {21, 3, std::uint8_t(1 + i / 100), 12, std::uint8_t(i % 60), 0});
        s.recordSeconds = 1;
        s.sampleRate = 256;
        s.calFrames = 4;
        if (i % 10 == 0) {
            fx::BarSpec b;
            b.eventNumber = std::uint16_t(i);
            b.eventTime = s.eventTime;
            b.blocks = {{3}};
            put(name, fx::makeBarGraph(b));
            fieldsOf[name] = BarFields;
        } else {
            // Multiples of 97 that are also multiples of 10 are bar graphs already, as 970 is.
            // That leaves 9 pulses beside 100 bar graphs and 891 waveforms.
            if (i % 97 == 0)
                s.eventType = 0x0D;
            put(name, fx::makeWaveform(s));
            fieldsOf[name] = s.eventType == 0x0D ? CalPulseFields : WaveFields;
        }
        names << name;
    }
    events.clear();
    KRPPresentVX300 &w = open();
    ASSERT_EQ(common::Event_List_Count, 1000);
    QStringList order;
    for (int r = 1; r <= 1000; ++r) {
        // Marked by row number, as mark() would search the grid again for each of the thousand
        // names.
        w.KRPDataDetail->setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
        order << w.KRPDataDetail->TextMatrix(r, browse::ColFile);
    }
    exportCsv();
    CsvReading r = readWithPython(csvPath(), {"1:0", "1000:0", "1002:0"});
    // The heading, 1000 events and two closing lines. Event i of the grid order, counted from 0,
    // is therefore row i + 1.
    ASSERT_EQ(r.rows, 1003);
    EXPECT_EQ(r.fields.front(), BarFields);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(r.fields[std::size_t(i + 1)], fieldsOf[order[i]]) << order[i].toStdString();
    EXPECT_EQ(r.cells["1:0"], order.first());
    EXPECT_EQ(r.cells["1000:0"], order.last());
    EXPECT_EQ(r.cells["1002:0"], QStringLiteral("end of data"));
    const QList<QByteArray> lines = csv().split('\n');
    // The same order once more in the raw bytes, which also shows that each name is quoted; the
    // reader's cells no longer tell that.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(lines[i + 1].startsWith('"' + order[i].toLatin1() + "\",")) << i;
}

} // namespace

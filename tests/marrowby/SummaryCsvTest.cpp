// The location summary CSV of a small generated folder, as whole files.
#include "marrowby/CsvFiles.h"
#include "marrowby/ServiceView.h"

#include "ReaderFixture.h"

#include "tests/marrowby/ServiceMonths.h"
#include "texts/Texts.h"

#include <QFile>

#include <unistd.h>

namespace marrowby::testing {
namespace {

// The sweep's steps need a view to report to. This one ignores what it is told, so the tests look
// at the file alone.
class NoView : public ServiceView {
public:
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

class SummaryCsvTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        texts::setTableLanguage(texts::Language::English);
        folder = dir.path() + QStringLiteral("/Site");
        // The summary is written into "WWW", and a commit without that folder fails, so it must
        // exist before any sweep.
        QDir().mkpath(folder + QStringLiteral("/WWW"));
    }
    // The language is global and one test ends in Italian, so it is put back for whatever runs
    // next.
    void TearDown() override { texts::setTableLanguage(texts::Language::English); }

    void put(const QString &name, const fx::Bytes &bytes)
    {
        ASSERT_TRUE(fx::writeFile((folder + QLatin1Char('/') + name).toStdString(), bytes));
    }
    // The sweep's steps around the writers for the named files, in order; a
    // name not in the folder has vanished by its turn. An event whose PDF
    // exists is read as its summary only.
    bool sweep(const QStringList &names)
    {
        Summary_Csv.open(folder);
        int counter = 0;
        for (const QString &name : names) {
            // The reader and the writer take no file argument: they work on these globals, which
            // must be set before either is called.
            Current_File = folder + QLatin1Char('/') + name;
            // The last four characters, the dot and the extension, are cut off and the rest is put
            // in upper case: "Quarry12.vxz" gives "QUARRY12.pdf".
            const QString pdf = folder + QStringLiteral("/WWW/") +
                                name.left(name.size() - 4).toUpper() + QStringLiteral(".pdf");
            setPdfName(view, pdf);
            Stored_File = Current_File, Stored_PDFName = pdf; // as the rows show them
            // A vanished file is skipped before the counter moves, so the next file that exists
            // still gets kind 1.
            if (!QFile::exists(Current_File))
                continue;
            Summary_Only = QFile::exists(pdf) ? QStringLiteral("Yes") : QStringLiteral("No");
            Read_VX300_Event();
            // Kind 1 goes with the header and is used once per sweep, kind 2 after that. An
            // unreadable first file uses up kind 1 as well: A0.VXC below gets no row, yet the
            // header is there.
            const int kind = counter == 0 ? 1 : 2;
            Write_Summary_Line(kind);
            counter = kind;
        }
        Summary_Csv.close();
        return Summary_Csv.commit();
    }
    QByteArray summary() const { return fileBytes(SummaryCsv::pathFor(folder)); }
    // The two units are passed differently: u brings its own leading space and any brackets, "
    // (in/s)" or " mg", while p is a bare unit placed inside brackets. The line has 22 columns,
    // and a row must have as many.
    QByteArray header(const char *u, const char *p) const
    {
        return QByteArray("\"File Name\",\"Event #\",\"Date\",\"Time\",\"Radial ") + u +
               "\",\"Radial (Hz)\",\"Transverse " + u + "\",\"Transverse (Hz)\",\"Vertical " + u +
               "\",\"Vertical (Hz)\",\"Vector Sum " + u +
               "\",\"Acoustic (dB)\",\"Acoustic (Hz)\",\"Acoustic (" + p +
               ")\",\"Seismic Trigger " + u +
               "\",\"Acoustic Trigger (dB)\",\"Battery\",\"Cal Date\",\"Graph Serial\",\"End "
               "Date\",\"End Time\",\"PDFName\"\r\n";
    }
    QString folder;
    NoView view;
};

fx::WaveformSpec waveform(std::uint16_t number)
{
    fx::WaveformSpec spec;
    spec.eventNumber = number;
    spec.recordSeconds = 1;
    return spec;
}

TEST_F(SummaryCsvTest, FolderOfNewOldVanishedAndUnreadableEvents)
{
    put(QStringLiteral("A0.VXC"), fx::Bytes(100, 0x41)); // no summary marker: unreadable
    put(QStringLiteral("Quarry12.vxz"), fx::encode(fx::makeWaveform(waveform(12)), fx::Kind::Vxz));
    put(QStringLiteral("Bar7.VXZ"), fx::encode(fx::makeBarGraph({}), fx::Kind::Vxz));
    // The name must be in upper case, as the sweep builds it, for the file to be found where
    // letter case counts. Its being there is enough; it stays empty.
    QFile pdf(folder + QStringLiteral("/WWW/BAR7.pdf")); // reported before: summary only
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    ASSERT_TRUE(sweep({QStringLiteral("A0.VXC"), QStringLiteral("Gone.VXZ"),
                       QStringLiteral("Quarry12.vxz"), QStringLiteral("Bar7.VXZ")}));
    const QByteArray f = folder.toLatin1();
    // The rows differ by kind of event. The waveform row leaves End Date and End Time empty but
    // keeps their commas; the bar-graph row fills them and has "0.0" for its frequencies. Neither
    // A0.VXC nor Gone.VXZ has a row.
    const QByteArray expected =
        header(" (in/s)", "psi") + "\"" + f + "/Quarry12.vxz\",12,\"10-Mar-21\",\"14:30:05\"" +
        ",0.732421875,40,0.48828125,25,1.220703125,60,\"1.28\",\"131\",15,0.010875,0,"
        "\"N\",6.75,\"10Mar21\",\"VX3-10421\",,,\"" +
        f + "/WWW/QUARRY12.pdf\"\r\n" + "\"" + f +
        "/Bar7.VXZ\",2,\"10-Mar-21\",\"14:30:05\",0.8447265625,\"0.0\",0.28076171875,\"0.0\",0."
        "42236328125,\"0.0\","
        "\"1.19\",\"130\",\"0.0\",0.0093525,0,0,0,\"10Mar21\",\"VX3-10421\",\"10-Mar-14\",\"15:30:"
        "05\",\"" +
        f + "/WWW/BAR7.pdf\"\r\n" + "\" \"\r\n\"end of data\"\r\n";
    // The expected text is written with English month names and passed through
    // withServiceMonthNames before the comparison, so the dates match the names the service uses.
    EXPECT_EQ(summary().toStdString(), marrowbytest::withServiceMonthNames(expected).toStdString());
}

TEST_F(SummaryCsvTest, HeaderUnitsFollowTheFirstEventAndTheLocationUnits)
{
    fx::WaveformSpec mg = waveform(3);
    // Apart from its event number, this field is all that sets E2 apart from E1, and it is what
    // makes the header and values come out in mg.
    mg.sampleKind = 51200;
    put(QStringLiteral("E1.VXZ"), fx::encode(fx::makeWaveform(waveform(1)), fx::Kind::Vxz));
    put(QStringLiteral("E2.VXZ"), fx::encode(fx::makeWaveform(mg), fx::Kind::Vxz));
    const struct {
        const char *units, *first, *u, *p, *firstRowValues;
    } cases[] = {
        {"IN", "E1.VXZ", " (in/s)", "psi", ",0.732421875,40,"},
        {"MM", "E1.VXZ", " (mm/s)", "kPa", ",18.603515625,40,"}, // 25.4 x 0.732421875
        {"MM", "E2.VXZ", " mg", "kPa", ",37.5,40,"},             // mg: never converted
    };
    for (const auto &c : cases) {
        // Units is read while the line is written, so it must be set before the sweep. One event
        // per sweep keeps the header and the row on the same event.
        Units = QString::fromLatin1(c.units);
        ASSERT_TRUE(sweep({QString::fromLatin1(c.first)}));
        const QList<QByteArray> lines = summary().split('\n');
        ASSERT_EQ(lines.size(), 5) << c.units << c.u; // header, row, two closing lines, ""
        // Splitting at the line feed leaves the carriage return on the line, so adding the line
        // feed back restores the full ending.
        EXPECT_EQ(lines[0] + '\n', header(c.u, c.p)) << c.u;
        EXPECT_TRUE(lines[1].contains(c.firstRowValues)) << lines[1].toStdString();
        // Counting commas works because no field in this row contains one: 21 commas separate 22
        // fields.
        EXPECT_EQ(lines[1].count(',') + 1, 22);
    }
    // The air peak in kPa: psi x 6.894757.
    Units = QStringLiteral("MM");
    ASSERT_TRUE(sweep({QStringLiteral("E1.VXZ")}));
    // The first test's row has 0.010875 psi for the same kind of event, and 0.010875 x 6.894757 is
    // about 0.07498. The "131" dB and 15 Hz before it do not depend on the units.
    EXPECT_TRUE(summary().contains(",\"131\",15,0.0749804855632059,")) << summary().toStdString();
}

TEST_F(SummaryCsvTest, AllVanishedGivesOnlyTheClosingLinesInTheLanguage)
{
    const struct {
        texts::Language language;
        QByteArray last;
    } cases[] = {{texts::Language::English, "\"end of data\"\r\n"},
                 {texts::Language::German, "\"end of data\"\r\n"},
                 {texts::Language::French, "\"fin de\"\r\n"},
                 {texts::Language::Italian, "\"fine dei dati\"\r\n"}};
    for (const auto &c : cases) {
        texts::setTableLanguage(c.language);
        // A sweep that meets no existing file still succeeds and replaces the summary. Without an
        // event there is no header either, as nothing calls for kind 1.
        ASSERT_TRUE(sweep({QStringLiteral("Gone1.VXZ"), QStringLiteral("Gone2.VXC")}));
        EXPECT_EQ(summary(), "\" \"\r\n" + c.last);
    }
}

TEST_F(SummaryCsvTest, AFailedOrAbandonedSummaryLeavesThePreviousFileWhole)
{
    put(QStringLiteral("E1.VXZ"), fx::encode(fx::makeWaveform(waveform(1)), fx::Kind::Vxz));
    ASSERT_TRUE(sweep({QStringLiteral("E1.VXZ")}));
    const QByteArray before = summary();

    Summary_Csv.open(folder);
    // The line uses the globals left by the sweep above. Something has thus been written when the
    // summary is abandoned, and it must not reach the finished file.
    Summary_Csv.writeLine(1);
    Summary_Csv.abandon();
    EXPECT_FALSE(Summary_Csv.commit()); // nothing open
    EXPECT_EQ(summary(), before);

    // The folder cannot take a new file: the commit fails, the old file stays.
    if (::geteuid() != 0) { // root writes anyway
        QFile::setPermissions(folder + QStringLiteral("/WWW"), QFile::ReadOwner | QFile::ExeOwner);
        // Two rows are swept where the earlier file has one, so a replaced file would differ from
        // the saved copy.
        const bool written = sweep({QStringLiteral("E1.VXZ"), QStringLiteral("E1.VXZ")});
        // The permissions are restored before the checks, so the folder can be changed again by
        // the steps below even if a check fails.
        QFile::setPermissions(folder + QStringLiteral("/WWW"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(written);
        EXPECT_EQ(summary(), before);
    }
    // Hidden files are listed too, so a temporary file left by the abandoned or the failed run
    // would show up here.
    EXPECT_EQ(QDir(folder + QStringLiteral("/WWW")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("QLNSummary.CSV")});
    // No "WWW" folder: a status, nothing thrown.
    QDir(folder + QStringLiteral("/WWW")).removeRecursively();
    EXPECT_FALSE(sweep({QStringLiteral("E1.VXZ")}));
}

} // namespace
} // namespace marrowby::testing

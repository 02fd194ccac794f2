// The browser's Options menu on a folder of generated events: the CSV
// export (names, bytes, marks, the notice, the report chooser, unreadable
// files), the summary listing and the transcription.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/printing/KRPMultiUse.h"

#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace {

using namespace browsetest;

// The last lines of a CSV in English. A file that ends with them was written to its end, which is
// how writtenBy tells a whole export from a broken one.
const QByteArray ClosingLines("\" \"\r\n\"end of data\"\r\n");

// The tests put their events into the folder first, open the browser so that it lists them, mark
// rows, and then run a menu command. Answers to message boxes and to the report chooser must be
// set up before the command, because it doesn't return until they are given.
class ExportCommands : public BrowserWithoutCommandLine {
protected:
    const fx::Event &putWave(const QString &name, std::uint16_t number,
                             fx::Kind kind = fx::Kind::Vxz, fx::Details details = {})
    {
        // Later numbers earlier in the day: the grid's date sort, newest
        // first, lists them by number.
        fx::WaveformSpec s = waveform(number, {21, 3, 10, 14, 30, std::uint8_t(59 - number % 60)});
        // Event 12 gets second 47 and event 13 second 46. The seconds start over at 60, so the
        // numbers in one test must lie within the same run of 60 for this order to hold.
        s.details = std::move(details);
        return put(name, fx::makeWaveform(s), kind);
    }
    const fx::Event &putBar(const QString &name, std::uint16_t number)
    {
        fx::BarSpec s;
        s.eventNumber = number;
        return put(name, fx::makeBarGraph(s));
    }
    const fx::Event &putPulse(const QString &name, std::uint16_t number)
    {
        // Dated a day after the waveforms. All pulses share one time, so a test must not rely on
        // the order among them.
        fx::WaveformSpec s = waveform(number, {21, 3, 11, 7, 15, 0});
        s.eventType = 0x0D;
        return put(name, fx::makeWaveform(s));
    }

    // Rows count from 1 to Event_List_Count. A name that isn't listed fails the test but doesn't
    // stop it, and returns 0, which no listed event has.
    static int rowOf(const KRPPresentVX300 &w, const QString &name)
    {
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (w.KRPDataDetail->TextMatrix(r, browse::ColFile) == name)
                return r;
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return 0;
    }
    // Writes the mark straight into the cell, without a click, so the current row and the notice
    // are left alone.
    static void mark(KRPPresentVX300 &w, std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            w.KRPDataDetail->setTextMatrix(rowOf(w, QString::fromLatin1(name)), browse::ColMark,
                                           QStringLiteral("X"));
    }
    // The file names whose rows hold the mark "X", in grid order.
    static QStringList markedNames(const KRPPresentVX300 &w)
    {
        QStringList names;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (w.KRPDataDetail->TextMatrix(r, browse::ColMark) == QLatin1String("X"))
                names << w.KRPDataDetail->TextMatrix(r, browse::ColFile);
        return names;
    }
    // Every cell of the mark column, so a test can see that unmarked rows are empty and not just
    // without an "X".
    static QStringList marks(const KRPPresentVX300 &w) { return column(w, browse::ColMark); }

    // Which writer wrote a CSV, and of which event, from its lines: "waveform
    // #12", "bar Summary #14", "bar Detail #14"; "<no closing lines>" when the
    // file does not end with them. The writers' own bytes are tested with
    // the writers.
    QString writtenBy(const QString &csvName) const
    {
        // A missing file reads as "<missing>", which doesn't end with the closing lines either, so
        // it gives the same answer as a broken one.
        const QByteArray bytes = bytesOf(csvName);
        if (!bytes.endsWith(ClosingLines))
            return QStringLiteral("<no closing lines>");
        const QString text = QString::fromLatin1(bytes);
        // Both patterns look for the English labels at the start of a line. A German export can't
        // be recognised here, and its test compares the bytes instead.
        const QRegularExpression waveNumber(QStringLiteral("\r\n\"Event #: (\\d+)\"\r\n"));
        const QRegularExpression barNumber(QStringLiteral("\r\n\"BarGraph Job # (\\d+)\"\r\n"));
        // The event number alone isn't enough: the heading of the sample columns must be there
        // too, so a file with a header and no data columns isn't taken for a waveform export.
        if (const auto m = waveNumber.match(text);
            m.hasMatch() && text.contains(QLatin1String("\"sample\",\"Air\"")))
            return QStringLiteral("waveform #") + m.captured(1);
        if (const auto m = barNumber.match(text); m.hasMatch()) {
            // The two bar reports share the job number line and differ in their column headings.
            // Neither heading gives "?", which fails the comparison and still shows the event
            // number.
            const char *kind = text.contains(QLatin1String("\r\n\"summary\",\"Start\","))
                                   ? "Summary"
                               : text.contains(QLatin1String("\r\n\"Bar\",\"Bar\",")) ? "Detail"
                                                                                      : "?";
            return QStringLiteral("bar %1 #%2").arg(QLatin1String(kind), m.captured(1));
        }
        return QStringLiteral("<unknown>");
    }

    QStringList folderEntries() const
    {
        // Hidden files are listed so that a temporary file left behind can't go unnoticed. Folders
        // are left out.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QByteArray bytesOf(const QString &name) const
    {
        return testbytes::fileBytes(path(name), "<missing>");
    }

    // Answers the report chooser once it waits, modal, for an answer.
    static void answerChooser(std::function<void(KRPMultiUse &)> answer, bool &asked)
    {
        // The export blocks in the chooser's own event loop, so the answer is queued beforehand
        // and runs inside that loop. The answer has to close the chooser, or the command would not
        // return, and "asked" must live until it has run.
        QTimer::singleShot(0, [answer, &asked] {
            // If no chooser is open when the timer fires, the ASSERT leaves only this function.
            // "asked" then stays false, and the test sees it there.
            KRPMultiUse *chooser = ui::formIfLoaded<KRPMultiUse>();
            ASSERT_TRUE(chooser);
            // Noted before the answer is given, as the answer closes the window.
            asked = chooser->isModalShowing() && chooser->isVisible();
            for (const auto &answerButton : chooser->Command2)
                EXPECT_TRUE(answerButton->isVisible());
            answer(*chooser);
        });
    }
};

// ---- The CSV export ---------------------------------------------------------

TEST_F(ExportCommands, EveryMarkedEventGetsItsOwnCsvAndEveryMarkIsCleared)
{
    // Two files named 00012 with different extensions compete for one CSV name, and a CSV of that
    // name is already there. This covers a clash within one export and a clash with an earlier one
    // together.
    putWave(QStringLiteral("00012.VXZ"), 12);
    putWave(QStringLiteral("00012.VXC"), 12, fx::Kind::Vxc);
    putWave(QStringLiteral("00020.VXZ"), 20);
    putPulse(QStringLiteral("00021.VXZ"), 21);
    putBytes(QStringLiteral("00012.CSV"), "left by an earlier export");
    KRPPresentVX300 &w = open();
    ASSERT_EQ(common::Event_List_Count, 4);
    mark(w, {"00012.VXZ", "00012.VXC", "00021.VXZ"});
    // A blank is not a mark: the folder must end up without a 00020.CSV. The blank must still be
    // cleared along with the real marks.
    w.KRPDataDetail->setTextMatrix(rowOf(w, QStringLiteral("00020.VXZ")), browse::ColMark,
                                   QStringLiteral(" "));
    // Taken before the export, which clears the marks. The last name is needed at the end to check
    // which event stays in memory.
    const QStringList order = markedNames(w);
    testsupport::answerButton(platform::dialogs::vbYes);

    w.OPTEDE->trigger();

    // Waveform rows only: no report question; the "P" row goes to the waveform writer.
    EXPECT_FALSE(ui::formIfLoaded<KRPMultiUse>());
    ASSERT_FALSE(testsupport::messages().empty());
    // The question gives the full path and comes up once for the existing file, not for the name
    // that only clashes within this export.
    EXPECT_EQ(testsupport::messages()[0].text,
              path(QStringLiteral("00012.CSV")) + QStringLiteral(" already exists. Replace it?"));
    // The second 00012 gets "(1)" whichever comes first in the grid; the
    // earlier export's file is replaced after the Yes; nothing is left under another name.
    EXPECT_EQ(folderEntries(), QStringList({"00012(1).CSV", "00012.CSV", "00012.VXC", "00012.VXZ",
                                            "00020.VXZ", "00021.CSV", "00021.VXZ"}));
    EXPECT_EQ(writtenBy(QStringLiteral("00012.CSV")), QStringLiteral("waveform #12"));
    EXPECT_EQ(writtenBy(QStringLiteral("00012(1).CSV")), QStringLiteral("waveform #12"));
    EXPECT_EQ(writtenBy(QStringLiteral("00021.CSV")), QStringLiteral("waveform #21"));
    EXPECT_EQ(marks(w), QStringList(4, QString()));
    // The event in memory is the last one exported, whole.
    EXPECT_EQ(common::Summary_Only, QLatin1String("No"));
    EXPECT_EQ(common::Event_File, path(order.last()));
}

TEST_F(ExportCommands, TheNoticeNamesTheFolderCentredOverTheGrid)
{
    // Exports one event in English and then in German, and checks the text and the place of the
    // notice and the language of the CSV.
    putWave(QStringLiteral("00012.VXZ"), 12);
    KRPPresentVX300 &w = open();
    EXPECT_TRUE(w.Text1->isHidden());
    mark(w, {"00012.VXZ"});
    w.OPTEDE_Click();

    EXPECT_EQ(w.Text1->text(), QStringLiteral("Your files can be found in: ") + folder);
    EXPECT_TRUE(w.Text1->isVisible());
    const QRect grid = w.KRPDataDetail->geometry(), notice = w.Text1->geometry();
    // Only the top edge lies on the middle of the grid's height, while the width is centred fully.
    // Half a pixel is allowed because an odd size has no whole middle.
    EXPECT_NEAR(notice.top(), grid.top() + grid.height() / 2.0, 0.5);
    EXPECT_NEAR(notice.left(), grid.left() + grid.width() / 2.0 - notice.width() / 2.0, 0.5);
    EXPECT_EQ(notice.size(), QSize(ui::toPixelsX(6000), ui::toPixelsY(285))); // as designed
    EXPECT_TRUE(testsupport::messages().empty()); // no message box on success

    texts::setTableLanguage(texts::Language::German);
    mark(w, {"00012.VXZ"});
    // Without an answer ready, the second export would stop at the question about the CSV from the
    // first.
    testsupport::answerButton(platform::dialogs::vbYes); // the first export's file is there
    w.OPTEDE_Click();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Ihre Dateien befinden sich in: ") + folder);
    // The closing lines follow the table language too, so ClosingLines would not match here.
    EXPECT_TRUE(bytesOf(QStringLiteral("00012.CSV")).endsWith("\" \"\r\n\"Ende der Daten\"\r\n"));
    EXPECT_TRUE(bytesOf(QStringLiteral("00012.CSV")).contains("\r\n\"Ereignis #: 12\"\r\n"));
}

// The notice goes with the user's next step in the window, a click on the
// grid or a key, so it covers no rows after its message has been seen.
TEST_F(ExportCommands, TheNoticeGoesAtTheNextClickOrKeyInTheWindow)
{
    texts::setTableLanguage(texts::userLanguage());
    putWave(QStringLiteral("00012.VXZ"), 12);
    KRPPresentVX300 &w = open();
    // The expected text is loaded from the same text table, so the test holds in whichever
    // language the user has.
    const QString found = texts::LoadResString(1233) + QStringLiteral(": ") + folder;
    mark(w, {"00012.VXZ"});
    w.OPTEDE_Click();
    ASSERT_EQ(w.Text1->text(), found);
    ASSERT_TRUE(w.Text1->isVisible());
    // The notice must be gone as soon as the click has been handled, without a new listing of the
    // folder.
    ASSERT_TRUE(click(w, 1, 2));
    EXPECT_TRUE(w.Text1->isHidden()) << "after a click on the grid";

    mark(w, {"00012.VXZ"});
    testsupport::answerButton(platform::dialogs::vbYes); // the first export's file is there
    // The second export has to bring the notice back, or the key test below would find it hidden
    // from the start and prove nothing.
    w.OPTEDE_Click();
    ASSERT_TRUE(w.Text1->isVisible());
    QTest::keyClick(w.KRPDataDetail, Qt::Key_Down);
    EXPECT_TRUE(w.Text1->isHidden()) << "after a key in the grid";
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(ExportCommands, WithNothingMarkedTheCurrentRowIsExportedAndUnmarked)
{
    putWave(QStringLiteral("00012.VXZ"), 12);
    putWave(QStringLiteral("00013.VXZ"), 13);
    KRPPresentVX300 &w = open();
    const int current = rowOf(w, QStringLiteral("00013.VXZ"));
    // A click in the file column makes the row current without marking it. The ASSERT below
    // confirms this, since the export falls back on the current row.
    ASSERT_TRUE(click(w, current, browse::ColFile));
    ASSERT_EQ(w.KRPDataDetail->Row(), current);

    w.OPTEDE_Click();

    EXPECT_EQ(writtenBy(QStringLiteral("00013.CSV")), QStringLiteral("waveform #13"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("00012.CSV"))));
    // The export leaves no mark on the current row. The summary command differs: it leaves the row
    // marked.
    EXPECT_EQ(marks(w), QStringList(2, QString()));
}

TEST_F(ExportCommands, OnlyCalibrationPulsesOrAnEmptyGridGiveCouldNotFind)
{
    // Pulses are exported along with waveforms, but marked on their own they count as nothing to
    // export. The same message comes up for an empty grid.
    putPulse(QStringLiteral("00021.VXZ"), 21);
    putPulse(QStringLiteral("00022.VXZ"), 22);
    KRPPresentVX300 &w = open();
    mark(w, {"00021.VXZ", "00022.VXZ"});
    testsupport::answerButton(platform::dialogs::vbOK);
    w.OPTEDE_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, QStringLiteral("Could not find"));
    EXPECT_EQ(testsupport::messages()[0].title, QStringLiteral("Error!"));
    EXPECT_EQ(testsupport::messages()[0].style, platform::dialogs::vbOKOnly);
    // Nothing may be written before the message, not even an empty CSV.
    EXPECT_EQ(folderEntries(), QStringList({"00021.VXZ", "00022.VXZ"}));
    EXPECT_TRUE(w.Text1->isHidden());

    // With both files deleted, lstfolders_Change lists the folder again and leaves the grid
    // without events. The export then has no current row to fall back on.
    QFile::remove(path(QStringLiteral("00021.VXZ")));
    QFile::remove(path(QStringLiteral("00022.VXZ")));
    w.lstfolders_Change();
    ASSERT_EQ(common::Event_List_Count, 0);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.OPTEDE_Click();
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Could not find"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, browse::ColMark),
              QString()); // the empty row is not marked
}

TEST_F(ExportCommands, TheChoosersAnswerGoesToTheBarWriter)
{
    // A marked bar graph brings up the report chooser, and its answer decides the whole export.
    // Cancel or closing the window also drops the waveform, which needed no answer.
    struct Case {
        const char *name;
        std::function<void(KRPMultiUse &)> answer;
        const char *choice; // nullptr: nothing is written
    };
    const Case cases[] = {
        {"Summary", [](KRPMultiUse &m) { m.Command2[0]->click(); }, "Summary"},
        {"Detail", [](KRPMultiUse &m) { m.Command2[1]->click(); }, "Detail"},
        {"Cancel", [](KRPMultiUse &m) { m.Command2[2]->click(); }, nullptr},
        {"closed", [](KRPMultiUse &m) { m.close(); }, nullptr},
    };
    // The waveform is there to show that the choice affects only the bar graph's CSV: it is
    // written the same way for Summary and Detail.
    putBar(QStringLiteral("00014.VXZ"), 14);
    putWave(QStringLiteral("00012.VXZ"), 12);
    KRPPresentVX300 &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the CSVs of the case before. Otherwise a question about replacing them would
        // come up, and the checks for missing files would find old ones.
        QFile::remove(path(QStringLiteral("00014.CSV")));
        QFile::remove(path(QStringLiteral("00012.CSV")));
        // An export clears the marks and a cancelled one keeps them, so they are set again to give
        // every case the same start.
        mark(w, {"00014.VXZ", "00012.VXZ"});
        bool asked = false;
        // Queued before the command, because OPTEDE_Click doesn't return while the chooser waits.
        answerChooser(c.answer, asked);

        w.OPTEDE_Click();

        EXPECT_TRUE(asked);
        // The chooser must be gone after every kind of answer, as ui::formIfLoaded would otherwise
        // find the old one in the next case.
        EXPECT_FALSE(ui::formIfLoaded<KRPMultiUse>());
        if (c.choice) {
            EXPECT_EQ(writtenBy(QStringLiteral("00014.CSV")),
                      QStringLiteral("bar %1 #14").arg(QLatin1String(c.choice)));
            EXPECT_EQ(writtenBy(QStringLiteral("00012.CSV")), QStringLiteral("waveform #12"));
            EXPECT_EQ(marks(w), QStringList(2, QString()));
        } else {
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("00014.CSV"))));
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("00012.CSV"))));
            EXPECT_EQ(marks(w), QStringList(2, QStringLiteral("X"))); // nothing done
        }
    }
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(ExportCommands, AFileThatCannotBeReadIsSkippedAndNamed)
{
    // One file is damaged and one deleted after listing, with a readable one between them. The
    // export has to go on after the first failure and report both at the end in one message.
    putWave(QStringLiteral("00007.VXZ"), 7);
    putWave(QStringLiteral("00008.VXZ"), 8);
    putWave(QStringLiteral("00009.VXZ"), 9);
    KRPPresentVX300 &w = open();
    mark(w, {"00007.VXZ", "00008.VXZ", "00009.VXZ"});
    // Damaged after it was listed.
    putBytes(QStringLiteral("00007.VXZ"), QByteArray(3000, '\x5A'));
    QFile::remove(path(QStringLiteral("00009.VXZ")));
    testsupport::answerButton(platform::dialogs::vbOK);

    w.OPTEDE_Click();

    EXPECT_EQ(writtenBy(QStringLiteral("00008.CSV")), QStringLiteral("waveform #8"));
    // The damaged event file itself stays where it is, and there is no CSV for either of the
    // failed ones.
    EXPECT_EQ(folderEntries(), QStringList({"00007.VXZ", "00008.CSV", "00008.VXZ"}));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    const platform::dialogs::DialogRecord &m = testsupport::messages()[0];
    EXPECT_EQ(m.title, QStringLiteral("Error!"));
    EXPECT_EQ(m.style, platform::dialogs::vbOKOnly);
    const QStringList lines = m.text.split(QLatin1Char('\n'));
    // One heading and two names. The names are looked up anywhere in the list, so their order is
    // left open.
    ASSERT_EQ(lines.size(), 3) << m.text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("These files could not be exported:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("00007.VXZ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("00009.VXZ")));
    // The marks of the failed rows are cleared as well: the message, not the grid, tells the user
    // which files are left.
    EXPECT_EQ(marks(w), QStringList(3, QString()));
    EXPECT_TRUE(w.Text1->isVisible()); // the one file written is there
}

// A CSV already there, as the spectrum window leaves one under the same
// name, is replaced only after a Yes: one question names them (for one file
// the spectrum window's own, for several text 1600 and the list); No keeps
// each byte for byte and writes the others.
TEST_F(ExportCommands, ACsvAlreadyThereIsReplacedOnlyAfterAYes)
{
    // Three events, so that 00021 has no CSV beforehand in any case and must be written whatever
    // the answer.
    putWave(QStringLiteral("00012.VXZ"), 12);
    putWave(QStringLiteral("00020.VXZ"), 20);
    putWave(QStringLiteral("00021.VXZ"), 21);
    // Doesn't end with the closing lines of an export, so writtenBy can tell whether the file has
    // been replaced.
    const QByteArray spectrum("\"Frequency\",\"Air\",\"Radial\",\"Vertical\",\"Transverse\"\r\n");
    struct Case {
        const char *what;
        std::vector<QString> existing;
        int answer;
    };
    const QString a = QStringLiteral("00012.CSV"), b = QStringLiteral("00020.CSV");
    for (const Case &c : {Case{"one, kept", {a}, platform::dialogs::vbNo},
                          Case{"two, kept", {a, b}, platform::dialogs::vbNo},
                          Case{"two, replaced", {a, b}, platform::dialogs::vbYes}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves its exports behind. All three names are removed so that only the
        // files listed in "existing" can raise the question.
        for (const QString &csv : {a, b, QStringLiteral("00021.CSV")})
            QFile::remove(path(csv));
        for (const QString &csv : c.existing)
            putBytes(csv, spectrum);
        KRPPresentVX300 &w = open();
        mark(w, {"00012.VXZ", "00020.VXZ", "00021.VXZ"});
        // Drops the messages of the case before, as the count below must be exactly one.
        testsupport::clearMessages();
        testsupport::answerButton(c.answer);

        w.OPTEDE_Click();

        ASSERT_EQ(testsupport::messages().size(), 1u);
        // For one file the question names it in the sentence. For several the paths follow the
        // heading, one to a line, in the order of the grid.
        const QString question =
            c.existing.size() == 1 ? path(a) + QStringLiteral(" already exists. Replace it?")
                                   : QStringLiteral("These files already exist. Replace them?\n") +
                                         path(a) + QLatin1Char('\n') + path(b);
        EXPECT_EQ(testsupport::messages()[0].text, question);
        for (const QString &csv : c.existing) {
            // After a No the old bytes must be unchanged, not just the name still present. After a
            // Yes the file must come from the waveform writer.
            if (c.answer == platform::dialogs::vbNo)
                EXPECT_EQ(bytesOf(csv), spectrum) << csv.toStdString();
            else
                EXPECT_TRUE(writtenBy(csv).startsWith(QStringLiteral("waveform #")))
                    << csv.toStdString();
        }
        EXPECT_EQ(writtenBy(QStringLiteral("00021.CSV")), QStringLiteral("waveform #21"));
        // Answering No clears the marks as well, including those of the events whose CSV was kept.
        // Cancelling the report chooser keeps them.
        EXPECT_EQ(marks(w), QStringList(3, QString()));
    }
}

// The CSVs are put in place together at the end: one whose name is taken by
// a folder is named in the message, the others are written whole, and no
// temporary file is left.
TEST_F(ExportCommands, ACsvThatCannotBePutInPlaceIsNamedAndTheOthersAreWhole)
{
    putWave(QStringLiteral("00007.VXZ"), 7);
    putWave(QStringLiteral("00008.VXZ"), 8);
    putWave(QStringLiteral("00009.VXZ"), 9);
    KRPPresentVX300 &w = open();
    // A folder can't be replaced by a file of the same name, so putting this CSV in place fails on
    // every platform. No question about replacing it may come up: the only message is the one at
    // the end.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("00008.CSV"))));
    mark(w, {"00007.VXZ", "00008.VXZ", "00009.VXZ"});
    testsupport::answerButton(platform::dialogs::vbOK);

    w.OPTEDE_Click();

    // The listing has no folders in it, so 00008.CSV is checked on its own below. A temporary file
    // of the failed export would show up here.
    EXPECT_EQ(folderEntries(),
              QStringList({"00007.CSV", "00007.VXZ", "00008.VXZ", "00009.CSV", "00009.VXZ"}));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("00008.CSV"))).isDir());
    EXPECT_EQ(writtenBy(QStringLiteral("00007.CSV")), QStringLiteral("waveform #7"));
    EXPECT_EQ(writtenBy(QStringLiteral("00009.CSV")), QStringLiteral("waveform #9"));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    // The message gives the event file, not the CSV that could not be placed.
    EXPECT_EQ(testsupport::messages()[0].text.split(QLatin1Char('\n')),
              QStringList({"These files could not be exported:", "00008.VXZ"}));
    EXPECT_TRUE(w.Text1->isVisible());
}

// ---- The summary ------------------------------------------------------------

TEST_F(ExportCommands, TheSummaryListsTheMarkedEventsUnderTheFirstEventsDetails)
{
    // The first event has four empty details and the second has only the last one. This shows that
    // the boxes are filled from the first event with any detail, and from that event alone, not
    // box by box from the first text found.
    putWave(QStringLiteral("00001.VXZ"), 1, fx::Kind::Vxz, {"", "", "", ""});
    putWave(QStringLiteral("00002.VXZ"), 2, fx::Kind::Vxz, {"", "", "", "Blast 4\r\nbench 2\r\n"});
    putWave(QStringLiteral("00003.VXZ"), 3, fx::Kind::Vxz,
            {"Later Co", "J. Smith", "South pit", "later"});
    putWave(QStringLiteral("00004.VXZ"), 4);
    KRPPresentVX300 &w = open();
    KRPExportSL &summary = Forms::KRPExportSL();
    // Text from an earlier use of the window. It must be gone afterwards even though the chosen
    // event has nothing to put in this box.
    summary.Text1->setText(QStringLiteral("from before"));
    mark(w, {"00001.VXZ", "00002.VXZ", "00003.VXZ"});
    const QStringList order = markedNames(w);

    w.OPTCS->trigger();

    EXPECT_EQ(summary.PassVar, QLatin1String("S"));
    EXPECT_EQ(summary.Caption(), QStringLiteral("Display Summary List"));
    EXPECT_TRUE(summary.isVisible());
    EXPECT_FALSE(summary.isModalShowing());
    // One block per marked event, in grid order, between the markers.
    const QStringList lines =
        summary.SLText->toPlainText().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.mid(0, 2), QStringList({"** Start of Summary **", ""}));
    EXPECT_EQ(lines.last(), QStringLiteral("** End of Summary **"));
    QStringList eventLines;
    // An event's line starts with "Event #1 / ", so the second word is the number with its sign.
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Event #")))
            eventLines << line.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(eventLines, QStringList({"#1", "#2", "#3"}));
    // One line of 83 dashes for each of the three marked events. The unmarked 00004 adds neither a
    // rule nor an event line.
    EXPECT_EQ(lines.count(QString(83, QLatin1Char('-'))), 3);
    // 00002 is the first with a detail: it gives all three boxes.
    ASSERT_EQ(order, QStringList({"00001.VXZ", "00002.VXZ", "00003.VXZ"}));
    EXPECT_EQ(summary.Text1->text(), QString());
    EXPECT_EQ(summary.Text2->text(), QString());
    // The line breaks inside the detail are dropped and not replaced by blanks, so the two lines
    // run together.
    EXPECT_EQ(summary.Text3->text(), QStringLiteral("Blast 4bench 2"));
    EXPECT_EQ(markedNames(w), order); // the marks stay
    // The listing reads summaries only, so the globals don't hold a whole event afterwards. The
    // export ends with "No" and the path of its last event instead.
    EXPECT_EQ(common::Summary_Only, QLatin1String("Yes"));
    EXPECT_TRUE(common::Event_File.isEmpty()); // no event in memory for a single-event command
}

TEST_F(ExportCommands, TheSummaryOfTheCurrentRowKeepsItsMarkInGerman)
{
    // With nothing marked, the summary takes the current row, as the export does. The language is
    // changed after the window has opened, so the listing must look up its texts when the command
    // runs.
    putWave(QStringLiteral("00012.VXZ"), 12);
    putWave(QStringLiteral("00013.VXZ"), 13);
    KRPPresentVX300 &w = open();
    const int current = rowOf(w, QStringLiteral("00012.VXZ"));
    ASSERT_TRUE(click(w, current, browse::ColFile));
    texts::setTableLanguage(texts::Language::German);

    w.OPTCS_Click();

    // The mark set on the current row stays, where the export would have cleared it.
    EXPECT_EQ(markedNames(w), QStringList{"00012.VXZ"});
    KRPExportSL &summary = Forms::KRPExportSL();
    const QStringList lines =
        summary.SLText->toPlainText().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // Makes sure that the lines indexed below exist, so a short listing fails here instead of
    // reading past the end.
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("** Beginn der Übersicht **"));
    // The event's line comes fourth in the listing. Its time ends in 47 because putWave gives
    // event 12 the second 59 - 12.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Ereignis #12 / "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" um 14:30:47 Ger\u00e4t: VX3-10421")))
        << lines[3].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("** Ende der Übersicht **"));
    // The details are the fixture's defaults, as putWave was called without any. They are the
    // user's own texts and stay untranslated in the German listing.
    EXPECT_EQ(summary.Text1->text(), QStringLiteral("Tremlog Test Co"));
    EXPECT_EQ(summary.Text2->text(), QStringLiteral("North Quarry"));
    EXPECT_EQ(summary.Text3->text(), QStringLiteral("Synthetic event"));
}

TEST_F(ExportCommands, AMarkedFileThatCannotBeReadIsNamedInTheSummary)
{
    // An unreadable file doesn't end the listing or raise a message box, as it would in the
    // export. Its name and a note take the place of its block.
    putWave(QStringLiteral("00007.VXZ"), 7);
    putWave(QStringLiteral("00008.VXZ"), 8);
    KRPPresentVX300 &w = open();
    mark(w, {"00007.VXZ", "00008.VXZ"});
    putBytes(QStringLiteral("00007.VXZ"), QByteArray(3000, '\x5A')); // damaged after it was listed

    w.OPTCS_Click();

    const QString listing = Forms::KRPExportSL().SLText->toPlainText().remove(QLatin1Char('\r'));
    // The note must come straight after a rule, so the failed file still has its own place in the
    // listing.
    EXPECT_TRUE(listing.contains(QString(83, QLatin1Char('-')) +
                                 QStringLiteral("\n00007.VXZ: File could not be read\n")))
        << listing.toStdString();
    // The event after the damaged one is listed as usual, so the failed read leaves nothing behind
    // that stops the next.
    EXPECT_TRUE(listing.contains(QStringLiteral("\nEvent #8 / "))) << listing.toStdString();
}

// ---- The transcription -----------------------------------------------------

TEST_F(ExportCommands, TranscribeShowsTheMultiUseWindowModeless)
{
    putWave(QStringLiteral("00012.VXZ"), 12);
    KRPPresentVX300 &w = open();
    // The same window class serves as the report chooser, and PassVar says which use is meant.
    // Here it must open modeless, so the command returns while it is still showing and no answer
    // has to be queued.
    w.OPTSCRIBE->trigger();
    KRPMultiUse *transcription = ui::formIfLoaded<KRPMultiUse>();
    ASSERT_TRUE(transcription);
    EXPECT_EQ(transcription->PassVar, QLatin1String("Transcribe"));
    EXPECT_TRUE(transcription->isVisible());
    EXPECT_FALSE(transcription->isModalShowing());
}

} // namespace

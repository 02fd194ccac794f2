// The VX200 dialogue's rules: directory answers, listing records, echoes,
// status stars, terminal text, event file names and what became of an
// event of a download run.
#include "link/vx200/Vx200Dialogue.h"

#include "common/Vx200Reader.h"

#include <gtest/gtest.h>

using namespace vx200;

namespace {

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A directory answer laid out as the instrument sends it: the echo line, the
// name marker and name, the records from the 35th character, CR LF, the count
// in 3 characters and a blank before the count marker, the prompt.
QString answer(const QString &nameMarker, const QString &name, const QString &records,
               const QString &count, const QString &countMarker)
{
    QString head = QStringLiteral("\r\n") + nameMarker + QLatin1Char(' ') + name;
    head = (head + spaces(34)).left(34);
    return head + records + QStringLiteral("\r\n") + count + QLatin1Char(' ') + countMarker +
           QStringLiteral("\r\nTQD>");
}

const QString Records =
    QStringLiteral("E0000001 10-MAR-21  14:30:05 E0000002 11-MAR-21  09:00:00 ");

} // namespace

TEST(Vx200Directory, ReadsNameCountAndListingInBothLanguages)
{
    struct Case {
        const char *what;
        QString text;
        bool found;
        int count;
        QString name;
        QString listing;
    } cases[] = {
        {"English", answer("DIRECTORY OF", "QUARRY EAST 01 ", Records, " 12", "EVENTS FOUND"), true,
         12, "QUARRY EAST 01 ", Records},
        {"French", answer("REPERTOIRE DE", "CARRIERE NORD  ", Records, "  2", "TROUVES"), true, 2,
         "CARRIERE NORD  ", Records},
        {"a 20-character name keeps 15",
         answer("DIRECTORY OF", "ABCDEFGHIJKLMNOPQRST", Records, "  2", "EVENTS FOUND"), true, 2,
         "ABCDEFGHIJKLMNO", Records},
        {"a count that is no number",
         answer("DIRECTORY OF", "UNIT 3         ", Records, "ab ", "EVENTS FOUND"), false, 0,
         "UNIT 3         ", ""},
        {"no count marker", QStringLiteral("\r\nDIRECTORY OF UNIT\r\nTQD>"), false, 0,
         "UNIT\r\nTQD>", ""},
        {"a marker near the start", QStringLiteral("12 EVENTS FOUND\r\nTQD>"), false, 0, "", ""},
        {"a listing end before 35", QStringLiteral("\r\nDIR\r\n  3 EVENTS FOUND\r\nTQD>"), false, 0,
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Directory d = parseDirectory(c.text);
        EXPECT_EQ(d.found, c.found);
        EXPECT_EQ(d.name, c.name);
        if (c.found) {
            EXPECT_EQ(d.count, c.count);
            EXPECT_EQ(d.listing, c.listing);
        } else {
            EXPECT_TRUE(d.listing.isEmpty());
        }
    }
}

TEST(Vx200Directory, TheListingEndsAtPosition35AtTheEarliest)
{
    // The count marker 40 characters in: the listing ends exactly at 35 and is empty but found.
    const QString text = spaces(34) + QStringLiteral("\r\n  0 EVENTS FOUND\r\nTQD>");
    const Directory d = parseDirectory(text);
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.count, 0);
    EXPECT_TRUE(d.listing.isEmpty());
    EXPECT_FALSE(parseDirectory(text.mid(1)).found);
}

TEST(Vx200Directory, APartOfTheAnswerGivesTheListingOnlyOnceTheCountMarkerIsIn)
{
    // Collection appends reads until the prompt: whatever the split, the
    // text read so far gives either nothing or the whole answer's result.
    const QString whole = answer("DIRECTORY OF", "UNIT 7         ", Records, "  2", "EVENTS FOUND");
    const Directory expected = parseDirectory(whole);
    ASSERT_TRUE(expected.found);
    const qsizetype markerEnd = whole.indexOf(QLatin1String("EVENTS FOUND")) + 12;
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const Directory d = parseDirectory(whole.left(cut));
        EXPECT_EQ(d.found, cut >= markerEnd) << cut;
        if (d.found) {
            EXPECT_EQ(d.listing, expected.listing) << cut;
            EXPECT_EQ(d.count, expected.count) << cut;
            EXPECT_EQ(d.name, expected.name) << cut;
        }
    }
}

TEST(Vx200Directory, FrenchFirmwareAsksForRep)
{
    EXPECT_TRUE(
        asksForFrenchCommand(QStringLiteral("DIR\r\nTapez REP pour le repertoire\r\nTQD>")));
    EXPECT_FALSE(asksForFrenchCommand(answer("DIRECTORY OF", "X", Records, "  2", "EVENTS FOUND")));
}

TEST(Vx200Listing, RecordsAre29CharactersApartFromTheFirstE)
{
    const auto r = splitListing(QStringLiteral("  ") + Records, 2);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, QStringLiteral("E0000001"));
    EXPECT_EQ(r[0].date, QStringLiteral("10-MAR-21"));
    EXPECT_EQ(r[0].time, QStringLiteral("14:30:05"));
    EXPECT_EQ(r[1].name, QStringLiteral("E0000002"));
    EXPECT_EQ(r[1].time, QStringLiteral("09:00:00"));

    // A listing shorter than the count: short, then empty texts.
    const auto shortList = splitListing(Records.left(33), 3);
    ASSERT_EQ(shortList.size(), 3u);
    EXPECT_EQ(shortList[1].name, QStringLiteral("E000"));
    EXPECT_TRUE(shortList[1].date.isEmpty());
    EXPECT_TRUE(shortList[2].name.isEmpty());

    // No "E" at all: every text empty.
    for (const auto &rec : splitListing(QStringLiteral("no events here"), 2))
        EXPECT_TRUE(rec.name.isEmpty() && rec.date.isEmpty() && rec.time.isEmpty());
    EXPECT_TRUE(splitListing(Records, 0).empty());
}

TEST(Vx200Echo, MatchesOnlyTheCharactersTypedSoFar)
{
    const QString dir = QStringLiteral("DIR");
    EXPECT_TRUE(echoMatches(QStringLiteral("D"), dir, 1));
    EXPECT_TRUE(echoMatches(QStringLiteral("DIR"), dir, 3));
    EXPECT_FALSE(echoMatches(QString(), dir, 1));              // no echo
    EXPECT_FALSE(echoMatches(QStringLiteral("DI"), dir, 3));   // stopped short
    EXPECT_FALSE(echoMatches(QStringLiteral("DX"), dir, 2));   // garbled
    EXPECT_FALSE(echoMatches(QStringLiteral("DIRR"), dir, 3)); // doubled
}

TEST(Vx200Status, TheEleventhGrowthShowsOneStar)
{
    const QString caption = QStringLiteral("Receiving data ..... Attempts #1");
    QString status = caption;
    for (int growth = 1; growth <= 10; ++growth) {
        status = withProgressStar(status, caption);
        EXPECT_EQ(status, caption + QString(growth, QLatin1Char('*')));
    }
    EXPECT_EQ(withProgressStar(status, caption), caption + QLatin1Char('*'));
}

// Saved only with exactly one packed record between the first 6 characters
// and the first prompt: a reply that lost or gained bytes reads as another
// event.
TEST(Vx200Reply, IsSavedOnlyWithOneWholeRecordBeforeThePrompt)
{
    const QString lead = QStringLiteral("\r\nOK\r\n");
    const QString record(common::VxbRecordSize, QLatin1Char('r'));
    const QString prompt = QLatin1String(Prompt);
    struct Case {
        QString reply;
        bool complete;
        const char *why;
    };
    const Case cases[] = {
        {lead + record + prompt, true, "one record"},
        {lead + record + prompt + QStringLiteral("\r\n"), true, "text after the prompt"},
        {lead + record.left(2000) + record.mid(2016) + prompt, false, "16 bytes lost"},
        {lead + record.chopped(1) + prompt, false, "the last byte lost"},
        {lead.mid(1) + record + prompt, false, "a lead byte lost"},
        {lead + record + QLatin1Char('x') + prompt, false, "a byte gained"},
        {lead + record.left(100) + prompt + record.mid(100), false, "a prompt inside"},
        {lead + record, false, "no prompt"},
        {QStringLiteral("\r\n?? NO SUCH EVENT\r\n") + prompt, false, "an error answer"},
        {QString(), false, "empty"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCompleteEventReply(c.reply), c.complete) << c.why;
}

// A complete answered reply is received whatever the line did after it; a reply the
// time-out ended is named by what came; otherwise the line's end comes before the
// reply's fault.
TEST(Vx200Reply, OutcomeOfAnEvent)
{
    const QString complete = QStringLiteral("\r\nOK\r\n") +
                             QString(common::VxbRecordSize, QLatin1Char('r')) +
                             QLatin1String(Prompt);
    const QString cut = complete.mid(20);
    using L = LineState;
    using O = EventOutcome;
    const struct {
        DialogueEnd end;
        O outcome;
    } cases[] = {
        {{L::Up, true, false, complete}, O::Received},
        {{L::Lost, true, false, complete}, O::Received},
        {{L::Up, false, false, complete}, O::NoAnswer},
        {{L::Closed, false, false, complete}, O::LinkClosed},
        {{L::Up, true, false, cut}, O::IncompleteReply},
        {{L::Lost, true, false, cut}, O::LineLost},
        {{L::Closed, true, false, cut}, O::LinkClosed},
        {{L::Up, false, false, QString()}, O::NoAnswer},
        {{L::Closed, false, true, cut}, O::IncompleteReply},
        {{L::Closed, false, true, complete.chopped(1)}, O::IncompleteReply},
        {{L::Closed, false, true, QString()}, O::NoReply},
        {{L::Closed, false, true, QStringLiteral("\r\n")}, O::NoReply},
        // Abort closes the port: the user's Abort is named, not the closed link
        {{L::Closed, false, false, cut, true}, O::Aborted},
        {{L::Closed, false, false, QString(), true}, O::Aborted},
        {{L::Up, true, false, complete, true}, O::Received},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dialogueOutcome(c.end), c.outcome)
            << int(c.end.line) << c.end.answered << c.end.timedOut << c.end.reply.size();

    EXPECT_EQ(lineState(false, true, true), L::Closed);
    EXPECT_EQ(lineState(true, true, false), L::Lost);
    EXPECT_EQ(lineState(true, true, true), L::Up);
    EXPECT_EQ(lineState(true, false, false), L::Up) << "a line that never held the carrier";
}

TEST(Vx200Reply, EventNamesStayInTheirFolder)
{
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"E0000001", "E0000001"}, {"E/../x  ", "E_.__x  "}, {"..\\up", "___up"},
        {"a.b", "a.b"},           {".hidden", "_hidden"},   {"E\t1\r", "E_1_"},
        {"E 01 A  ", "E 01 A  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eventFileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.file))
            << c.name;
}

TEST(Vx200Terminal, TextRules)
{
    const QString bs(QChar(8));
    struct Case {
        const char *what;
        QString box, received, shown;
    } cases[] = {
        {"a backspace inside a read", "x", "AB" + bs, "xA"},
        {"a backspace first takes the box's last character", "xyz", bs + "Q", "xyQ"},
        {"a backspace first in an empty box", "", bs + "Q", "Q"},
        {"CR LF is one line break", "", "a\r\nb", "a\r\nb"},
        {"a lone LF is dropped", "", "a\nb", "ab"},
        {"a lone CR becomes a line break", "", "a\rb", "a\r\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applyTerminalAppend(c.box, terminalAppend(c.box.size(), c.received)), c.shown);
    }
}

TEST(Vx200Terminal, TrimsOnlyABoxOfMoreThan16000Characters)
{
    QString box(16000, QLatin1Char('a'));
    box[4096] = QLatin1Char('b');
    // 16000 characters take the text untrimmed, even past 16000.
    QString grown = applyTerminalAppend(box, terminalAppend(box.size(), QStringLiteral("xyz")));
    EXPECT_EQ(grown.size(), 16003);
    // Past 16000: the text from character 4097 on, then the new text.
    const QString trimmed =
        applyTerminalAppend(grown, terminalAppend(grown.size(), QStringLiteral("!")));
    EXPECT_EQ(trimmed.size(), 16003 - 4096 + 1);
    EXPECT_EQ(trimmed.front(), QLatin1Char('b'));
    EXPECT_TRUE(trimmed.endsWith(QLatin1String("xyz!")));
}

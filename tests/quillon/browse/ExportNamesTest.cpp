// The export's names and lines, the summary's header boxes and the writers
// the marked rows need.
#include "quillon/browse/ExportNames.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

using namespace browse;
using texts::Language;

namespace {

// Fixture for tests that switch the text table's language. That language is shared outside the
// test, so SetUp saves it before forcing English and TearDown puts the saved one back, also when a
// check failed half way through.
class ExportTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        before_ = texts::tableLanguage();
        texts::setTableLanguage(Language::English);
    }
    void TearDown() override { texts::setTableLanguage(before_); }

private:
    Language before_ = Language::English;
};

common::EventDetails details(const char *company, const char *location, const char *notes)
{
    common::EventDetails d;
    d.Company = QString::fromUtf8(company);
    d.Location = QString::fromUtf8(location);
    d.Notes = QString::fromUtf8(notes);
    return d;
}

} // namespace

TEST(ExportNames, OnlyTheFinalExtensionBecomesCsv)
{
    struct Case {
        const char *event;
        const char *csv;
    };
    // The cut is made at the last dot only: "x.VXZ.VXZ" loses its second ".VXZ" and keeps the
    // first. A name without a dot has nothing to cut and just gains ".CSV".
    const Case cases[] = {
        {"00012.VXZ", "00012.CSV"},
        {"00012.vx4", "00012.CSV"},
        {"site.a.VXZ", "site.a.CSV"},
        {"VXZ.VXZ", "VXZ.CSV"}, // the extension's letters elsewhere in the name stay
        {"x.VXZ.VXZ", "x.VXZ.CSV"},
        {"noextension", "noextension.CSV"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvNameOf(QString::fromUtf8(c.event)), QString::fromUtf8(c.csv)) << c.event;
}

TEST(ExportNames, ANameGivenOutBeforeInTheSameExportGetsTheNextNumber)
{
    // One CsvNames object stands for one export and remembers what it gave out, so the order of
    // the calls matters. The three extensions VXZ, VXC and VXH all lead to 00012.CSV, hence the
    // numbers from the second call on.
    CsvNames names;
    EXPECT_EQ(names.take(QStringLiteral("00012.VXZ")), QStringLiteral("00012.CSV"));
    EXPECT_EQ(names.take(QStringLiteral("00012.VXC")), QStringLiteral("00012(1).CSV"));
    EXPECT_EQ(names.take(QStringLiteral("00012.VXH")), QStringLiteral("00012(2).CSV"));
    // An event whose own name ends in "(n)" counts on from there and
    // skips what is taken.
    EXPECT_EQ(names.take(QStringLiteral("00012(1).VXZ")), QStringLiteral("00012(3).CSV"));
    // 00013(1).CSV is still free, so a number belonging to the event's own name is kept, although
    // plain 00013.CSV was never given out.
    EXPECT_EQ(names.take(QStringLiteral("00013(1).VXZ")), QStringLiteral("00013(1).CSV"));
    // Names differing in letter case are different files here.
    EXPECT_EQ(names.take(QStringLiteral("a.VXZ")), QStringLiteral("a.CSV"));
    EXPECT_EQ(names.take(QStringLiteral("A.VXZ")), QStringLiteral("A.CSV"));
    // A new export starts afresh: the file of the earlier one is replaced.
    EXPECT_EQ(CsvNames().take(QStringLiteral("00012.VXC")), QStringLiteral("00012.CSV"));
}

TEST_F(ExportTexts, ClosingAndSummaryLinesInEnglishAndGerman)
{
    EXPECT_EQ(csvClosingLines(), QByteArray("\" \"\r\n\"end of data\"\r\n"));
    EXPECT_EQ(summaryStartLines(), QStringLiteral("** Start of Summary **\r\n\r\n"));
    EXPECT_EQ(summaryEndLine(), QStringLiteral("** End of Summary **"));
    // The same three calls now give German text, so the language is looked up at the call and not
    // kept from the first use.
    texts::setTableLanguage(Language::German);
    EXPECT_EQ(csvClosingLines(), QByteArray("\" \"\r\n\"Ende der Daten\"\r\n"));
    EXPECT_EQ(summaryStartLines(), QStringLiteral("** Beginn der Übersicht **\r\n\r\n"));
    EXPECT_EQ(summaryEndLine(), QStringLiteral("** Ende der Übersicht **"));
    // One byte a character, as the writers write.
    texts::setTableLanguage(Language::French);
    EXPECT_EQ(csvClosingLines(), QByteArray("\" \"\r\n\"fin de\"\r\n"));
}

TEST(ExportNames, TheFirstEventWithAnyDetailSuppliesAllThreeBoxes)
{
    SummaryHeader header;
    // An event with three empty details leaves the header empty, so a later event can still fill
    // it.
    takeHeaderDetails(header, details("", "", ""));
    EXPECT_TRUE(header.isEmpty());
    // Notes alone are enough to choose this event, and its empty company and location come with
    // them. Line breaks are dropped with nothing put in their place, which is why "one" and "line"
    // run together.
    takeHeaderDetails(header, details("", "", "Line one\r\nline two\r\n"));
    EXPECT_EQ(header.company, QString());
    EXPECT_EQ(header.location, QString());
    EXPECT_EQ(header.notes, QStringLiteral("Line oneline two"));
    // The header is no longer empty, so this event is ignored. Filling only the blank boxes would
    // mix the details of two events.
    takeHeaderDetails(header, details("Later Co", "Later pit", "later"));
    EXPECT_EQ(header.company, QString());
    EXPECT_EQ(header.notes, QStringLiteral("Line oneline two"));

    SummaryHeader fromLocation;
    takeHeaderDetails(fromLocation, details("", "North pit", ""));
    takeHeaderDetails(fromLocation, details("Later Co", "", ""));
    EXPECT_EQ(fromLocation.location, QStringLiteral("North pit"));
    EXPECT_EQ(fromLocation.company, QString());
}

TEST(ExportNames, TheWritersTheMarkedRowsNeed)
{
    struct Case {
        QStringList letters;
        bool bars, waves;
    };
    // A "B" anywhere asks for bars and a "W" for waves, whatever the order or repetition. "P" asks
    // for neither, so rows marked only with it leave any() false.
    const Case cases[] = {
        {{}, false, false},
        {{"P", "P"}, false, false},
        {{"P", "W"}, false, true},
        {{"B"}, true, false},
        {{"W", "B", "P"}, true, true},
        {{"w", "b", " "}, false, false}, // only the grid's own letters count
    };
    for (const Case &c : cases) {
        const ExportKinds kinds = exportKinds(c.letters);
        EXPECT_EQ(kinds.bars, c.bars) << c.letters.join(',').toStdString();
        EXPECT_EQ(kinds.waves, c.waves) << c.letters.join(',').toStdString();
        EXPECT_EQ(kinds.any(), c.bars || c.waves);
    }
}

TEST_F(ExportTexts, TheSkippedFilesOneALine)
{
    // The names follow the heading in the order given, with a line feed between them and none
    // after the last.
    EXPECT_EQ(skippedFilesMessage({QStringLiteral("00007.VXZ"), QStringLiteral("00009.VXC")}),
              QStringLiteral("These files could not be exported:\n00007.VXZ\n00009.VXC"));
}

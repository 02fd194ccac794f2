// The event grid's rules: listed files, row texts against values the test
// computes itself from the fixture's counts, headers, widths, sort keys, the
// sort and the direction code.
#include "quillon/browse/EventGrid.h"

#include "EventFolderFixture.h"

#include "common/LinkBuffers.h"
#include "common/Units.h"
#include "platform/app/UserDates.h"
#include "texts/Texts.h"

#include <cmath>
#include <iterator>
#include <random>

using namespace browse;
using namespace browsetest;

namespace {

// Builds a list of cells from literals taken as UTF-8. As a full row it needs eleven cells, from
// the mark column to the vector sum, because the tests index rows by column number. Shorter lists
// serve for comparing file names or marks after a sort.
QStringList row(std::initializer_list<const char *> cells)
{
    QStringList r;
    for (const char *c : cells)
        r << QString::fromUtf8(c);
    return r;
}

// The tolerance grows with the reference: a PPV of 1.2207 may differ by about 1.2e-9. It lets
// through the rounding of a different order of multiplications but not a different constant. A
// reference of 0 leaves no tolerance, so the values must then be equal.
void expectRelative(double actual, double reference, const char *what)
{
    EXPECT_NEAR(actual, reference, std::fabs(reference) * 1e-9) << what;
}

// The reference values of an event, from the counts the fixture stored:
// half the converter range is Sample_Kind / Gain_Setting / 100 in/s, an
// air count is 0.00003625 psi, and 1 psi is 68.94757293168361 mb.
struct Reference {
    double ppv, vectorSum, airPsi, airDb;
};
Reference reference(const fx::Expected &e, double gain, bool pulse)
{
    const double half = std::ldexp(1.0, e.bits - 1);
    const double perCount = 1000 / gain / 100 / half;
    const double r = e.peakR * perCount, t = e.peakT * perCount, v = e.peakV * perCount;
    // For a pulse event the three channel peaks are combined, even if they fall at different
    // moments. For the others the fixture's stored sum of squares is used, so the two branches can
    // differ for the same peaks.
    const double vs =
        pulse ? std::sqrt(r * r + t * t + v * v) : std::sqrt(double(e.vectorSumSquared)) * perCount;
    const double psi = e.peakA * 0.00003625;
    // The sound level is relative to 2e-7 mb, which is 20 micropascals. An air peak of .7498 mb
    // gives 20 * log10(3749000), about 131.48 dB. The event must have a nonzero air peak, as the
    // logarithm of 0 has no finite value.
    return {std::max({r, t, v}), vs, psi, 20 * std::log10(psi * 68.94757293168361 / 2e-7)};
}

// Gives the tests that read files a suite name of their own. GoogleTest doesn't allow TEST and
// TEST_F in one suite, so the tests without a folder use EventGridRules and EventGridSort.
class EventGrid : public EventFolder {};

} // namespace

TEST(EventGridRules, ListingTypeLettersAndIncompleteTexts)
{
    // Upper and lower case count alike, and a copy number such as "(1)" before the dot does no
    // harm.
    for (const char *name : {"A.vxz", "B.VX4", "c.Vxh", "00012(1).VXC"})
        EXPECT_TRUE(isListedEventFile(QString::fromLatin1(name))) << name;
    // The extension must be the last one and must follow a dot: "VXZ" alone and "a.vxz.bak" are
    // both refused.
    for (const char *name : {"C.TXT", "VXZ", "a.vxz.bak", "x.VX3", ""})
        EXPECT_FALSE(isListedEventFile(QString::fromLatin1(name))) << name;

    EXPECT_EQ(typeLetter(QStringLiteral("0A")), QLatin1String("W"));
    EXPECT_EQ(typeLetter(QStringLiteral("0B")), QLatin1String("B"));
    EXPECT_EQ(typeLetter(QStringLiteral("0D")), QLatin1String("P"));
    EXPECT_EQ(typeLetter(QString()), QString());

    // A date and a time made of 255s both become IncompleteText, while a real date passes through
    // unchanged.
    EXPECT_EQ(stampText(QStringLiteral("255--255")), IncompleteText);
    EXPECT_EQ(stampText(QStringLiteral("255:255:255")), IncompleteText);
    EXPECT_EQ(stampText(QStringLiteral("25-Mar-21")), QLatin1String("25-Mar-21"));

    // the event number reads INC without the summary marker, except for a .VX4
    EXPECT_TRUE(isIncompleteEvent(QStringLiteral("1.VXZ"), QString()));
    // Some other content in the buffer counts as little as an empty one: the marker itself has to
    // be there, as in the next check.
    EXPECT_TRUE(isIncompleteEvent(QStringLiteral("1.vxh"), QStringLiteral("0011AABB")));
    EXPECT_FALSE(isIncompleteEvent(QStringLiteral("1.VXZ"), QStringLiteral("00AABBBBAA00")));
    EXPECT_FALSE(isIncompleteEvent(QStringLiteral("1.vx4"), QString()));
}

TEST(EventGridRules, ColumnWidthsKeepTheirMinimums)
{
    // The mark and type columns come out narrower than the 900 passed in. The columns below have a
    // floor instead: a file column of 1000 is raised to 1400, but 1500 stays as it is.
    EXPECT_DOUBLE_EQ(columnWidth(ColMark, 900), 300);
    EXPECT_DOUBLE_EQ(columnWidth(ColType, 900), 275);
    EXPECT_DOUBLE_EQ(columnWidth(ColFile, 1000), 1400);
    EXPECT_DOUBLE_EQ(columnWidth(ColFile, 1500), 1500);
    EXPECT_DOUBLE_EQ(columnWidth(ColEventNumber, 650), 700);
    EXPECT_DOUBLE_EQ(columnWidth(ColVectorSum, 1000), 1100);
}

// Writes an event of each kind, reads its summary and compares the whole row, so a text that slips
// into a neighbouring column is noticed as well as a wrong one.
TEST_F(EventGrid, RowOfEveryKindOfFile)
{
    struct Case {
        const char *name;
        fx::Event event;
        fx::Kind kind;
        QStringList texts;
    };
    // The month name depends on the user's language, so the dates are put together here and the
    // table leaves the date cells empty.
    const QString mar = platform::app::Month_Name(3);
    const QString date = QStringLiteral("10-") + mar + QStringLiteral("-21");
    const Case cases[] = {
        {"00012.VXZ", waveformEvent(), fx::Kind::Vxz,
         row({"", "W", "00012.VXZ", "12", "", "14:30:05", "", "", "1.2207", "131.0", "1.28"})},
        // the VX300 event's counts at 16 bits: a blast 1/16 as strong on every
        // channel, its air peak 24 dB below (the summary's on the 12-bit scale)
        {"00013.VX4", vx400Event(), fx::Kind::Vxz,
         row({"", "W", "00013.VX4", "13", "", "14:30:05", "", "", "0.0763", "108.0", "0.08"})},
        {"00014.VXZ", barEvent(), fx::Kind::Vxz,
         row({"", "B", "00014.VXZ", "14", "", "14:30:05", "", "15:30:05", "0.8447", "-", "1.19"})},
        {"00015.VXC", pulseEvent(), fx::Kind::Vxc,
         row({"", "P", "00015.VXC", "15", "", "14:30:05", "", "", "0.7324", "139.0", "1.07"})},
        {"a.vxh", waveformEvent(), fx::Kind::Vxh,
         row({"", "W", "a.vxh", "12", "", "14:30:05", "", "", "1.2207", "131.0", "1.28"})},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The row texts come from the globals that read() fills, not from the file name passed to
        // eventRowTexts. The read has to come first and has to succeed, or the row would show the
        // event of the case before.
        ASSERT_EQ(read(write(name, c.event, c.kind), true), common::ReadOk) << c.name;
        QStringList expected = c.texts;
        expected[ColDate] = date;
        // Only the bar graph row has an end date. For the other types the empty cell from the
        // table stands and is checked too.
        if (expected[ColType] == QLatin1String("B"))
            expected[ColEndDate] = QStringLiteral("10-") + mar + QStringLiteral("-14");
        EXPECT_EQ(eventRowTexts(name), expected) << c.name;
    }
}

// Checks the numbers in two stages: first the values in memory against the reference, then the
// cell texts. If only the texts fail, the formatting or the locale is at fault and not the
// calculation.
TEST_F(EventGrid, NumbersAgainstTheReferenceInEnglishAndGerman)
{
    struct Case {
        const char *units;
        const char *psimb;
        QLocale::Language language;
        // PPV, air, vector sum of the waveform; PPV, air, vector sum of the bar graph
        const char *wave[3], *bar[3];
    };
    // The metric texts come from the unrounded values. The vector sum of 1.28 in/s reads 32.62
    // mm/s, where 1.28 * 25.4 would give 32.51. Millibar texts have no zero before the separator,
    // and the decibel texts keep whole decibels: 131.48 reads "131.0".
    const Case cases[] = {
        {"IN", "0", QLocale::English, {"1.2207", "131.0", "1.28"}, {"0.8447", "130.0", "1.19"}},
        {"IN", "0", QLocale::German, {"1,2207", "131,0", "1,28"}, {"0,8447", "130,0", "1,19"}},
        {"MM", "1", QLocale::English, {"31.0059", ".7498", "32.62"}, {"21.4561", ".6448", "30.34"}},
        {"MM", "1", QLocale::German, {"31,0059", ",7498", "32,62"}, {"21,4561", ",6448", "30,34"}},
    };
    const fx::Event wave = waveformEvent(), bar = barEvent();
    const QString wavePath = write(QStringLiteral("1.VXZ"), wave, fx::Kind::Vxz);
    const QString barPath = write(QStringLiteral("2.VXZ"), bar, fx::Kind::Vxz);
    for (const Case &c : cases) {
        // Units, pressure unit and number locale are set before the read and before the texts are
        // made, so both steps see the same case.
        settings(QString::fromLatin1(c.units), QStringLiteral("NSN"), QStringLiteral("Y"), c.psimb);
        vb::setShownNumberLocale(QLocale(c.language));
        // One inch is 25.4 mm. The reference is in in/s, so it is scaled here for the metric
        // cases.
        const double factor = QLatin1String(c.units) == QLatin1String("MM") ? 25.4 : 1;
        // Holds references and pointers to the paths, events and texts above, so the array must
        // not outlive this pass of the loop.
        const struct {
            const QString &path;
            const fx::Event &event;
            const char *const *texts;
        } events[] = {{wavePath, wave, c.wave}, {barPath, bar, c.bar}};
        for (const auto &e : events) {
            ASSERT_EQ(read(e.path, true), common::ReadOk);
            const Reference ref = reference(e.event.expected, 4, false);
            // Peak_Max and Vector_Sum are kept in in/s and become the shown unit through
            // Vel_Factor. Air_Peak below stays in psi in all four cases, and psiToDb turns it into
            // decibels.
            expectRelative(common::Event_Peaks.Peak_Max * common::Unit_Factors.Vel_Factor,
                           ref.ppv * factor, "PPV");
            expectRelative(common::Event_Peaks.Vector_Sum * common::Unit_Factors.Vel_Factor,
                           ref.vectorSum * factor, "VS");
            expectRelative(common::Event_Peaks.Air_Peak, ref.airPsi, "air psi");
            expectRelative(common::psiToDb(common::Event_Peaks.Air_Peak), ref.airDb, "air dB");
            // The name differs from that of the file just read. The numbers must still be right,
            // since they come from the event in memory.
            const QStringList texts = eventRowTexts(QStringLiteral("x.VXZ"));
            EXPECT_EQ(texts[ColPpv], QString::fromLatin1(e.texts[0]))
                << c.units << c.psimb << c.language;
            EXPECT_EQ(texts[ColAir], QString::fromLatin1(e.texts[1]))
                << c.units << c.psimb << c.language;
            EXPECT_EQ(texts[ColVectorSum], QString::fromLatin1(e.texts[2]))
                << c.units << c.psimb << c.language;
        }
    }
    // the calibration-pulse event's vector sum comes from its three peaks
    ASSERT_EQ(read(write(QStringLiteral("3.VXC"), pulseEvent(), fx::Kind::Vxc), true),
              common::ReadOk);
    // The last case left the units at MM, yet the peaks are compared without a factor: in memory
    // they are in in/s whatever unit is shown.
    const Reference ref = reference(pulseEvent().expected, 4, true);
    expectRelative(common::Event_Peaks.Vector_Sum, ref.vectorSum, "0D VS");
    expectRelative(common::Event_Peaks.Peak_Max, ref.ppv, "0D PPV");
}

TEST_F(EventGrid, NotShownAndIncompleteCells)
{
    // The bar graph is read once, before the settings change. The two "-" cells then show that the
    // settings are looked up when the texts are made, not when the file is read.
    const QString barPath = write(QStringLiteral("2.VXZ"), barEvent(), fx::Kind::Vxz);
    ASSERT_EQ(read(barPath, true), common::ReadOk);
    // a bar graph without air shows "-"; without Print_VS no vector sum
    settings(QStringLiteral("IN"), QStringLiteral("NNS"), QStringLiteral("N"), "0");
    QStringList texts = eventRowTexts(QStringLiteral("2.VXZ"));
    EXPECT_EQ(texts[ColAir], NotShownText);
    EXPECT_EQ(texts[ColVectorSum], NotShownText);

    // time stamps that were never set
    fx::WaveformSpec unset;
    // Sets all six parts of the stamp to 255. The date and the time must both read INC, while the
    // event number is still shown because the read left the summary marker in Receive_Buffer.
    unset.eventTime = fx::Stamp{255, 255, 255, 255, 255, 255};
    ASSERT_EQ(read(write(QStringLiteral("9.VXZ"), fx::makeWaveform(unset), fx::Kind::Vxz), true),
              common::ReadOk);
    texts = eventRowTexts(QStringLiteral("9.VXZ"));
    EXPECT_EQ(texts[ColDate], IncompleteText);
    EXPECT_EQ(texts[ColTime], IncompleteText);
    EXPECT_EQ(texts[ColEndDate], QString()); // a waveform has no end date
    EXPECT_EQ(texts[ColEventNumber], QLatin1String("1"));
    // without the summary marker the number reads INC, except for a .VX4
    common::Receive_Buffer.clear();
    // Clearing the buffer after the read is enough to change the number, with nothing else
    // altered. The same globals under a .VX4 name still give "1".
    EXPECT_EQ(eventRowTexts(QStringLiteral("9.VXZ"))[ColEventNumber], IncompleteText);
    EXPECT_EQ(eventRowTexts(QStringLiteral("9.VX4"))[ColEventNumber], QLatin1String("1"));
}

// The header goes by its arguments, not by the Units setting, which stays at "IN" in every case. A
// factor of 25.4 and its inverse both give mm/s, a kind of 51200 gives mg whatever the factor, and
// "psimb" chooses between dBL and mb.
TEST_F(EventGrid, HeaderUnitsInEnglishAndGerman)
{
    struct Case {
        texts::Language language;
        double factor;
        int kind;
        const char *psimb;
        const char *ppv, *air;
    };
    const Case cases[] = {
        {texts::Language::English, 1, 1000, "0", "PPV(in/s)", "Air (dBL)"},
        {texts::Language::English, 25.4, 1000, "1", "PPV(mm/s)", "Air (mb)"},
        {texts::Language::English, 1 / 25.4, 1000, "0", "PPV(mm/s)", "Air (dBL)"},
        {texts::Language::English, 1, 51200, "0", "PPV(mg)", "Air (dBL)"},
        {texts::Language::German, 25.4, 51200, "1", "PPV(mg)", "Luft (mb)"},
    };
    for (const Case &c : cases) {
        texts::setTableLanguage(c.language);
        settings(QStringLiteral("IN"), QStringLiteral("NNN"), QStringLiteral("Y"), c.psimb);
        const QStringList h = gridHeaderTexts(c.factor, c.kind);
        // Checked with ASSERT because the lines below index into the list.
        ASSERT_EQ(h.size(), GridColumns);
        EXPECT_EQ(h[ColPpv], QString::fromLatin1(c.ppv));
        EXPECT_EQ(h[ColAir], QString::fromLatin1(c.air));
    }
    // The table language is global and would carry over into later tests, so English is put back
    // before the full English header is compared.
    texts::setTableLanguage(texts::Language::English);
    settings(QStringLiteral("IN"), QStringLiteral("NNN"), QStringLiteral("Y"), "0");
    EXPECT_EQ(gridHeaderTexts(1, 1000),
              row({"XX", "T", "File", "Event #", "Date", "Time", "End Date", "End Time",
                   "PPV(in/s)", "Air (dBL)", "Vector Sum"}));
}

// The code holds both the column and the direction. Ascending stores the column number itself and
// descending the number minus 10, so column 8 gives "8" and then "-2". Sorting again by the same
// column turns the direction round, and another column starts ascending, apart from the special
// cases in the table.
TEST(EventGridSort, DirectionCodes)
{
    struct Case {
        const char *column, *code;
        bool descending;
        const char *newCode;
    };
    const Case cases[] = {
        {"4", "-6", false, "4"}, // a fresh installation: ascending by date
        {"4", "4", true, "-6"},  // the date header again
        {"8", "-6", false, "8"}, // PPV after a descending date sort
        {"6", "-6", true, "-6"}, // End Date after "-6": descending, the code stays
        {"8", "8", true, "-2"},  {"2", "-8", false, "2"},
        {"10", "10", true, "0"}, {"0", "0", true, "0"}, // column 0 again: the fourth rule
    };
    for (const Case &c : cases) {
        const SortDirection d =
            sortDirection(QString::fromLatin1(c.column), QString::fromLatin1(c.code));
        EXPECT_EQ(d.descending, c.descending) << c.column << " " << c.code;
        EXPECT_EQ(d.gridSortUD, QString::fromLatin1(c.newCode)) << c.column << " " << c.code;
    }
}

// The state saved on closing is already turned round, because sortDirection turns it again at the
// next sort. A grid closed on date ascending ("4", "4") saves "-6", and from "4", "-6"
// sortDirection gives ascending and "4", the order the user left. A change to one function needs
// the matching change in the other.
TEST(EventGridSort, ClosingRewritesAndPreToggles)
{
    struct Case {
        const char *column, *code, *savedColumn, *savedCode;
    };
    const Case cases[] = {
        {"4", "4", "4", "-6"},       {"4", "-6", "4", "4"},
        {"6", "-6", "6", "-6"},      {"4.0", "4 ", "4", "-6"}, // the shortest text of the number
        {"8abc", "-2.00", "8", "8"},
    };
    for (const Case &c : cases) {
        const SortState s =
            closingSortState(QString::fromLatin1(c.column), QString::fromLatin1(c.code));
        EXPECT_EQ(s.colToSort, QString::fromLatin1(c.savedColumn)) << c.column << " " << c.code;
        EXPECT_EQ(s.gridSortUD, QString::fromLatin1(c.savedCode)) << c.column << " " << c.code;
    }
}

TEST(EventGridSort, KeysOfEveryColumn)
{
    const QStringList r =
        row({"X", "W", "00012(1).VXZ", "INC", "05-MAR-21", "10:00:00", "", "", "1,5", "-", "2.25"});
    // The copy number becomes the decimal part, so 00012(1) gives 12.1 and sorts between 12 and
    // 13.
    EXPECT_DOUBLE_EQ(sortKey(r, ColFile).number, 12.1);
    // INC has no number and counts as 0, which puts it ahead of the numbered events when
    // ascending.
    EXPECT_DOUBLE_EQ(sortKey(r, ColEventNumber).number, 0);
    EXPECT_TRUE(sortKey(r, ColType).isText);
    EXPECT_EQ(sortKey(r, ColDate).number, double(QDate(2021, 3, 5).toJulianDay()));
    EXPECT_EQ(sortKey(r, ColTime).number,
              sortKey(r, ColDate).number); // the time column sorts by date
    // An empty end date gets 1 January 2000 as its key, so waveforms, which have none, stand
    // together in the order.
    EXPECT_EQ(sortKey(r, ColEndDate).number, double(QDate(2000, 1, 1).toJulianDay()));
    EXPECT_DOUBLE_EQ(sortKey(r, ColPpv).number, 1.5); // either decimal separator
    EXPECT_DOUBLE_EQ(sortKey(r, ColAir).number, 0);
    EXPECT_DOUBLE_EQ(sortKey(r, ColVectorSum).number, 2.25);
    EXPECT_FALSE(hasSortKey(ColMark));
    // The last column is 10, the vector sum, so 11 lies just outside the grid.
    EXPECT_FALSE(hasSortKey(11));

    // two-digit years, month names in the user's language or English, INC first
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(
        dateKey(QStringLiteral("31-") + platform::app::Month_Name(12) + QStringLiteral("-29")),
        double(QDate(2029, 12, 31).toJulianDay()));
    // Two-digit years change century between 29 and 30: 29 is 2029, but 30 is 1930.
    EXPECT_EQ(dateKey(QStringLiteral("01-JAN-30")), double(QDate(1930, 1, 1).toJulianDay()));
    EXPECT_EQ(dateKey(QStringLiteral("15-") + platform::app::Month_Name(6) + QStringLiteral("-00")),
              double(QDate(2000, 6, 15).toJulianDay()));
    // This suite has no fixture to tidy up after it, so the test puts the default locale back
    // itself.
    QLocale::setDefault(QLocale::system());
    EXPECT_LT(dateKey(IncompleteText), dateKey(QStringLiteral("01-JAN-30")));
    EXPECT_EQ(dateKey(IncompleteText), dateKey(QStringLiteral("255--255")));
    // A day that doesn't exist gets the same key as INC rather than rolling over into the next
    // month. That key lies below 1 January 1930, so such rows come first when ascending.
    EXPECT_EQ(dateKey(IncompleteText), dateKey(QStringLiteral("32-JAN-20")));
}

// In each case "order" holds the original row numbers in their sorted places: {1, 0} means the
// second row comes first. Equal keys keep their order when descending too, so a descending sort is
// not the ascending one reversed: "1", "1", "2" gives {2, 0, 1}.
TEST(EventGridSort, OrdersOfTheSort)
{
    struct Case {
        const char *what;
        int column;
        bool descending;
        std::vector<const char *> cells; // the cells of the sort column, top to bottom
        std::vector<int> order;          // the original rows after the sort
    };
    const Case cases[] = {
        {"INC before 100", ColEventNumber, false, {"100", "INC"}, {1, 0}},
        {"99.2 before 100", ColFile, false, {"00100.VXZ", "00099(2).VXZ"}, {1, 0}},
        {"by value, not by text", ColPpv, false, {"10,0", "2,25", "1,5"}, {2, 1, 0}},
        {"descending by value", ColVectorSum, true, {"1.5", "10.00", "2.25"}, {1, 2, 0}},
        {"type letters by code", ColType, false, {"W", "P", "B", ""}, {3, 2, 1, 0}},
        // equal keys keep the order they had
        {"equal keys ascending", ColPpv, false, {"2", "2", "1"}, {2, 0, 1}},
        {"equal keys descending", ColPpv, true, {"1", "1", "2"}, {2, 0, 1}},
        {"column 0 keeps the order", ColMark, false, {"X", "", "X"}, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        GridTable table;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            QStringList r(GridColumns, QString());
            r[c.column] = QString::fromLatin1(c.cells[i]);
            // The file and mark columns get the row number, except where the column is the one
            // being sorted and must keep the cell under test.
            r[ColFile] = c.column == ColFile ? r[ColFile] : QString::number(i);
            r[ColMark] =
                c.column == ColMark ? r[ColMark] : QString::number(i); // the row's identity
            table.push_back(r);
        }
        sortEventTable(table, c.column, c.descending);
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(table[i][c.column], QString::fromLatin1(c.cells[std::size_t(c.order[i])]))
                << c.what << " " << i;
        // Equal texts such as "2" and "2" can't show which row is which, so for the PPV cases the
        // marks are compared as well.
        if (c.column == ColPpv) {
            for (std::size_t i = 0; i < c.order.size(); ++i)
                EXPECT_EQ(table[i][ColMark], QString::number(c.order[i])) << c.what << " " << i;
        }
    }
}

TEST(EventGridSort, DatesAndEndDatesWithMarksAndProgress)
{
    // marks travel with their rows; an empty end date sorts as 1 January 2000
    GridTable table{
        row({"X", "W", "a", "1", "02-JAN-00", "", "", "", "", "", ""}),
        row({"", "B", "b", "2", "31-DEC-99", "", "31-DEC-99", "", "", "", ""}),
        row({" ", "B", "c", "3", "INC", "", "02-JAN-00", "", "", "", ""}),
        row({"X", "W", "d", "4", "05-MAY-05", "", "", "", "", "", ""}),
    };
    std::vector<double> percents;
    GridTable byDate = table;
    // The fourth argument receives the progress. For four rows it must be called with 20, 40 and
    // 60, in that order.
    sortEventTable(byDate, ColDate, false, [&](double p) { percents.push_back(p); });
    QStringList files, marks;
    for (const QStringList &r : byDate) {
        files << r[ColFile];
        marks << r[ColMark];
    }
    EXPECT_EQ(files, row({"c", "b", "a", "d"}));
    EXPECT_EQ(marks, row({" ", "", "X", "X"}));
    EXPECT_EQ(percents, (std::vector<double>{20, 40, 60}));

    GridTable byEnd = table;
    // Sorting by end time uses the end date, just as the time column uses the date. Rows a and d
    // share the placeholder date and keep their order.
    sortEventTable(byEnd, ColEndTime, true);
    files.clear();
    for (const QStringList &r : byEnd)
        files << r[ColFile];
    EXPECT_EQ(files, row({"c", "a", "d", "b"})); // 02-Jan-00, 1-Jan-2000 twice, 31-Dec-99
    EXPECT_EQ(byEnd[1][ColEndDate], QString());  // the placeholder is not written into the table
}

// Checks the sort by its rules instead of a fixed result: no row is lost or doubled, rows stay
// whole, neighbours are in order, and equal keys keep their places.
TEST(EventGridSort, RandomTablesSortByTheKeyAndKeepTheOrderOfEqualKeys)
{
    // Few distinct texts, so every column holds many equal keys: numbers with
    // either separator, file names, dates, "INC", "-" and empty cells.
    const char *const texts[] = {"",          "INC",       "-",         "W",
                                 "B",         "P",         "1,5",       "1.5",
                                 "10",        "2,25",      "00012.VXZ", "00012(1).VXZ",
                                 "02-JAN-00", "31-DEC-99", "05-MAY-05"};
    // The seed is fixed, so a failing table comes back on the next run. With 15 texts over 400
    // rows, a text appears about 27 times in a column.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(texts) - 1);
    GridTable table;
    for (int i = 0; i < 400; ++i) {
        QStringList r;
        r << QString::number(i); // the row's identity, in the mark column
        for (int c = 1; c < GridColumns; ++c)
            r << QString::fromLatin1(texts[pick(random)]);
        table.push_back(r);
    }
    // Starts after the mark column, which holds the row numbers here and has no sort key.
    for (int column = ColType; column <= ColVectorSum; ++column) {
        for (bool descending : {false, true}) {
            GridTable sorted = table;
            sortEventTable(sorted, column, descending);
            ASSERT_EQ(sorted.size(), table.size());
            std::vector<bool> seen(table.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const std::size_t id = std::size_t(sorted[i][ColMark].toInt());
                // As the sizes are equal, finding no number twice means that every row is still
                // there.
                ASSERT_FALSE(seen[id]) << "row " << id << " twice";
                seen[id] = true;
                ASSERT_EQ(sorted[i], table[id]) << "row " << id << " whole";
                if (i == 0)
                    continue;
                const SortKey before = sortKey(sorted[i - 1], column);
                const SortKey here = sortKey(sorted[i], column);
                ASSERT_FALSE(descending ? keyGreater(here, before) : keyGreater(before, here))
                    << "column " << column << (descending ? " down" : " up") << ", place " << i;
                // Keys are equal when neither is greater. The row numbers must then rise in both
                // directions, since the table was built in that order.
                if (!keyGreater(here, before) && !keyGreater(before, here)) {
                    ASSERT_LT(sorted[i - 1][ColMark].toInt(), sorted[i][ColMark].toInt())
                        << "equal keys out of their order: column " << column
                        << (descending ? " down" : " up") << ", place " << i;
                }
            }
        }
    }
}

TEST(EventGridSort, ThousandRowsEndInOrder)
{
    GridTable table;
    for (int i = 0; i < 1000; ++i) {
        QStringList r(GridColumns, QString());
        // 7919 shares no factor with 1000, so the products modulo 1000 give each number from 0 to
        // 999 once: row 1 gets "919,5" and row 2 "838,5". After the sort row i must read i and
        // ",5", which a sort by text would miss by placing "10,5" before "2,5".
        r[ColPpv] = QString::number((i * 7919) % 1000) + QStringLiteral(",5");
        table.push_back(r);
    }
    sortEventTable(table, ColPpv, false);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(table[std::size_t(i)][ColPpv], QString::number(i) + QStringLiteral(",5"));
}

// The configuration window's field rules without the window: the lists, the
// rate and record-time lists, the date mend, the timer minutes, the unit
// suffixes, the step wraps, the change marks, the clock tick and the erase hints.

#include "quillon/instrument/InstrumentFields.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

namespace {

using namespace instrument::cfg;

// A missing list is recorded as a failure but does not stop the test. The empty list returned then
// makes calls such as first() or at(7) go out of range, so look at the first message when this
// breaks.
QStringList listOf(const std::vector<FieldChoices> &lists, int f)
{
    for (const FieldChoices &c : lists)
        if (c.field == f)
            return c.entries;
    ADD_FAILURE() << "no list for field " << f;
    return {};
}

TEST(InstrumentFields, RunTimeListsHoldTheirChoices)
{
    const auto serial = runTimeLists(QStringLiteral("Serial"));
    const QStringList first = listOf(serial, field::FirstAlarmTime),
                      second = listOf(serial, field::SecondAlarmTime);
    // From 1.0 to 60.0 in steps of a half gives 59 x 2 + 1 = 119 entries. The second alarm time
    // has 60 and no "1.5".
    EXPECT_EQ(first.size(), 119);
    EXPECT_EQ(second.size(), 60);
    EXPECT_TRUE(first.contains("1.5"));
    EXPECT_FALSE(second.contains("1.5"));
    EXPECT_EQ(first.first(), "1.0");
    EXPECT_EQ(first.last(), "60.0");
    EXPECT_EQ(second.last(), "60.0");
    EXPECT_EQ(listOf(serial, field::BarInterval),
              QStringList({"1", "10", "20", "30", "40", "50", "60"}));
    // The clock's minutes are padded to two digits, the timer's are not. Both lists start at 0, so
    // position 7 is minute 7 in either, but the texts cannot be exchanged.
    EXPECT_EQ(listOf(serial, field::ClockMinute).at(7), "07");
    EXPECT_EQ(listOf(serial, field::StartMinute).at(7), "7");
    EXPECT_EQ(listOf(serial, field::StopMinute).size(), 60);
    EXPECT_EQ(listOf(serial, field::ClockYear).first(), "2000");
    EXPECT_EQ(listOf(serial, field::ClockYear).last(), "2099");
    EXPECT_EQ(listOf(serial, field::AutoCalibration), QStringList({"OFF", "24", "48", "72"}));
    EXPECT_EQ(listOf(serial, field::AttemptMinutes).size(), 60);
    EXPECT_EQ(listOf(serial, field::StartMonth).size(), 12);
    // "OFF" only on a serial link, compared exactly.
    EXPECT_EQ(listOf(serial, field::AutoMonitor), QStringList({"OFF", "2", "3", "4"}));
    for (const char *other : {"Modem", "Auto", "serial"})
        EXPECT_EQ(listOf(runTimeLists(QString::fromLatin1(other)), field::AutoMonitor),
                  QStringList({"2", "3", "4"}))
            << other;
}

TEST(InstrumentFields, RateAndRecordTimeListsFollowModelModeAndRate)
{
    // Here rates and times are the expected list lengths, 0 for an empty list. The two After
    // fields are the texts left in the boxes once the lists have been applied.
    struct Case {
        const char *code, *mode, *rate, *time;
        bool refill;
        int rates;
        const char *rateAfter;
        int times;
        const char *timeAfter;
    };
    // Doubling the rate halves the longest record time, fractions dropped: 895, 447, 223, 111, 55
    // for VX4 and 86, 43, 21 for VX3. A time above the new top is pulled down to it, so "200" at
    // 8192 becomes "111", while a smaller one stays. With a refill, the mode sets how far the
    // rates go: Combo to 4096, BarGraph to 8192, Waveform to 16384.
    const Case cases[] = {
        {"VX3", "Waveform", "1024", "60", false, 0, "1024", 86, "60"},
        {"VX3", "Waveform", "2048", "60", false, 0, "2048", 43,
         "43"}, // stepped up: the time follows
        {"VX3", "Combo", "4096", "5", true, 3, "4096", 21, "5"},
        {"VX4", "Combo", "8192", "5", true, 3, "4096", 223, "5"}, // above the list: its last
        {"VX4", "BarGraph", "8192", "200", true, 4, "8192", 111, "111"},
        {"VX4", "Waveform", "16384", "60", true, 5, "16384", 55, "55"},
        {"VX4", "Waveform", "1024", "900", true, 5, "1024", 895, "895"},
        {"VX4", "Waveform", "2048", "1", false, 0, "2048", 447, "1"},
        {"VX4", "Waveform", "", "1", true, 5, "1024", 895, "1"}, // empty: below the first
        // No rule: the record times stay empty, the texts as they were.
        {"VX3", "Waveform", "512", "9", false, 0, "512", 0, "9"},
        {"VX4", "Waveform", "", "9", false, 0, "", 0, "9"},
        {"", "Waveform", "1024", "9", true, 0, "1024", 0, "9"},
        {"VX4", "Other", "1024", "9", true, 0, "1024", 895, "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.mode + " " + c.rate);
        const RateTimeLists l = Fill_Rate_Time_Lists(c.refill, c.code, c.mode, c.rate, c.time);
        // The flag repeats the request, not the outcome: an empty code or an unknown mode asks for
        // a refill and still gets no rates. For VX4 the unknown mode does get its record times, as
        // these depend on the code and rate.
        EXPECT_EQ(l.ratesRefilled, c.refill);
        EXPECT_EQ(l.rates.size(), c.rates);
        if (c.rates) {
            EXPECT_EQ(l.rates.first(), "1024");
        }
        EXPECT_EQ(l.rateText, c.rateAfter);
        EXPECT_EQ(l.recordTimes.size(), c.times);
        if (c.times) {
            // The record times count up to the length of the list, so the last entry equals the
            // number of entries and one figure checks both.
            EXPECT_EQ(l.recordTimes.last(), QString::number(c.times));
        }
        EXPECT_EQ(l.recordTimeText, c.timeAfter);
    }
}

TEST(InstrumentFields, TheModeGroupsGreyOneAnother)
{
    EXPECT_TRUE(groupStates(Greying::Wave).waveform);
    EXPECT_FALSE(groupStates(Greying::Wave).barGraph);
    EXPECT_FALSE(groupStates(Greying::Bar).waveform);
    EXPECT_TRUE(groupStates(Greying::Bar).barGraph);
    EXPECT_TRUE(groupStates(Greying::Combo).waveform && groupStates(Greying::Combo).barGraph);
    // The sizes pin the groups down: a field added to or taken from either one needs its count
    // changed here as well.
    EXPECT_EQ(barGraphGroup().size(), 9u);
    EXPECT_EQ(waveformGroup().size(), 10u);
}

TEST(InstrumentFields, CheckMonthDayPullsTheDayIntoItsMonth)
{
    struct Case {
        const char *month, *day, *year, *expected;
    };
    // Only a day past the end of its month is changed; the 28th of February stays even in a leap
    // year. The month is read in any case. February needs a usable year and leaves the day alone
    // without one, whereas June gives "30" with the year empty. An unknown month or a day that is
    // no number is returned as it came.
    const Case cases[] = {
        {"FEB", "31", "2024", "29"}, {"FEB", "31", "2023", "28"}, {"FEB", "28", "2023", "28"},
        {"FEB", "28", "2024", "28"}, {"Feb", "31", "2024", "29"}, {"feb", "30", "2100", "29"},
        {"APR", "31", "2024", "30"}, {"Jun", "31", "", "30"},     {"NOV", "30", "2024", "30"},
        {"JAN", "31", "2024", "31"}, {"FEB", "", "2024", ""},     {"FEB", "x", "2024", "x"},
        {"FEB", "31", "", "31"},     {"FEB", "31", "abc", "31"},  {"Smarch", "31", "2024", "31"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Check_MonthDay(c.month, c.day, c.year), c.expected)
            << c.month << " " << c.day << " " << c.year;
}

TEST(InstrumentFields, TimerActiveCountsMinutesAcrossDaysAndBackwards)
{
    // The texts are month, day, year, hour and minute of the start, then the same of the stop.
    // From 23:30 on 31 January to 0:15 on 1 February are 30 + 15 = 45 minutes.
    TimerTexts t{"Jan", "31", "2024", "23", "30", "FEB", "1", "2024", "0", "15"};
    EXPECT_EQ(Set_TimerActive(t), 45);
    t.stopDay = "2";
    EXPECT_EQ(Set_TimerActive(t), 45 + 1440);
    t = {"MAR", "1",  "2024", "12", "0",
         "FEB", "28", "2024", "12", "0"}; // the stop before the start
    // The result is signed, so a stop before the start can be told from a short timer. 2024 has a
    // 29 February, which makes it two days back, -2880 minutes. A missing part gives no value at
    // all, not 0.
    EXPECT_EQ(Set_TimerActive(t), -2 * 1440);
    t.stopYear.clear();
    EXPECT_EQ(Set_TimerActive(t), std::nullopt);
}

TEST(InstrumentFields, UnitSuffixesFollowTheFactorAndTheSensor)
{
    const UnitSuffixes imperial = Set_Unit_Denoters(1, 1024);
    EXPECT_EQ(imperial.velocity, " (in/s):");
    EXPECT_EQ(imperial.weight, " (lbs)");
    EXPECT_EQ(imperial.distance, " (ft)");
    const UnitSuffixes metric = Set_Unit_Denoters(25.4, 1024);
    EXPECT_EQ(metric.velocity, " (mm/s):");
    EXPECT_EQ(metric.weight, " (kg)");
    EXPECT_EQ(metric.distance, " (m)");
    // The second argument changes only the velocity suffix, to mg; weight and distance still
    // follow the factor.
    const UnitSuffixes accelerometer = Set_Unit_Denoters(1, 51200);
    EXPECT_EQ(accelerometer.velocity, " (mg):");
    EXPECT_EQ(accelerometer.weight, " (lbs)");
    EXPECT_EQ(accelerometer.distance, " (ft)");
}

TEST(InstrumentFields, ListStepsWrapAndAnEmptyListStaysEmpty)
{
    EXPECT_EQ(stepListPosition(0, 5, -1), 4);
    EXPECT_EQ(stepListPosition(4, 5, 1), 0);
    EXPECT_EQ(stepListPosition(2, 5, -1), 1);
    EXPECT_EQ(stepListPosition(2, 5, 1), 3);
    // Position -1 means that nothing is selected. A step back must then land on the last entry,
    // which plain modulo arithmetic would miss: (-1 - 1 + 5) % 5 is 3, not 4. With no entries the
    // position has to stay at -1, as there is nothing to divide by.
    EXPECT_EQ(stepListPosition(-1, 5, -1), 4);
    EXPECT_EQ(stepListPosition(-1, 5, 1), 0);
    EXPECT_EQ(stepListPosition(-1, 0, 1), -1);
    EXPECT_EQ(stepListPosition(-1, 0, -1), -1);
}

TEST(InstrumentFields, WeightAndDistanceStepsWrapByTheirFactor)
{
    struct Case {
        const char *text;
        int direction;
        double factor;
        const char *expected;
    };
    // With factor 1 the values form a ring in which "N" stands between 99999 and 1. The metric
    // tops are 99999 times the factor to the nearest whole number, 45358.78 giving 45359 and
    // 30479.70 giving 30480. Stepping up from a metric top goes straight to "1", without passing
    // "N". A fraction survives the step, so 12.5 becomes 11.5.
    const Case cases[] = {
        {"N", 1, 1, "1"},
        {"N", -1, 1, "99999"},
        {"99999", 1, 1, "N"},
        {"1", -1, 1, "N"},
        {"12", 1, 1, "13"},
        {"12.5", -1, 1, "11.5"},
        {"0", 1, 1, "1"},
        // Metric: kilograms and metres wrap below their own top.
        {"N", -1, 0.45359237, "45359"},
        {"45359", 1, 0.45359237, "1"},
        {"N", -1, 0.3048, "30480"},
        {"30480", 1, 0.3048, "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepNumberText(c.text, c.direction, c.factor), c.expected)
            << c.text << " " << c.direction << " " << c.factor;
}

TEST(InstrumentFields, SummaryIntervalCaptionByValueAndButton)
{
    // The captions come from the text table, whose language is global, so it is fixed here and the
    // result does not depend on the tests run before.
    texts::setTableLanguage(texts::Language::English);
    // The unit is told from the number alone, which works because no value stands in both lists:
    // 5, 15 and 30 are minutes, 1, 2, 4, 8 and 12 hours.
    for (const char *minutes : {"5", "15", "30"})
        EXPECT_FALSE(summaryIntervalInHours(minutes)) << minutes;
    for (const char *hours : {"1", "2", "4", "8", "12"})
        EXPECT_TRUE(summaryIntervalInHours(hours)) << hours;
    EXPECT_EQ(summaryIntervalCaption("1", 1), texts::LoadResString(1131) + " (hr):");
    EXPECT_EQ(summaryIntervalCaption("30", 1), texts::LoadResString(1131) + " (min):");
    EXPECT_EQ(summaryIntervalCaption("30", -1), texts::LoadResString(1442) + " Int. (min):");
    EXPECT_EQ(summaryIntervalCaption("12", -1), texts::LoadResString(1442) + " Int. (hr):");
}

TEST(InstrumentFields, ChangeMarksFollowTheFocusOfTheListFields)
{
    ChangeMarks m;
    // One field does several jobs: it holds "NONE", the old text of the box that has the focus, or
    // "CHANGED". Losing the focus compares the box with that old text, so the calls must come in
    // pairs, focus gained before focus lost.
    m.changes = Unedited;
    // Entered and left unchanged: the box's text replaces "NONE" and stays.
    fieldGotFocus(m, 18, "24");
    EXPECT_EQ(m.changes, "24");
    EXPECT_EQ(m.formDex, "18");
    fieldLostFocus(m, 18, "24");
    EXPECT_EQ(m.changes, "24");
    EXPECT_EQ(m.changeDT, "No");
    // A clock field left unchanged still sets the clock mark.
    fieldGotFocus(m, 51, "10");
    // The old text of the previous box, "24", was replaced on entry; had it stayed, this box would
    // be taken for changed.
    fieldLostFocus(m, 51, "10");
    EXPECT_EQ(m.changes, "10");
    EXPECT_EQ(m.changeDT, Changed);
    // Left changed.
    fieldGotFocus(m, 23, "English");
    fieldLostFocus(m, 23, "German");
    EXPECT_EQ(m.changes, Changed);
    // "CHANGED" sticks: another box moves neither the mark nor FormDex.
    fieldGotFocus(m, 3, "10");
    fieldLostFocus(m, 3, "20");
    EXPECT_EQ(m.changes, Changed);
    EXPECT_EQ(m.formDex, "23");
    // "NONE" is never taken for a box's old text.
    ChangeMarks none;
    none.changes = Unedited;
    // The focus is lost here without having been gained, so there is no old text. Comparing "Air"
    // with "NONE" would report a change nobody made.
    fieldLostFocus(none, 5, "Air");
    EXPECT_EQ(none.changes, Unedited);
    markChanged(none);
    EXPECT_EQ(none.changes, Changed);
}

TEST(InstrumentFields, TheInstrumentClockRunsOnAGreenModemLinkOnly)
{
    const auto tick = [](const char *date, const char *time, const char *link, draw::Color status) {
        return tickInstrumentClock(date, time, link, status);
    };
    // A tick adds 15 seconds: 11:59:50 PM becomes 12:00:05 AM, and the date rolls over the year
    // with it. The texts to be set keep the 12-hour form and unpadded dates, while the shown text
    // has a 24-hour time without seconds.
    const auto rolled = tick("12-31-2024", "11:59:50 PM", "Modem", draw::vbGreen);
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->dateSet, "1-1-2025");
    EXPECT_EQ(rolled->timeSet, "12:00:05 AM");
    EXPECT_EQ(rolled->shown, "Wednesday, January 1, 2025 @ 00:00");
    // Landing exactly on midnight already belongs to the next day, here the 29th of a leap year.
    // The time was given in 24-hour form, and the result is compared as a parsed time so that its
    // spelling does not matter.
    const auto exact = tick("2-28-2024", "23:59:45", "Modem", draw::vbGreen);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->dateSet, "2-29-2024");
    EXPECT_EQ(readClockTime(exact->timeSet), QTime(0, 0, 0));
    const auto plain = tick("3-5-2009", "10:15:00 AM", "Modem", draw::vbGreen);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->dateSet, "3-5-2009");
    EXPECT_EQ(plain->timeSet, "10:15:15 AM");
    // Not advanced: a serial link, a status that is not green, empty or invalid values.
    EXPECT_FALSE(tick("3-5-2009", "10:15:00 AM", "Serial", draw::vbGreen));
    EXPECT_FALSE(tick("3-5-2009", "10:15:00 AM", "Modem", draw::vbYellow));
    EXPECT_FALSE(tick("", "10:15:00 AM", "Modem", draw::vbGreen));
    EXPECT_FALSE(tick("3-5-2009", "", "Modem", draw::vbGreen));
    // A date or hour that does not exist is rejected and not rolled on to the next valid one.
    EXPECT_FALSE(tick("2-30-2009", "10:15:00 AM", "Modem", draw::vbGreen));
    EXPECT_FALSE(tick("3-5-2009", "25:00:00", "Modem", draw::vbGreen));
}

TEST(InstrumentFields, EraseHintsByUsedBytesLaterRowsWin)
{
    struct Case {
        std::optional<double> used;
        const char *start;
        draw::Color back, fore;
    };
    // A small size lies below several limits at once, 1,500,000 below all of them, and the row
    // with the smallest limit wins. 15,000,000 itself still gets the red hint; one byte more gets
    // the black one. An unknown size is treated like the largest, so the hint errs on the side of
    // caution.
    const Case cases[] = {
        {15000000, "Size <15,000,000 - Expected deletion time approx. 10-20 mins.", draw::vbRed,
         draw::vbBlack},
        {9999999, "Size <10,000,000", draw::vbYellow, draw::vbBlack},
        {4999999, "Size <5,000,000", draw::vbYellow, draw::vbGreen},
        {1500000, "Size <2,000,000 - Expected deletion time approx. 1 min.",
         draw::vbWindowBackground, draw::vbGreen},
        {15000001, ">15000000 - Expected deletion time approx. 30-60 min. RECOMMEND DISCONNECT",
         draw::vbBlack, draw::vbRed},
        {std::nullopt, ">15000000", draw::vbBlack, draw::vbRed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.used ? *c.used : -1);
        const EraseHint h = eraseHint(c.used);
        // Only the start of the text is compared, so the rows may give as much of the hint as
        // tells it from the others.
        EXPECT_TRUE(h.text.startsWith(QLatin1String(c.start))) << h.text.toStdString();
        EXPECT_EQ(h.back, c.back);
        EXPECT_EQ(h.fore, c.fore);
    }
    // The bytes are the figure before the equals sign, with commas or dots taken out as thousands
    // separators. A caption without a figure gives no value, and eraseHint() answers that with its
    // strongest warning.
    EXPECT_EQ(usedBytesOfCaption("12,345,678 = 45%"), 12345678.0);
    EXPECT_EQ(usedBytesOfCaption("1.500.000 = 5%"), 1500000.0); // a German thousands separator
    EXPECT_EQ(usedBytesOfCaption("Bytes Used:"), std::nullopt);
    EXPECT_EQ(usedBytesOfCaption(""), std::nullopt);
}

} // namespace

/*
 * Works out from plain texts and numbers what the configuration fields offer and show after a
 * choice, a step, a focus change or a clock tick. The functions keep no changing state: the caller
 * passes in the current texts and puts the returned lists, texts or positions back, while the
 * change marks are edited in place through a reference. The record-time list depends on the sample
 * rate, so Fill_Rate_Time_Lists settles the rate first and derives the times from it. An empty
 * optional, or a text handed back unchanged, means that no rule covered the input.
 */
#include "quillon/instrument/InstrumentFields.h"

#include "platform/app/UserDates.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace instrument::cfg {

namespace {

const QString Serial = QStringLiteral("Serial");
const QString Off = QStringLiteral("OFF");

// from, from + step, ... up to to, each formatted by pattern as shown.
QStringList numbers(double from, double to, double step,
                    const QString &pattern = QStringLiteral("#0"))
{
    QStringList out;
    // The limit reaches half a step past the end so that rounding in the repeated additions cannot
    // lose the last entry. From 1 to 60 by 0.5 this gives 119 entries.
    for (double v = from; v <= to + step / 2; v += step)
        out << vb::FormatShown(v, pattern);
    return out;
}

// Entries written with a period, as shown.
QStringList shownEntries(std::initializer_list<const char *> periodTexts)
{
    QStringList out;
    for (const char *t : periodTexts)
        out << vb::shownNumberText(QString::fromLatin1(t));
    return out;
}

QStringList monthNames()
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << platform::app::Month_Name(m);
    return out;
}

} // namespace

const std::vector<int> &listFieldNumbers()
{
    // 27 is left out because it numbers a pair of step buttons without a list field; 25 is in
    // because the pre-trigger list shares its number with the weight step buttons.
    static const std::vector<int> fields{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28,
                                         29, 30, 31, 32, 33, 34, 35, 40, 41, 42, 51, 52, 53, 54};
    return fields;
}

// The ranges rely on the numeric order of the field constants: 17 to 25 runs from the automatic
// monitor to the pre-trigger, and 28 to 34 takes in the start hour and minute (31, 32) along with
// the stop fields. Renumbering a field can move it in or out of this set unnoticed.
bool isListOnly(int f)
{
    return f == field::FirstAlarmMode || f == field::SecondAlarmMode ||
           (f >= field::AutoMonitor && f <= field::PreTrigger) ||
           (f >= field::StopMonth && f <= field::StopMinute) ||
           (f >= field::ClockMonth && f <= field::ClockYear) || f == field::ClockHour ||
           f == field::ClockMinute;
}

bool isClockField(int f)
{
    return f == field::ClockMonth || f == field::ClockDay || f == field::ClockYear ||
           f == field::ClockHour || f == field::ClockMinute;
}

std::vector<FieldChoices> fixedLists()
{
    const QStringList alarmModes{QStringLiteral("OFF"), QStringLiteral("Seismic"),
                                 QStringLiteral("Air"), QStringLiteral("Both")};
    // The summary intervals are minutes first (5, 15, 30), then hours (1 to 12), with no unit in
    // the entry. summaryIntervalInHours tells them apart by value alone, so a new entry has to fit
    // its test.
    return {
        {field::SummaryInterval, {"5", "15", "30", "1", "2", "4", "8", "12"}},
        {field::FirstAlarmMode, alarmModes},
        {field::SecondAlarmMode, alarmModes},
        {field::TimerFrequency, {"One Time", "Daily", "Weekdays", "Weekly", "Monthly"}},
        {field::PrintedLanguage, {"English", "French", "Spanish", "Italian", "German"}},
        {field::PlotStandard,
         {"USBM RI 8507", "French", "DIN 4150 - Table 3", "British 7385", "British"}},
        {field::PreTrigger, shownEntries({".25s", ".50s", "1.0s"})},
        {field::SampleRate, {"1"}},
        {field::BarScale, shownEntries({"12.5", "25", "50", "100"})},
    };
}

std::vector<FieldChoices> runTimeLists(const QString &comType)
{
    std::vector<FieldChoices> lists;
    lists.push_back({field::OldAirTrigger, QStringList{QStringLiteral("N")} + numbers(92, 148, 1)});
    lists.push_back({field::BarInterval, QStringList{"1"} + numbers(10, 60, 10)});
    lists.push_back({field::FirstAlarmTime, numbers(1, 60, 0.5, QStringLiteral("##.0"))});
    lists.push_back({field::SecondAlarmTime, numbers(1, 60, 1, QStringLiteral("##.0"))});
    lists.push_back({field::AutoMonitor,
                     (comType == Serial ? QStringList{Off} : QStringList{}) + numbers(2, 4, 1)});
    lists.push_back({field::AutoCalibration, QStringList{Off} + numbers(24, 72, 24)});
    // Day and year are reached as month + 1 and month + 2, so each month constant must be followed
    // directly by its day and year, as in 20, 21, 22. The day list runs to 31 for every month;
    // Check_MonthDay mends a day that is too high.
    for (int month : {field::StartMonth, field::StopMonth, field::ClockMonth}) {
        lists.push_back({month, monthNames()});
        lists.push_back({month + 1, numbers(1, 31, 1)});
        lists.push_back({month + 2, numbers(2000, 2099, 1)});
    }
    for (int hour : {field::StartHour, field::StopHour, field::ClockHour})
        lists.push_back({hour, numbers(0, 23, 1)});
    for (int minute : {field::StartMinute, field::StopMinute})
        lists.push_back({minute, numbers(0, 59, 1)});
    // The clock's minutes are padded to two digits ("05"), unlike the timer's minutes above, so a
    // text to be matched against this list needs the same padding.
    lists.push_back({field::ClockMinute, numbers(0, 59, 1, QStringLiteral("00"))});
    lists.push_back({field::Attempts, numbers(1, 9, 1)});
    lists.push_back({field::AttemptMinutes, numbers(1, 60, 1)});
    return lists;
}

QStringList bitAccuracies()
{
    return {"10", "12", "14", "16"};
}

// The model and mode choose how many rates are offered; the rates themselves double from 1024. A
// VX4 in "Combo" gets three (1024, 2048, 4096) and in "Waveform" five, up to 16384. An unknown
// model or mode leaves the count at 0 and the list empty.
QStringList sampleRates(const QString &code, const QString &mode)
{
    int count = 0;
    if (code == QLatin1String("VX3"))
        count = 3;
    else if (code == QLatin1String("VX4")) {
        if (mode == QLatin1String("Combo"))
            count = 3;
        else if (mode == QLatin1String("BarGraph"))
            count = 4;
        else if (mode == QLatin1String("Waveform"))
            count = 5;
    }
    QStringList rates;
    for (int i = 0, r = 1024; i < count; ++i, r *= 2)
        rates << QString::number(r);
    return rates;
}

std::optional<int> longestRecordTime(const QString &code, const QString &rate)
{
    if (code == QLatin1String("VX3")) {
        if (rate == QLatin1String("1024"))
            return 86;
        if (rate == QLatin1String("2048"))
            return 43;
        if (rate == QLatin1String("4096"))
            return 21;
        return std::nullopt;
    }
    // Val is compared with 0 as well, since a zero or negative rate has no record time.
    if (code != QLatin1String("VX4") || !vb::IsNumeric(rate) || vb::Val(rate) <= 0)
        return std::nullopt;
    double r = vb::Val(rate);
    int k = 0;
    // Counts the doublings that take the rate up to 16384, and each one lessens the shift below by
    // one. For 1024 that is four, so 1791 >> 1 gives 895 s; for 4096 it is two, so 1791 >> 3 gives
    // 223 s; 16384 needs none and gets 1791 >> 5, or 55 s. The max keeps the shift count from
    // going negative.
    while (r > 512 && r < 16384) {
        r *= 2;
        ++k;
    }
    return 1791 >> std::max(0, 5 - k);
}

namespace {

// The remembered rate back, or the nearer end of the list.
QString restoredRate(const QStringList &rates, const QString &remembered)
{
    if (rates.isEmpty())
        return remembered;
    const double v = vb::Val(remembered);
    if (v > vb::Val(rates.last()))
        return rates.last();
    if (v < vb::Val(rates.first()))
        return rates.first();
    return remembered;
}

} // namespace

RateTimeLists Fill_Rate_Time_Lists(bool refillRates, const QString &code, const QString &mode,
                                   const QString &rateText, const QString &recordTimeText)
{
    RateTimeLists out;
    out.rateText = rateText;
    out.recordTimeText = recordTimeText;
    if (refillRates) {
        out.ratesRefilled = true;
        out.rates = sampleRates(code, mode);
        out.rateText = restoredRate(out.rates, rateText);
    }
    // Uses the rate as just restored, not the one passed in, so the times fit the rate that will
    // be shown.
    const std::optional<int> longest = longestRecordTime(code, out.rateText);
    if (!longest)
        return out;
    out.recordTimes = numbers(1, *longest, 1);
    // Pulls the time down to the new longest one but never up. On a VX4 at 8192 the limit is 111,
    // so "200" becomes "111" while "60" stays.
    if (vb::Val(recordTimeText) > *longest)
        out.recordTimeText = QString::number(*longest);
    return out;
}

const std::vector<ControlRef> &barGraphGroup()
{
    static const std::vector<ControlRef> group{
        {"cmbFields", 3}, {"cmbFields", 4}, {"cmbFields", 35}, {"sub1", 3}, {"sub1", 4},
        {"sub1", 35},     {"add1", 3},      {"add1", 4},       {"add1", 35}};
    return group;
}

// The weight box WPDField is greyed together with its own step buttons, which carry index 25.
const std::vector<ControlRef> &waveformGroup()
{
    static const std::vector<ControlRef> group{
        {"txtEST", 1},    {"VScroll1", 1}, {"txtEAT", 1}, {"VScroll2", 1}, {"cmbFields", 2},
        {"WPDField", -1}, {"sub1", 2},     {"add1", 2},   {"sub1", 25},    {"add1", 25}};
    return group;
}

GroupStates groupStates(Greying g)
{
    // The pair is in the order waveform, bar graph. Combo leaves the switch and shares the final
    // return, where both groups stay on.
    switch (g) {
    case Greying::Wave:
        return {true, false};
    case Greying::Bar:
        return {false, true};
    case Greying::Combo:
        break;
    }
    return {true, true};
}

int monthOfText(const QString &text)
{
    static const char *const english[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The user's own month names are tried before the English ones, so the same three letters
    // resolve in the user's language first. Month_Number yielding 0 counts as no match.
    if (const int exact = platform::app::Month_Number(text))
        return exact;
    for (int m = 1; m <= 12; ++m)
        if (text.compare(platform::app::Month_Name(m), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String(english[m - 1]), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

// Only the upper end is mended: "31" in April becomes "30". Months of 31 days and unknown months
// share the default branch, because the day list stops at 31 anyway.
QString Check_MonthDay(const QString &month, const QString &day, const QString &year)
{
    if (day.isEmpty() || !vb::IsNumeric(day))
        return day;
    int limit = 0;
    switch (monthOfText(month)) {
    case 2:
        if (!vb::IsNumeric(year))
            return day;
        // For the listed years 2000 to 2099 divisibility by 4 agrees with the calendar, 2000 being
        // a leap year. Day "30" becomes "29" in 2024 and "28" in 2023.
        limit = vb::CLng(vb::Val(year)) % 4 == 0 ? 29 : 28;
        break;
    case 4:
    case 6:
    case 9:
    case 11:
        limit = 30;
        break;
    default:
        return day;
    }
    return vb::Val(day) > limit ? QString::number(limit) : day;
}

std::optional<qint64> Set_TimerActive(const TimerTexts &t)
{
    if (t.startYear.isEmpty() || t.stopYear.isEmpty())
        return std::nullopt;
    const auto date = [](const QString &m, const QString &d, const QString &y) {
        return QDateTime(vb::DateSerial(int(vb::Val(y)), monthOfText(m), int(vb::Val(d))),
                         QTime(0, 0));
    };
    const auto minutes = [](const QString &h, const QString &n) {
        return qint64(vb::Val(h) * 60 + vb::Val(n));
    };
    // Takes the minutes between the two midnights, then adds the stop time and subtracts the start
    // time. From 22:30 to 06:15 on the next day this is 1440 + 375 - 1350 = 465. The interval code
    // "n" stands for minutes, as "m" means months in Visual Basic.
    return vb::DateDiff(QStringLiteral("n"), date(t.startMonth, t.startDay, t.startYear),
                        date(t.stopMonth, t.stopDay, t.stopYear)) +
           minutes(t.stopHour, t.stopMinute) - minutes(t.startHour, t.startMinute);
}

UnitSuffixes Set_Unit_Denoters(double velFactor, double sampleKind)
{
    UnitSuffixes s = velFactor == 1 ? UnitSuffixes{" (in/s):", " (lbs)", " (ft)"}
                                    : UnitSuffixes{" (mm/s):", " (kg)", " (m)"};
    // Runs after the unit choice because it replaces the velocity suffix of either system; weight
    // and distance keep theirs.
    if (sampleKind == 51200)
        s.velocity = QStringLiteral(" (mg):");
    return s;
}

int stepListPosition(int selected, int count, int direction)
{
    if (count <= 0)
        return -1;
    // With nothing selected (-1), stepping down lands on the last entry and stepping up on the
    // first, the same places as wrapping from either end.
    if (direction < 0)
        return selected - 1 >= 0 ? selected - 1 : count - 1;
    return selected >= 0 && selected + 1 < count ? selected + 1 : 0;
}

QString stepNumberText(const QString &text, int direction, double factor)
{
    const double v = (text == QLatin1String("N") ? 0.0 : vb::Val(text)) + (direction < 0 ? -1 : 1);
    QString out = vb::CStr(v);
    // Wraps below zero to the top of the range: with factor 1, "N" stepped down is -1 and becomes
    // "99999". Stepping that up gives 100000, which the next test brings back to 0, shown as "N".
    if (direction < 0 && v < 0)
        out = vb::Format((v + 100000) * factor, QStringLiteral("####0"));
    if (direction > 0 && float(v) > 99999 * factor)
        out = vb::Format(v - 100000 * factor, QStringLiteral("####0"));
    return vb::Val(out) == 0 ? QStringLiteral("N") : out;
}

bool summaryIntervalInHours(const QString &interval)
{
    const double v = vb::Val(interval);
    // 1 and the even values below 30 are hours, so 2, 4, 8 and 12 qualify, while 5 and 15 are odd
    // and 30 is shut out by the bound.
    return v == 1 || (std::fmod(v, 2) == 0 && v < 30);
}

QString summaryIntervalCaption(const QString &interval, int direction)
{
    const bool hours = summaryIntervalInHours(interval);
    if (direction > 0)
        return texts::LoadResString(1131) +
               (hours ? QStringLiteral(" (hr):") : QStringLiteral(" (min):"));
    return texts::LoadResString(1442) +
           (hours ? QStringLiteral(" Int. (hr):") : QStringLiteral(" Int. (min):"));
}

// Until an edit is found, changes holds the text the field had on entry, for fieldLostFocus to
// compare with. Once it reads CHANGED it is left alone, as overwriting it would lose the earlier
// edit; formDex then keeps its last field too.
void fieldGotFocus(ChangeMarks &m, int f, const QString &text)
{
    if (m.changes == Changed)
        return;
    m.changes = text;
    m.formDex = QString::number(f);
}

void fieldLostFocus(ChangeMarks &m, int f, const QString &text)
{
    if (m.changes != Changed && m.changes != Unedited && text != m.changes)
        m.changes = Changed;
    // Leaving a clock field sets this mark even when its text is unchanged.
    if (isClockField(f))
        m.changeDT = Changed;
}

void markChanged(ChangeMarks &m)
{
    m.changes = Changed;
}

std::optional<QDate> readClockDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The text has the month first, while QDate takes year, month, day. The pattern checks digits
    // alone, so 2-30-2024 matches and is turned down by isValid.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> readClockTime(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(AM|PM)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 1 PM is 13. Without AM or PM the hour is read on the 24-hour clock.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(hour, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

namespace {

QString clockDateText(const QDate &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.month()).arg(d.day()).arg(d.year());
}

} // namespace

std::optional<InstrumentClock> tickInstrumentClock(const QString &dateSet, const QString &timeSet,
                                                   const QString &comType, draw::Color statusColor)
{
    if (comType != QLatin1String("Modem") || statusColor != draw::vbGreen)
        return std::nullopt;
    const std::optional<QDate> date = readClockDate(dateSet);
    const std::optional<QTime> time = readClockTime(timeSet);
    if (!date || !time)
        return std::nullopt;
    const QTime next = time->addSecs(15);
    // addSecs wraps at midnight without touching the date, so the change from hour 23 to hour 0
    // carries the day: 23:59:50 becomes 00:00:05 on the next day.
    const QDate day = time->hour() == 23 && next.hour() == 0 ? date->addDays(1) : *date;
    // The first two texts are the input of the next tick, so they must stay in forms that
    // readClockDate and readClockTime accept, or the clock stops.
    return InstrumentClock{clockDateText(day), vb::Format(next, QStringLiteral("Long Time")),
                           shownClockText(day, next)};
}

QString pcClockText(const QDateTime &now)
{
    return platform::app::shortDateText(now.date()) + QStringLiteral(" @ ") +
           platform::app::longTimeText(now.time());
}

QString shownClockText(const QDate &date, const QTime &time)
{
    return platform::app::longDateText(date) + QStringLiteral(" @ ") +
           vb::Format(time, QStringLiteral("Short Time"));
}

std::optional<double> usedBytesOfCaption(const QString &caption)
{
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    QString digits = caption.left(equals);
    // Joins every digit before the first equals sign, which drops thousands separators: "1,234,567
    // =" gives 1234567. Other digits in that part would be joined in as well.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits.isEmpty())
        return std::nullopt;
    return digits.toDouble();
}

EraseHint eraseHint(std::optional<double> used)
{
    struct Row {
        bool (*holds)(double);
        const char *text;
        draw::Color back, fore;
    };
    // The limits go from wide to narrow and the last row that holds wins, so the order matters:
    // 3,000,000 meets the first three rows and ends with the 5,000,000 text.
    static const Row rows[] = {
        {[](double u) { return u <= 15000000; },
         "Size <15,000,000 - Expected deletion time approx. 10-20 mins. RECOMMEND DISCONNECT",
         draw::vbRed, draw::vbBlack},
        {[](double u) { return u < 10000000; },
         "Size <10,000,000 - Expected deletion time approx. 5-10 mins. RECOMMEND DISCONNECT",
         draw::vbYellow, draw::vbBlack},
        {[](double u) { return u < 5000000; },
         "Size <5,000,000 - Expected deletion time approx. 1-5 mins.", draw::vbYellow,
         draw::vbGreen},
        {[](double u) { return u < 2000000; },
         "Size <2,000,000 - Expected deletion time approx. 1 min.", draw::vbWindowBackground,
         draw::vbGreen},
        {[](double u) { return u > 15000000; },
         ">15000000 - Expected deletion time approx. 30-60 min. RECOMMEND DISCONNECT",
         draw::vbBlack, draw::vbRed},
    };
    // Picks the default by position, so the row for more than 15,000,000 must stay at index 4 when
    // rows are added or moved.
    const Row &longest = rows[4];
    EraseHint hint{QString::fromLatin1(longest.text), longest.back, longest.fore};
    if (!used)
        return hint;
    for (const Row &row : rows)
        if (row.holds(*used))
            hint = {QString::fromLatin1(row.text), row.back, row.fore};
    return hint;
}

} // namespace instrument::cfg

#pragma once
// The configuration window's field rules without the window: the choices of
// its list fields, the record-time and sample-rate lists, the two mode groups,
// the date mend, the timer's active minutes, the unit suffixes, the steps of
// the "<" and ">" buttons, the change marks, the running instrument clock and
// the erase duration hints.

#include "platform/draw/Color.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace instrument::cfg {

// Field numbers of the list fields cmbFields (and of their step buttons).
namespace field {
// 0 and 1 (hidden) hold the triggers as firmware below 1.52 takes them.
inline constexpr int OldSeismicTrigger = 0, OldAirTrigger = 1;
inline constexpr int RecordTime = 2, BarInterval = 3, SummaryInterval = 4;
inline constexpr int FirstAlarmMode = 5, SecondAlarmMode = 6;
inline constexpr int FirstAlarmTime = 15, SecondAlarmTime = 16;
inline constexpr int AutoMonitor = 17, AutoCalibration = 18, TimerFrequency = 19;
inline constexpr int StartMonth = 20, StartDay = 21, StartYear = 22;
inline constexpr int PrintedLanguage = 23, PlotStandard = 24, PreTrigger = 25, SampleRate = 26;
inline constexpr int StopMonth = 28, StopDay = 29, StopYear = 30;
inline constexpr int StartHour = 31, StartMinute = 32, StopHour = 33, StopMinute = 34;
inline constexpr int BarScale = 35;
inline constexpr int ClockMonth = 40, ClockDay = 41, ClockYear = 42, ClockHour = 51,
                     ClockMinute = 52;
inline constexpr int Attempts = 53, AttemptMinutes = 54;
// Step buttons 25 and 27 step the weight per delay and the distance boxes.
inline constexpr int WeightStep = 25, DistanceStep = 27;
} // namespace field

// Every field number that has a list field on the window, ascending.
const std::vector<int> &listFieldNumbers();
// The fields that take only an entry of their list: a text given to one
// selects that entry as a user's choice would.
bool isListOnly(int field);
// The fields whose leaving sets the clock mark.
bool isClockField(int field);

struct FieldChoices {
    int field = 0;
    QStringList entries;
};
// The lists of the window's design, there before any code runs.
std::vector<FieldChoices> fixedLists();
// The lists filled once per load, in order; "OFF" heads field 17 only on a
// "Serial" link (compared exactly).
std::vector<FieldChoices> runTimeLists(const QString &comType);
// The resolution list of cmbBits.
QStringList bitAccuracies();

// The rebuilt record-time (and, when asked, sample-rate) lists. A rate or
// model no rule covers leaves the record-time list empty and the texts as
// they were.
struct RateTimeLists {
    bool ratesRefilled = false;
    QStringList rates; // only when ratesRefilled
    QString rateText;
    QStringList recordTimes;
    QString recordTimeText;
};
RateTimeLists Fill_Rate_Time_Lists(bool refillRates, const QString &instrumentCode,
                                   const QString &modeText, const QString &rateText,
                                   const QString &recordTimeText);
// Sample rates by model ("VX3", "VX4") and, on a VX400, by mode text.
QStringList sampleRates(const QString &instrumentCode, const QString &modeText);
// The longest record time in seconds for a rate text, if a rule covers it.
std::optional<int> longestRecordTime(const QString &instrumentCode, const QString &rateText);

// The controls greyed by recording mode, by name and index (-1: no array).
struct ControlRef {
    const char *name;
    int index;
};
const std::vector<ControlRef> &barGraphGroup();
const std::vector<ControlRef> &waveformGroup();
struct GroupStates {
    bool waveform = true;
    bool barGraph = true;
};
enum class Greying {
    Wave,
    Bar,
    Combo
}; // GreyFor_Wave_Mode, GreyFor_Bar_Mode, NoGreyFor_Combo_Mode
GroupStates groupStates(Greying g);

// The month number of a month text: the user's abbreviations or "JAN".."DEC",
// letter case ignored; 0 for any other text.
int monthOfText(const QString &text);
// The day pulled back into its month (February by the divisible-by-4 rule);
// an empty or non-numeric day, an unknown month or a non-numeric February year
// leaves the day as it is.
QString Check_MonthDay(const QString &month, const QString &day, const QString &year);

// The texts of the timer's start and stop fields.
struct TimerTexts {
    QString startMonth, startDay, startYear, startHour, startMinute;
    QString stopMonth, stopDay, stopYear, stopHour, stopMinute;
};
// Whole minutes from start to stop (negative when the stop lies before);
// none while either year is empty.
std::optional<qint64> Set_TimerActive(const TimerTexts &t);

struct UnitSuffixes {
    QString velocity, weight, distance;
};
UnitSuffixes Set_Unit_Denoters(double velFactor, double sampleKind);

// One step of a list field from its selected position (-1: none) among count
// entries, wrapping at both ends; -1 for an empty list.
int stepListPosition(int selected, int count, int direction);
// One step of the weight per delay or distance box ("N" is 0 and 0 shows
// "N"), wrapping by the unit factor.
QString stepNumberText(const QString &text, int direction, double factor);
// The summary-interval caption after a step: ">" writes text 1131 and
// " (hr):"/" (min):", "<" text 1442 and " Int. (hr):"/" Int. (min):".
bool summaryIntervalInHours(const QString &interval);
QString summaryIntervalCaption(const QString &interval, int direction);

// The change marks: txtChanges, txtChangeDT and FormDex.
struct ChangeMarks {
    QString changes;
    QString changeDT = QStringLiteral("No");
    QString formDex = QStringLiteral("No");
};
inline const QString Changed = QStringLiteral("CHANGED");
inline const QString Unedited = QStringLiteral("NONE");
void fieldGotFocus(ChangeMarks &m, int field, const QString &text);
void fieldLostFocus(ChangeMarks &m, int field, const QString &text);
void markChanged(ChangeMarks &m);

// The running instrument clock: GraphDateSet ("m-d-yyyy") and GraphTimeSet
// (a long time).
struct InstrumentClock {
    QString dateSet, timeSet; // written back
    QString shown;            // GraphTime: long date, " @ ", hours and minutes
};
// One 15 s tick: only on a "Modem" link with a green status, and only while
// both texts hold a valid date and time.
std::optional<InstrumentClock> tickInstrumentClock(const QString &dateSet, const QString &timeSet,
                                                   const QString &comType, draw::Color statusColor);
std::optional<QDate> readClockDate(const QString &text); // "m-d-yyyy" or "m/d/yyyy"
std::optional<QTime> readClockTime(const QString &text); // "h:nn[:ss][ AM/PM]"
// The PC clock line: the short date, " @ ", the long time, in the user's
// language.
QString pcClockText(const QDateTime &now);
// GraphTime's text: the long date in the user's language, " @ ", hours and
// minutes.
QString shownClockText(const QDate &date, const QTime &time);

struct EraseHint {
    QString text;
    draw::Color back = 0;
    draw::Color fore = 0;
};
// The used bytes before " =" in the flash caption of Label7(11), if any.
std::optional<double> usedBytesOfCaption(const QString &caption);
// The duration hint for U used bytes; without a figure the longest one.
EraseHint eraseHint(std::optional<double> usedBytes);

} // namespace instrument::cfg
/*
 * Pins the results of the vb string and date functions with literal values, mostly one call to a
 * line. The string cases cover one-based positions, clipping at the ends, rejected arguments,
 * trimming and character codes. The date cases cover counting intervals, adding them, and building
 * dates and times from parts out of range. No case depends on another, and a rejected argument has
 * to surface as a thrown vb::Error.
 */
#include "platform/vb/Strings.h"
#include "platform/vb/Dates.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreStrings, PositionsCountFromOne)
{
    EXPECT_EQ(vb::Left("VX300", 2), "VX");
    EXPECT_EQ(vb::Left("VX", 5), "VX");
    EXPECT_EQ(vb::Right("EVENT001.VXZ", 3), "VXZ");
    EXPECT_EQ(vb::Right("ab", 0), "");
    EXPECT_EQ(vb::Mid("EVENT001", 6), "001");
    EXPECT_EQ(vb::Mid("EVENT001", 1, 5), "EVENT");
    // Start 9 is one past the eight characters and is still accepted: nothing is left to return. A
    // length beyond the end is cut likewise, so 10 characters from position 7 give "01".
    EXPECT_EQ(vb::Mid("EVENT001", 9), "");
    EXPECT_EQ(vb::Mid("EVENT001", 7, 10), "01");
    EXPECT_EQ(vb::InStr("TQD>", ">"), 4);
    EXPECT_EQ(vb::InStr("abcabc", "c"), 3);
    // The result counts from the beginning of the text, not from the start argument: the search
    // skips the c at 3 and reports 6.
    EXPECT_EQ(vb::InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(vb::InStr(1, "ABC", "b", true), 2);
    EXPECT_EQ(vb::InStr("ABC", "b"), 0);
    EXPECT_EQ(vb::InStr("", "a"), 0);
    EXPECT_EQ(vb::InStr(2, "abc", ""), 2);
    // A start beyond the end means not found, while a start of 0 is an error.
    EXPECT_EQ(vb::InStr(5, "abc", "a"), 0);
    EXPECT_EQ(vb::InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(vb::Len("abc"), 3);
    QString s = "abcdef";
    vb::MidSet(s, 2, "XYZ");
    EXPECT_EQ(s, "aXYZef");
    // MidSet overwrites in place and keeps the length: from position 5 of six characters there is
    // room for "12" alone.
    vb::MidSet(s, 5, "12345");
    EXPECT_EQ(s, "aXYZ12");
    vb::MidSet(s, 1, "QQQ", 1);
    EXPECT_EQ(s, "QXYZ12");
}

TEST(CoreStrings, BadArgumentsAreInvalidCalls)
{
    EXPECT_THROW(vb::Left("a", -1), vb::Error);
    EXPECT_THROW(vb::Right("a", -1), vb::Error);
    EXPECT_THROW(vb::Mid("a", 0), vb::Error);
    EXPECT_THROW(vb::InStr(0, "a", "a"), vb::Error);
    EXPECT_THROW(vb::Space(-1), vb::Error);
    EXPECT_THROW(vb::Chr(256), vb::Error);
    EXPECT_THROW(vb::Asc(""), vb::Error);
    EXPECT_THROW(vb::String(3, QString()), vb::Error);
}

TEST(CoreStrings, TrimmingCaseAndCharacters)
{
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t"); // only spaces are trimmed
    EXPECT_EQ(vb::UCase("vx300a"), "VX300A");
    EXPECT_EQ(vb::LCase("ABC"), "abc");
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::String(4, '-'), "----");
    // A text argument gives its first character, which is why an empty one throws.
    EXPECT_EQ(vb::String(2, QString("xyz")), "xx");
    EXPECT_EQ(vb::Chr(65), "A");
    EXPECT_EQ(vb::Chr(13) + vb::Chr(10), "\r\n");
    EXPECT_EQ(vb::Chr(0xB5), QString::fromUtf8("µ"));
    EXPECT_EQ(vb::Asc("A"), 65);
    EXPECT_EQ(vb::Asc(QString::fromUtf8("µm")), 0xB5);
    EXPECT_EQ(vb::Replace("C:\\A\\B", "\\", "/"), "C:/A/B");
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");
}

TEST(CoreDates, DateDiffCountsBoundariesCrossed)
{
    const QDateTime a(QDate(2023, 12, 31), QTime(23, 59, 59));
    const QDateTime b(QDate(2024, 1, 1), QTime(0, 0, 1));
    // The dates lie two seconds apart, yet each unit from year to minute counts 1, because its
    // boundary at midnight is crossed.
    EXPECT_EQ(vb::DateDiff("yyyy", a, b), 1);
    EXPECT_EQ(vb::DateDiff("q", a, b), 1);
    EXPECT_EQ(vb::DateDiff("m", a, b), 1);
    EXPECT_EQ(vb::DateDiff("d", a, b), 1);
    EXPECT_EQ(vb::DateDiff("h", a, b), 1);
    EXPECT_EQ(vb::DateDiff("n", a, b), 1);
    EXPECT_EQ(vb::DateDiff("s", a, b), 2);
    EXPECT_EQ(vb::DateDiff("s", b, a), -2);
    EXPECT_EQ(vb::DateDiff("h", QDateTime(QDate(2024, 1, 1), QTime(10, 59)),
                           QDateTime(QDate(2024, 1, 1), QTime(11, 0))),
              1);
    EXPECT_EQ(vb::DateDiff("h", QDateTime(QDate(2024, 1, 1), QTime(10, 0)),
                           QDateTime(QDate(2024, 1, 1), QTime(10, 59))),
              0);
    // 2024-01-06 is a Saturday, 2024-01-07 a Sunday.
    EXPECT_EQ(vb::DateDiff("ww", QDateTime(QDate(2024, 1, 6), QTime()),
                           QDateTime(QDate(2024, 1, 7), QTime())),
              1);
    // "w" counts full spans of seven days, where "ww" above counts the step into Sunday: one day
    // gives 0, and the 14 days below give 2.
    EXPECT_EQ(vb::DateDiff("w", QDateTime(QDate(2024, 1, 6), QTime()),
                           QDateTime(QDate(2024, 1, 7), QTime())),
              0);
    EXPECT_EQ(vb::DateDiff("w", QDateTime(QDate(2024, 1, 1), QTime()),
                           QDateTime(QDate(2024, 1, 15), QTime())),
              2);
    EXPECT_THROW(vb::DateDiff("x", a, b), vb::Error);
}

TEST(CoreDates, DateAddAndSerials)
{
    const QDateTime jan31(QDate(2024, 1, 31), QTime(8, 0));
    // February has no 31st, so the day is cut to the month's last, the 29th in 2024.
    EXPECT_EQ(vb::DateAdd("m", 1, jan31), QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    EXPECT_EQ(vb::DateAdd("yyyy", 1, QDateTime(QDate(2024, 2, 29), QTime())).date(),
              QDate(2025, 2, 28));
    EXPECT_EQ(vb::DateAdd("q", -1, jan31).date(), QDate(2023, 10, 31));
    EXPECT_EQ(vb::DateAdd("d", 1, jan31).date(), QDate(2024, 2, 1));
    EXPECT_EQ(vb::DateAdd("ww", 2, jan31).date(), QDate(2024, 2, 14));
    EXPECT_EQ(vb::DateAdd("h", 17, jan31), QDateTime(QDate(2024, 2, 1), QTime(1, 0)));
    // 481 minutes are 8 hours and 1 minute, one more than has passed since midnight, so the date
    // steps back too.
    EXPECT_EQ(vb::DateAdd("n", -481, jan31), QDateTime(QDate(2024, 1, 30), QTime(23, 59)));
    EXPECT_EQ(vb::DateAdd("s", 86400, jan31), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    EXPECT_THROW(vb::DateAdd("fortnight", 1, jan31), vb::Error);
    // Parts out of range carry over: month 13 is the next January, month 0 the December before,
    // and day 0 of March the last of February.
    EXPECT_EQ(vb::DateSerial(2024, 13, 1), QDate(2025, 1, 1));
    EXPECT_EQ(vb::DateSerial(2024, 0, 1), QDate(2023, 12, 1));
    EXPECT_EQ(vb::DateSerial(2024, 3, 0), QDate(2024, 2, 29));
    EXPECT_EQ(vb::DateSerial(24, 1, 1), QDate(2024, 1, 1));
    EXPECT_EQ(vb::DateSerial(99, 1, 1), QDate(1999, 1, 1));
    // Hours wrap round midnight, as a QTime has no day to carry into.
    EXPECT_EQ(vb::TimeSerial(25, 0, 0), QTime(1, 0));
    EXPECT_EQ(vb::TimeSerial(0, -1, 0), QTime(23, 59));
    EXPECT_EQ(vb::TimeSerial(1, 2, 3), QTime(1, 2, 3));
}

} // namespace

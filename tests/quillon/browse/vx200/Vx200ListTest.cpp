// The VX200 browser's rules without the window: the listing rule, the grid's
// columns and row texts, the layout and the "dB" button's answer.

#include "quillon/browse/vx200/Vx200List.h"

#include "common/EventRecord.h"
#include "common/Units.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/KnownEvent.h"
#include "texts/Texts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

namespace v2 = browse::vx200;

TEST(Vx200List, ListingRuleByEndingAndStart)
{
    for (const char *listed :
         {"EVENT1234", "event1.txt", "EPRVE7.dat", "a.etb", "b.Vxb", "c.ETC", "EVENT.VXB"})
        EXPECT_TRUE(v2::isListedName(QLatin1String(listed))) << listed;
    for (const char *not_listed :
         {"EVENT5.VXH", "x.vxh", "y.vxz", "notes.txt", "EVEN.TXT", "EPRV1"})
        EXPECT_FALSE(v2::isListedName(QLatin1String(not_listed))) << not_listed;
    // a name's ending keeps the row of a file that is no event or cannot be
    // read; its start alone loses the row of a file read as no event
    struct Case {
        const char *name;
        int readResult;
        bool row;
    };
    for (const Case &c :
         {Case{"a.VXB", 9, true}, Case{"b.etc", 7, true}, Case{"EVENT1", 0, true},
          Case{"event", 9, false}, Case{"EPRVE7.dat", 7, true}, Case{"x.vxz", 0, false}})
        EXPECT_EQ(v2::keepsRow(v2::listingOf(QLatin1String(c.name)), c.readResult), c.row)
            << c.name;
}

TEST(Vx200List, GridColumnsInEnglishAndGerman)
{
    texts::setTableLanguage(texts::Language::English);
    auto c = v2::gridColumns();
    // the event number wide enough for the German "Ereignis #"
    const double widths[] = {500, 1800, 870, 1000, 900, 1000, 900, 800, 800};
    for (int k = 0; k < v2::GridColumns; ++k)
        EXPECT_EQ(c[std::size_t(k)].width, widths[k]);
    EXPECT_EQ(c[0].header, QStringLiteral("XX"));
    EXPECT_EQ(c[1].header, QStringLiteral("File"));
    EXPECT_EQ(c[2].header, QStringLiteral("Event #"));
    EXPECT_EQ(c[8].header, QStringLiteral("Air(dBL)"));
    texts::setTableLanguage(texts::Language::German);
    c = v2::gridColumns();
    EXPECT_EQ(c[1].header, QStringLiteral("Datei"));
    EXPECT_EQ(c[2].header, QStringLiteral("Ereignis #"));
    texts::setTableLanguage(texts::Language::English);
}

TEST(Vx200List, RowTextsFromTheEventRead)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    testevent::blank()
        .number(QStringLiteral("123-A"))
        .date(QStringLiteral("05Jan21"))
        .time(QStringLiteral("10:20:30"))
        .peakMax(0.5)
        .air(0, QStringLiteral("120"), 0)
        .apply();
    common::Unit_Factors.Vel_Factor = common::MmPerInch;
    const auto row = v2::rowTexts();
    EXPECT_EQ(row[0], QString());
    EXPECT_EQ(row[2], QStringLiteral("123-A"));
    EXPECT_EQ(row[3], QStringLiteral("05Jan21"));
    EXPECT_EQ(row[4], QStringLiteral("10:20:30"));
    EXPECT_EQ(row[5], QString());
    EXPECT_EQ(row[7], QStringLiteral("12.70"));
    EXPECT_EQ(row[8], QStringLiteral("120"));
    common::Unit_Factors = {};
    common::Clear_Event_Data();
    vb::resetShownNumberLocale();
    QLocale::setDefault(QLocale::system());
}

// The grid's date takes the user's month name, as the VX300 grid's does; a
// text that is not a record's "DDMonYY" stays as it is.
TEST(Vx200List, ShownDateTakesTheUsersMonthName)
{
    struct Case {
        QLocale locale;
        const char *recorded;
        QString shown;
    };
    const Case cases[] = {
        {QLocale(QLocale::German), "02Mar21", QStringLiteral("02M\u00e4rz21")},
        {QLocale(QLocale::German), "15MAY09", QStringLiteral("15Mai09")},
        {QLocale(QLocale::English, QLocale::UnitedStates), "02Mar21", QStringLiteral("02Mar21")},
        {QLocale(QLocale::English, QLocale::UnitedStates), "02MAR21", QStringLiteral("02Mar21")},
        {QLocale(QLocale::German), "02Xyz21", QStringLiteral("02Xyz21")},
        {QLocale(QLocale::German), "2Mar21", QStringLiteral("2Mar21")},
        {QLocale(QLocale::German), "", QString()},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(v2::shownDate(QLatin1String(c.recorded)), c.shown) << c.recorded;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    testevent::blank().date(QStringLiteral("05Jan21")).apply();
    EXPECT_EQ(v2::rowTexts()[v2::ColDate],
              QStringLiteral("05Jan.21")); // the locale's abbreviation, dot and all
    testevent::blank().date(QStringLiteral("05Dec21")).apply();
    EXPECT_EQ(v2::rowTexts()[v2::ColDate], QStringLiteral("05Dez.21"));
    QLocale::setDefault(QLocale::system());
    common::Clear_Event_Data();
}

TEST(Vx200List, LayoutCases)
{
    // the minimum size: the design top part, traces 533.75 high
    auto l = browse::browserLayout(11000, 6000, 3600, false, v2::Design);
    EXPECT_TRUE(l.resizeWindow);
    EXPECT_EQ(l.width, 11900);
    EXPECT_EQ(l.height, 6800);
    EXPECT_DOUBLE_EQ(l.traceHeight, 533.75);
    EXPECT_EQ(l.detail.Top, 2775); // at the grid's foot, the panel's caption over its boxes
    EXPECT_EQ(l.grid.Left, 11900 - 8895 - 135);
    EXPECT_EQ(l.files.Width, l.grid.Left - 135);
    EXPECT_EQ(l.folders.Width, l.files.Width - 200);
    EXPECT_EQ(l.detail.Width, l.grid.Left + 8895);
    EXPECT_EQ(l.files.Top, 600);
    // 12000 high: traces at 4560, panel at 3720, 1593.75 each
    l = browse::browserLayout(12000, 12000, 3600, false, v2::Design);
    EXPECT_DOUBLE_EQ(l.waves[0].Top, 4560);
    EXPECT_DOUBLE_EQ(l.detail.Top, 3720);
    EXPECT_DOUBLE_EQ(l.traceHeight, 1593.75);
    EXPECT_DOUBLE_EQ(l.waves[3].Top, 4560 + 3 * 1593.75);
    EXPECT_DOUBLE_EQ(l.files.Height, 3720 - 600);
    EXPECT_DOUBLE_EQ(l.folders.Height, 3720 - 600 - 735);
    EXPECT_DOUBLE_EQ(l.cals[0].Left, 360 + l.waves[0].Width);
    EXPECT_DOUBLE_EQ(l.panelLefts[0], 600 / 11775.0 * l.detail.Width);
    EXPECT_FALSE(browse::browserLayout(12000, 12000, 3600, true, v2::Design).changed);
}

TEST(Vx200List, AirLevelOfTheDbButton)
{
    vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    common::Clear_Event_Data();
    struct Case {
        const char *units;
        double peak;
        const char *text;
    } cases[] = {
        {"IN", 0.0145, "0.0145 psi = 134 dBL"},
        {"IN", 0.001, "0.001 psi = 111 dBL"},
        {"MM", 0.0145 * common::KpaPerPsi, nullptr}, // the same pressure in kPa: 134 too
        {"IN", 0, "0 psi = N/A dBL"},
        {"IN", -1, "-1 psi = N/A dBL"},
    };
    for (const Case &c : cases) {
        common::Event_Header.File_Units = QLatin1String(c.units);
        common::Event_Peaks.Air_Peak = c.peak;
        const QString m = v2::airLevelMessage();
        if (c.text) {
            EXPECT_EQ(m, QLatin1String(c.text));
        } else {
            EXPECT_TRUE(m.endsWith(QStringLiteral(" kPa = 134 dBL"))) << m.toStdString();
        }
    }
    common::Clear_Event_Data();
    vb::resetShownNumberLocale();
}

} // namespace

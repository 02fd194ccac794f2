// The caller's result lines in two languages, the event file's name and its
// destination text, and the unique name in a location folder.
#include "dunmere/EventSave.h"

#include "common/Downloads.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dunmere;

namespace {

// Reads from the table that setTableLanguage last selected, so the same number gives different
// text after a switch.
QString t(int n)
{
    return texts::LoadResString(n);
}

// The expected line of every code, from the language table in use.
QString expectedLine(int code)
{
    // The arrow already ends in a space and one more is added, so two spaces stand before the
    // event text. The number 12 is fixed here, so a line compared with this one must be built for
    // event "12".
    const QString tail =
        QStringLiteral(" -----> ") + QLatin1Char(' ') + t(1042) + QStringLiteral(" 12");
    switch (code) {
    // Success is the one case without the tail: its line stops after the arrow and names no event.
    case 0:
        return t(1347) + QStringLiteral(" -----> ");
    case 1:
        return QStringLiteral("VXH file Partially received (1)") + tail;
    case 2:
        return QStringLiteral("VXC Partially received (2)") + tail;
    case 3:
    case 4:
    case 5:
        return QStringLiteral("CRC (%1)").arg(code) + tail;
    case 6:
        return QStringLiteral("RAM (6)") + tail;
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
        return t(1285) + QStringLiteral(" (%1)").arg(code) + tail;
    // In English, code 11 gives "Incorrect data length (11) ----->  Event # 12".
    case 10:
    case 11:
    case 12:
    case 13:
        return t(1288) + QStringLiteral(" (%1)").arg(code) + tail;
    case 17:
        return t(1285) + QStringLiteral(" INIT (17)") + tail;
    // Codes 18 and 100 of the test land here.
    default:
        return t(1257) + QStringLiteral(" (%1)").arg(code) + tail;
    }
}

} // namespace

TEST(CallerResultLine, EveryCodeInEnglishAndGerman)
{
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        // Must come before the comparison, since expectedLine looks its texts up at the moment of
        // the call.
        texts::setTableLanguage(language);
        for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 100})
            EXPECT_EQ(resultLine(code, QStringLiteral("12")), expectedLine(code)) << code;
    }
    // The loop takes its expected texts from the table too, so it would also pass if both
    // languages read alike; this check shows that German differs.
    texts::setTableLanguage(texts::Language::German);
    EXPECT_NE(resultLine(0, "12"), "Success -----> ");
    texts::setTableLanguage(texts::Language::English);
    EXPECT_EQ(resultLine(0, "12"), "Success -----> ");
    // Written out in full, these lines check wording and spacing without expectedLine.
    EXPECT_EQ(resultLine(11, "12"), "Incorrect data length (11) ----->  Event # 12");
    EXPECT_EQ(resultLine(2, "7"), "VXC Partially received (2) ----->  Event # 7");
}

TEST(CallerEventName, NameRuleAndDriveRoot)
{
    EXPECT_EQ(eventFileName("12", "4711", false), "12.VXZ");
    EXPECT_EQ(eventFileName("12", "4711", true), "4711-12.VXZ");
    EXPECT_EQ(joinDriveLetterPath("D:\\", "12.VXZ"), "D:\\12.VXZ");
    // The bare root "D:\" gets no second backslash, but a longer path ending in one does.
    EXPECT_EQ(joinDriveLetterPath("D:\\Data\\", "12.VXZ"), "D:\\Data\\\\12.VXZ");
    EXPECT_EQ(joinDriveLetterPath("C:\\Sites\\North", "12.VXZ"), "C:\\Sites\\North\\12.VXZ");
    EXPECT_EQ(fallbackFolderText(), "C:\\QUILLON.TMP\\TMP");
    EXPECT_EQ(folderMissingLine("C:\\Gone"), "Data folder missing! -----> C:\\Gone");
}

TEST(CallerEventName, UniqueNameInTheLocationFolder)
{
    const QString site =
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Site (2)"));
    // Files left from an earlier run would already occupy 12.VXZ and break the first expectation.
    QDir(site).removeRecursively();
    QDir().mkpath(site);
    // Opening for writing creates the empty file, and the temporary QFile closes it at once.
    auto touch = [&](const char *name) { QFile(site + "/" + name).open(QIODevice::WriteOnly); };
    EXPECT_EQ(common::uniqueFileName(site, "12.VXZ"), "12.VXZ");
    touch("12.VXZ");
    EXPECT_EQ(common::uniqueFileName(site, "12.VXZ"), "12(1).VXZ")
        << "the folder's own parentheses do not count";
    // With 12.VXZ and 12(1).VXZ both taken, the count has to move on to 2.
    touch("12(1).VXZ");
    EXPECT_EQ(common::uniqueFileName(site, "12.VXZ"), "12(2).VXZ");
    // The completion test's scratch files are the caller's own, apart from the workbench's.
    EXPECT_NE(completionInPath(),
              platform::fs::Paths::join(platform::fs::Paths::workFolder(), "VANTAIN.TMP"));
    EXPECT_TRUE(programScratch("VANTAIN.TMP").startsWith(platform::fs::Paths::programFolder()));
}

// The caller's log: the box newest first, the file line per logged text, the erase, the
// bound on the box and the call-list block written straight to the file.
#include "dunmere/CallerLog.h"

#include "platform/clock/Clock.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace dunmere;

namespace {

QByteArray logBytes()
{
    // The placeholder keeps an absent file apart from an empty one, which the erase case relies on
    // when it expects "".
    QFile f(logFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Virtual time starts at 14:30:05 on 15 January 2024, which the expected texts show as 2:30:05 PM.
// The members' order matters: scoped is built after clock and destroyed before it.
class CallerLogTest : public ::testing::Test {
protected:
    platform::clock::VirtualClock clock{QDateTime(QDate(2024, 1, 15), QTime(14, 30, 5))};
    platform::clock::ScopedClock scoped{clock};
};

TEST_F(CallerLogTest, EachLoggedTextTopsTheBoxAndItsFirstLineEndsTheFile)
{
    CallerLog log;
    int changes = 0;
    log.setChanged([&changes] { ++changes; });
    log.log("Modem OK " + timeNow());
    EXPECT_EQ(log.text(), "Modem OK 2:30:05 PM\r\n");
    EXPECT_EQ(logBytes(), "Modem OK 2:30:05 PM\r\n");
    log.log("\r\n<--- Outbound Call on 15JAN2024 @ 2:30:05 PM --->\r\n\r\n");
    log.log("Entered configuration: " + dateAtTime());
    EXPECT_TRUE(log.text().startsWith(
        "Entered configuration: 1/15/2024 @ 2:30:05 PM\r\n\r\n<--- Outbound"));
    // Three line ends follow the arrow: two belong to the logged text, the third is the one the
    // box adds after an entry.
    EXPECT_TRUE(log.text().endsWith("--->\r\n\r\n\r\nModem OK 2:30:05 PM\r\n"));
    // A text that begins with CR LF gives an empty file line; only a first line goes to the file.
    EXPECT_EQ(logBytes(),
              "Modem OK 2:30:05 PM\r\n\r\nEntered configuration: 1/15/2024 @ 2:30:05 PM\r\n");
    log.log(QString::fromUtf8("Größe\r\nsecond line"));
    // The file is Latin-1, so ö and ß are the single bytes F6 and DF. The literal is split because
    // an e straight after \xdf would be read as another hex digit of the escape.
    EXPECT_TRUE(logBytes().endsWith("Gr\xf6\xdf"
                                    "e\r\n"));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(QFileInfo(logFilePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(CallerLogTest, EraseEmptiesFileAndBoxAndTheNextTextBecomesTheFirstLine)
{
    CallerLog log;
    log.log("one");
    log.log("two");
    ASSERT_TRUE(eraseLogFile());
    log.clear();
    // An empty result, not "<missing>", shows that the erase leaves the file in place.
    EXPECT_EQ(logBytes(), "");
    EXPECT_EQ(log.text(), "");
    log.log("three");
    EXPECT_EQ(logBytes(), "three\r\n");
}

TEST_F(CallerLogTest, TheBoxKeepsTheNewestEntriesAndTheFileKeepsAll)
{
    CallerLog log;
    // Five entries past the bound push out entries 1 to 5, so entry 6 becomes the oldest in the
    // box.
    const int total = CallerLog::MaxEntries + 5;
    for (int i = 1; i <= total; ++i)
        log.log(QStringLiteral("entry %1").arg(i));
    EXPECT_EQ(log.entryCount(), CallerLog::MaxEntries);
    EXPECT_TRUE(log.text().startsWith(QStringLiteral("entry %1\r\n").arg(total)));
    EXPECT_TRUE(log.text().endsWith("\r\nentry 6\r\n"));
    EXPECT_EQ(logBytes().count("\r\n"), total);
}

TEST_F(CallerLogTest, TheReadCopyIsReplacedEachTimeAndNeedsALog)
{
    EXPECT_FALSE(copyLogToReadCopy());
    EXPECT_FALSE(QFileInfo::exists(logReadCopyPath()));
    CallerLog log;
    log.log("first");
    ASSERT_TRUE(copyLogToReadCopy());
    log.log("second");
    ASSERT_TRUE(copyLogToReadCopy());
    QFile copy(logReadCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Appending the second copy to the first would give "first" twice.
    EXPECT_EQ(copy.readAll(), "first\r\nsecond\r\n");
}

TEST_F(CallerLogTest, TheCallListBlockGoesStraightToTheFile)
{
    ASSERT_TRUE(writeCallListBlock({"S1", "S2"}));
    ASSERT_TRUE(writeCallListBlock({}));
    // An empty list still writes its heading, so the second block ends right after it.
    EXPECT_EQ(logBytes(), "\r\nCurrent Call List:\r\n\r\nS1\r\n\r\nS2\r\n\r\n"
                          "\r\nCurrent Call List:\r\n\r\n");
}

} // namespace

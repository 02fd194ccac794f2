// The download log from end to end, in the user's language: written by the
// post-processing of real replies, shown by Show_Download_Log, which asks to
// download again only when an event did not come in.
#include "quillon/comms/KRPComms.h"

#include "common/DownloadLog.h"
#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace fx = vxfile::fixture;
using texts::Language;

namespace {

// A VX300 event reply as the link leaves it (from its header on, less the line end).
QString reply(std::uint16_t number)
{
    fx::WaveformSpec spec;
    spec.eventNumber = number;
    spec.recordSeconds = 1;
    const fx::Bytes b = fx::encode(fx::makeWaveform(spec), fx::Kind::Vxc);
    // Latin-1 gives one character for each byte, and the explicit size keeps a zero byte inside
    // the binary reply from ending the text early.
    QString r = QString::fromLatin1(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    r.chop(2);
    return r;
}

// The message Show_Download_Log shows for the log as it is.
QString shownLog()
{
    platform::clock::VirtualClock clock; // the 2-second pause after the message
    platform::clock::ScopedClock scoped(clock);
    testsupport::clearMessages();
    // The answer must be waiting before the call, because the message box comes up inside
    // Show_Download_Log.
    testsupport::answerButton(platform::dialogs::vbOK);
    QString shown = QStringLiteral("N");
    comms::Show_Download_Log(shown);
    EXPECT_EQ(shown, QStringLiteral("Y"));
    // back() on an empty list is undefined, so a call that showed nothing yields an empty text,
    // and the callers' checks on the opening words fail instead.
    return testsupport::messages().empty() ? QString() : testsupport::messages().back().text;
}

// Runs its tests once for each locale name given at the end of the file. Expected texts are looked
// up by number in the same table, so one test body serves all three languages.
class DownloadLogRoundTrip : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(platform::fs::Paths::workFolder());
        ::setenv("LANG", GetParam(), 1);
        // Must follow the change of LANG, since the table language is taken from the user's
        // language at this moment.
        texts::setTableLanguage(texts::userLanguage());
        common::Settings_Cache.Units = QStringLiteral("IN");
        target.folder = dir.path() + QStringLiteral("/site");
        // The tests count the log's lines, so each starts without a log.
        ASSERT_TRUE(common::removeDownloadLog());
    }
    void TearDown() override
    {
        ::unsetenv("LANG");
        // The table language is a global setting that outlives the fixture, so it goes back to
        // English for whatever runs next.
        texts::setTableLanguage(Language::English);
    }
    void download(std::uint16_t number, const QString &replyText)
    {
        target.gridEventNumber = QString::number(number);
        // Stands in for the link: the post-processing takes no reply as an argument, so the buffer
        // has to be filled before the call.
        common::Receive_Buffer = replyText;
        common::Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    }
    QTemporaryDir dir;
    common::DownloadTarget target;
};

} // namespace

TEST_P(DownloadLogRoundTrip, AllDownloadedIsNoCallToDownloadAgain)
{
    download(1, reply(1));
    download(2, reply(2));
    const auto lines = common::readDownloadLog();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2);
    for (const QString &line : *lines) {
        EXPECT_TRUE(line.startsWith(texts::LoadResString(1347) + QStringLiteral(" -----> ")))
            << line.toStdString();
        EXPECT_TRUE(common::isDownloadSuccess(line));
    }
    const QString text = shownLog();
    EXPECT_TRUE(text.startsWith(texts::LoadResString(1229) + QStringLiteral("\r\n\r\n")))
        << text.toStdString();
    // Text 1452 is the call to download again, which the next test expects at the very top of the
    // message.
    EXPECT_FALSE(text.contains(texts::LoadResString(1452)));
    EXPECT_TRUE(text.contains(lines->at(1) + QStringLiteral("\r\n")));
}

TEST_P(DownloadLogRoundTrip, OneEventMissingAsksToDownloadAgain)
{
    download(1, reply(1));
    download(2, QStringLiteral("DEMx01 broken")); // the library refuses it
    common::appendDownloadSkipped(texts::LoadResString(1214), QStringLiteral("3")); // aborted
    const auto lines = common::readDownloadLog();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3);
    EXPECT_TRUE(common::isDownloadSuccess(lines->at(0)));
    EXPECT_FALSE(common::isDownloadSuccess(lines->at(1)));
    // A skipped event's line is built from the reason, the arrow, text 1042 and the event number,
    // here 3.
    EXPECT_EQ(lines->at(2), texts::LoadResString(1214) + QStringLiteral(" -----> ") +
                                texts::LoadResString(1042) + QStringLiteral(" 3"));
    const QString text = shownLog();
    // With one event stored and two not, the call to download again comes before the usual heading
    // 1229, with a blank line between them.
    EXPECT_TRUE(text.startsWith(texts::LoadResString(1452) + QStringLiteral("\r\n\r\n") +
                                texts::LoadResString(1229)))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, DownloadLogRoundTrip,
                         ::testing::Values("en_GB.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"));

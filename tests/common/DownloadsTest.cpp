// Post-processing of downloaded replies: event files named and made unique,
// details written in, one download-log line per event.
#include "common/Downloads.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace common;
namespace fx = vxfile::fixture;

namespace {

// Generated events are encoded and turned into text with one Latin-1 character per byte, the form
// in which Receive_Buffer holds a reply. Process_Downloaded_Events then takes that global and a
// DownloadTarget, stores a file in the target folder and adds a line to the log. The tests check
// the folder, the log, and the stored event, read back by pointing Current_File at it and calling
// Read_VX300_Event. Because these globals outlive a test, the fixture resets the settings it
// depends on and gives each test its own root folder.
QString asText(const fx::Bytes &b)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// The reply as the link leaves it: from its header on, less the final line feed.
QString reply(std::uint16_t number, fx::Kind kind = fx::Kind::Vxc,
              fx::Model model = fx::Model::VX300)
{
    fx::WaveformSpec spec;
    spec.eventNumber = number;
    spec.model = model;
    spec.recordSeconds = 1;
    QString r = asText(fx::encode(fx::makeWaveform(spec), kind));
    r.chop(2); // the post-processing writes its own CR LF
    return r;
}

// The log ends its lines with CR LF, so the split leaves an empty last piece, which SkipEmptyParts
// drops. A log that cannot be opened gives an empty list.
QStringList logLines()
{
    QFile f(downloadLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class Downloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // each test its own work folder: test processes run side by side
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        ::umask(022);
        QDir().mkpath(platform::fs::Paths::workFolder());
        // The tests count log lines, so each must start without a log.
        QFile::remove(downloadLogPath());
        // The folder is not created here; the files expected in it show that the processing makes
        // it. The space, brackets and dot in its name must come through unchanged.
        target.folder = dir.path() + QStringLiteral("/Site (2).north");
        target.gridEventNumber = QStringLiteral("12");
        Settings_Cache.Units = QStringLiteral("IN");
        Summary_Only = QStringLiteral("No");
    }
    QTemporaryDir dir;
    DownloadTarget target;
};

} // namespace

TEST_F(Downloads, NamesEventFilesUniquelyAndLogsEachOne)
{
    // The buffer survives processing, so the same reply can be stored twice: first as 00012.VXZ,
    // then as 00012(1).VXZ, because an existing file is not overwritten. With the file code N the
    // name is free again and needs no counter.
    Receive_Buffer = reply(12);
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    target.useFileCodes = true;
    target.fileCode = QStringLiteral("N");
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    Receive_Buffer = reply(7, fx::Kind::Vxh, fx::Model::VX400);
    // Must follow the reply's own event number, since a reply for a different event than the row's
    // is rejected.
    target.gridEventNumber = QStringLiteral("7");
    Process_Downloaded_Events(1, QStringLiteral("VX4"), target);

    const QDir out(target.folder);
    // Sorted by name, "(" comes before ".", so the numbered copy is listed ahead of the first
    // file. The log below is in order of processing instead.
    EXPECT_EQ(out.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("00012(1).VXZ"), QStringLiteral("00012.VXZ"),
                           QStringLiteral("N00007.VX4"), QStringLiteral("N00012.VXZ")}));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QStringLiteral("Success -----> ") + out.filePath(QStringLiteral("00012.VXZ")));
    EXPECT_TRUE(lines[3].endsWith(QLatin1String("N00007.VX4")));

    Current_File = out.filePath(QStringLiteral("N00007.VX4"));
    ASSERT_EQ(Read_VX300_Event(), ReadOk);
    EXPECT_EQ(Event_Header.Event_Number, QLatin1String("7"));
    EXPECT_EQ(Instrument_Code, QLatin1String("VX4"));

    // The log and the scratch files of the work folder are owner-only.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser;
    // SetUp's umask of 022 would leave new files readable by everyone, so these permissions must
    // be set by the code itself. Qt reports the rights of the running user beside those of the
    // owner, which is why both pairs are expected.
    for (const QString &name : {QStringLiteral("VANTADL.LOG"), QStringLiteral("VANTAIN.TMP"),
                                QStringLiteral("VANTAOUT.TMP"), QStringLiteral("VANTAFILE.TMP")})
        EXPECT_EQ(QFileInfo(QDir(platform::fs::Paths::workFolder()).filePath(name)).permissions(),
                  ownerOnly)
            << name.toStdString();
}

TEST_F(Downloads, HeaderDetailsAreWrittenIntoTheNewFile)
{
    Receive_Buffer = reply(3);
    target.gridEventNumber = QStringLiteral("3");
    Event_Details.Company = QStringLiteral("Preset Co");
    Event_Details.Operator = QStringLiteral("A. Operator");
    Event_Details.Location = QStringLiteral("West Bench");
    Event_Details.Notes = QStringLiteral("Delay 25 ms");
    // With this set, the values now in Event_Details go into the stored file.
    target.useHeaders = true;
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    Current_File = QDir(target.folder).filePath(QStringLiteral("00003.VXZ"));
    // The read fills Event_Details again from the file, so the checks below see what was stored.
    ASSERT_EQ(Read_VX300_Event(), ReadOk);
    EXPECT_EQ(Event_Details.Company, QLatin1String("Preset Co"));
    EXPECT_EQ(Event_Details.Notes, QLatin1String("Delay 25 ms"));
    EXPECT_EQ(Event_Details.Blast_Distance, QLatin1String("305")); // kept as recorded
}

TEST_F(Downloads, ABadReplyLogsItsCodeAndWritesNoFile)
{
    Receive_Buffer = QStringLiteral("DEMx01") + QString(40, QLatin1Char('?'));
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    QString r = reply(5);
    // XOR with a non-zero value is certain to change the character, and 0x55 keeps it within one
    // byte.
    r[900] = QChar(r[900].unicode() ^ 0x55); // corrupt the event block: CRC no longer matches
    Receive_Buffer = r;
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(" ----->  Event # 12"))) << lines[0].toStdString();
    // The 5 in brackets is the result code, while 12 is the grid row's number and not that of the
    // reply. The row mismatch alone would give code 18, so the CRC failure is reported ahead of
    // it.
    EXPECT_EQ(lines[1], QStringLiteral("CRC (5) -----> ") + QStringLiteral(" Event # 12"));
    EXPECT_TRUE(QDir(target.folder).entryList(QDir::Files).isEmpty());
}

TEST_F(Downloads, AReplyOfAnotherEventThanTheRowsIsNotStored)
{
    Receive_Buffer = reply(7); // a late reply to the request of event 7; the row is event 12
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Urgent warning! (18) ----->  Event # 12")});
    // Hidden files are listed too, so a leftover with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(target.folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Downloads, RawReplyCompletionTest)
{
    const QString r = reply(9);
    Receive_Buffer = QStringLiteral("garbage") + r + QStringLiteral("\n");
    bool done = false;
    // The start position counts from 1, hence the + 1 on indexOf: after the seven characters of
    // "garbage" the reply starts at 8.
    Process_Raw_Reply(done, Receive_Buffer.indexOf(QLatin1String("DEM")) + 1);
    EXPECT_TRUE(done);
    Receive_Buffer = QStringLiteral("DEMx01 short\r\n");
    done = false;
    Process_Raw_Reply(done, 1);
    EXPECT_FALSE(done);
    // Testing for completeness must not leave the scratch output file behind.
    EXPECT_FALSE(
        QFile::exists(platform::fs::Paths::workFolder() + QStringLiteral("/VANTAOUT.TMP")));
}

TEST(DownloadLog, TextOfEveryCode)
{
    struct Case {
        int code;
        const char *text;
    };
    const Case cases[] = {
        {1, "VXH file Partially received (1) -----> "},
        {2, "VXC file Partially received (2) -----> "},
        {3, "CRC (3) -----> "},
        {5, "CRC (5) -----> "},
        {6, "RAM (6) -----> "},
        {7, "Invalid file! (7) -----> "},
        {11, "Incorrect data length (11) -----> "},
        {17, "Invalid file! INIT (17) -----> "},
        {100, "Urgent warning! (100) -----> "},
    };
    // For a failure the second argument is the event number. The prefix ends in a space and the
    // event part starts with one, so two spaces follow the arrow.
    for (const auto &c : cases)
        EXPECT_EQ(downloadLogLine(c.code, QStringLiteral("4")),
                  QLatin1String(c.text) + QStringLiteral(" Event # 4"));
    // Code 0 takes the file's path as second argument and adds no event number.
    EXPECT_EQ(downloadLogLine(0, QStringLiteral("/x/00004.VXZ")),
              QLatin1String("Success -----> /x/00004.VXZ"));
}

TEST_F(Downloads, EditorDetailsInMetresAndKilogramsAreStoredInFeetAndPounds)
{
    Receive_Buffer = reply(4);
    target.gridEventNumber = QStringLiteral("4");
    Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
    Current_File = QDir(target.folder).filePath(QStringLiteral("00004.VXZ"));
    // Changed only after the file is stored, so that the editor's texts are taken as metric while
    // the file keeps feet and pounds.
    Settings_Cache.Units = QStringLiteral("MM");
    EditorDetails e;
    e.company = QStringLiteral("Line\r\nBreak Co");
    e.location = QStringLiteral("Pit 3");
    e.operatorName = QStringLiteral("B. Op");
    e.notes = QStringLiteral("n");
    e.distance = QStringLiteral("100"); // m = 328.08 ft
    e.weight = QStringLiteral("50");    // kg = 110.23 lb
    ASSERT_EQ(Write_Event_Details(false, e), 0);
    ASSERT_EQ(Read_VX300_Event(), ReadOk);
    // Line breaks inside a field are removed, not replaced by a space.
    EXPECT_EQ(Event_Details.Company, QLatin1String("LineBreak Co"));
    EXPECT_EQ(Event_Details.Location, QLatin1String("Pit 3"));
    // 100 / 0.3048 = 328.08 and 50 / 0.45359237 = 110.23, both stored as whole numbers.
    EXPECT_EQ(Event_Details.Blast_Distance, QLatin1String("328"));
    EXPECT_EQ(Event_Details.Charge_Weight, QLatin1String("110"));
    // a text that is not a number keeps the stored value
    e.distance = QStringLiteral("far");
    ASSERT_EQ(Write_Event_Details(false, e), 0);
    ASSERT_EQ(Read_VX300_Event(), ReadOk);
    EXPECT_EQ(Event_Details.Blast_Distance, QLatin1String("328"));
}

TEST_F(Downloads, NamePartsThatWouldLeaveTheFolderAreRefused)
{
    // The folder holds a sub-folder "a/b" two levels down, so "../" codes have
    // somewhere to land if they were let through.
    target.folder = dir.path() + QStringLiteral("/a/b");
    target.useFileCodes = true;
    // The reply matches the row's event 12, so the file code is the only reason left for a
    // refusal.
    Receive_Buffer = reply(12);
    // Covers both kinds of slash, the bare parent name, and control characters including DEL.
    const char *codes[] = {"../../x-", "..", "sub/x", "sub\\x", "tab\tx", "nl\nx", "del\x7fx"};
    for (const char *code : codes) {
        target.fileCode = QString::fromLatin1(code);
        Process_Downloaded_Events(1, QStringLiteral("VX3"), target);
        // The other route to a file name must refuse the same codes; it signals this with an empty
        // name.
        EXPECT_EQ(Save_VXB_Unique(target.folder, target.fileCode), QString()) << code;
    }
    QDir root(dir.path());
    // Two levels up from a/b is the root, where "../../x-" would have put its file.
    EXPECT_FALSE(root.exists(QStringLiteral("x-00012.VXZ")));
    EXPECT_FALSE(root.exists(QStringLiteral("x-.VXB")));
    EXPECT_TRUE(QDir(target.folder).entryList(QDir::Files).isEmpty());
    const QStringList lines = logLines();
    // One line for each Process_Downloaded_Events call; Save_VXB_Unique adds none.
    ASSERT_EQ(lines.size(), int(std::size(codes)));
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1String("Success"))) << line.toStdString();

    // A single dot, spaces and letters of any script stay allowed.
    for (const char *ok : {"N.", "Site 4",
                           "\xc3\x9c"
                           "ber-",
                           ""})
        EXPECT_TRUE(isSafeNamePart(QString::fromUtf8(ok))) << ok;
}

// Web publishing against the test FTP server on loopback: the runner alone, then
// whole sweeps in web mode whose script the runner carries to the server.
#include "tests/marrowby/SweepFixture.h"

#include "marrowby/MWFunctions.h"
#include "marrowby/Startup.h"
#include "marrowby/WebPublishing.h"
#include "platform/ftp/FtpScript.h"
#include "support/DialogCheck.h"
#include "support/FtpTestServer.h"
#include "platform/dialogs/Dialogs.h"

#include <QProcess>
#include <QTemporaryDir>

namespace marrowby::test {
namespace {

using testsupport::FtpServerOptions;
using testsupport::FtpTestServer;

class PostingView : public RecordingView {
public:
    std::vector<bool> postings;
    void showPostingOutcome(bool posted) override { postings.push_back(posted); }
};

class WebCase : public SweepCase {
public:
    PostingView web;
    QString share, siteFolder;
    void SetUp() override
    {
        SweepCase::SetUp();
        qputenv("MARROWBY_FTP_RUNNER", FTP_RUNNER);
        share = platform::fs::Paths::root() + QStringLiteral("/share");
        siteFolder = share + QStringLiteral("/AB1");
        QDir().mkpath(siteFolder);
        saveStartupSetting(MWFunctions::SitesShareKey, share);
        Site_Code = QStringLiteral("AB1");
        Web_Services = QStringLiteral("6");
    }
    void useServer(const FtpTestServer &server) { saveStartupSetting(WebServerKey, server.address()); }
    // Runs the runner on a script; its exit status.
    int runScript(const QByteArray &script)
    {
        const QString folder = platform::fs::Paths::programFolder();
        writeText(folder + QStringLiteral("/s.ftp"), script);
        writeText(folder + QStringLiteral("/s.bat"), "ftp -s:\"" + (folder + QStringLiteral("/s.ftp")).toUtf8() + "\"\r\n");
        QProcess p;
        p.start(QStringLiteral(FTP_RUNNER), {folder + QStringLiteral("/s.bat")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    }
    QByteArray head(const FtpTestServer &server, const QByteArray &password = "AB1")
    {
        return "prompt off\r\nopen " + server.address().toUtf8() + "\r\nAB1\r\n" + password + "\r\nbinary\r\n\r\n";
    }
};

TEST(FtpScriptWords, QuotesGroupAndAnUnclosedQuoteRunsToTheEnd)
{
    using platform::ftp::wordsOf;
    EXPECT_EQ(wordsOf(QStringLiteral("cd \\\"ACME\\Sites\\North")), (QStringList{QStringLiteral("cd"), QStringLiteral("\\ACME\\Sites\\North")}));
    EXPECT_EQ(wordsOf(QStringLiteral("send \"C:\\a b\\x.pdf")), (QStringList{QStringLiteral("send"), QStringLiteral("C:\\a b\\x.pdf")}));
    EXPECT_EQ(wordsOf(QStringLiteral("mkdir \"a b\" c")), (QStringList{QStringLiteral("mkdir"), QStringLiteral("a b"), QStringLiteral("c")}));
    QStringList folder;
    EXPECT_TRUE(platform::ftp::remoteFolderOf({QStringLiteral("X")}, QStringLiteral("\\ACME\\Sites\\"), folder));
    EXPECT_EQ(folder, (QStringList{QStringLiteral("ACME"), QStringLiteral("Sites")}));
    EXPECT_TRUE(platform::ftp::remoteFolderOf({QStringLiteral("X")}, QStringLiteral("Y"), folder));
    EXPECT_EQ(folder, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_FALSE(platform::ftp::remoteFolderOf({}, QStringLiteral("\\A\\..\\B"), folder));
    EXPECT_EQ(platform::ftp::scriptOfBatch("ftp -s:\"C:\\Marrowby\\sendpdf.ftp\"\r\n"), QStringLiteral("C:\\Marrowby\\sendpdf.ftp"));
    EXPECT_EQ(platform::ftp::scriptOfBatch("del *.*"), QString());
}

TEST_F(WebCase, RunnerCarriesEveryCommandAndFailsOnlyOnAFailedOne)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    const QString local = platform::fs::Paths::root() + QStringLiteral("/R");
    writeText(local + QStringLiteral("/Report 1.pdf"), "pdf");
    writeText(siteFolder + QStringLiteral("/ACME/Sites/OLD.PDF"), "old");
    writeText(siteFolder + QStringLiteral("/ACME/Sites/keep.pdf"), "keep");
    const QByteArray body = "mkdir \"\\ACME\r\nmkdir \"\\ACME\\Sites\\North\\\r\ncd \\\"ACME\\Sites\r\n"
                            "send \"C:\\R\\Report 1.pdf\r\ndelete OLD.PDF\r\ndelete KEEP.PDF\r\ncd North\r\n"
                            "send \"C:\\R\\Report 1.pdf\r\ncd \\\r\nbye\r\n";
    EXPECT_EQ(runScript(head(server) + body), 0);
    EXPECT_EQ(filesIn(siteFolder + QStringLiteral("/ACME/Sites")), QStringList{QStringLiteral("Report 1.pdf")});
    EXPECT_EQ(fileBytes(siteFolder + QStringLiteral("/ACME/Sites/North/Report 1.pdf")), QByteArray("pdf"));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP delete KEEP.PDF: ok")));
    EXPECT_FALSE(logText().contains(QStringLiteral("AB1")));  // user name and password shown as ****

    // One unknown command, a ".." and a missing delete: each reported, the rest still done.
    EXPECT_EQ(runScript(head(server) + "!sh -c id\r\ncd \\\"..\\x\r\ndelete NONE.PDF\r\nmkdir \"\\B\r\nbye\r\n"), 1);
    EXPECT_TRUE(QFileInfo(siteFolder + QStringLiteral("/B")).isDir());
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("FTP !sh -c id: FAILED: unknown command")));
    EXPECT_TRUE(log.contains(QStringLiteral("FTP cd \\\"..\\x: FAILED: bad remote folder")));
    EXPECT_TRUE(log.contains(QStringLiteral("FTP delete NONE.PDF: FAILED")));
}

TEST_F(WebCase, RunnerReportsARefusedLoginAndAWrongPasswordWithoutShowingIt)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    EXPECT_EQ(runScript(head(server, "Secret9") + "mkdir \"\\A\r\nbye\r\n"), 1);
    EXPECT_FALSE(QFileInfo(siteFolder + QStringLiteral("/A")).exists());
    EXPECT_FALSE(logText().contains(QStringLiteral("Secret9")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP mkdir \"\\A: FAILED: not connected")));
}

TEST_F(WebCase, RunnerUsesExplicitTlsWhenTheServerOffersIt)
{
    QTemporaryDir certs;
    ASSERT_TRUE(testsupport::makeLoopbackCertificate(certs.path()));
    FtpServerOptions options;
    options.tlsCert = certs.filePath(QStringLiteral("cert.pem"));
    options.tlsKey = certs.filePath(QStringLiteral("key.pem"));
    FtpTestServer server(siteFolder, options);
    ASSERT_TRUE(server.running());
    const QString folder = platform::fs::Paths::programFolder();
    writeText(folder + QStringLiteral("/s.ftp"), head(server) + "mkdir \"\\T\r\nbye\r\n");
    writeText(folder + QStringLiteral("/s.bat"), "ftp -s:\"" + (folder + QStringLiteral("/s.ftp")).toUtf8() + "\"");
    QProcess p;
    p.start(QStringLiteral(FTP_RUNNER), {folder + QStringLiteral("/s.bat"), QStringLiteral("--tls"), QStringLiteral("require"),
                                         QStringLiteral("--ca-file"), options.tlsCert});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(logText());
    EXPECT_TRUE(QFileInfo(siteFolder + QStringLiteral("/T")).isDir());
}

// Two sweeps of one web location: the first makes the server's folders and sends the
// summary, the second sends the reports; an orphan on the server goes under a name in
// other letter case; the published call database has every unlock code blanked.
TEST_F(WebCase, TwoSweepsPublishTheFolderTheSummaryAndTheBlankedDatabase)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    useServer(server);
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"), QStringLiteral("WE")),
                   location(windowsFolder(QStringLiteral("BAD")), QStringLiteral("AC ME"), QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    {
        platform::db::Database db;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE \"Remote Tremlogs\" SET UnlockCode = '4711'")));
    }
    Serve_Files(web);
    const QString server1 = siteFolder + QStringLiteral("/ACME/SITES/NORTH");
    EXPECT_EQ(filesIn(server1), QStringList{QStringLiteral("QLNSummary.CSV")});
    EXPECT_EQ(fileBytes(server1 + QStringLiteral("/QLNSummary.CSV")), fileBytes(local + QStringLiteral("/WWW/QLNSummary.CSV")));
    EXPECT_EQ(web.postings, std::vector<bool>{true}) << qPrintable(logText());
    EXPECT_FALSE(QFile::exists(ftpScriptPath()));
    EXPECT_EQ(fileBytes(ftpBatchPath()), ftpBatchLine() + "\r\n");
    EXPECT_TRUE(logText().contains(QStringLiteral("Location not published, its customer code cannot name a server folder")));

    writeText(server1 + QStringLiteral("/gone.pdf"), "x");
    Serve_Files(web);
    EXPECT_EQ(filesIn(server1), (QStringList{QStringLiteral("E1.pdf"), QStringLiteral("QLNSummary.CSV")}));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP delete GONE.PDF: ok")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP cd \\\"ACME\\SITES\\NORTH: ok")));

    platform::db::Database published, live;
    ASSERT_TRUE(published.openReadOnly(siteFolder + QStringLiteral("/dunmere.mdb")));
    ASSERT_TRUE(live.openReadOnly(calldb::databasePath()));
    EXPECT_EQ(published.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE UnlockCode <> ''")).toInt(), 0);
    EXPECT_EQ(published.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Remote Tremlogs\"")).toInt(), 2);
    EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE UnlockCode = '4711'")).toInt(), 2);
    EXPECT_EQ(published.scalar(QStringLiteral("SELECT group_concat(GraphFolder || CustCode) FROM \"Remote Tremlogs\"")),
              live.scalar(QStringLiteral("SELECT group_concat(GraphFolder || CustCode) FROM \"Remote Tremlogs\"")));
    EXPECT_FALSE(logText().contains(QStringLiteral("4711")));
}

TEST_F(WebCase, FailedRunsAreLoggedAndShownRed)
{
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"), QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    {
        FtpServerOptions refused;
        refused.refuseLogin = true;
        FtpTestServer server(siteFolder, refused);
        useServer(server);
        Serve_Files(web);
    }
    {
        FtpServerOptions noStore;
        noStore.refuseStor = true;
        FtpTestServer server(siteFolder, noStore);
        useServer(server);
        Serve_Files(web);
    }
    Serve_Files(web);  // the server is down now
    EXPECT_EQ(web.postings, (std::vector<bool>{false, false, false}));
    EXPECT_GE(logText().count(QStringLiteral("FTP run failed")), 3);
    EXPECT_FALSE(QFile::exists(ftpScriptPath()));
}

TEST_F(WebCase, AStallingServerIsLeftAtTheTimeLimit)
{
    FtpServerOptions stall;
    stall.stall = true;
    FtpTestServer server(siteFolder, stall);
    ASSERT_TRUE(server.running());
    useServer(server);
    saveStartupSetting(FtpTimeLimitKey, QStringLiteral("2"));
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"), QStringLiteral("WE"))});
    Serve_Files(web);
    EXPECT_EQ(web.postings, std::vector<bool>{false});
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP run stopped at its time limit")));
}

} // namespace
} // namespace marrowby::test

namespace marrowby::test {
namespace {

// The script's lines as the FTP client reads them: CR LF ends, the unclosed quotes,
// mkdir lines only for the levels missing on the share.
TEST_F(WebCase, ScriptLinesAreWrittenByteForByte)
{
    saveStartupSetting(WebServerKey, QStringLiteral("web.example 2121"));
    MWFunctions::Map_Sites_Drive(web.pdfNames.emplace_back());
    const QString drive = web.pdfNames.back();
    ASSERT_FALSE(drive.isEmpty());
    FtpScript script;
    script.writeHead();
    script.writeCustomerFolder(QStringLiteral("ACME"));
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"), drive);
    QDir().mkpath(siteFolder + QStringLiteral("/ACME/Sites"));
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"), drive);
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North\\"), drive);
    QDir().mkpath(siteFolder + QStringLiteral("/ACME/Sites/North"));
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"), drive);
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"), QString());
    script.writeChangeFolder(ftpPathOf(QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North")));
    script.writeSend(QStringLiteral("D:\\Sites\\North\\WWW\\QLNSummary.CSV"));
    script.writeRootFolder();
    script.writeTail();
    MWFunctions::Unmap_Sites_Drive(drive);
    EXPECT_EQ(script.bytes(), QByteArray("prompt off\r\nopen web.example 2121\r\nAB1\r\nAB1\r\nbinary\r\n\r\n"
                                         "mkdir \"\\ACME\r\n"
                                         "mkdir \"\\ACME\\Sites\\\r\nmkdir \"\\ACME\\Sites\\North\\\r\n"
                                         "mkdir \"\\ACME\\Sites\\North\\\r\n"
                                         "mkdir \"\\ACME\\Sites\\North\\\r\n"
                                         "mkdir \"\\ACME\\Sites\\North\\\\\r\n"
                                         "cd \\\"ACME\\Sites\\North\r\n"
                                         "send \"D:\\Sites\\North\\WWW\\QLNSummary.CSV\r\n"
                                         "cd \\\r\n") +
                                  "send \"" + (Program_Folder + QStringLiteral("\\dunmere.mdb")).toUtf8() + "\r\nbye\r\n");
    saveStartupSetting(FtpUserKey, QStringLiteral("site-user"));
    saveStartupSetting(FtpPasswordKey, QStringLiteral("s3cret"));
    FtpScript own;
    own.writeHead(false);
    EXPECT_EQ(own.bytes(), QByteArray("prompt off\r\nopen web.example 2121\r\nsite-user\r\ns3cret\r\nbinary\r\n"));
    ASSERT_TRUE(own.save());
    EXPECT_EQ(QFileInfo(ftpScriptPath()).permissions() & 0x0077, QFileDevice::Permissions());  // owner-only
}

TEST(WebNames, OnlyCodesAndNamesThatCannotBreakAScriptLinePublish)
{
    for (const char *code : {"ACME", "AC-ME", "A_1"})
        EXPECT_TRUE(publishableCustCode(QString::fromLatin1(code))) << code;
    for (const char *code : {"", "AC ME", "A\"B", "A\\B", "A/B", "..", "A\tB"})
        EXPECT_FALSE(publishableCustCode(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(publishableFileName(QStringLiteral("E 1.pdf")));
    EXPECT_FALSE(publishableFileName(QStringLiteral("E\"1.pdf")));
    EXPECT_FALSE(publishableFileName(QStringLiteral("E\r1.pdf")));
    EXPECT_FALSE(publishableFileName(QStringLiteral("..")));
}

} // namespace
} // namespace marrowby::test

namespace marrowby::test {
namespace {

// The set-up: ab1 is taken as AB1 after AB-1 (message), ABCDEF (asked again), No, and an
// existing AB1 (message); an existing "ab1" does not block AB1. The set-up script runs.
TEST_F(WebCase, SiteCodeSetUpChecksStoresAndPublishes)
{
    QDir().rmdir(siteFolder);
    QDir().mkpath(share + QStringLiteral("/ZZ9"));
    // The server's home is another site's folder, so AB1's folder is made by the set-up alone.
    FtpTestServer server(share + QStringLiteral("/ZZ9"));
    ASSERT_TRUE(server.running());
    useServer(server);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")))});
    Site_Code.clear();
    QString drive;
    MWFunctions::Map_Sites_Drive(drive);
    ASSERT_FALSE(drive.isEmpty());
    testsupport::answerText(QStringLiteral("AB-1"));
    testsupport::answerButton(ui::vbOK);  // the illegal-characters message
    testsupport::answerText(QStringLiteral("ABCDEF"));
    testsupport::answerText(QStringLiteral("ab1"));
    testsupport::answerButton(ui::vbNo);
    testsupport::answerText(QStringLiteral("zz9"));
    testsupport::answerButton(ui::vbYes);
    testsupport::answerButton(ui::vbOK);  // duplicate
    testsupport::answerText(QStringLiteral("ab1"));
    testsupport::answerButton(ui::vbYes);
    EXPECT_EQ(Get_Site_Code(drive, {QStringLiteral("ab1"), QStringLiteral("ZZ9")}), QStringLiteral("AB1"));
    MWFunctions::Unmap_Sites_Drive(drive);
    QStringList titles;
    for (const ui::DialogRecord &m : testsupport::messages())
        titles << m.title + QLatin1Char('|') + m.text.left(20);
    EXPECT_EQ(titles.join(QLatin1Char('/')).toStdString(), (QStringList{"New Marrowby Setup|Please enter a SITE ", "Error!|Illegal characters u",
                                   "New Marrowby Setup|Please enter a SITE ", "New Marrowby Setup|Please enter a SITE ",
                                   "Are you sure?|You keyed: AB1", "New Marrowby Setup|Please enter a SITE ",
                                   "Are you sure?|You keyed: ZZ9", "Duplicate Site|This Marrowby site a",
                                   "New Marrowby Setup|Please enter a SITE ", "Are you sure?|You keyed: AB1"}).join(QLatin1Char('/')).toStdString());
    EXPECT_EQ(startupSetting(SiteCodeKey), QStringLiteral("AB1"));
    EXPECT_TRUE(QFileInfo(siteFolder).isDir());
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("/ZZ9/dunmere.mdb"))) << qPrintable(logText());
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP binary: ok")));
}

TEST_F(WebCase, AnEmptySiteCodeOrCancelReleasesTheShare)
{
    for (const bool cancelAtConfirm : {false, true}) {
        QString drive;
        MWFunctions::Map_Sites_Drive(drive);
        ASSERT_FALSE(drive.isEmpty());
        if (cancelAtConfirm) {
            testsupport::answerText(QStringLiteral("AB2"));
            testsupport::answerButton(ui::vbCancel);
        } else {
            testsupport::answerCancel();
        }
        EXPECT_EQ(Get_Site_Code(drive, {}), QString());
        EXPECT_EQ(platform::fs::Paths::mappedFolder(drive.at(0)), QString()) << "the share is released";
        EXPECT_EQ(startupSetting(SiteCodeKey), QString());
    }
}

} // namespace
} // namespace marrowby::test

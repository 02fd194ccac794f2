// Web publishing against the test FTP server on loopback: the runner alone, then
// whole sweeps in web mode whose script the runner carries to the server.
#include "tests/marrowby/SweepFixture.h"

#include "marrowby/MWFunctions.h"
#include "marrowby/Startup.h"
#include "marrowby/StoredLogon.h"
#include "marrowby/WebPublishing.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ftp/FtpScript.h"
#include "support/DialogCheck.h"
#include "support/FtpTestServer.h"
#include "support/SmtpTestServer.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace marrowby::test {
namespace {

using testsupport::FtpServerOptions;
using testsupport::FtpTestServer;

// Drives web publishing against a test FTP server and compares the script that was sent, the files
// the server holds and the log. Some tests hand the FTP runner a script of their own; others fill
// a call database and let Serve_Files write the script and start the runner. The view keeps the
// outcome of each sweep in order, so a test can expect success and failure over several sweeps. A
// sweep takes the server address from the startup settings, so useServer() has to come before
// Serve_Files, and a server that should answer has to live until the sweep returns.
class PostingView : public RecordingView {
public:
    std::vector<bool> postings;
    void showPostingOutcome(bool posted) override { postings.push_back(posted); }
};

// Sets up a site AB1 whose folder is seen from two sides: as a folder on the Sites share, where a
// sweep looks for what is missing, and as the home of the FTP server in the tests that pass
// siteFolder to it. Since both are one directory, what one sweep uploads is what the next finds on
// the share.
class WebCase : public SweepCase {
public:
    PostingView web;
    QString share, siteFolder;
    void SetUp() override
    {
        SweepCase::SetUp();
        // Set again for each test because the variable belongs to the whole process and
        // captureScripts() replaces it with its wrapper.
        qputenv("MARROWBY_FTP_RUNNER", FTP_RUNNER);
        share = platform::fs::Paths::root() + QStringLiteral("/share");
        siteFolder = share + QStringLiteral("/AB1");
        QDir().mkpath(siteFolder);
        saveStartupSetting(MWFunctions::SitesShareKey, share);
        Site_Code = QStringLiteral("AB1");
        Web_Services = QStringLiteral("6");
    }
    void useServer(const FtpTestServer &server)
    {
        // The address stays in the settings after the server object is gone;
        // FailedRunsAreLoggedAndShownRed counts on that for its third sweep.
        saveStartupSetting(WebServerKey, server.address());
    }
    // Runs the runner on a script; its exit status.
    int runScript(const QByteArray &script)
    {
        // The runner is given a batch file, not the script itself, and finds the script's path in
        // the -s: argument there. Both files are written first, then the runner is started
        // directly, without a sweep. The tests expect exit status 0 when no command failed and 1
        // when at least one did.
        const QString folder = platform::fs::Paths::programFolder();
        writeText(folder + QStringLiteral("/s.ftp"), script);
        writeText(folder + QStringLiteral("/s.bat"),
                  "ftp -s:\"" + (folder + QStringLiteral("/s.ftp")).toUtf8() + "\"\r\n");
        QProcess p;
        p.start(QStringLiteral(FTP_RUNNER), {folder + QStringLiteral("/s.bat")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    }
    QByteArray head(const FtpTestServer &server, const QByteArray &password = "AB1")
    {
        // Open line, user, password and binary, then the empty line that writeHead() adds by
        // default and the set-up script leaves out. User and password are both the site code, as
        // in a sweep without FTP user and password settings.
        return "prompt off\r\nopen " + server.address().toUtf8() + "\r\nAB1\r\n" + password +
               "\r\nbinary\r\n\r\n";
    }
    // Runs the runner through a wrapper that first keeps a copy of each script it is
    // given, with the script's permissions, in the folder "captured".
    QString captureScripts()
    {
        const QString captured = platform::fs::Paths::root() + QStringLiteral("/captured");
        const QString wrapper = platform::fs::Paths::root() + QStringLiteral("/capture.sh");
        QDir().mkpath(captured);
        // Copies are numbered by the .ftp files already there, so the first run gives 0.ftp and
        // 0.mode, the second 1.ftp and 1.mode; the .mode names do not match the grep and leave the
        // count alone. The copy is needed because a sweep deletes its script afterwards. exec puts
        // the runner in the shell's place, so its exit status reaches the sweep unchanged.
        writeText(wrapper, "#!/bin/sh\n"
                           "n=$(ls \"$CAPTURED\" | grep -c ftp)\n"
                           "cp \"$(dirname \"$1\")/sendpdf.ftp\" \"$CAPTURED/$n.ftp\"\n"
                           "stat -c %a \"$(dirname \"$1\")/sendpdf.ftp\" > \"$CAPTURED/$n.mode\"\n"
                           "exec \"$RUNNER\" \"$@\"\n");
        QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("CAPTURED", captured.toUtf8());
        qputenv("RUNNER", FTP_RUNNER);
        qputenv("MARROWBY_FTP_RUNNER", wrapper.toUtf8());
        return captured;
    }
    // Every file below folder, with its path from there, in name order.
    static QStringList treeOf(const QString &folder)
    {
        // Hidden files are listed so that a leftover temporary would show. Folders are not: an
        // empty folder leaves no trace here, and a test that cares has to ask for it with isDir().
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // The iterator promises no order. The sort is by character code, so ACME/... comes before
        // dunmere.mdb.
        files.sort();
        return files;
    }
    // The rows of every table of a database, each column but UnlockCode.
    static QStringList rowsBesidesUnlockCodes(const QString &path)
    {
        platform::db::Database db;
        EXPECT_TRUE(db.openReadOnly(path));
        QStringList rows;
        for (const QString &table : db.tableNames()) {
            // The bare names read the values, the quoted ones go into the SQL, where a name may
            // hold a space, as the table Remote Tremlogs does.
            QStringList names, columns;
            for (const QString &c : db.fieldNames(table))
                if (c.compare(QStringLiteral("UnlockCode"), Qt::CaseInsensitive) != 0)
                    names << c, columns << platform::db::quoteIdentifier(c);
            // Both texts go in with one arg() call, so a %2 inside a column name would not be
            // taken for the second place marker. The rowid order makes the lists of two copies
            // comparable row by row.
            auto rs = db.openSelect(
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                    .arg(columns.join(QLatin1Char(',')), platform::db::quoteIdentifier(table)));
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                QStringList values;
                for (const QString &name : names)
                    values << rs.text(name);
                rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};

TEST(FtpScriptWords, QuotesGroupAndAnUnclosedQuoteRunsToTheEnd)
{
    using platform::ftp::wordsOf;
    // A quote does not start a new word: the backslash before it and the text after it join into
    // \ACME\Sites\North. Without a closing quote the word takes the rest of the line, spaces
    // included, and the send and mkdir lines of the scripts below rely on that.
    EXPECT_EQ(wordsOf(QStringLiteral("cd \\\"ACME\\Sites\\North")),
              (QStringList{QStringLiteral("cd"), QStringLiteral("\\ACME\\Sites\\North")}));
    EXPECT_EQ(wordsOf(QStringLiteral("send \"C:\\a b\\x.pdf")),
              (QStringList{QStringLiteral("send"), QStringLiteral("C:\\a b\\x.pdf")}));
    EXPECT_EQ(wordsOf(QStringLiteral("mkdir \"a b\" c")),
              (QStringList{QStringLiteral("mkdir"), QStringLiteral("a b"), QStringLiteral("c")}));
    QStringList folder;
    // A leading backslash starts from the root, so the current folder X is dropped, and the one at
    // the end adds no empty level. A path without a leading one is added to X. A path with .. is
    // refused, even where it would stay below the root, as \A\..\B does.
    EXPECT_TRUE(platform::ftp::remoteFolderOf({QStringLiteral("X")},
                                              QStringLiteral("\\ACME\\Sites\\"), folder));
    EXPECT_EQ(folder, (QStringList{QStringLiteral("ACME"), QStringLiteral("Sites")}));
    EXPECT_TRUE(platform::ftp::remoteFolderOf({QStringLiteral("X")}, QStringLiteral("Y"), folder));
    EXPECT_EQ(folder, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_FALSE(platform::ftp::remoteFolderOf({}, QStringLiteral("\\A\\..\\B"), folder));
    EXPECT_EQ(platform::ftp::scriptOfBatch("ftp -s:\"C:\\Marrowby\\sendpdf.ftp\"\r\n"),
              QStringLiteral("C:\\Marrowby\\sendpdf.ftp"));
    EXPECT_EQ(platform::ftp::scriptOfBatch("del *.*"), QString());
}

TEST_F(WebCase, RunnerCarriesEveryCommandAndFailsOnlyOnAFailedOne)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    // C: in a script stands for the test's root folder, so C:\R\Report 1.pdf is the file written
    // here.
    const QString local = platform::fs::Paths::root() + QStringLiteral("/R");
    writeText(local + QStringLiteral("/Report 1.pdf"), "pdf");
    writeText(siteFolder + QStringLiteral("/ACME/Sites/OLD.PDF"), "old");
    // Deleted later as KEEP.PDF: the name on the server is found whatever its letter case.
    writeText(siteFolder + QStringLiteral("/ACME/Sites/keep.pdf"), "keep");
    const QByteArray body =
        "mkdir \"\\ACME\r\nmkdir \"\\ACME\\Sites\\North\\\r\ncd \\\"ACME\\Sites\r\n"
        "send \"C:\\R\\Report 1.pdf\r\ndelete OLD.PDF\r\ndelete KEEP.PDF\r\ncd North\r\n"
        "send \"C:\\R\\Report 1.pdf\r\ncd \\\r\nbye\r\n";
    EXPECT_EQ(runScript(head(server) + body), 0);
    EXPECT_EQ(filesIn(siteFolder + QStringLiteral("/ACME/Sites")),
              QStringList{QStringLiteral("Report 1.pdf")});
    EXPECT_EQ(fileBytes(siteFolder + QStringLiteral("/ACME/Sites/North/Report 1.pdf")),
              QByteArray("pdf"));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP delete KEEP.PDF: ok")));
    EXPECT_FALSE(logText().contains(QStringLiteral("AB1"))); // user name and password shown as ****

    // One unknown command, a ".." and a missing delete: each reported, the rest still done.
    EXPECT_EQ(runScript(head(server) +
                        "!sh -c id\r\ncd \\\"..\\x\r\ndelete NONE.PDF\r\nmkdir \"\\B\r\nbye\r\n"),
              1);
    // \B is a path from the root, so it is made even though the cd before it failed.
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
    // The refused login leaves the runner without a connection, so the mkdir is reported as not
    // connected instead of being tried, and the exit status is 1.
    EXPECT_EQ(runScript(head(server, "Secret9") + "mkdir \"\\A\r\nbye\r\n"), 1);
    EXPECT_FALSE(QFileInfo(siteFolder + QStringLiteral("/A")).exists());
    EXPECT_FALSE(logText().contains(QStringLiteral("Secret9")));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP mkdir \"\\A: FAILED: not connected")));
}

// TLS as the setting asks: "try" takes it when the server offers it (a server that
// refuses plain logins proves it), "require" refuses a server without it.
TEST_F(WebCase, RunnerUsesExplicitTlsWhenTheServerOffersIt)
{
    QTemporaryDir certs;
    ASSERT_TRUE(testsupport::makeLoopbackCertificate(certs.path()));
    const QString cert = certs.filePath(QStringLiteral("cert.pem"));
    const struct {
        const char *name;
        bool offered;
        const char *mode;
        bool posted;
    } cases[] = {
        {"offered, tried", true, "try", true},
        {"offered, required", true, "require", true},
        {"not offered, tried", false, "try", true},
        {"not offered, required", false, "require", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is the proof of a posted run, so one left by the case before would hide a
        // failure.
        QDir(siteFolder + QStringLiteral("/T")).removeRecursively();
        FtpServerOptions options;
        if (c.offered) {
            options.tlsCert = cert;
            options.tlsKey = certs.filePath(QStringLiteral("key.pem"));
            options.tlsRequired = true; // a plain login is refused
        }
        FtpTestServer server(siteFolder, options);
        ASSERT_TRUE(server.running());
        const QString folder = platform::fs::Paths::programFolder();
        writeText(folder + QStringLiteral("/s.ftp"), head(server) + "mkdir \"\\T\r\nbye\r\n");
        writeText(folder + QStringLiteral("/s.bat"),
                  "ftp -s:\"" + (folder + QStringLiteral("/s.ftp")).toUtf8() + "\"");
        QProcess p;
        // The server's own certificate is passed as the authority, since no public one vouches for
        // a certificate made for loopback. The cases without TLS get the same arguments, so they
        // differ in the server and the mode alone.
        p.start(QStringLiteral(FTP_RUNNER),
                {folder + QStringLiteral("/s.bat"), QStringLiteral("--tls"),
                 QString::fromLatin1(c.mode), QStringLiteral("--ca-file"), cert});
        ASSERT_TRUE(p.waitForFinished(30000));
        // Exit status and folder are held against one flag: TLS that is required but not offered
        // must fail the run and also leave the server without the folder.
        EXPECT_EQ(p.exitCode() == 0, c.posted) << qPrintable(logText());
        EXPECT_EQ(QFileInfo(siteFolder + QStringLiteral("/T")).isDir(), c.posted);
    }
}

// Two sweeps of one web location: the first makes the server's folders and sends the
// summary, the second sends the reports; an orphan on the server goes under a name in
// other letter case; the published call database has every unlock code blanked. The
// scripts of both sweeps and the batch file byte for byte, and the server's tree after
// each sweep.
TEST_F(WebCase, TheFirstSweepPublishesTheFolderItsReportsTheSummaryAndTheBlankedDatabase)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    useServer(server);
    const QString captured = captureScripts();
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE")),
                   location(windowsFolder(QStringLiteral("BAD")), QStringLiteral("AC ME"),
                            QStringLiteral("WE")),
                   location(windowsFolder(QStringLiteral("MAILONLY")), QStringLiteral("ACME"),
                            QStringLiteral("E"))},
                  {Customer(QStringLiteral("ACME"))});
    {
        // The codes are set in the live file so that the blanking has something to remove; the
        // checks at the end look for them in the published copy, in the live file and in the log.
        platform::db::Database db;
        ASSERT_TRUE(db.open(calldb::databasePath(), false));
        ASSERT_TRUE(
            db.execute(QStringLiteral("UPDATE \"Remote Tremlogs\" SET UnlockCode = '4711'")));
    }
    const QByteArray head = this->head(server);
    const QByteArray tail =
        "send \"C:\\Quillon\\dunmere.mdb\r\nbye\r\n"; // stored form, as every local path

    Serve_Files(web);
    const QString server1 = siteFolder + QStringLiteral("/ACME/SITES/NORTH");
    // The two levels below \ACME get their mkdir lines because the share lacks them; the
    // customer's own line is written in the second sweep as well, when its folder exists.
    EXPECT_EQ(fileBytes(captured + QStringLiteral("/0.ftp")),
              head +
                  "mkdir \"\\ACME\r\n"
                  "mkdir \"\\ACME\\SITES\\\r\nmkdir \"\\ACME\\SITES\\NORTH\\\r\n"
                  "cd \\\"ACME\\SITES\\NORTH\r\n"
                  "send \"C:\\SITES\\NORTH\\WWW\\QLNSummary.CSV\r\n"
                  "send \"C:\\SITES\\NORTH\\WWW\\E1.pdf\r\n" // the folder is new: all of it goes
                  "cd \\\r\n"
                  "cd \\\r\n" // BAD: not published
                  "cd \\\r\n" // MAILONLY: no web location
                  + tail);
    EXPECT_EQ(fileBytes(captured + QStringLiteral("/0.mode")), "600\n")
        << "owner-only while it exists";
    EXPECT_EQ(treeOf(siteFolder), (QStringList{"ACME/SITES/NORTH/E1.pdf",
                                               "ACME/SITES/NORTH/QLNSummary.CSV", "dunmere.mdb"}));
    EXPECT_EQ(fileBytes(server1 + QStringLiteral("/QLNSummary.CSV")),
              fileBytes(local + QStringLiteral("/WWW/QLNSummary.CSV")));
    EXPECT_TRUE(fileBytes(server1 + QStringLiteral("/E1.pdf")) ==
                fileBytes(local + QStringLiteral("/WWW/E1.pdf")));
    EXPECT_EQ(web.postings, std::vector<bool>{true}) << qPrintable(logText());
    EXPECT_EQ(web.statuses.mid(web.statuses.size() - 2),
              (QStringList{"Folders remaining = 0", "Working - Posting to Web Server"}));
    // The script holds the logon and is deleted after the run; the batch file has just the
    // script's path and stays.
    EXPECT_FALSE(QFile::exists(ftpScriptPath()));
    EXPECT_EQ(
        fileBytes(ftpBatchPath()),
        "ftp -s:\"" +
            platform::fs::Paths::join(Program_Folder, QStringLiteral("sendpdf.ftp")).toUtf8() +
            "\"\r\n");
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Location not published, its customer code cannot name a server folder")));
    // The call database's line names it in the stored form of the other local paths.
    EXPECT_TRUE(logText().contains("FTP send \"C:\\Quillon\\dunmere.mdb: ok"))
        << qPrintable(logText());
    EXPECT_FALSE(logText().contains(platform::fs::Paths::root())) << qPrintable(logText());

    // No local report has this name, which makes it an orphan on the server. The script asks for
    // GONE.PDF, so the deletion also shows that letter case does not matter.
    writeText(server1 + QStringLiteral("/gone.pdf"), "x");
    Serve_Files(web);
    // The folders now exist, so of the mkdir lines just the customer's is left. E1.pdf has its
    // full size on the server and is not sent again.
    EXPECT_EQ(
        fileBytes(captured + QStringLiteral("/1.ftp")),
        head +
            "mkdir \"\\ACME\r\n"
            "cd \\\"ACME\\SITES\\NORTH\r\n"
            "send \"C:\\SITES\\NORTH\\WWW\\QLNSummary.CSV\r\n" // once, by the sweep's own line
            "delete GONE.PDF\r\n"                              // E1.pdf is there whole
            "cd \\\r\ncd \\\r\ncd \\\r\n" +
            tail);
    EXPECT_EQ(treeOf(siteFolder), (QStringList{"ACME/SITES/NORTH/E1.pdf",
                                               "ACME/SITES/NORTH/QLNSummary.CSV", "dunmere.mdb"}));
    EXPECT_EQ(fileBytes(server1 + QStringLiteral("/E1.pdf")),
              fileBytes(local + QStringLiteral("/WWW/E1.pdf")));
    EXPECT_EQ(web.postings, (std::vector<bool>{true, true}));
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP delete GONE.PDF: ok")));

    platform::db::Database published;
    ASSERT_TRUE(published.openReadOnly(siteFolder + QStringLiteral("/dunmere.mdb")));
    // An SQL comparison with null is not true, so a null code would pass here as well as an empty
    // one.
    EXPECT_EQ(published
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE UnlockCode <> ''"))
                  .toInt(),
              0);
    published.close();
    const QStringList liveRows = rowsBesidesUnlockCodes(calldb::databasePath());
    EXPECT_EQ(rowsBesidesUnlockCodes(siteFolder + QStringLiteral("/dunmere.mdb")), liveRows)
        << "every other field as live";
    // Three locations and one customer make at least 4 rows; without this check two empty lists
    // would count as equal.
    EXPECT_GE(liveRows.size(), 4);
    platform::db::Database live;
    ASSERT_TRUE(live.openReadOnly(calldb::databasePath()));
    EXPECT_EQ(live.scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM \"Remote Tremlogs\" WHERE UnlockCode = '4711'"))
                  .toInt(),
              3)
        << "the live file keeps its codes";
    EXPECT_FALSE(logText().contains(QStringLiteral("4711")));
    EXPECT_EQ(QDir(platform::fs::Paths::workFolder())
                  .entryList({QStringLiteral("dunmere-publish-*")}, QDir::Files),
              QStringList{})
        << "the published copy is removed";
}

// A share that cannot be mapped in web mode: the sweep's own lines are written and run.
TEST_F(WebCase, WithoutTheShareTheScriptHoldsOnlyTheSweepsOwnLines)
{
    FtpTestServer server(siteFolder);
    ASSERT_TRUE(server.running());
    useServer(server);
    // No such folder exists, so the share cannot be mapped and the sweep cannot tell what the
    // server lacks.
    saveStartupSetting(MWFunctions::SitesShareKey, share + QStringLiteral("-unreachable"));
    const QString captured = captureScripts();
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    // The script below neither sends nor deletes this file and has no mkdir for SITES or NORTH, as
    // those lines depend on what is found on the share.
    writeText(local + QStringLiteral("/WWW/OLD.pdf"), "an orphan");
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    Serve_Files(web);
    EXPECT_EQ(fileBytes(captured + QStringLiteral("/0.ftp")),
              head(server) + "mkdir \"\\ACME\r\ncd \\\"ACME\\SITES\\NORTH\r\n"
                             "send \"C:\\SITES\\NORTH\\WWW\\QLNSummary.CSV\r\ncd \\\r\n"
                             "send \"C:\\Quillon\\dunmere.mdb\r\nbye\r\n");
    EXPECT_EQ(web.postings, std::vector<bool>{false}) << "the cd into a folder never made fails";
    EXPECT_TRUE(QFileInfo(siteFolder + QStringLiteral("/ACME")).isDir());
    EXPECT_EQ(treeOf(siteFolder), QStringList{QStringLiteral("dunmere.mdb")})
        << "after a failed cd nothing is sent into the wrong folder";
    EXPECT_TRUE(logText().contains(
        QStringLiteral("FTP send \"C:\\SITES\\NORTH\\WWW\\QLNSummary.CSV: FAILED: no current "
                       "folder, the last cd failed")));
}

TEST_F(WebCase, FailedRunsAreLoggedAndShownRed)
{
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    {
        // The braces end each server before the next one starts, and after the second block
        // nothing listens at the saved address.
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
    Serve_Files(web); // the server is down now
    EXPECT_EQ(web.postings, (std::vector<bool>{false, false, false}));
    EXPECT_GE(logText().count(QStringLiteral("FTP run failed")), 3);
    EXPECT_FALSE(QFile::exists(ftpScriptPath()));
}

// A server that cannot be reached fails at its open line, and no later line tries it.
TEST_F(WebCase, AServerThatCannotBeReachedFailsAtTheOpenLine)
{
    int port = 0;
    {
        // A server that ran and stopped gives a port on which nothing should be listening; a fixed
        // number could belong to another program.
        FtpTestServer gone(siteFolder);
        ASSERT_TRUE(gone.running());
        port = gone.port();
    }
    const QByteArray address = QByteArrayLiteral("127.0.0.1 ") + QByteArray::number(port);
    EXPECT_EQ(runScript("prompt off\r\nopen " + address +
                        "\r\nAB1\r\nAB1\r\nbinary\r\nmkdir \"\\A\r\nbye\r\n"),
              1);
    const QString log = logText();
    EXPECT_FALSE(log.contains(QStringLiteral("FTP open %1: ok").arg(QString::fromLatin1(address))))
        << qPrintable(log);
    EXPECT_TRUE(
        log.contains(QStringLiteral("FTP open %1: FAILED: ").arg(QString::fromLatin1(address))))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("FTP mkdir \"\\A: FAILED: not connected")));
    EXPECT_FALSE(log.contains(QStringLiteral("FTP ****: ok"))) << "no login line either";
    // Nothing was connected: no line says a transfer mode was set or a session ended.
    for (const char *notDone : {"FTP binary", "FTP bye"}) {
        EXPECT_FALSE(log.contains(QStringLiteral("%1: ok").arg(notDone))) << qPrintable(log);
        EXPECT_TRUE(log.contains(QStringLiteral("%1: FAILED: not connected").arg(notDone)));
    }
}

// A server whose disk fills up in the middle of a run: the upload it cut is not left
// under the report's name and the run is failed; once there is room the next run sends
// what the server lacks, by name and size, so a copy cut by an older run is replaced.
TEST_F(WebCase, AnUploadCutByAFullServerDiskIsNotLeftAndIsSentWhenThereIsRoom)
{
    const QString local = makeFolder(QStringLiteral("NORTH"));
    const QStringList reports{QStringLiteral("E01.pdf"), QStringLiteral("E02.pdf"),
                              QStringLiteral("E03.pdf")};
    for (int n = 1; n <= 3; ++n)
        writeWaveform(local, QStringLiteral("E0%1.VXZ").arg(n), n);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    const QString onServer = siteFolder + QStringLiteral("/ACME/SITES/NORTH");
    QDir().mkpath(onServer); // published before
    {
        FtpServerOptions full;
        // 120 * 1024 = 122880 bytes, too little for the three reports and the summary together, so
        // an upload is cut.
        full.quota = 120 * 1024;
        FtpTestServer server(siteFolder, full);
        ASSERT_TRUE(server.running());
        useServer(server);
        Serve_Files(web);
    }
    EXPECT_EQ(web.postings, std::vector<bool>{false});
    // 426 is the FTP reply for a transfer broken off after it began.
    EXPECT_TRUE(logText().contains(QStringLiteral("426"))) << qPrintable(logText());
    const QStringList kept = filesIn(onServer);
    EXPECT_LT(kept.size(), 4) << "the disk filled up";
    // Which files fit depends on their sizes, so the test does not fix the number. A file that was
    // kept must have a known name, which rules out temporary names, and must equal the local one
    // byte for byte.
    for (const QString &name : kept) {
        EXPECT_TRUE(reports.contains(name) || name == QLatin1String("QLNSummary.CSV"))
            << qPrintable(name);
        EXPECT_TRUE(fileBytes(onServer + QLatin1Char('/') + name) ==
                    fileBytes(local + QStringLiteral("/WWW/") + name))
            << qPrintable(name) << " whole or absent";
    }

    // Puts a cut copy of 8192 bytes under the report's real name. Its size differs from the local
    // file's, which is what shows the next sweep that it has to be sent again.
    writeText(onServer + QStringLiteral("/E01.pdf"),
              fileBytes(local + QStringLiteral("/WWW/E01.pdf")).left(8192));
    {
        FtpTestServer server(siteFolder);
        ASSERT_TRUE(server.running());
        useServer(server);
        Serve_Files(web);
    }
    EXPECT_EQ(web.postings, (std::vector<bool>{false, true})) << qPrintable(logText());
    EXPECT_EQ(filesIn(onServer),
              (QStringList{QStringLiteral("E01.pdf"), QStringLiteral("E02.pdf"),
                           QStringLiteral("E03.pdf"), QStringLiteral("QLNSummary.CSV")}));
    for (const QString &name : reports)
        EXPECT_TRUE(fileBytes(onServer + QLatin1Char('/') + name) ==
                    fileBytes(local + QStringLiteral("/WWW/") + name))
            << qPrintable(name);
}

// A report made again (another event copied over its file) in a sweep whose run fails
// is sent by the next run that can, even when the server's old copy has its size: a
// failed run is remembered, a size is not proof of the same report.
TEST_F(WebCase, AReportRemadeInAFailedRunIsSentByTheNextWhateverItsSize)
{
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE"))},
                  {Customer(QStringLiteral("ACME"))});
    const QString onServer = siteFolder + QStringLiteral("/ACME/SITES/NORTH/E1.pdf");
    const QString report = local + QStringLiteral("/WWW/E1.pdf");
    // A server for one sweep: it stops when the lambda returns, and the next call saves a new
    // address. A failed ASSERT leaves just the lambda, not the test.
    const auto sweepWith = [this](const FtpServerOptions &options) {
        FtpTestServer server(siteFolder, options);
        ASSERT_TRUE(server.running());
        useServer(server);
        Serve_Files(web);
    };
    sweepWith({});
    ASSERT_TRUE(fileBytes(onServer) == fileBytes(report));

    writeWaveform(local, QStringLiteral("E1.VXZ"), 2);
    FtpServerOptions refusing;
    // The upload itself goes through under a temporary name, but the rename to E1.pdf is refused,
    // so the run fails with the old copy in place.
    refusing.refuseRename = true;
    sweepWith(refusing);
    const QByteArray remade = fileBytes(report);
    QByteArray old = fileBytes(onServer);
    ASSERT_FALSE(old == remade) << "the failed run leaves the old copy";
    // Cut or filled with spaces to the new report's length. With name and size equal, a comparison
    // by size would take the server's copy as current; the remembered failure has to force the
    // upload.
    old.resize(remade.size(), ' '); // two reports of one size
    writeText(onServer, old);

    sweepWith({});
    EXPECT_TRUE(fileBytes(onServer) == remade);
    EXPECT_EQ(web.postings, (std::vector<bool>{true, false, true})) << qPrintable(logText());
}

// A file sent again over the server's copy: the old copy leaves only once the new one
// stands under its name, whatever the server refuses or cuts; nothing else is left
// behind. Servers that rename onto no existing name (as on some systems) still take it,
// also past an old copy that a killed run left aside.
TEST_F(WebCase, ASentFileReplacesTheServersCopyOnlyOnceItStandsUnderItsName)
{
    const QByteArray fresh(64 * 1024, 'n'), old("old summary\r\n"), leftAside("older\r\n");
    writeText(platform::fs::Paths::root() + QStringLiteral("/R/QLNSummary.CSV"), fresh);
    const QString onServer = siteFolder + QStringLiteral("/ACME/QLNSummary.CSV");
    // The name under which the runner parks the old copy while the new one takes its place. A file
    // already there, left by an earlier run, must not block that and must be gone at the end.
    const QString aside = siteFolder + QStringLiteral("/ACME/") +
                          platform::ftp::asideNameOf(QStringLiteral("QLNSummary.CSV"));
    enum Server { RefusesRenames, KeepsNames, RefusesTheNewCopy, CutsHalfWay, CutsAndRefuses };
    const struct {
        const char *name;
        Server server;
        bool oldCopy, leftAside, sent;
    } cases[] = {
        {"every rename refused", RefusesRenames, true, false, false},
        {"every rename refused, no copy yet", RefusesRenames, false, false, false},
        {"renames onto an existing name refused", KeepsNames, true, false, true},
        {"the same, an older copy left aside", KeepsNames, true, true, true},
        {"the old copy goes aside, the new one is refused its name", RefusesTheNewCopy, true, false,
         false},
        {"data line cut half way", CutsHalfWay, true, false, false},
        {"data line cut half way, renames refused", CutsAndRefuses, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(siteFolder).removeRecursively();
        QDir().mkpath(siteFolder + QStringLiteral("/ACME"));
        if (c.oldCopy)
            writeText(onServer, old);
        if (c.leftAside)
            writeText(aside, leftAside);
        FtpServerOptions options;
        options.refuseRename = c.server == RefusesRenames || c.server == CutsAndRefuses;
        options.renameKeepsNames = c.server == KeepsNames;
        // Renames from the temporary .part name are refused, others work. The old copy can then be
        // moved aside but the new one cannot take its place, and the runner has to put the old one
        // back.
        if (c.server == RefusesTheNewCopy)
            options.refuseRenameFrom = QStringLiteral(".part");
        if (c.server == CutsHalfWay || c.server == CutsAndRefuses)
            options.cutStoresAt = fresh.size() / 2;
        FtpTestServer server(siteFolder, options);
        ASSERT_TRUE(server.running());
        EXPECT_EQ(runScript(head(server) + "cd \\ACME\r\nsend \"C:\\R\\QLNSummary.CSV\r\nbye\r\n"),
                  c.sent ? 0 : 1)
            << qPrintable(logText());
        // Three results are possible: the new file alone, the old file alone, or an empty folder
        // when there was no copy to begin with and the upload failed. A .part file or a copy left
        // aside would lengthen the joined list.
        EXPECT_EQ(filesIn(siteFolder + QStringLiteral("/ACME")).join(u' ').toStdString(),
                  c.sent || c.oldCopy ? "QLNSummary.CSV" : "")
            << "no temporary and no copy aside stay";
        if (c.sent || c.oldCopy) {
            EXPECT_TRUE(fileBytes(onServer) == (c.sent ? fresh : old)) << "whole, old or new";
        }
    }
}

// While mail is down a report waits for its alarm without a local file (it is made
// again for the alarm's next attempt); its server copy stays until the new one replaces
// it, so the published summary never names a report the server lacks.
TEST_F(WebCase, AReportWaitingForItsAlarmKeepsItsServerCopy)
{
    // Starts a mail server and stores its address, Base64 encoded, with an empty user name and
    // password. The caller owns the server, and resetting the pointer stops it, which is how mail
    // goes down below.
    auto useMailServer = [](const testsupport::SmtpServerOptions &options) {
        auto server = std::make_unique<testsupport::SmtpTestServer>(options);
        EXPECT_TRUE(server->running());
        EXPECT_TRUE(
            Scramble_Logon(MWFunctions::Base64Encode(server->address()), QString(), QString()));
        return server;
    };
    saveStartupSetting(QStringLiteral("Mail Reply"), QStringLiteral("alarms@site.test"));
    FtpTestServer ftp(siteFolder);
    ASSERT_TRUE(ftp.running());
    useServer(ftp);
    const QString local = makeFolder(QStringLiteral("NORTH"));
    writeWaveform(local, QStringLiteral("E1.VXZ"), 1);
    writeWaveform(local, QStringLiteral("E2.VXZ"), 2);
    writeDatabase(
        {location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                  QStringLiteral("WE"), QStringLiteral("0"))},
        {Customer(QStringLiteral("ACME"), QStringLiteral("Acme"), QStringLiteral("one@a.test"))});
    const QString onServer = siteFolder + QStringLiteral("/ACME/SITES/NORTH");

    testsupport::SmtpServerOptions silent;
    silent.silent = true;
    auto mail = useMailServer(silent);
    Serve_Files(web); // E1's alarm is not answered, E2's waits with its report, which is published
    ASSERT_EQ(filesIn(onServer),
              (QStringList{QStringLiteral("E2.pdf"), QStringLiteral("QLNSummary.CSV")}));
    const QByteArray published = fileBytes(onServer + QStringLiteral("/E2.pdf"));

    mail.reset(); // mail down: both alarms fail and both reports go
    Serve_Files(web);
    EXPECT_EQ(filesIn(local + QStringLiteral("/WWW")),
              QStringList{QStringLiteral("QLNSummary.CSV")});
    // An orphan would be deleted at this point, as GONE.PDF is in the test of two sweeps. E2.pdf
    // has no local file either, but its alarm is still waiting, so the server's copy stays.
    EXPECT_EQ(filesIn(onServer),
              (QStringList{QStringLiteral("E2.pdf"), QStringLiteral("QLNSummary.CSV")}));
    EXPECT_TRUE(fileBytes(onServer + QStringLiteral("/E2.pdf")) == published);
    EXPECT_TRUE(fileBytes(onServer + QStringLiteral("/QLNSummary.CSV")).contains("E2.pdf"));

    // The new server may have another address, so it is stored again. Both alarms go out now and
    // both reports are made again, so the server's copies must match the new local ones.
    mail = useMailServer({});
    Serve_Files(web);
    EXPECT_EQ(mail->messages().size(), 2);
    for (const QString &name : {QStringLiteral("E1.pdf"), QStringLiteral("E2.pdf")})
        EXPECT_TRUE(fileBytes(onServer + QLatin1Char('/') + name) ==
                    fileBytes(local + QStringLiteral("/WWW/") + name))
            << qPrintable(name);
    EXPECT_EQ(web.postings, (std::vector<bool>{true, true, true})) << qPrintable(logText());
}

TEST_F(WebCase, AStallingServerIsLeftAtTheTimeLimit)
{
    FtpServerOptions stall;
    stall.stall = true;
    FtpTestServer server(siteFolder, stall);
    ASSERT_TRUE(server.running());
    useServer(server);
    // A low limit keeps the test short. No report or local folder is set up, because the run
    // stalls whatever the script holds.
    saveStartupSetting(FtpTimeLimitKey, QStringLiteral("2"));
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")), QStringLiteral("ACME"),
                            QStringLiteral("WE"))});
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
    // Map_Sites_Drive writes the drive it mapped into its argument; a new last item of pdfNames
    // serves as the place for it and is read back on the next line.
    MWFunctions::Map_Sites_Drive(web.pdfNames.emplace_back());
    const QString drive = web.pdfNames.back();
    ASSERT_FALSE(drive.isEmpty());
    FtpScript script;
    script.writeHead();
    script.writeCustomerFolder(QStringLiteral("ACME"));
    // Five calls with the share in different states. With nothing there, Sites and North get a
    // mkdir; with Sites there, North does; the trailing backslash gives North and one more line
    // that ends in two backslashes; with North there no line is written, and none for an empty
    // drive, which stands for a share that is not mapped.
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"),
                            drive);
    QDir().mkpath(siteFolder + QStringLiteral("/ACME/Sites"));
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"),
                            drive);
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North\\"),
                            drive);
    QDir().mkpath(siteFolder + QStringLiteral("/ACME/Sites/North"));
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"),
                            drive);
    Make_Location_On_Server(script, QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North"),
                            QString());
    // ftpPathOf puts the customer code in place of the drive: D:\Sites\North becomes
    // ACME\Sites\North on the server. The send line keeps the local path with its drive.
    script.writeChangeFolder(ftpPathOf(QStringLiteral("ACME"), QStringLiteral("D:\\Sites\\North")));
    script.writeSend(QStringLiteral("D:\\Sites\\North\\WWW\\QLNSummary.CSV"));
    script.writeRootFolder();
    script.writeTail();
    MWFunctions::Unmap_Sites_Drive(drive);
    EXPECT_EQ(script.bytes(),
              QByteArray("prompt off\r\nopen web.example 2121\r\nAB1\r\nAB1\r\nbinary\r\n\r\n"
                         "mkdir \"\\ACME\r\n"
                         "mkdir \"\\ACME\\Sites\\\r\nmkdir \"\\ACME\\Sites\\North\\\r\n"
                         "mkdir \"\\ACME\\Sites\\North\\\r\n"
                         "mkdir \"\\ACME\\Sites\\North\\\r\n"
                         "mkdir \"\\ACME\\Sites\\North\\\\\r\n"
                         "cd \\\"ACME\\Sites\\North\r\n"
                         "send \"D:\\Sites\\North\\WWW\\QLNSummary.CSV\r\n"
                         "cd \\\r\n") +
                  "send \"C:\\Quillon\\dunmere.mdb\r\nbye\r\n");
    saveStartupSetting(FtpUserKey, QStringLiteral("site-user"));
    saveStartupSetting(FtpPasswordKey, QStringLiteral("s3cret"));
    FtpScript own;
    // false leaves out the empty line after binary, which is the form of the set-up script. User
    // and password now come from the two settings, not from the site code.
    own.writeHead(false);
    EXPECT_EQ(
        own.bytes(),
        QByteArray("prompt off\r\nopen web.example 2121\r\nsite-user\r\ns3cret\r\nbinary\r\n"));
    ASSERT_TRUE(own.save());
    // In Qt's permission flags 0x0070 is the group and 0x0007 the others; both must be empty.
    EXPECT_EQ(QFileInfo(ftpScriptPath()).permissions() & 0x0077,
              QFileDevice::Permissions()); // owner-only
}

TEST(WebNames, OnlyCodesAndNamesThatCannotBreakAScriptLinePublish)
{
    for (const char *code : {"ACME", "AC-ME", "A_1"})
        EXPECT_TRUE(publishableCustCode(QString::fromLatin1(code))) << code;
    // A quote would open or close a quoted word, a slash or backslash would add a folder level,
    // and .. would climb out of the folder. A space is refused in a code but allowed in a file
    // name.
    for (const char *code : {"", "AC ME", "A\"B", "A\\B", "A/B", "..", "A\tB"})
        EXPECT_FALSE(publishableCustCode(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(publishableFileName(QStringLiteral("E 1.pdf")));
    EXPECT_FALSE(publishableFileName(QStringLiteral("E\"1.pdf")));
    // A CR would end the script line early, and the rest of the name would be read as a command.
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
    // SetUp made this folder; it is removed so that its presence at the end proves that the set-up
    // made it.
    QDir().rmdir(siteFolder);
    QDir().mkpath(share + QStringLiteral("/ZZ9"));
    // The server's home is another site's folder, so AB1's folder is made by the set-up alone.
    FtpTestServer server(share + QStringLiteral("/ZZ9"));
    ASSERT_TRUE(server.running());
    useServer(server);
    const QString captured = captureScripts();
    writeDatabase({location(windowsFolder(QStringLiteral("NORTH")))});
    Site_Code.clear();
    QString drive;
    MWFunctions::Map_Sites_Drive(drive);
    ASSERT_FALSE(drive.isEmpty());
    // The answers are queued before the call and used up in the order the dialogs appear, so one
    // dialog more or fewer shifts all that follow.
    testsupport::answerText(QStringLiteral("AB-1"));
    testsupport::answerButton(platform::dialogs::vbOK); // the illegal-characters message
    // ABCDEF is turned down without a message and the code is asked for again, so two prompts
    // follow each other in the list of titles.
    testsupport::answerText(QStringLiteral("ABCDEF"));
    testsupport::answerText(QStringLiteral("ab1"));
    testsupport::answerButton(platform::dialogs::vbNo);
    testsupport::answerText(QStringLiteral("zz9"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK); // duplicate
    testsupport::answerText(QStringLiteral("ab1"));
    testsupport::answerButton(platform::dialogs::vbYes);
    // Keyed codes are turned to upper case and then compared exactly: zz9 becomes ZZ9 and is a
    // duplicate, ab1 becomes AB1 and differs from the listed ab1.
    EXPECT_EQ(Get_Site_Code(drive, {QStringLiteral("ab1"), QStringLiteral("ZZ9")}),
              QStringLiteral("AB1"));
    MWFunctions::Unmap_Sites_Drive(drive);
    QStringList titles;
    for (const platform::dialogs::DialogRecord &m : testsupport::messages())
        titles << m.title + QLatin1Char('|') + m.text.left(20);
    EXPECT_EQ(
        titles.join(QLatin1Char('/')).toStdString(),
        (QStringList{"New Marrowby Setup|Please enter a SITE ", "Error!|Illegal characters u",
                     "New Marrowby Setup|Please enter a SITE ",
                     "New Marrowby Setup|Please enter a SITE ", "Are you sure?|You keyed: AB1",
                     "New Marrowby Setup|Please enter a SITE ", "Are you sure?|You keyed: ZZ9",
                     "Duplicate Site|This Marrowby site a",
                     "New Marrowby Setup|Please enter a SITE ", "Are you sure?|You keyed: AB1"})
            .join(QLatin1Char('/'))
            .toStdString());
    EXPECT_EQ(startupSetting(SiteCodeKey), QStringLiteral("AB1"));
    EXPECT_TRUE(QFileInfo(siteFolder).isDir());
    // The set-up script runs on the server, whose home is ZZ9, so the database appears there,
    // while the folder AB1 is made through the mapped share.
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("/ZZ9/dunmere.mdb"))) << qPrintable(logText());
    EXPECT_TRUE(logText().contains(QStringLiteral("FTP binary: ok")));
    // The set-up script: no empty line after "binary".
    EXPECT_EQ(fileBytes(captured + QStringLiteral("/0.ftp")),
              "prompt off\r\nopen " + server.address().toUtf8() +
                  "\r\nAB1\r\nAB1\r\nbinary\r\nsend \"C:\\Quillon\\dunmere.mdb\r\nbye\r\n");
    EXPECT_FALSE(QFile::exists(ftpScriptPath()));
}

TEST_F(WebCase, AnEmptySiteCodeOrCancelReleasesTheShare)
{
    enum class Quit { CancelAtTheCode, EmptyCode, CancelAtConfirm };
    for (const Quit quit : {Quit::CancelAtTheCode, Quit::EmptyCode, Quit::CancelAtConfirm}) {
        SCOPED_TRACE(int(quit));
        QString drive;
        MWFunctions::Map_Sites_Drive(drive);
        ASSERT_FALSE(drive.isEmpty());
        // Cancelling at the confirmation takes two answers, a code and then Cancel; the other two
        // ways end at the first dialog.
        if (quit == Quit::CancelAtConfirm) {
            testsupport::answerText(QStringLiteral("AB2"));
            testsupport::answerButton(platform::dialogs::vbCancel);
        } else if (quit == Quit::EmptyCode) {
            testsupport::answerText(QString());
        } else {
            testsupport::answerCancel();
        }
        EXPECT_EQ(Get_Site_Code(drive, {}), QString());
        // The test does not unmap the drive here, as the set-up test does after a success: on
        // these ways out Get_Site_Code has to release it itself.
        EXPECT_EQ(platform::fs::Paths::mappedFolder(drive.at(0)), QString())
            << "the share is released";
        // A set-up that was not finished must store no code, not even the AB2 that was keyed
        // before the cancel.
        EXPECT_EQ(startupSetting(SiteCodeKey), QString());
    }
}

} // namespace
} // namespace marrowby::test

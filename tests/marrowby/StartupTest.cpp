// The service's start-up steps in the sandbox of each test case: the caller's folder
// and its critical message, the mail failure log, the library log, the SMS folder, the
// main program's settings and their failures (two languages), and the web set-up with
// the share mapped and released.
#include "marrowby/Startup.h"
#include "marrowby/Globals.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/StartupSettings.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/fs/ShareMap.h"
#include "platform/settings/Settings.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"
#include "vxfile/vexal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace marrowby;
using platform::fs::Paths;

namespace {

// A file that cannot be opened reads as an empty text. A check that some text is present then
// fails, but a check that some text is absent passes, so pair the two kinds when the file itself
// may be missing.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The folders above the file are made first, so callers may name a path in a folder that does not
// exist yet. The ASSERT leaves only this helper: the calling test is marked as failed but runs on.
// The bytes reach the disk when f is destroyed on return, before the caller's next step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Program_Folder is a global that the start-up functions share, so it is set afresh before each
// test. The folder is also created, because the tests put databases and logs straight into it.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program_Folder = Paths::programFolder();
        ASSERT_TRUE(QDir().mkpath(Program_Folder));
    }
};

TEST_F(StartupTest, TheCallersFolderIsTheOwnFolderElseTheRecordedOne)
{
    // Nothing is recorded yet at this point, so the folder passed in must be enough by itself. It
    // is not created here either.
    EXPECT_TRUE(findCallerFolder("/opt/quillon"));
    EXPECT_EQ(DNPath, "/opt/quillon");

    ASSERT_TRUE(platform::settings::recordInstalledAppPath("Dunmere", "/opt/dunmere"));
    // The null argument makes the function fall back on the path just recorded. DNPath must change
    // from the first call's folder, which shows that a stale value is not kept.
    EXPECT_TRUE(findCallerFolder(QString()));
    EXPECT_EQ(DNPath, "/opt/dunmere");
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(StartupTest, NoFolderAndNothingRecordedShowsDunmereIsNotInstalled)
{
    // The answer has to be given before the call, since the message box opens and is answered
    // inside findCallerFolder.
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(findCallerFolder(QString()));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    const platform::dialogs::DialogRecord &m = testsupport::messages()[0];
    // The message quotes DNPath, and nothing follows the equals sign because neither the argument
    // nor the record supplied a folder.
    EXPECT_EQ(m.text, "Dunmere is not installed.\r\nDNPath = ");
    EXPECT_EQ(m.title, "Critical Error");
    // The style is one number holding both the icon and the set of buttons, so each part is taken
    // out and compared by itself.
    EXPECT_EQ(platform::dialogs::iconOf(m.style), platform::dialogs::vbCritical);
    EXPECT_EQ(platform::dialogs::buttonSet(m.style), platform::dialogs::vbOKOnly);
}

TEST_F(StartupTest, TheMailFailureLogIsDeletedAndNothingElse)
{
    const QString log = Paths::join(Program_Folder, "vantaemail.txt");
    // A second file in the same folder shows that the deletion goes by the one file name and does
    // not sweep the folder.
    const QString other = Paths::join(Program_Folder, "DUNMERE.mdb");
    writeFile(log, "Mail failed\r\n");
    writeFile(other, "x");
    deleteMailFailureLog();
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(other));
    deleteMailFailureLog(); // absent: nothing happens
    // Neither the deletion nor the call that found no file may write to the service log. The log
    // would exist after a single line, so its absence covers both calls.
    EXPECT_FALSE(QFile::exists(serviceLogPath()));
}

TEST_F(StartupTest, TheLibraryLogIsStartedAnew)
{
    EXPECT_EQ(libraryLogPath(), Paths::workFolder() + "/vantaMWdll.log");
    restartLibraryLog(); // no log yet: opened all the same
    // The restart leaves the log open in the library. Closing it here ends the writing before the
    // test reads the file back.
    vexal_CloseLogFile();
    EXPECT_TRUE(fileText(libraryLogPath()).contains("Debug File Open: "));

    // The log is closed at this point, so the test can plant an old line for the next restart to
    // remove.
    writeFile(libraryLogPath(), "an old run's lines\n");
    restartLibraryLog();
    vexal_CloseLogFile();
    const QString text = fileText(libraryLogPath());
    EXPECT_FALSE(text.contains("an old run's lines"));
    // Starting with the two line breaks of the opening entry proves that the file was emptied: had
    // the run been appended, the planted line would come first.
    EXPECT_TRUE(text.startsWith("\n\nDebug File Open: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Debug File Closed: "));
}

TEST_F(StartupTest, TheSmsLabelShowsWhenTheSmsFolderExists)
{
    // Both folders are made below the sandbox root. The stored paths are in Windows form, so
    // "c:\sms\out\" is found only if the drive is taken as that root and the letter case is
    // ignored.
    ASSERT_TRUE(QDir().mkpath(Paths::root() + "/SMS/Out"));
    const struct {
        const char *stored;
        bool shown;
    } cases[] = {
        {"", false},       {"C:\\SMS\\", true},      {"c:\\sms\\out\\", true},
        {"C:\\SMS", true}, {"C:\\Missing\\", false}, {"   ", false},
    };
    // Each pass overwrites the same setting and reads it again. The order matters at the end: the
    // last case stores three spaces, and the check after the loop expects to find exactly those.
    for (const auto &c : cases) {
        ASSERT_TRUE(platform::settings::SaveSetting(calldb::CallerSettingsApp,
                                                    calldb::CallerSettingsSection,
                                                    calldb::SmsPathKey, c.stored));
        readStartupSettings();
        // SMSPath keeps the text as stored, with its drive and backslashes. Translation to a real
        // folder is left to smsFolderExists.
        EXPECT_EQ(SMSPath, c.stored);
        EXPECT_EQ(smsFolderExists(SMSPath), c.shown) << c.stored;
    }
    EXPECT_FALSE(QDir(Paths::root() + "/Missing").exists()) << "never created";
    // The caller writes SMSPATH under DUNMERE; the names match without regard to letter case.
    EXPECT_EQ(platform::settings::GetSetting("Dunmere", "Startup", "SMSPath"), "   ");
}

// KRPCONFIG.mdb in the program folder: none, no table, an empty table, or one row of
// the given fields.
void buildConfig(std::optional<QStringList> fields, bool withRow = true)
{
    const QString path = Paths::join(Program_Folder, "KRPCONFIG.mdb");
    // The file of the previous case is removed first, or its table would still be there when
    // CREATE TABLE runs. For a case without fields, this removal is the whole job.
    QFile::remove(path);
    if (!fields)
        return;
    platform::db::Database db;
    ASSERT_TRUE(db.open(path));
    // An empty list still makes a real database with an unrelated table. The reader can therefore
    // open it and fails one step later, on the missing Configuration table.
    if (fields->isEmpty()) {
        ASSERT_TRUE(db.execute("CREATE TABLE Other (x TEXT)"));
        return;
    }
    QStringList defs, marks;
    QVariantList values;
    // Column, marker and value are added in the same pass, so their positions agree. The fields
    // Units and Graphs give two columns, the markers "?,?" and the values "MM" and "Graphs". Names
    // are quoted because "Print Mode" contains a space.
    for (const QString &f : *fields) {
        defs << platform::db::quoteIdentifier(f) + " TEXT";
        marks << "?";
        // "MM" differs from the "IN" that a failed read falls back on, so a test can tell which of
        // the two it got.
        values << (f == "Units"        ? QStringLiteral("MM")
                   : f == "Print Mode" ? QStringLiteral("Portrait")
                                       : f);
    }
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE Configuration (%1)").arg(defs.join(','))));
    if (withRow) {
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO Configuration VALUES (%1)").arg(marks.join(',')), values));
    }
}

TEST_F(StartupTest, MainSettingsFailuresAreLoggedShownAndTheRunGoesOnInInches)
{
    const QString file = Paths::join(Program_Folder, "KRPCONFIG.mdb");
    const QStringList all = {"comType", "Units", "Graphs", "Print Mode"};
    const struct {
        std::optional<QStringList> fields;
        bool withRow;
        QString status; // English
    } cases[] = {
        {std::nullopt, true,
         "Main program settings not read: " + file + " is missing or is not a database."},
        {QStringList(), true,
         "Main program settings not read: " + file + " has no table Configuration."},
        {all, false,
         "Main program settings not read: the table Configuration of " + file + " is empty."},
        {QStringList({"comType", "Graphs", "Print Mode"}), true,
         "Main program settings not read: the configuration row of " + file +
             " has no field Units."},
        {QStringList({"Units", "Graphs"}), true,
         "Main program settings not read: the configuration row of " + file +
             " has no field comType."},
    };
    texts::setTableLanguage(texts::Language::English);
    // The log is not cleared between cases, so this count grows with it: each failed read must add
    // exactly one line, five by the end of the loop.
    int lines = 0;
    for (const auto &c : cases) {
        buildConfig(c.fields, c.withRow);
        // The last case lacks both comType and Print Mode, yet the status names comType alone: one
        // missing field is reported, not a list.
        EXPECT_EQ(readMainSettings(), c.status);
        // A row that lacks a field is dropped whole. In the last case the row does hold Units as
        // "MM", and the result is still "IN"; in the case before it, "Portrait" is stored but
        // Print_Mode stays empty.
        EXPECT_EQ(Settings_Cache.Units, "IN");
        EXPECT_EQ(Units, "IN");
        EXPECT_TRUE(Settings_Cache.Print_Mode.isEmpty()) << "empty report settings";
        const QStringList log = fileText(serviceLogPath()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(log.size(), ++lines);
        // Only the end of the line is compared, from the two spaces before the message on, so
        // whatever the log puts in front does not matter.
        EXPECT_TRUE(log.last().endsWith("  " + c.status)) << log.last().toStdString();
    }

    texts::setTableLanguage(texts::Language::German);
    buildConfig(std::nullopt);
    // The status returned for display follows the table language, while the log line written by
    // the same call stays in English.
    EXPECT_EQ(readMainSettings(), "Einstellungen des Hauptprogramms nicht gelesen: " + file +
                                      " fehlt oder ist keine Datenbank.");
    EXPECT_TRUE(fileText(serviceLogPath()).endsWith("is missing or is not a database.\n"))
        << "the log stays English";

    buildConfig(all);
    // An empty status means success. Coming after the failures, this read also shows that the "IN"
    // they left behind is replaced by the stored "MM".
    EXPECT_EQ(readMainSettings(), QString());
    EXPECT_EQ(Units, "MM");
    EXPECT_EQ(Settings_Cache.Print_Mode, "Portrait");
}

// The web set-up against a share folder that exists or not.
class WebSetupTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        share = Paths::root() + "/server/SITES";
        // The folder for AB1 exists from the start and the one for AB2 does not, so the check at
        // the end of the test can tell that the set-up made it.
        ASSERT_TRUE(QDir().mkpath(share + "/AB1"));
    }
    void store(const QString &webServices, const QString &siteCode, bool reachable)
    {
        saveStartupSetting(WebServicesKey, webServices);
        saveStartupSetting(SiteCodeKey, siteCode);
        // An unreachable share is a path that is not created, the real one with "-gone" added. All
        // three settings are written for each case, so none is carried over from the case before.
        saveStartupSetting(MWFunctions::SitesShareKey, reachable ? share : share + "-gone");
    }
    QString share;
};

// WebServices 0, 6 and 7 x the share reachable or not x a site code stored or not (the
// first with each answer to the question).
TEST_F(WebSetupTest, TheQuestionTheModeAndTheStoredAnswer)
{
    const struct {
        const char *name;
        const char *webServices, *siteCode;
        bool reachable;
        std::optional<int> answer; // the question asked, with this answer
        const char *typedCode; // after a Yes: the site code typed and confirmed; null: cancelled
        // The code in use during the run and the stored code are checked apart because they can
        // differ: with "7" and AB1 stored, the run has no code while the setting keeps AB1. The
        // stored "0" turns to "7" on No and to "6" on Yes, even when the site code is then
        // cancelled.
        const char *runCode, *storedWebServices, *storedCode, *mode;
    } cases[] = {
        {"0, unreachable", "0", "", false, std::nullopt, nullptr, "", "0", "", "Email Mode"},
        {"0, unreachable, a code stored", "0", "AB1", false, std::nullopt, nullptr, "", "0", "AB1",
         "Email Mode"},
        {"0, reachable, No", "0", "", true, platform::dialogs::vbNo, nullptr, "", "7", "",
         "Email Mode"},
        {"0, reachable, Yes, the site code cancelled: the program ends", "0", "", true,
         platform::dialogs::vbYes, nullptr, "", "6", "", "Email Mode"},
        {"0, reachable, Yes and a site code", "0", "", true, platform::dialogs::vbYes, "ab2", "AB2",
         "6", "AB2", "Web / Email Mode"},
        {"0, reachable, a code stored: no question", "0", "AB1", true, std::nullopt, nullptr, "AB1",
         "0", "AB1", "Web / Email Mode"},
        {"6, unreachable", "6", "", false, std::nullopt, nullptr, "", "6", "", "Email Mode"},
        {"6, unreachable, a code stored", "6", "AB1", false, std::nullopt, nullptr, "", "6", "AB1",
         "Email Mode"},
        {"6, reachable, no code: asked again", "6", "", true, platform::dialogs::vbNo, nullptr, "",
         "7", "", "Email Mode"},
        {"6, reachable, a code stored", "6", "AB1", true, std::nullopt, nullptr, "AB1", "6", "AB1",
         "Web / Email Mode"},
        {"7, unreachable", "7", "", false, std::nullopt, nullptr, "", "7", "", "Email Mode"},
        {"7, unreachable, a code stored", "7", "AB1", false, std::nullopt, nullptr, "", "7", "AB1",
         "Email Mode"},
        {"7, reachable: nothing mapped", "7", "", true, std::nullopt, nullptr, "", "7", "",
         "Email Mode"},
        {"7, reachable, a code stored", "7", "AB1", true, std::nullopt, nullptr, "", "7", "AB1",
         "Email Mode"},
    };
    for (const auto &c : cases) {
        store(c.webServices, c.siteCode, c.reachable);
        testsupport::clearMessages();
        // An empty optional compares unequal to vbYes, so a case without a question also counts as
        // one where no site code is asked for.
        const bool siteCodeAsked = c.answer == platform::dialogs::vbYes;
        if (c.answer)
            testsupport::answerButton(*c.answer);
        // Answers are given in the order in which the dialogs appear: the question, the site code,
        // then its confirmation.
        if (siteCodeAsked && c.typedCode) {
            testsupport::answerText(QString::fromLatin1(c.typedCode));
            testsupport::answerButton(platform::dialogs::vbYes); // "You keyed: "
        } else if (siteCodeAsked) {
            testsupport::answerCancel();
        }
        readStartupSettings();
        // The set-up returns false in one situation only, a Yes followed by a cancelled site code,
        // which ends the program.
        EXPECT_EQ(webSetup(), !siteCodeAsked || c.typedCode) << c.name;
        // No question gives 0 dialogs and a No gives 1. A Yes gives 1 + 1 = 2 when the code is
        // cancelled and 1 + 2 = 3 when it is typed and confirmed.
        const size_t dialogs = (c.answer ? 1 : 0) + (siteCodeAsked ? (c.typedCode ? 2 : 1) : 0);
        // This has to be an ASSERT, because the checks below index into the messages.
        ASSERT_EQ(testsupport::messages().size(), dialogs) << c.name;
        if (c.answer) {
            const platform::dialogs::DialogRecord &m = testsupport::messages()[0];
            EXPECT_EQ(m.text,
                      "Remote Web Server detected. Will this computer be running Web Services?");
            EXPECT_EQ(m.title, "New Marrowby Setup");
            EXPECT_EQ(platform::dialogs::buttonSet(m.style), platform::dialogs::vbYesNo);
        }
        if (siteCodeAsked) {
            EXPECT_EQ(testsupport::messages()[1].title, "New Marrowby Setup")
                << c.name << ": Get_Site_Code asks";
        }
        EXPECT_EQ(Site_Code, c.runCode) << c.name;
        EXPECT_EQ(startupSetting(WebServicesKey), c.storedWebServices) << c.name;
        EXPECT_EQ(startupSetting(SiteCodeKey), c.storedCode) << c.name;
        EXPECT_EQ(modeDisplay(Site_Code).caption, c.mode) << c.name;
        EXPECT_EQ(modeDisplay(Site_Code).showSiteCode, !Site_Code.isEmpty())
            << c.name << ": Label4";
        // The letters are walked up to the string's terminating null. Every case must end with no
        // drive mapped, including those that reached the share and the one that was cancelled.
        for (const char *l = platform::fs::ShareDriveLetters; *l; ++l)
            EXPECT_EQ(Paths::mappedFolder(QLatin1Char(*l)), QString())
                << c.name << ": the drive is released";
    }
    // Of all the cases, only the one that types "ab2" can lead to this folder, and its name shows
    // that the code was put in upper case first.
    EXPECT_TRUE(QFileInfo(share + "/AB2").isDir()) << "the new site's folder made on the share";
}

} // namespace

// The packed-event conversion window on folders of generated VX200 files:
// the grid of packed files, marking, the conversion into the output folder
// (drive-letter folders mapped under the root), nothing marked, a vanished
// file and the counts in the result.

#include "quillon/browse/KRPDeCompress.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "support/CaseSandbox.h"
#include "support/DialogCheck.h"
#include "support/QtTestSupport.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

// The assertion returns from this helper alone. A file that cannot be opened marks the test as
// failed, but the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The QByteArray constructor copies the bytes, so the result outlives the local record they come
// from.
QByteArray packedEvent(int number)
{
    const fx::Bytes b = fx::vx200Record(fx::numberedVx200Event(number));
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// Each test starts from a fresh input folder with two packed files and one other file, and the
// window takes that folder from the shared settings when it opens. The forms are program-wide
// objects, so TearDown unloads them to keep a test's marks and lists out of the next one.
class DeCompressWindow : public ::testing::Test {
protected:
    QString in;
    void SetUp() override
    {
        settingstest::useCaseRoot(QStringLiteral("decompress-"));
        // Set for every test, because the German test changes the language and does not put it
        // back.
        texts::setTableLanguage(texts::Language::English);
        in = Paths::fromWindows(QStringLiteral("C:\\PACKED"));
        QDir(in).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(in));
        writeBytes(in + QStringLiteral("/A.VXB"), packedEvent(7));
        // The lower-case name shows that the listing takes the ending in either case, while C.TXT
        // below must stay out of the grid.
        writeBytes(in + QStringLiteral("/b.vxb"), packedEvent(8));
        writeBytes(in + QStringLiteral("/C.TXT"), "not an event");
        common::Settings_Cache.Folder = QStringLiteral("C:\\PACKED");
    }
    void TearDown() override
    {
        ui::unload<KRPDeCompress>();
        ui::unload<KRPProgressBar>();
    }

    KRPDeCompress &open()
    {
        KRPDeCompress &w = Forms::KRPDeCompress();
        w.Show();
        return w;
    }
    // Takes a Windows path and maps it under the test's root, D:\OUT becoming root/D/OUT. The
    // folder is made before the list is pointed at it.
    void outputTo(KRPDeCompress &w, const QString &windowsFolder)
    {
        const QString path = Paths::fromWindows(windowsFolder);
        QDir().mkpath(path);
        w.OutFolders->setPath(path);
    }
};

TEST_F(DeCompressWindow, ListsPackedFilesWithTheirSummaries)
{
    KRPDeCompress &w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Quillon - Decompress files"));
    EXPECT_TRUE(common::Settings_Cache.Folder.isEmpty()); // the start folder is taken once
    ui::FlexGrid &g = *w.KRPDataDetail;
    EXPECT_EQ(g.Rows(), 4); // header, two files, one empty row
    EXPECT_EQ(common::Event_List_Count, 2);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("File"));
    EXPECT_EQ(g.TextMatrix(0, 8), texts::LoadResString(1048));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("A.VXB"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("b.vxb"));
    // The expected cells come from the fixture's own reading of event 8, the one written into
    // b.vxb, which is listed in row 2.
    const fx::Vx200Reading r = fx::vx200Reading(fx::numberedVx200Event(8));
    EXPECT_EQ(g.TextMatrix(2, 2), QString::fromStdString(r.eventNumber));
    EXPECT_EQ(g.TextMatrix(2, 3), QString::fromStdString(r.date));
    EXPECT_TRUE(g.TextMatrix(3, 1).isEmpty());
    EXPECT_EQ(g.ColWidth(1), 1800);
    EXPECT_FALSE(w.lstfiles->isVisible());
}

TEST_F(DeCompressWindow, ConvertsTheMarkedFilesIntoTheOutputFolder)
{
    KRPDeCompress &w = open();
    outputTo(w, QStringLiteral("D:\\OUT"));
    // The click handler is called directly, with no mouse position to find a row from, so the row
    // is set first.
    w.KRPDataDetail->setRow(2);
    w.KRPDataDetail_Click();
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(2, 0), QStringLiteral("X"));
    const QString out = Paths::root() + QStringLiteral("/D/OUT");
    // Answers are queued before the command, in the order of the messages: Yes to the question,
    // then OK to the status.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DC_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("Decompress all selected files to ") + out + QStringLiteral("?"));
    EXPECT_EQ(testsupport::messages()[1].title, QStringLiteral("Task Status"));
    EXPECT_TRUE(testsupport::messages()[1].text.contains(QStringLiteral("Files converted: 1")));
    // The output name is EVENT, the upper-case stem and .ETB, so b.vxb gives EVENTB.ETB.
    QFile f(out + QStringLiteral("/EVENTB.ETB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith(QByteArray("\xFF\xAA\x1A\r\n")));
    EXPECT_TRUE(w.KRPDataDetail->TextMatrix(2, 0).isEmpty()); // marks cleared
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/EVENTA.ETB")));

    // Into a drive root: no doubled separator.
    outputTo(w, QStringLiteral("D:\\"));
    w.SelAll_Click();
    EXPECT_EQ(w.SelAll->text(), QStringLiteral("Desel All"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DC_Click();
    EXPECT_TRUE(QFile::exists(Paths::root() + QStringLiteral("/D/EVENTB.ETB")));
    EXPECT_TRUE(QFile::exists(Paths::root() + QStringLiteral("/D/EVENTA.ETB")));
    EXPECT_EQ(w.SelAll->text(), QStringLiteral("Desel All")); // kept
}

TEST_F(DeCompressWindow, TheMarkingButtonTogglesInGerman)
{
    texts::setTableLanguage(texts::Language::German);
    KRPDeCompress &w = open();
    EXPECT_EQ(w.SelAll->text(), QStringLiteral("Alle wählen"));
    w.SelAll_Click();
    EXPECT_EQ(w.SelAll->text(), QStringLiteral("Keine wählen"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 0), QStringLiteral("X"));
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(2, 0), QStringLiteral("X"));
    w.SelAll_Click();
    EXPECT_EQ(w.SelAll->text(), QStringLiteral("Alle wählen"));
    // An unmarked cell may be empty or hold a space, hence the trimming.
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, 0).trimmed(), QString());
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(2, 0).trimmed(), QString());
}

TEST_F(DeCompressWindow, NothingMarkedNoAnswerAndAVanishedFile)
{
    KRPDeCompress &w = open();
    outputTo(w, QStringLiteral("D:\\OUT"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DC_Click();
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("No files are marked for conversion."));

    w.SelAll_Click();
    // Answering No leaves the marks standing. The next run relies on that: it converts both rows
    // without marking them again.
    testsupport::answerButton(platform::dialogs::vbNo);
    w.DC_Click();
    EXPECT_TRUE(QDir(Paths::root() + QStringLiteral("/D/OUT")).entryList(QDir::Files).isEmpty());

    // The file goes after the grid has listed it, so its row is still marked when the conversion
    // fails to find it.
    ASSERT_TRUE(QFile::remove(in + QStringLiteral("/A.VXB")));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.DC_Click();
    const QString report = testsupport::messages().back().text;
    EXPECT_TRUE(report.contains(QStringLiteral("Files converted: 1"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Files not converted: 1\nA.VXB")))
        << report.toStdString();
    EXPECT_FALSE(QFile::exists(in + QStringLiteral("/A.VXB"))); // never created again
}

TEST_F(DeCompressWindow, CreateFolderKeepsToOneNameUnderTheOutputFolder)
{
    KRPDeCompress &w = open();
    outputTo(w, QStringLiteral("D:\\OUT"));
    const QString out = Paths::root() + QStringLiteral("/D/OUT");
    // Three ways to leave the single-name rule: a path going up, a path going down and the bare
    // parent name. One button answer is queued for each, for the refusal, because no question to
    // create the folder may follow.
    for (const QString &refused :
         {QStringLiteral("../up"), QStringLiteral("a/b"), QStringLiteral("..")}) {
        SCOPED_TRACE(refused.toStdString());
        testsupport::clearMessages();
        testsupport::answerText(refused);
        testsupport::answerButton(platform::dialogs::vbOK);
        w.MakeDir_Click();
        ASSERT_EQ(testsupport::messages().size(), 2u); // the prompt, the refusal; no question
        EXPECT_EQ(testsupport::messages()[1].text, texts::LoadResString(1285));
        EXPECT_EQ(testsupport::messages()[1].title, texts::LoadResString(1263));
        EXPECT_EQ(w.OutFolders->Path(), out);
    }
    // Had "../up" been followed from D/OUT, a folder named up would stand beside OUT here.
    EXPECT_EQ(
        QDir(Paths::root() + QStringLiteral("/D")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList({"OUT"}));

    testsupport::answerText(QStringLiteral("Blast7"));
    testsupport::answerButton(platform::dialogs::vbYes);
    w.MakeDir_Click();
    EXPECT_EQ(w.OutFolders->Path(), out + QStringLiteral("/Blast7"));
    EXPECT_EQ(w.OutFiles->Path(), out + QStringLiteral("/Blast7"));
    // a name that is taken: said so with the path, the folder list stays
    outputTo(w, QStringLiteral("D:\\OUT"));
    testsupport::clearMessages();
    testsupport::answerText(QStringLiteral("Blast7"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    w.MakeDir_Click();
    EXPECT_EQ(testsupport::messages().back().text,
              texts::LoadResString(1513) + QLatin1Char(' ') + out + QStringLiteral("/Blast7"));
    EXPECT_EQ(w.OutFolders->Path(), out);
}

TEST_F(DeCompressWindow, UnloadsWhenAnotherWindowIsActivated)
{
    KRPDeCompress &w = open();
    ui::Forms::activate(&w);
    // Activation is followed up in the event loop, so events are processed before looking.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isLoaded());
    KRPProgressBar &other = Forms::KRPProgressBar();
    other.Show(ui::vbModeless);
    ui::Forms::activate(&other);
    QCoreApplication::processEvents();
    // The form is looked up again instead of being asked through w, which refers to a window that
    // should be gone by now.
    EXPECT_EQ(ui::formIfLoaded<KRPDeCompress>(), nullptr);
}

} // namespace

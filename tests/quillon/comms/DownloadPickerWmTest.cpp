// The download window's destination picker on a real display, clicked as a
// user does: the folder a click highlights is the one the commands use, and
// neither the pointer over the list nor a double click moves anything else.

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/KRPPresentVX300Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbColor.h"
#include "support/CaseSandbox.h"
#include "support/FramedWindow.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::fs::Paths;

// The list entry of a folder, in the list's own order.
QListWidgetItem *entryOf(ui::FolderListBox &list, const QString &folder)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->data(Qt::UserRole).toString() == folder)
            return list.item(i);
    return nullptr;
}

// Moves the real pointer to the middle of a folder's entry until the window
// system has it there (a window the window manager still places moves away
// from a point taken too early), then clicks it `clicks` times.
bool clickEntry(ui::FolderListBox &list, const QString &folder, int clicks)
{
    QListWidgetItem *entry = entryOf(list, folder);
    if (!entry)
        return false;
    const auto pointerOverEntry = [&] {
        // The row's middle height, the visible list's middle width.
        return testsupport::pointTo(
                   *list.viewport(),
                   QPoint(list.viewport()->width() / 2, list.visualItemRect(entry).center().y())) &&
               list.itemAt(list.viewport()->mapFromGlobal(QCursor::pos())) == entry;
    };
    const auto seen = [&] {
        const QPoint p = QCursor::pos();
        return "the pointer at " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
               ", the list at " +
               testsupport::geometryText(
                   QRect(list.viewport()->mapToGlobal(QPoint()), list.viewport()->size()));
    };
    return testsupport::waitFor("the pointer over the entry of " + folder.toStdString(),
                                pointerOverEntry, testsupport::windowSystemDeadlineMs, seen) &&
           testsupport::xdotool(
               {"click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
}

class DownloadPicker : protected testsupport::WithProgramLink, public ::testing::Test {};

TEST_F(DownloadPicker, TheHighlightedFolderIsTheDestinationAndNothingElseMoves)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    settingstest::useCaseRoot(QStringLiteral("dp-"));
    QDir(Paths::root()).removeRecursively();
    QDir().mkpath(Paths::workFolder());
    const QString site = Paths::join(Paths::root(), QStringLiteral("Site1"));
    const QString blast = Paths::join(site, QStringLiteral("Blast2"));
    QDir().mkpath(Paths::join(site, QStringLiteral("Blast1")));
    QDir().mkpath(blast);
    ASSERT_TRUE(Forms::KRPPresentVX300().moveListsTo(site));
    common::Settings_Cache.comType = QStringLiteral("Serial");
    common::Abort_Flag = QStringLiteral("No");

    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    w.Show();
    // Framed: the window's size with its frame is the one it keeps.
    ASSERT_TRUE(testsupport::waitForFramed(w));
    ASSERT_TRUE(testsupport::waitForActive(w));
    const QRect window = w.frameRect();
    const QRect grid = w.KRPDataDetail->geometry();
    auto nothingElseMoved = [&] {
        EXPECT_EQ(w.frameRect().size(), window.size());
        EXPECT_EQ(w.KRPDataDetail->geometry(), grid);
        EXPECT_EQ(ui::foreColor(w.OutFolders), 0);
        EXPECT_EQ(ui::foreColor(w.FFiles), ui::vbButtonText);
    };

    // One click: the highlighted folder is the destination at once.
    ASSERT_TRUE(clickEntry(*w.OutFolders, blast, 1));

    const auto path = [&w] { return "the path " + w.OutFolders->Path().toStdString(); };
    ASSERT_TRUE(testsupport::waitFor(
        "the download window's clicked folder the destination",
        [&] { return w.OutFolders->Path() == blast; }, testsupport::windowSystemDeadlineMs, path));
    EXPECT_EQ(w.OutFolders->currentItem(), entryOf(*w.OutFolders, blast));
    nothingElseMoved();

    // A new folder goes under the highlighted one.
    testsupport::answerText(QStringLiteral("Shot9"));
    testsupport::answerButton(platform::dialogs::vbYes);
    w.MakeDir_Click();
    EXPECT_TRUE(QFileInfo(Paths::join(blast, QStringLiteral("Shot9"))).isDir());
    EXPECT_EQ(w.OutFolders->Path().toStdString(),
              (Paths::join(blast, QStringLiteral("Shot9"))).toStdString());

    // A double click opens a folder and changes nothing else.
    ASSERT_TRUE(clickEntry(*w.OutFolders, site, 2));
    ASSERT_TRUE(testsupport::waitFor(
        "the download window's double-clicked folder opened, its sub-folders listed",
        [&] { return w.OutFolders->Path() == site && entryOf(*w.OutFolders, blast); },
        testsupport::windowSystemDeadlineMs, path));
    nothingElseMoved();
    w.Unload();
}

} // namespace

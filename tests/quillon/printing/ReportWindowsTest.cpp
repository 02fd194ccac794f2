// The adapters that hand the report pages the program's windows: the
// analysis window read through its program-wide instance, the progress
// window's Abort, and the program's header lines.
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/startup/KRPProgressBar.h"

#include "chart/StandardsDb.h"
#include "platform/db/Database.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Reading a control loads the window without showing it; the controls start
// empty, FilterMode hidden. The label's own visibility counts, also while the
// window itself is hidden.
TEST(ReportWindows, AnalysisViewReadsTheWindowCreatingItHidden)
{
    ASSERT_EQ(ui::formIfLoaded<KRPAnalyzeVX300>(), nullptr);
    printing::AnalysisWindowView view;
    EXPECT_FALSE(view.filterModeShown());
    KRPAnalyzeVX300 *w = ui::formIfLoaded<KRPAnalyzeVX300>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(view.zoomPrint(), 0);
    EXPECT_EQ(view.LFText(), QString());
    EXPECT_FALSE(view.airOnlyFlag());

    w->FilterMode->show();
    w->ZoomPrint->setChecked(true);
    w->LFText->setText(QStringLiteral("0.1250 in/s"));
    w->AFText->setText(QStringLiteral("120.0 dBL (A)"));
    w->Air_Only_Flag = true;
    view.setZoomLPrint(QStringLiteral("1"));
    view.setZoomRPrint(QStringLiteral("2048"));
    EXPECT_TRUE(view.filterModeShown());
    EXPECT_EQ(view.zoomPrint(), 1);
    w->ZoomPrint->setTristate(true);
    w->ZoomPrint->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(view.zoomPrint(), 2); // grey
    EXPECT_FALSE(view.zoomPrintTicked());
    w->ZoomPrint->setChecked(true);
    EXPECT_EQ(view.LFText(), QStringLiteral("0.1250 in/s"));
    EXPECT_EQ(view.AFText(), QStringLiteral("120.0 dBL (A)"));
    EXPECT_TRUE(view.airOnlyFlag());
    EXPECT_EQ(w->ZoomLPrint->text(), QStringLiteral("1"));
    EXPECT_EQ(view.zoomRPrint(), QStringLiteral("2048"));
}

// Abort is the button's caption: a click asks for it, resetAbort takes it
// back, and a progress window never loaded asks nothing.
TEST(ReportWindows, ProgressWindowAbortIsTheButtonsCaption)
{
    printing::ProgressWindow progress;
    EXPECT_FALSE(progress.abortRequested());
    EXPECT_EQ(ui::formIfLoaded<KRPProgressBar>(), nullptr);
    progress.show();
    KRPProgressBar &w = Forms::KRPProgressBar();
    EXPECT_TRUE(w.isVisible());
    progress.setLabel(QStringLiteral("Previewing ---> EV001.VXZ"));
    progress.setBar(49.6);
    EXPECT_EQ(w.PGText->text(), QStringLiteral("Previewing ---> EV001.VXZ"));
    EXPECT_EQ(w.pb->value(), 50);
    w.Command1->click();
    EXPECT_TRUE(progress.abortRequested());
    progress.resetAbort();
    EXPECT_FALSE(progress.abortRequested());
    EXPECT_EQ(w.Command1->text(), texts::LoadResString(1214));
    progress.hide();
    EXPECT_FALSE(w.isVisible());
}

TEST(ReportWindows, ProgramLinesAndInputs)
{
    texts::setTableLanguage(texts::Language::German);
    const reports::ProgramLines lines = printing::programLines();
    EXPECT_TRUE(
        lines.versionLine.startsWith(texts::tableText(texts::Language::German, 1319) + " "));
    EXPECT_TRUE(
        lines.versionLine.contains(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+$"))));
    EXPECT_EQ(lines.makerLine, QStringLiteral("Vexal Dizudivizede, Inc."));
    EXPECT_FALSE(lines.fileDescription.isEmpty());
    texts::setTableLanguage(texts::Language::English);

    const reports::PageInputs in = printing::quillonInputs();
    EXPECT_NE(in.analysis, nullptr);
    EXPECT_NE(in.progress, nullptr);
}

// The pages read the standards of the program folder in force at the read, not
// of the one in force when the program-wide module was made.
TEST(ReportWindows, PagesReadTheStandardsOfTheProgramFolderInForce)
{
    QTemporaryDir first, second;
    qputenv("QUILLON_HOME", QFile::encodeName(first.path()));
    printing::Report_Module();
    qputenv("QUILLON_HOME", QFile::encodeName(second.path()));
    platform::db::Database db;
    ASSERT_TRUE(chart::openStandardsDb(db, printing::Report_Module().inputs().standardsDbPath));
    db.close();
    EXPECT_TRUE(QFile::exists(second.filePath(QString::fromLatin1(chart::StandardsFileName))));
    EXPECT_FALSE(QFile::exists(first.filePath(QString::fromLatin1(chart::StandardsFileName))));
}

// The folder of a VX200 page's progress name: the VX200 browser's folder
// list while that window is loaded, else none; reading it loads nothing.
TEST(ReportWindows, Vx200FolderIsTheVx200BrowsersFolderList)
{
    const reports::PageInputs in = printing::quillonInputs();
    ASSERT_TRUE(in.vx200Folder);
    ASSERT_TRUE(ui::unload<KRPPresentVX200>());
    EXPECT_EQ(in.vx200Folder(), QString());
    EXPECT_EQ(ui::formIfLoaded<KRPPresentVX200>(), nullptr);

    QTemporaryDir dir;
    KRPPresentVX200 &browser = Forms::KRPPresentVX200();
    ASSERT_TRUE(browser.lstfolders->setPath(dir.path()));
    EXPECT_EQ(in.vx200Folder(), browser.lstfolders->Path());
    EXPECT_FALSE(in.vx200Folder().isEmpty());
    ui::unload<KRPPresentVX200>();
}

// The print commands' plans, the completion rule and the PDF name checks.
#include "quillon/browse/PrintCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

using namespace browse;

namespace browse {
// How a plan shows in a failure.
void PrintTo(const PrintPlan &p, std::ostream *os)
{
    // Both arrays are indexed by the enumerator's integer value, so the names must stand in the
    // order of those values; a value past the last name would read beyond the array.
    static const char *entries[] = {"None", "This", "Selected", "All"};
    static const char *clears[] = {"Never", "Always", "AfterCompletedRun"};
    *os << "{refuse " << p.refuseEmptyGrid << ", printer " << p.checkPrinter << ", pdf "
        << p.askPdfName << ", " << entries[int(p.entry)] << (p.preview ? " preview" : " print")
        << ", clear " << clears[int(p.clearMarks)] << ", report " << p.reportCompletion
        << ", empty name " << p.emptyPdfName << "}";
}
} // namespace browse

namespace {

constexpr ClearMarks Never = ClearMarks::Never, Always = ClearMarks::Always,
                     AfterCompleted = ClearMarks::AfterCompletedRun;

// One row of the command table: the plan with no mark and with marks, on a
// grid that has rows.
struct Row {
    const char *what;
    PrintCommand command;
    PrintPlan unmarked, marked;
};

// Builds a plan for a grid that has rows, so the refusal is false throughout. The braces fill
// PrintPlan by position, and pdf goes in twice: a command that asks for a PDF name must also empty
// it. plan(false, true, All, true, Never, true) gives {false, false, true, All, true, Never, true,
// true}.
PrintPlan plan(bool printer, bool pdf, PrintEntry entry, bool preview, ClearMarks clear,
               bool report)
{
    return {false, printer, pdf, entry, preview, clear, report, pdf};
}

const PrintEntry This = PrintEntry::This, Selected = PrintEntry::Selected, All = PrintEntry::All;

// Marks turn This into Selected, while the commands with All have the same plan twice. Clearing
// differs by command: PDTSE clears with or without marks, toolbar 6 and 7 only when there were
// some, and toolbar 8 only after a completed run.
const Row rows[] = {
    {"PDTSE", PrintCommand::PDTSE, plan(true, false, This, false, Always, true),
     plan(true, false, Selected, false, Always, true)},
    {"PDPAE", PrintCommand::PDPAE, plan(true, false, All, false, Never, true),
     plan(true, false, All, false, Never, true)},
    {"PDPRTSE", PrintCommand::PDPRTSE, plan(false, false, This, true, Never, false),
     plan(false, false, Selected, true, Never, false)},
    {"PDPRAll", PrintCommand::PDPRAll, plan(false, false, All, true, Never, false),
     plan(false, false, All, true, Never, false)},
    {"PDFTSE", PrintCommand::PDFTSE, plan(false, true, This, true, Never, true),
     plan(false, true, Selected, true, Never, true)},
    {"PDFAll", PrintCommand::PDFAll, plan(false, true, All, true, Never, true),
     plan(false, true, All, true, Never, true)},
    {"toolbar 6", PrintCommand::Toolbar6, plan(false, false, This, true, Never, false),
     plan(false, false, Selected, true, Always, false)},
    {"toolbar 7", PrintCommand::Toolbar7, plan(false, true, This, true, Never, true),
     plan(false, true, Selected, true, Always, true)},
    {"toolbar 8", PrintCommand::Toolbar8, plan(true, false, This, false, Never, true),
     plan(true, false, Selected, false, AfterCompleted, true)},
};

bool isToolbar(PrintCommand c)
{
    return c == PrintCommand::Toolbar6 || c == PrintCommand::Toolbar7 ||
           c == PrintCommand::Toolbar8;
}

} // namespace

// One mark is as good as two: every this-or-selected command prints the
// marked events, the menu's Print included.
TEST(PrintCommands, EachCommandsPlanByMarks)
{
    for (const Row &r : rows)
        for (int marks : {0, 1, 2}) {
            SCOPED_TRACE(std::string(r.what) + ", marks " + std::to_string(marks));
            // The third argument is the number of rows; 5 stands for a grid that is not empty.
            // Zero marks picks the unmarked plan, 1 and 2 both pick the marked one.
            EXPECT_EQ(printPlan(r.command, marks, 5), marks ? r.marked : r.unmarked);
        }
}

// An empty grid: the toolbar refuses (the PDF button still empties the
// name); the menu runs its plan, and the driver says that nothing printed.
TEST(PrintCommands, AnEmptyGridStopsOnlyTheToolbar)
{
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const PrintPlan p = printPlan(r.command, 0, 0);
        if (!isToolbar(r.command)) {
            EXPECT_EQ(p, r.unmarked);
            continue;
        }
        // A refusal is a default plan plus these fields, so a toolbar command on an empty grid
        // must leave the printer check, the name question and the rest at their defaults.
        PrintPlan refused;
        refused.refuseEmptyGrid = true;
        refused.emptyPdfName = r.command == PrintCommand::Toolbar7;
        EXPECT_EQ(p, refused);
    }
}

TEST(PrintCommands, CompletedOnlyWhenNotAbortedAndSucceeded)
{
    const QString abort = QStringLiteral("Abort");
    // Success alone is not enough: the second text must equal the third exactly, so a changed text
    // or one in another language counts as not completed.
    EXPECT_TRUE(printOrderCompleted(true, abort, abort));
    EXPECT_FALSE(printOrderCompleted(false, abort, abort)); // failed, or nothing went out
    EXPECT_FALSE(printOrderCompleted(true, QStringLiteral("Aborting......"), abort));
    EXPECT_FALSE(printOrderCompleted(true, QStringLiteral("Abbrechen"), abort));
}

TEST(PrintCommands, PdfExtensionAddedOnlyWhenThereIsNone)
{
    struct Case {
        const char *typed, *name;
    };
    // An extension counts in either case of letters, and .txt stays as typed. The dot in the
    // folder v1.2 does not count, so that name still gets .PDF. An empty name stays empty rather
    // than becoming .PDF, which would look like a chosen name.
    for (const Case c :
         {Case{"/d/report", "/d/report.PDF"}, Case{"/d/report.pdf", "/d/report.pdf"},
          Case{"/d/report.PDF", "/d/report.PDF"}, Case{"/d/v1.2/report", "/d/v1.2/report.PDF"},
          Case{"/d/report.txt", "/d/report.txt"}, Case{"", ""}}) {
        EXPECT_EQ(withPdfExtension(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name))
            << c.typed;
    }
}

// The check creates nothing and leaves an existing file's bytes alone.
TEST(PrintCommands, PdfNameWritableWithoutTouchingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.PDF"));
    {
        // The inner scope closes the file, so its bytes are written out before the name is
        // checked.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }
    const QString fresh = dir.filePath(QStringLiteral("new.PDF"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.PDF")));

    EXPECT_TRUE(pdfNameWritable(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_TRUE(pdfNameWritable(existing));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old bytes"));
    f.close();

    // No name at all, and a name in a folder that does not exist, must both be turned down.
    EXPECT_FALSE(pdfNameWritable(QString()));
    EXPECT_FALSE(pdfNameWritable(dir.filePath(QStringLiteral("missing/x.PDF"))));
    EXPECT_FALSE(pdfNameWritable(dir.filePath(QStringLiteral("sub.PDF")))); // a folder
}

TEST(PrintCommands, PdfNameNotWritableWhenFileOrFolderIsReadOnly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.PDF"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner));
    EXPECT_FALSE(pdfNameWritable(existing));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    // Read and search without write: the folder can be entered, but no file can be made in it, so
    // the new name x.PDF must be turned down.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(pdfNameWritable(locked + QStringLiteral("/x.PDF")));
    // Gives the write permission back before QTemporaryDir removes the tree; without it, anything
    // inside the folder could not be deleted.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

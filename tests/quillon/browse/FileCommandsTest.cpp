// The event file commands on a folder of generated events: rename, the
// selection mode, copy or move, the three deletes, the details and
// sensitivity windows, and mailing an event to service.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/analysis/KRPModDetails.h"
#include "quillon/browse/CommandLine.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/KRPChangeAmp.h"

#include "common/LinkBuffers.h"
#include "tests/support/ScriptedPopup.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

namespace {

using namespace browsetest;

// What a dialog said, reduced to the two parts the tests compare. The defaulted comparison lets
// whole lists of messages be checked at once, including their order and number.
struct Message {
    QString text, title;
    bool operator==(const Message &) const = default;
};
// Found by GoogleTest when a comparison fails, so the report shows the texts and not the raw bytes
// of the object.
std::ostream &operator<<(std::ostream &os, const Message &m)
{
    return os << '"' << m.text.toStdString() << "\" / \"" << m.title.toStdString() << '"';
}

// What the dialogs were asked, input boxes included.
std::vector<Message> asked()
{
    // The records come in the order the dialogs were put and pile up until clearMessages(), so a
    // test that runs several cases clears them before each one.
    std::vector<Message> out;
    for (const platform::dialogs::DialogRecord &r : testsupport::messages())
        out.push_back({r.text, r.title});
    return out;
}

// Expected title of a message for which the command gives no title of its own: deleteReport()
// returns an empty title for several marked events, and the dialog then shows this name.
QString programName()
{
    return QCoreApplication::applicationName();
}

// Base of the command tests: a folder with three generated events, an empty command line, and
// helpers that mark rows and work the popup menu.
class FileCommands : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A skip inside the base SetUp only leaves that function, so without this check the code
        // below would still run in a test that is to be skipped.
        if (IsSkipped())
            return;
        browse::setCommandLineForTests(QString());
        putEvents();
    }
    void TearDown() override
    {
        browse::setCommandLineForTests(std::nullopt);
        BrowserTest::TearDown();
    }

    // 00012, 00013 and 00014, listed in that order (ascending dates).
    void putEvents()
    {
        // The number goes into both the name and the date, so name order and date order agree: 12
        // lands in row 1, 13 in row 2 and 14 in row 3.
        for (int n : {12, 13, 14})
            put(name(n),
                fx::makeWaveform(waveform(std::uint16_t(n), {21, 3, std::uint8_t(n), 10, 0, 0})));
    }
    static QString name(int n) { return QStringLiteral("%1.VXZ").arg(n, 5, 10, QLatin1Char('0')); }
    // Subfolders are left out and the list is sorted by name, so one comparison shows that no file
    // was added, lost or renamed.
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // The choice is queued before the click, because the click itself brings up the popup that
    // uses it. The assertion leaves only this helper, so a failed click is recorded while the
    // calling test goes on.
    static void rightClick(KRPPresentVX300 &w, int row, const char *action)
    {
        testsupport::choosePopupAction(QString::fromLatin1(action));
        ASSERT_TRUE(click(w, row, 2, Qt::RightButton));
    }
    // Clears every listed row first, so exactly the given rows are marked afterwards. It relies on
    // Event_List_Count, so the browser must have listed its folder before.
    static void mark(ui::FlexGrid &grid, const std::vector<int> &rows)
    {
        for (int r = 1; r <= common::Event_List_Count; ++r)
            grid.setTextMatrix(r, 0, QString());
        for (int r : rows)
            grid.setTextMatrix(r, 0, QStringLiteral("X"));
    }

    // The VX200 browser on the folder, its grid listing `names`.
    KRPPresentVX200 &vx200(const QStringList &names)
    {
        // This shared setting stays at VX200 after the call; FileDelete::prepare() sets it back to
        // VX300 before it opens the other browser.
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        KRPPresentVX200 &b = Forms::KRPPresentVX200();
        b.lstfolders->setPath(folder);
        // The fixture's files are VX300 files, which the VX200 browser's own
        // pattern leaves out of its list; the commands do not depend on it.
        b.lstfiles->setPattern(QStringLiteral("*"));
        b.lstfiles->setPath(folder);
        // One row more than there are names, because row 0 is not an event. In this grid the name
        // stands in column 1, whereas the VX300 browser's tests read it from column 2.
        b.KRPDataDetail->setRows(int(names.size()) + 1);
        for (int r = 1; r <= names.size(); ++r) {
            b.KRPDataDetail->setTextMatrix(r, 0, QString());
            b.KRPDataDetail->setTextMatrix(r, 1, names[r - 1]);
        }
        // Filling the grid by hand does not set the shared count, and mark() would clear too few
        // or too many rows if the two disagreed.
        common::Event_List_Count = int(names.size());
        return b;
    }
};

// ---- Rename ---------------------------------------------------------------

TEST_F(FileCommands, RenameKeepsTheOldExtensionAndRefusesUnsoundNames)
{
    KRPPresentVX300 &w = open();
    ASSERT_EQ(w.KRPDataDetail->TextMatrix(1, 2), name(12));
    const QStringList before = files();
    const Message prompt{QStringLiteral("New Name?"), QStringLiteral("Confirm")};
    const QString invalid = QStringLiteral("Invalid file!"),
                  taken = QStringLiteral("A file of that name already exists.");
    // Cancel and an empty answer end the command silently after the prompt. The others get one
    // refusal: "../x" for its form, "00013" because 00013.VXZ exists once the old extension is
    // added.
    const struct {
        std::optional<QString> answer; // nullopt: Cancel
        QString refusal;               // empty: none
    } refused[] = {
        {std::nullopt, {}},
        {QString(), {}},
        {QStringLiteral(".x"), invalid},
        {QStringLiteral("../x"), invalid},
        {QStringLiteral("sub/x"), invalid},
        {QStringLiteral("00013"), taken},
    };
    // The subfolder really exists, so "sub/x" names a place a rename could reach. An unchanged
    // folder then shows that the name was refused, not that the rename merely failed.
    QDir().mkpath(path(QStringLiteral("sub")));
    for (const auto &c : refused) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        testsupport::clearMessages();
        // Answers are queued in the order the dialogs will ask. The OK is added only where a
        // refusal follows, so that no unused answer is left for the next case.
        c.answer ? testsupport::answerText(*c.answer) : testsupport::answerCancel();
        if (!c.refusal.isEmpty())
            testsupport::answerButton(platform::dialogs::vbOK);
        rightClick(w, 1, "mnurename");
        std::vector<Message> want{prompt};
        if (!c.refusal.isEmpty())
            want.push_back({c.refusal, QStringLiteral("Error!")});
        EXPECT_EQ(asked(), want);
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(common::Selection_Mode.isEmpty());
    }
    // files() sees only the event folder itself, so the places where "../x" and "sub/x" could have
    // put the file are looked at separately.
    EXPECT_FALSE(QFile::exists(
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("x.VXZ"))));
    EXPECT_TRUE(QDir(path(QStringLiteral("sub"))).isEmpty());

    testsupport::answerText(QStringLiteral("a.b.c"));
    rightClick(w, 1, "mnurename");
    // The sorted folder list puts "a.VXZ" last, after the digits. The grid lists by date, which a
    // rename does not change, so the event keeps row 1 there.
    EXPECT_EQ(files(), QStringList({name(13), name(14), QStringLiteral("a.VXZ")}));
    EXPECT_EQ(column(w, 2),
              QStringList({QStringLiteral("a.VXZ"), name(13), name(14)})); // listed afresh
    EXPECT_TRUE(common::Selection_Mode.isEmpty());
}

TEST_F(FileCommands, RenameOfMarkedEventsIsRefusedByThePopupAndIgnoredByTheMenu)
{
    KRPPresentVX300 &w = open();
    // The click falls on row 3, which is not marked: the two marks decide the refusal, not the
    // clicked row. It comes before any prompt, so the error is the only dialog.
    mark(*w.KRPDataDetail, {1, 2});
    testsupport::answerButton(platform::dialogs::vbOK);
    rightClick(w, 3, "mnurename");
    EXPECT_EQ(asked(), std::vector<Message>(
                           {{QStringLiteral("Cannot rename more than one file to the same name!"),
                             QStringLiteral("Error!")}}));
    EXPECT_TRUE(common::Selection_Mode.isEmpty());

    testsupport::clearMessages();
    // The menu command is triggered without the popup, so the mode the popup would have chosen is
    // set by hand. The command asks nothing but still clears the mode, so that it cannot carry
    // over to the next command.
    common::Selection_Mode = QStringLiteral("SM");
    w.mnurename->trigger();
    EXPECT_TRUE(asked().empty());
    EXPECT_TRUE(common::Selection_Mode.isEmpty());
    EXPECT_EQ(files(), QStringList({name(12), name(13), name(14)}));
}

// ---- Selection mode and copy or move ----------------------------------------

TEST_F(FileCommands, OpeningTheSubmenuChoosesOneOrTheMarkedEvents)
{
    // popCEF_Click() counts the marks, stores the mode in Selection_Mode and words the two
    // captions to match. One mark still gives "SS", the same as none.
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    KRPPopupMenu &popup = Forms::KRPPopupMenu();
    const struct {
        std::vector<int> marks;
        const char *mode;
        const char *details;
        const char *del;
    } cases[] = {
        {{}, "SS", "Modify this Event's Details", "Delete this Event File"},
        {{2}, "SS", "Modify this Event's Details", "Delete this Event File"},
        {{1, 3}, "SM", "Modify these Event's Details", "Delete these Event files"},
    };
    for (const auto &c : cases) {
        mark(grid, c.marks);
        // Set beforehand so that the check below can tell whether reading the marks moved the
        // current row.
        grid.setRow(3);
        popup.popCEF_Click();
        EXPECT_EQ(common::Selection_Mode, QString::fromLatin1(c.mode)) << c.marks.size();
        EXPECT_EQ(popup.popMED->text(), QString::fromUtf8(c.details));
        EXPECT_EQ(popup.popDEF->text(), QString::fromUtf8(c.del));
        EXPECT_EQ(grid.Row(), 3); // the current row stays
    }
    // The marks of the last case, rows 1 and 3, still stand, so the German captions are the plural
    // ones.
    texts::setTableLanguage(texts::Language::German);
    popup.popCEF_Click();
    EXPECT_EQ(popup.popMED->text(), QStringLiteral("Details dieser Ereignisse ändern"));
    EXPECT_EQ(popup.popDEF->text(), QStringLiteral("Diese Ereignisdateien löschen"));
}

// A QTextEdit keeps a CR LF as one line break.
QString fileMaintText()
{
    return Forms::KRPMultiUse().Text1[0]->toPlainText();
}

TEST_F(FileCommands, CopyListsTheMarkedFilesOrMarksTheCurrentRow)
{
    KRPPresentVX300 &w = open();
    ui::FlexGrid &grid = *w.KRPDataDetail;
    // With nothing marked, the clicked row stands in for the marks: it gets an "X" and its file is
    // the only one listed.
    rightClick(w, 1, "mnumove");
    EXPECT_EQ(Forms::KRPMultiUse().PassVar, QStringLiteral("FileMaint"));
    EXPECT_TRUE(Forms::KRPMultiUse().isVisible());
    EXPECT_EQ(fileMaintText(), name(12) + QLatin1Char('\n'));
    EXPECT_EQ(column(w, 0), QStringList({"X", "", ""}));

    ui::unload<KRPMultiUse>(); // lists the folder again: the marks go
    EXPECT_EQ(column(w, 0), QStringList({"", "", ""}));
    // Now rows 2 and 3 are marked and row 1 is clicked. The marks win, so 00012 is neither listed
    // nor marked.
    mark(grid, {2, 3});
    rightClick(w, 1, "mnumove");
    EXPECT_EQ(fileMaintText(), name(13) + QLatin1Char('\n') + name(14) + QLatin1Char('\n'));
    EXPECT_EQ(column(w, 0), QStringList({"", "X", "X"})); // the current row is not added
}

// A move from the browser's own folder: the marked files go, the window
// closes, and the browser lists its folder again without them.
TEST_F(FileCommands, MovedFilesLeaveTheBrowsersGrid)
{
    KRPPresentVX300 &w = open();
    // The target lies inside the event folder, which does not disturb the checks: files() leaves
    // folders out. It has to exist before the window's target side is set to it.
    const QString to = folder + QStringLiteral("/Moved");
    ASSERT_TRUE(QDir().mkdir(to));
    mark(*w.KRPDataDetail, {1, 3});
    w.mnucopy_Click();
    KRPMultiUse &m = Forms::KRPMultiUse();
    EXPECT_EQ(m.lstfolders[0]->Path(), folder); // the source side starts at the browser's folder
    ASSERT_TRUE(m.lstfolders[1]->setPath(to));
    // The two answers serve the question before the move and the report after it, in that order,
    // and must be queued before the button is clicked.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK); // 2 file(s) moved
    m.Command1[1]->click();

    EXPECT_FALSE(ui::formIfLoaded<KRPMultiUse>());
    EXPECT_EQ(QDir(to).entryList(QDir::Files, QDir::Name), QStringList({name(12), name(14)}));
    EXPECT_EQ(files(), QStringList{name(13)});
    // The shared count must fall with the grid, here from 3 to 1, since other code walks the rows
    // up to it.
    EXPECT_EQ(common::Event_List_Count, 1);
    EXPECT_EQ(w.KRPDataDetail->TextMatrix(1, browse::ColFile), name(13));
}

// The popup over the VX200 browser works on that browser's grid, folder
// and lists.
TEST_F(FileCommands, OverTheVX200BrowserThePopupWorksOnItsFolder)
{
    KRPPresentVX200 &b = vx200({name(12), name(13), name(14)});
    KRPPopupMenu &popup = Forms::KRPPopupMenu();
    b.KRPDataDetail->setTextMatrix(1, 0, QStringLiteral("X"));
    b.KRPDataDetail->setTextMatrix(3, 0, QStringLiteral("X"));
    popup.popCEF_Click();
    EXPECT_EQ(common::Selection_Mode, QStringLiteral("SM"));

    // Rows 1 and 3 are marked and row 2 is current, so all three files are listed. Over the VX300
    // browser the current row would be left out here.
    common::Current_Row = 2; // always added
    popup.mnumove_Click();
    EXPECT_EQ(fileMaintText(), name(12) + QLatin1Char('\n') + name(13) + QLatin1Char('\n') +
                                   name(14) + QLatin1Char('\n'));
    EXPECT_EQ(b.KRPDataDetail->TextMatrix(2, 0), QStringLiteral("X"));

    // The marks have to go before the submenu is opened again. With more than one left it would
    // choose "SM", and a rename needs a single event.
    for (int r = 1; r <= 3; ++r)
        b.KRPDataDetail->setTextMatrix(r, 0, QString());
    popup.popCEF_Click();
    EXPECT_EQ(common::Selection_Mode, QStringLiteral("SS"));
    common::Current_File = path(name(13));
    // Any content will do: the buffer is filled so that finding it empty afterwards shows that the
    // browser listed its folder again.
    common::Receive_Buffer = QStringLiteral("AABBBBAA");
    testsupport::answerText(QStringLiteral("North"));
    popup.mnurename_Click();
    EXPECT_EQ(files(), QStringList({name(12), name(14), QStringLiteral("North.VXZ")}));
    EXPECT_TRUE(common::Receive_Buffer.isEmpty()); // the VX200 browser lists its folder again
    // This list counts from 0, so 2 is the third and last entry, after 00012.VXZ and 00014.VXZ.
    EXPECT_EQ(b.lstfiles->List(2), QStringLiteral("North.VXZ"));
    EXPECT_TRUE(common::Selection_Mode.isEmpty());

    testsupport::answerButton(platform::dialogs::vbOK);
    popup.popMED_Click();
    EXPECT_EQ(asked().back(),
              (Message{QStringLiteral("This feature is not available for VX200 events."),
                       QStringLiteral("Our Apologies")}));
}

// ---- Delete -----------------------------------------------------------------

enum class Where { PopupVX300, PopupVX200, Browser };

// Runs the same deletion by three ways: the popup over either browser, and the VX300 browser's own
// menu. prepare() must come before run(), because it sets the browser, the marks and the current
// file that run() acts on.
class FileDelete : public FileCommands {
protected:
    // The browser of the variant, listing the three events; SS acts on
    // 00012 (row 1), SM on the marked rows 2 and 3.
    void prepare(Where where, bool marked)
    {
        ui::FlexGrid *grid = nullptr;
        if (where == Where::PopupVX200) {
            grid = vx200({name(12), name(13), name(14)}).KRPDataDetail;
        } else {
            common::Settings_Cache.VXType = QStringLiteral("VX300");
            browser = &open();
            // The tests loop over the variants, so the browser may already be open with an older
            // list. Listing again brings in events put back since.
            browser->lstfolders_Change();
            grid = browser->KRPDataDetail;
        }
        // Marks come after the listing, because listing the folder clears them and because mark()
        // needs the new count.
        mark(*grid, marked ? std::vector<int>{2, 3} : std::vector<int>{});
        common::Current_File = path(name(12));
    }
    void run(Where where)
    {
        KRPPopupMenu &popup = Forms::KRPPopupMenu();
        switch (where) {
        case Where::PopupVX300:
            rightClick(*browser, 1, "popDEF");
            break;
        case Where::PopupVX200:
            popup.popCEF_Click();
            popup.popDEF_Click();
            break;
        // The menu command is triggered directly and does not choose a mode itself, so the popup's
        // submenu is opened first to set it from the marks.
        case Where::Browser:
            popup.popCEF_Click(); // the menu's own opening chooses the same way
            browser->mnuDelFile->trigger();
            break;
        }
    }
    // Stays null until prepare() has opened the VX300 browser. The VX200 way does not use it.
    KRPPresentVX300 *browser = nullptr;
};

struct Variant {
    Where where;
    bool marked;
    const char *firstTitle;
};
// The first question has the same text for all six; only its title differs by way and mode. Both
// tests below go through this table.
const Variant Variants[] = {
    {Where::PopupVX300, false, "Confirm"}, {Where::PopupVX300, true, "Really?"},
    {Where::PopupVX200, false, "Really?"}, {Where::PopupVX200, true, "Are you sure about this?"},
    {Where::Browser, false, "Really?"},    {Where::Browser, true, "Really?"},
};

TEST_F(FileDelete, AsksTwiceAndNoAtEitherQuestionKeepsEveryFile)
{
    // Twelve runs: six variants, each refused at the first and at the second question. A No at the
    // first must keep the second from being asked, so a Yes is queued only when the second is to
    // be reached.
    for (const Variant &v : Variants)
        for (int noAt : {1, 2}) {
            SCOPED_TRACE(std::to_string(int(v.where)) + (v.marked ? " SM" : " SS") + " No at " +
                         std::to_string(noAt));
            prepare(v.where, v.marked);
            testsupport::clearMessages();
            if (noAt == 2)
                testsupport::answerButton(platform::dialogs::vbYes);
            testsupport::answerButton(platform::dialogs::vbNo);
            run(v.where);
            const Message first{QStringLiteral("Are you sure about this?"),
                                QString::fromUtf8(v.firstTitle)};
            // For one event the second question names the file by its path. For marked events
            // there is no single path to show, and it stays at "Really?".
            const Message second{v.marked ? QStringLiteral("Really?")
                                          : QStringLiteral("Really? ") + path(name(12)),
                                 QStringLiteral("Final")};
            std::vector<Message> want{first};
            if (noAt == 2)
                want.push_back(second);
            EXPECT_EQ(asked(), want);
            for (const platform::dialogs::DialogRecord &r : testsupport::messages())
                EXPECT_EQ(r.style, platform::dialogs::vbYesNo);
            EXPECT_EQ(files(), QStringList({name(12), name(13), name(14)}));
            EXPECT_TRUE(common::Selection_Mode.isEmpty());
        }
}

TEST_F(FileDelete, YesToBothDeletesReportsAndListsAgain)
{
    for (const Variant &v : Variants) {
        SCOPED_TRACE(std::to_string(int(v.where)) + (v.marked ? " SM" : " SS"));
        // The pass before deleted events, so they are written again before prepare() lists the
        // folder.
        putEvents();
        prepare(v.where, v.marked);
        testsupport::clearMessages();
        // Two answers for the questions and one for the closing report.
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbOK);
        common::Receive_Buffer = QStringLiteral("AABBBBAA");
        run(v.where);
        const QStringList left = v.marked ? QStringList{name(12)} : QStringList{name(13), name(14)};
        EXPECT_EQ(files(), left);
        // "Done" stands as title only for one event deleted from the VX300 browser, by popup or
        // menu. The VX200 popup says "Deleted" in both modes, under the program's name.
        Message report{QStringLiteral("Deleted"), QStringLiteral("Done")};
        if (v.where == Where::PopupVX200)
            report.title = programName();
        else if (v.marked)
            report = {QStringLiteral("Multiple files deleted!"), programName()};
        // Stops the test when a dialog is lacking, since the next line reads the third entry.
        ASSERT_EQ(asked().size(), 3u);
        EXPECT_EQ(asked()[2], report);
        if (v.where == Where::PopupVX200) {
            EXPECT_TRUE(common::Receive_Buffer.isEmpty()); // the VX200 browser lists again
            EXPECT_EQ(Forms::KRPPresentVX200().lstfiles->ListCount(), left.size());
        } else {
            EXPECT_EQ(column(*browser, 2), left); // at once, or as the popup returns
        }
        EXPECT_TRUE(common::Selection_Mode.isEmpty());
    }
}

// A read-only file goes; a file that became a folder stays and is reported,
// and the report counts what went.
TEST_F(FileDelete, AFileThatCannotGoIsReportedAndCounted)
{
    prepare(Where::Browser, false);
    // prepare() can mark only rows 2 and 3, so the rows wanted here are marked afterwards.
    mark(*browser->KRPDataDetail, {1, 2});
    // On a POSIX system removing a file depends on the rights of its folder, not its own, so the
    // read-only event still goes.
    QFile::setPermissions(path(name(12)), QFileDevice::ReadOwner);
    QFile::remove(path(name(13)));
    QDir().mkpath(path(name(13)));
    // With something inside it, the folder cannot be removed by a plain remove of an empty folder
    // either.
    putBytes(name(13) + QStringLiteral("/inside"), "x");
    // Four dialogs are expected: the two questions, the report on the file that stayed, and the
    // closing count. The command goes on after a failure, so 00012 is deleted and 1 of 2 is
    // reported.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    testsupport::answerButton(platform::dialogs::vbOK);
    Forms::KRPPopupMenu().popCEF_Click();
    browser->mnuDelFile->trigger();
    ASSERT_EQ(asked().size(), 4u);
    EXPECT_EQ(asked()[2], (Message{QStringLiteral("The file ---> ") + path(name(13)) +
                                       QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."),
                                   programName()}));
    EXPECT_EQ(asked()[3], (Message{QStringLiteral("Deleted: 1 / 2"), programName()}));
    EXPECT_EQ(files(), QStringList({name(14)}));
    EXPECT_TRUE(QFileInfo(path(name(13))).isDir());
}

TEST_F(FileDelete, ARemoveRefusedByTheFolderIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may remove files from a read-only folder";
    prepare(Where::PopupVX300, false);
    // Without write permission on the folder no entry can be removed from it. Execute permission
    // stays, so the files can still be reached by path.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    rightClick(*browser, 1, "popDEF");
    // Put back before any check, because a failing assertion leaves the test at once and the
    // folder would stay read-only for the cleanup.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(asked().size(), 3u); // no "Deleted"
    EXPECT_EQ(asked()[2].text, QStringLiteral("The file ---> ") + path(name(12)) +
                                   QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."));
    EXPECT_EQ(files(), QStringList({name(12), name(13), name(14)}));
    EXPECT_TRUE(common::Selection_Mode.isEmpty());
}

// ---- Details and sensitivity --------------------------------------------------

TEST_F(FileCommands, DetailsEditTheClickedOrTheShownEvent)
{
    KRPPresentVX300 &w = open();
    // The click falls on row 2 while the browser shows row 1, which tells the clicked event from
    // the shown one.
    rightClick(w, 2, "popMED");
    EXPECT_EQ(common::Event_File, path(name(13))); // read afresh: the right-clicked event
    EXPECT_TRUE(Forms::KRPModDetails().isVisible());

    ui::unload<KRPModDetails>();
    // No popup was opened this time, so the mode for a single event is set by hand. The menu
    // command then goes back to the shown event in row 1.
    common::Selection_Mode = QStringLiteral("SS");
    w.mnuModDetails->trigger();
    EXPECT_EQ(common::Event_File, path(name(12))); // the shown event again
    EXPECT_EQ(common::Current_File, path(name(12)));
    EXPECT_TRUE(Forms::KRPModDetails().isVisible());

    w.mnuAMP->trigger();
    EXPECT_TRUE(Forms::KRPChangeAmp().isVisible());
}

// ---- Mail ---------------------------------------------------------------------

// xdg-email stood in for by a script that records its arguments, one per
// NUL-ended entry, and ends with the status asked for.
class FakeMailer {
public:
    explicit FakeMailer(const QString &bin) : bin_(bin), oldPath_(qgetenv("PATH"))
    {
        QDir().mkpath(bin_);
    }
    ~FakeMailer() { qputenv("PATH", oldPath_); }
    void install(int status)
    {
        QFile script(bin_ + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The record is emptied first, so it holds the latest run only and exists even after a run
        // without arguments. Entries end in NUL because the mail body itself contains line breaks.
        script.write("#!/bin/sh\n: > \"$(dirname \"$0\")/argv\"\n"
                     "for a; do printf '%s' \"$a\" >> \"$(dirname \"$0\")/argv\"; printf '\\000' "
                     ">> \"$(dirname \"$0\")/argv\"; done\n"
                     "exit " +
                     QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        // Removes the record of earlier runs, so that an empty argv() after install() means the
        // script was not started since.
        QFile::remove(argvFile());
        qputenv("PATH", QFile::encodeName(bin_) + ':' + oldPath_);
    }
    // PATH names just one folder that does not exist, so an xdg-email installed on the machine is
    // not found either.
    void uninstall() { qputenv("PATH", QFile::encodeName(bin_ + QStringLiteral("/none"))); }
    std::optional<QStringList> argv() const
    {
        QFile f(argvFile());
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Every entry ends in NUL, so the split yields one empty piece too many: "a", NUL, "b",
        // NUL gives three pieces, and the last is dropped.
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }

private:
    QString argvFile() const { return bin_ + QStringLiteral("/argv"); }
    QString bin_;
    QByteArray oldPath_;
};

TEST_F(FileCommands, MailHandsTheEventAndTheNotesToTheComposer)
{
    KRPPresentVX300 &w = open();
    startuptest::saveSetting("ServiceName", QStringLiteral("Service Desk"));
    startuptest::saveSetting("ServiceAddress", QStringLiteral("svc@example.org"));
    FakeMailer mailer(
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("bin")));
    const QString file = path(name(12));
    common::Current_File = file;
    const Message prompt{QStringLiteral("Notes:"), QStringLiteral("Add")};
    const Message failed{QStringLiteral("Not accessible"), QStringLiteral("Error!")};

    mailer.install(0);
    // Semicolon, quotes and "$HOME" would be changed or acted on by a shell. They must reach the
    // composer as typed, which shows that the arguments are handed over one by one.
    testsupport::answerText(QStringLiteral("Crack in the wall; \"see\" $HOME"));
    w.MTE->trigger();
    EXPECT_EQ(asked(), std::vector<Message>{prompt});
    const platform::dialogs::DialogRecord &box = testsupport::messages().front();
    EXPECT_EQ(box.position.left, 1.0); // the screen's left edge
    EXPECT_FALSE(box.position.top.has_value());
    // The recipient comes last, as name and address in angle brackets.
    EXPECT_EQ(mailer.argv(),
              QStringList({"--subject", "Please investigate the attached event", "--body",
                           "Attached file: " + file +
                               "\r\n\r\nAdditional Notes:\r\n\r\n"
                               "Crack in the wall; \"see\" $HOME",
                           "--attach", file, "Service Desk <svc@example.org>"}));

    // Without a name the bare address is passed, with no empty name or brackets around it. The
    // script was not installed again, but it empties its record at each run.
    startuptest::saveSetting("ServiceName", QString());
    testsupport::clearMessages();
    testsupport::answerText(QStringLiteral("n"));
    w.MTE->trigger();
    EXPECT_EQ(mailer.argv()->constLast(), QStringLiteral("svc@example.org"));

    // Each failure gives two dialogs, the prompt and one message. For empty notes the mailer is
    // set to succeed, so the "Abort" can come only from the notes.
    const struct {
        const char *what;
        std::optional<int> status; // nullopt: no xdg-email at all
        QString notes;
        Message message;
    } failures[] = {
        {"no notes", 0, QString(), Message{QStringLiteral("Abort"), QStringLiteral("Abort")}},
        {"status 1", 1, QStringLiteral("n"), failed},
        {"no program", std::nullopt, QStringLiteral("n"), failed},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.what);
        c.status ? mailer.install(*c.status) : mailer.uninstall();
        testsupport::clearMessages();
        testsupport::answerText(c.notes);
        testsupport::answerButton(platform::dialogs::vbOK);
        w.MTE->trigger();
        EXPECT_EQ(asked(), std::vector<Message>({prompt, c.message}));
        // Checked only here: install() has just cleared the record, while uninstall() leaves the
        // one from the "status 1" run in place.
        if (c.notes.isEmpty()) { // the composer is not started
            EXPECT_FALSE(mailer.argv().has_value());
        }
    }
    // no service address: nobody to send it to, nothing composed
    mailer.install(0);
    startuptest::saveSetting("ServiceAddress", QString());
    testsupport::clearMessages();
    testsupport::answerText(QStringLiteral("n"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.MTE->trigger();
    // The notes are still asked for first; the lack of an address shows only afterwards, as the
    // same message a failing program gives.
    EXPECT_EQ(asked(), std::vector<Message>({prompt, failed}));
    EXPECT_FALSE(mailer.argv().has_value());
}

} // namespace

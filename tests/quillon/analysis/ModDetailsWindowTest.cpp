// The event-details editor end to end on real event files: what it shows,
// the clamps, the two questions, one event and the browser's marked events,
// files it must not write, header presets and closing on deactivation.
#include "quillon/analysis/KRPModDetails.h"

#include "../browse/BrowserWindowFixture.h"
#include "../browse/EventFolderFixture.h"

#include "platform/ui/DataGrid.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"

#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Screen.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QCoreApplication>
#include <QFocusEvent>

using namespace browsetest;

namespace {

// One message box as the user saw it. The defaulted comparison lets a whole sequence of boxes be
// checked in one EXPECT_EQ, order and number included.
struct Asked {
    QString text, title;
    bool operator==(const Asked &) const = default;
};
// gtest finds this by argument-dependent lookup and prints the texts when a comparison fails,
// instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Asked &a)
{
    return os << '"' << a.text.toStdString() << "\" / \"" << a.title.toStdString() << '"';
}
// Returns everything recorded since the last clearMessages(), so a test with several passes clears
// the record before each one.
std::vector<Asked> asked()
{
    std::vector<Asked> out;
    for (const platform::dialogs::DialogRecord &r : testsupport::messages())
        out.push_back({r.text, r.title});
    return out;
}
// Looks the texts up when called, in the language then set, so the expectation follows the
// language of the windows.
Asked text(int prompt, int title)
{
    return {texts::LoadResString(prompt), texts::LoadResString(title)};
}

using testbytes::fileBytes;

// The clamps run when a box loses focus. Sending the event directly runs the handler before this
// returns, with no need for the window to hold real keyboard focus.
void leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// The weight is given in hundredths of a pound: 10000 is stored for a weight of 100 lb.
fx::Event eventWith(std::uint16_t number, std::uint32_t weightHundredths)
{
    fx::WaveformSpec s;
    s.eventNumber = number;
    s.details.weightHundredths = weightHundredths;
    return fx::makeWaveform(s);
}

// Works on real files in a folder of its own and drives the editor through common's global state:
// Current_File, Selection_Mode, Settings_Cache and the event last read. A test has to set these
// before it opens the editor.
class ModDetailsWindow : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        oldTemp_ = qgetenv("TMPDIR");
        temp = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("tmp"));
        QDir().mkpath(temp);
        // The editor puts its backup copies in the temporary folder. Pointing TMPDIR below the
        // test's root keeps them where a test can compare them.
        qputenv("TMPDIR", QFile::encodeName(temp));
    }
    void TearDown() override
    {
        qputenv("TMPDIR", oldTemp_);
        // The language table is shared by the whole process, and the load test leaves it in
        // German.
        texts::setTableLanguage(texts::Language::English);
        BrowserTest::TearDown();
    }
    // The event read into memory, as the browser does before it opens the
    // editor for one event.
    QString readIn(const QString &name, fx::Event event, fx::Kind kind)
    {
        put(name, std::move(event), kind);
        common::Current_File = path(name);
        common::Summary_Only = QStringLiteral("No");
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(common::Read_VX300_Event(), common::ReadOk);
        return path(name);
    }
    // SS edits the one event read into memory, SM the rows marked in the browser's grid. The mode
    // is set before the form is first reached, so that loading already sees it.
    KRPModDetails &openEditor(const char *mode)
    {
        common::Selection_Mode = QString::fromLatin1(mode);
        KRPModDetails &w = Forms::KRPModDetails();
        w.Show(ui::vbModeless);
        return w;
    }
    // Queues the answers in the order in which the boxes will come up; call it before the click
    // that raises them.
    static void answer(std::initializer_list<int> buttons)
    {
        for (int b : buttons)
            testsupport::answerButton(b);
    }
    // The browser's grid listing `names`, the rows given marked.
    KRPPresentVX300 &browserListing(const QStringList &names, const std::vector<int> &marked)
    {
        KRPPresentVX300 &b = open();
        // Row 0 is the heading, so file names[r - 1] stands in row r, and `marked` counts from 1.
        // Column 0 holds the mark and column 2 the file name.
        b.KRPDataDetail->setRows(int(names.size()) + 1);
        for (int r = 1; r <= names.size(); ++r) {
            const bool mark = std::find(marked.begin(), marked.end(), r) != marked.end();
            b.KRPDataDetail->setTextMatrix(r, 0, mark ? QStringLiteral("X") : QString());
            b.KRPDataDetail->setTextMatrix(r, 2, names[r - 1]);
        }
        // The count has to match the rows filled above, as the grid is filled here by hand and not
        // from a folder.
        common::Event_List_Count = int(names.size());
        return b;
    }
    // Reads the file back into common's globals and so replaces Current_File and Event_Details.
    // Callers rely on this: after the call they check other fields of the same event.
    static QString storedWeight(const QString &file)
    {
        common::Current_File = file;
        common::Summary_Only = QStringLiteral("Yes");
        EXPECT_EQ(common::Read_VX300_Event(), common::ReadOk) << file.toStdString();
        return common::Event_Details.Charge_Weight;
    }
    QString temp;

private:
    QByteArray oldTemp_;
};

} // namespace

TEST_F(ModDetailsWindow, LoadShowsTheEventInTheUnitsOfTheSettingWithItsCaptions)
{
    // The setting comes before the editor opens, because the units are applied as the boxes are
    // filled.
    common::Settings_Cache.Units = QStringLiteral("MM");
    const QString file = readIn(QStringLiteral("00012.VXH"), waveformEvent(), fx::Kind::Vxh);
    KRPModDetails &w = openEditor("SS");
    EXPECT_EQ(w.Caption(), QStringLiteral("Modify this Event's Details -----> ") + file);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Company Name"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("Wgt. Per Delay"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Change"));
    EXPECT_EQ(w.Check1->text(), QStringLiteral("Use headers"));
    EXPECT_EQ(w.txtCompany->text(), QStringLiteral("Tremlog Test Co"));
    EXPECT_EQ(w.txtNotes->toPlainText(), QStringLiteral("Synthetic event"));
    // 305 ft x 0.3048 is 92.96 m, shown as a whole number.
    EXPECT_EQ(w.txtDistance->text(), QStringLiteral("93")); // 305 ft
    EXPECT_EQ(w.txtWeightPD->text(), QStringLiteral("57")); // 126 lb
    EXPECT_EQ(w.Label7->text(), QStringLiteral("meters"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("kilograms"));
    EXPECT_TRUE(w.Label9->isHidden());
    // The language changes next, and only a newly loaded editor takes its captions from the other
    // table.
    ui::unload<KRPModDetails>();

    // marked events in German; a bar-graph event has no weight row
    texts::setTableLanguage(texts::Language::German);
    common::Settings_Cache.Units = QStringLiteral("IN");
    readIn(QStringLiteral("00014.VXZ"), barEvent(), fx::Kind::Vxz);
    KRPModDetails &german = openEditor("SM");
    EXPECT_EQ(german.Caption(), texts::LoadResString(1016));
    EXPECT_EQ(german.Label1->text(), texts::LoadResString(1136));
    // Guards the line above: if the German table fell back to English, both sides there would
    // agree and prove nothing.
    EXPECT_NE(german.Label1->text(), QStringLiteral("Company Name"));
    EXPECT_EQ(german.Command1->text(), texts::LoadResString(1105));
    EXPECT_EQ(german.txtDistance->text(), QStringLiteral("305"));
    EXPECT_EQ(german.Label7->text(), QStringLiteral("feet"));
    EXPECT_TRUE(german.Label6->isHidden());
    EXPECT_TRUE(german.Label8->isHidden());
    EXPECT_TRUE(german.txtWeightPD->isHidden());
    EXPECT_FALSE(german.Label5->isHidden());
}

TEST_F(ModDetailsWindow, LeavingANumberBoxClampsItToTheLimitsOfTheUnits)
{
    readIn(QStringLiteral("00012.VXZ"), waveformEvent(), fx::Kind::Vxz);
    struct Case {
        const char *units, *typed;
        bool distance;
        const char *left;
    };
    // Metric limits are the imperial ones converted: 99999 ft x 0.3048 is 30479.7, giving 30480 m,
    // and 99999 lb / 2.2 is 45454.09, giving 45454 kg. A number at the start of the text is kept
    // and the rest dropped, text without one becomes 0, and so does a negative value.
    const Case cases[] = {
        {"IN", "-5", true, "0"},          {"IN", "123456", true, "99999"},
        {"IN", "123456", false, "99999"}, {"MM", "40000", true, "30480"},
        {"MM", "50000", false, "45454"},  {"MM", "12.5 m", true, "12.5"},
        {"IN", "far", false, "0"},
    };
    for (const Case &c : cases) {
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        // Opened anew for each case, after the units are set, so that no limit or text carries
        // over from the case before.
        KRPModDetails &w = openEditor("SS");
        QLineEdit *box = c.distance ? w.txtDistance : w.txtWeightPD;
        box->setText(QString::fromLatin1(c.typed));
        leave(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.left)) << c.units << ' ' << c.typed;
        ui::unload<KRPModDetails>();
    }
}

// Metres shown unchanged keep the stored feet: 93 m written back would be
// 305.12 ft. The typed company is written; the unchanged file is backed up.
TEST_F(ModDetailsWindow, OneHexEventWrittenAfterBothQuestionsKeepsAnUnchangedDistance)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    const QString file = readIn(QStringLiteral("00012.VXH"), waveformEvent(), fx::Kind::Vxh);
    const QByteArray before = fileBytes(file);
    KRPModDetails &w = openEditor("SS");
    w.txtCompany->setText(QStringLiteral("New Co"));
    w.txtNotes->setPlainText(QStringLiteral("two\nlines"));
    // Two answers for the questions and one for the closing message. The editor unloads itself
    // during the click, so `w` must not be used after it.
    answer({platform::dialogs::vbYes, platform::dialogs::vbYes, platform::dialogs::vbOK});
    w.Command1->click();

    EXPECT_EQ(asked(), (std::vector<Asked>{text(1358, 1224), text(1359, 1338), text(1232, 1222)}));
    EXPECT_EQ(ui::formIfLoaded<KRPModDetails>(), nullptr);
    const QByteArray after = fileBytes(file);
    // A hex file spends two characters on a byte, so these 16 characters are 8 bytes. Comparing
    // them raw matters, because 305.12 ft could still read back as 305 in the check further down.
    EXPECT_EQ(after.mid(292, 16), before.mid(292, 16)); // distance and weight as stored
    // The backup has the same file name and holds the bytes from before the change.
    EXPECT_EQ(fileBytes(platform::fs::Paths::join(temp, QStringLiteral("00012.VXH"))), before);
    common::Current_File = file;
    ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk);
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("New Co"));
    // The line break is dropped, not turned into a space.
    EXPECT_EQ(common::Event_Details.Notes, QStringLiteral("twolines"));
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("305"));
}

TEST_F(ModDetailsWindow, NoAtEitherQuestionWritesNothingAndClosesWithoutCompleted)
{
    const QString file = readIn(QStringLiteral("00012.VXZ"), waveformEvent(), fx::Kind::Vxz);
    const QByteArray before = fileBytes(file);
    struct Case {
        std::vector<int> answers;
        std::vector<Asked> asked;
    };
    // A No to the first question must also suppress the second, which is why the expected boxes
    // are listed for each case.
    const Case cases[] = {
        {{platform::dialogs::vbNo}, {text(1358, 1224)}},
        {{platform::dialogs::vbYes, platform::dialogs::vbNo}, {text(1358, 1224), text(1359, 1338)}},
    };
    for (const Case &c : cases) {
        testsupport::clearMessages();
        KRPModDetails &w = openEditor("SS");
        w.txtCompany->setText(QStringLiteral("New Co"));
        // A second changed box, so that a write of either kind of field would show up in the
        // file's bytes.
        w.txtDistance->setText(QStringLiteral("1"));
        for (int b : c.answers)
            testsupport::answerButton(b);
        w.Command1->click();
        EXPECT_EQ(asked(), c.asked);
        EXPECT_EQ(ui::formIfLoaded<KRPModDetails>(), nullptr);
        EXPECT_EQ(fileBytes(file), before);
    }
}

// Three marked files of three kinds, the distance changed and the weight
// not: every marked file gets the new distance and keeps its own weight; the
// unmarked file and the marked file of another kind stay; no mark is left.
TEST_F(ModDetailsWindow, MarkedEventsTakeTheChangedBoxAndKeepTheirOwnValuesOfTheOther)
{
    // Each file has its own weight, 100 to 400 lb, so a weight copied from one event to another
    // would be noticed.
    put(QStringLiteral("00001.VXH"), eventWith(1, 10000), fx::Kind::Vxh);
    put(QStringLiteral("00002.VXC"), eventWith(2, 20000), fx::Kind::Vxc);
    put(QStringLiteral("00003.VXZ"), eventWith(3, 30000), fx::Kind::Vxz);
    put(QStringLiteral("00004.VXZ"), eventWith(4, 40000), fx::Kind::Vxz);
    putBytes(QStringLiteral("notes.DAT"), "not an event");
    const QStringList names{QStringLiteral("00001.VXH"), QStringLiteral("00002.VXC"),
                            QStringLiteral("00003.VXZ"), QStringLiteral("00004.VXZ"),
                            QStringLiteral("notes.DAT")};
    // Marks names[0] to names[2] and names[4]; row 4, the file 00004.VXZ, stays unmarked.
    KRPPresentVX300 &b = browserListing(names, {1, 2, 3, 5});
    const QByteArray unmarked = fileBytes(path(names[3]));
    common::Settings_Cache.Units = QStringLiteral("MM");
    common::Current_File = path(names[3]);
    // The boxes show the event last read, here the unmarked one. Its 400 lb belongs to none of the
    // marked files, so writing the unchanged weight box into them would fail the checks below.
    ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk); // the event last read

    KRPModDetails &w = openEditor("SM");
    ASSERT_EQ(w.txtWeightPD->text(), QStringLiteral("181")); // 400 lb of the event last read
    w.txtDistance->setText(QStringLiteral("100"));           // 328.08 ft
    w.txtCompany->setText(QStringLiteral("Marked Co"));
    answer({platform::dialogs::vbYes, platform::dialogs::vbYes, platform::dialogs::vbOK});
    w.Command1->click();

    // Several events have their own wording: the title of the first question and the text of the
    // second differ from those for a single event.
    EXPECT_EQ(asked(), (std::vector<Asked>{text(1358, 1360), text(1361, 1338), text(1232, 1222)}));
    const char *weights[] = {"100", "200", "300"};
    for (int i = 0; i < 3; ++i) {
        // Must come first in the loop, since it reads the file whose distance and company the next
        // two lines check.
        EXPECT_EQ(storedWeight(path(names[i])), QString::fromLatin1(weights[i])) << i;
        EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("328")) << i;
        EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Marked Co")) << i;
    }
    EXPECT_EQ(fileBytes(path(names[3])), unmarked);
    EXPECT_EQ(fileBytes(path(names[4])), QByteArray("not an event"));
    // The marks go from every row, including that of the file that was not an event.
    for (int r = 1; r <= names.size(); ++r)
        EXPECT_EQ(b.KRPDataDetail->TextMatrix(r, 0), QString()) << r;
}

// A damaged hex file among the marked ones is listed with its reason instead
// of "Completed" and stays as it was; the others are written.
TEST_F(ModDetailsWindow, AFileThatCouldNotBeWrittenIsListedInPlaceOfCompleted)
{
    put(QStringLiteral("00001.VXZ"), eventWith(1, 10000), fx::Kind::Vxz);
    // QByteArray copies the first 800 characters within this one expression, while the encoded
    // bytes still exist; keeping the bare pointer would leave it dangling.
    const QByteArray hex = QByteArray(
        reinterpret_cast<const char *>(fx::encode(waveformEvent(), fx::Kind::Vxh).data()), 800);
    putBytes(QStringLiteral("short.VXH"), hex + "\r\r\n");
    browserListing({QStringLiteral("00001.VXZ"), QStringLiteral("short.VXH")}, {1, 2});
    KRPModDetails &w = openEditor("SM");
    w.txtCompany->setText(QStringLiteral("Marked Co"));
    answer({platform::dialogs::vbYes, platform::dialogs::vbYes, platform::dialogs::vbOK});
    w.Command1->click();

    const std::vector<Asked> a = asked();
    // Fatal, because the checks below index the third box.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2].title, texts::LoadResString(1222));
    EXPECT_TRUE(a[2].text.startsWith(texts::LoadResString(1516))) << a[2].text.toStdString();
    // The report names the file by its full path, followed by the reason; the file that was
    // written must not appear in it.
    EXPECT_TRUE(a[2].text.contains(path(QStringLiteral("short.VXH")) + QStringLiteral(" -----> ") +
                                   texts::LoadResString(1519)));
    EXPECT_FALSE(a[2].text.contains(QStringLiteral("00001.VXZ")));
    // The damaged file is compared byte for byte, so even a partial rewrite would fail.
    EXPECT_EQ(fileBytes(path(QStringLiteral("short.VXH"))), hex + "\r\r\n");
    // Called only for its reading of the file into Event_Details; the weight itself is of no
    // interest here.
    storedWeight(path(QStringLiteral("00001.VXZ")));
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Marked Co"));
}

TEST_F(ModDetailsWindow, AHeaderPresetFillsTheTextsAndTheEditorStaysOpenBesideIt)
{
    QString error;
    // The presets come from the configuration database, so it has to exist and hold a row before
    // the preset window opens.
    ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath(), &error))
        << error.toStdString();
    {
        // The block ends this connection before any window opens the database itself.
        platform::db::Database db;
        ASSERT_TRUE(startup::openConfigDatabase(db));
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO Headers (HCode, HCompany, HLocation, HOperator, HNotes) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {"PIT", "Pit Co", "North face", "J. Doe", "Shot 4"}));
    }
    KRPPresentVX300 &browser = open();
    readIn(QStringLiteral("00012.VXZ"), waveformEvent(), fx::Kind::Vxz);
    KRPModDetails &w = openEditor("SS");
    // The active form is set by hand, so the test does not depend on a window manager handing out
    // the activation.
    ui::Screen::setActiveForm(&w);
    // Ticking the box opens the preset window and first puts the typed texts aside, the company in
    // txtcompsave, so that clearing the tick can bring them back.
    w.Check1->setChecked(true);
    KRPMultiUse *presets = ui::formIfLoaded<KRPMultiUse>();
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->PassVar, QStringLiteral("HeadersEdit"));
    ASSERT_EQ(presets->Data1->RowCount(), 1);
    EXPECT_EQ(w.txtcompsave->text(), QStringLiteral("Tremlog Test Co"));

    ui::Screen::setActiveForm(presets);
    // Lets pending events run, so that a close put off until the event loop would have happened
    // before the check.
    QCoreApplication::processEvents();
    ASSERT_NE(ui::formIfLoaded<KRPModDetails>(), nullptr) << "the presets do not close the editor";
    // Taken before the preset window unloads, since it is the unloading that fills the editor's
    // texts.
    const QString distance = w.txtDistance->text(), weight = w.txtWeightPD->text();
    presets->Unload();
    EXPECT_EQ(w.txtDistance->text(), distance) << "a preset's distance never reaches the editor";
    EXPECT_EQ(w.txtWeightPD->text(), weight);
    // The tooltip carries the code of the preset in use and is emptied again when the tick is
    // cleared.
    EXPECT_EQ(w.Check1->toolTip(), QStringLiteral("PIT"));
    EXPECT_EQ(w.txtCompany->text(), QStringLiteral("Pit Co"));
    EXPECT_EQ(w.txtLocation->text(), QStringLiteral("North face"));
    EXPECT_EQ(w.txtOperator->text(), QStringLiteral("J. Doe"));
    EXPECT_EQ(w.txtNotes->toPlainText(), QStringLiteral("Shot 4"));

    w.Check1->setChecked(false);
    EXPECT_EQ(w.txtCompany->text(), QStringLiteral("Tremlog Test Co"));
    EXPECT_EQ(w.txtNotes->toPlainText(), QStringLiteral("Synthetic event"));
    EXPECT_EQ(w.Check1->toolTip(), QString());

    // any other window taking the activation closes the editor
    ui::Screen::setActiveForm(&w);
    // The browser is not the preset window, so giving it the activation closes the editor, unlike
    // the same step with the presets above.
    ui::Screen::setActiveForm(&browser);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::formIfLoaded<KRPModDetails>(), nullptr);
}

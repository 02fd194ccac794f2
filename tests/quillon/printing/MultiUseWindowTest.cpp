// The multi-use window on the offscreen platform with the scripted dialogs:
// every mode's frame, caption and height; the header chooser on a real
// KRPCONFIG.mdb made by the start-up code, with its second instance; the
// report choice; the seismic scale of an event read from the fixture builder;
// copying, moving and creating folders on real files.
#include "quillon/printing/KRPMultiUse.h"

#include "../browse/EventFolderFixture.h"

#include "quillon/startup/ConfigDatabase.h"

#include "common/EventRecord.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Twips.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>

using namespace browsetest;

namespace {

using texts::LoadResString;

// Gives each test a configuration database of its own, made under the fixture's folder, and the
// helpers that fill it, open the window in a mode and look at files. The tests share the
// program-wide window that Forms::KRPMultiUse() returns, the scripted dialogs and the global event
// records, so each test sets or empties what it depends on before it opens the window.
class MultiUseWindow : public EventFolder {
protected:
    void SetUp() override
    {
        EventFolder::SetUp();
        // The variable is set before configDatabasePath() is asked for the path, and it points
        // below the test's own folder.
        qputenv("QUILLON_HOME", (dir.path() + QStringLiteral("/Quillon")).toLocal8Bit());
        QString error;
        // A fatal failure here makes googletest skip the test's body, so no test runs against a
        // database that was not made. TearDown() still runs.
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath(), &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        // Copy faults and table language are set through free functions and would outlast the test
        // that changed them. They are put back here even when that test stopped at an ASSERT.
        platform::fs::setCopyFaultsForTests({});
        texts::setTableLanguage(texts::Language::English);
        EventFolder::TearDown();
    }
    // Adds one row over a connection of its own. Location, operator, distance (250) and charge
    // (40) are the same for every preset, and the chooser tests compare against these fixed
    // values.
    static void addPreset(const QString &code, const QString &company,
                          const QString &notes = QString())
    {
        platform::db::Database db;
        // An ASSERT leaves only this helper, not the calling test, which would go on without the
        // preset and fail at its own checks.
        ASSERT_TRUE(startup::openConfigDatabase(db));
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO Headers (HCode, HCompany, HLocation, HOperator, HNotes, "
                           "HDistBL, HMCharge) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {code, company, QStringLiteral("North face"), QStringLiteral("J. Doe"), notes, 250,
             40}));
    }
    // Reads the table back from the file over a new connection, so it sees what was stored and not
    // what the grid shows. Each row becomes "code=company" in the order of insertion: "PIT=Pit
    // Co|NEW=xx" gives two entries. A NULL company would drop the row, since || then yields NULL
    // and group_concat passes over it.
    static QStringList storedCodes()
    {
        platform::db::Database db;
        EXPECT_TRUE(startup::openConfigDatabase(db));
        const QString joined =
            db.scalar(QStringLiteral("SELECT group_concat(HCode || '=' || HCompany, '|') "
                                     "FROM (SELECT HCode, HCompany FROM Headers ORDER BY rowid)"))
                .toString();
        // Splitting an empty string gives a list with one empty entry, so an empty table is
        // answered separately to make its size 0.
        return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char('|'));
    }
    static KRPMultiUse &open(const QString &mode)
    {
        KRPMultiUse &w = Forms::KRPMultiUse();
        // The mode goes into PassVar before the window is shown. Shown modeless, Show() returns at
        // once and the test can drive the controls itself.
        w.PassVar = mode;
        w.Show(ui::vbModeless);
        return w;
    }
    // The second instance a transcription frame opened.
    static KRPMultiUse *secondInstance()
    {
        // The program-wide window is known by formIfLoaded() and passed over. The visibility check
        // leaves out a chooser that is closed but not yet deleted. Without a match the result is
        // null, so callers check it first.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<KRPMultiUse *>(top);
                w && w != ui::formIfLoaded<KRPMultiUse>() && w->isVisible())
                return w;
        return nullptr;
    }
    // mkpath() also makes missing parents and accepts a folder that exists, so a name such as
    // "to/old" works and the same name may be asked for again.
    QString folder(const char *name) const
    {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }
    static QByteArray bytes(const QString &path) { return testbytes::fileBytes(path, "<missing>"); }
    // Hidden files are listed too, so a leftover of a broken copy would show under a hidden name
    // as well. QDir sorts by name unless told otherwise, which lets the tests compare with ordered
    // lists.
    static QStringList files(const QString &path)
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden);
    }
    // The file-maintenance window over the two folders, listing the names.
    static KRPMultiUse &fileMaintenance(const QString &from, const QString &to,
                                        const QStringList &names)
    {
        // This way in sets no PassVar: listForFileMaintenance() brings up the window by itself.
        // The paths are set afterwards on its two folder lists, index 0 for the source and 1 for
        // the destination, so a window still loaded from an earlier call is pointed at the right
        // folders again.
        KRPMultiUse &w = Forms::KRPMultiUse();
        w.listForFileMaintenance(names);
        EXPECT_TRUE(w.lstfolders[0]->setPath(from));
        EXPECT_TRUE(w.lstfolders[1]->setPath(to));
        return w;
    }
};

// ---- Layout ----------------------------------------------------------------

TEST_F(MultiUseWindow, EachModeShowsItsFrameCaptionAndHeight)
{
    const struct {
        const char *mode;
        int frame;   // 1..4
        int caption; // 0: the design caption
        int height;  // twips, 0: the design height
    } cases[] = {
        {"FileMaint", 1, 0, 0},          {"Transcribe", 4, 1485, 5400},
        {"SelectReport", 3, 1084, 3000}, {"HeadersDL", 2, 1178, 0},
        {"HeadersEdit", 2, 1178, 0},     {"HeadersAnalyze", 2, 1178, 0},
        {"HeadersScribe", 2, 1178, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        KRPMultiUse &w = open(QString::fromLatin1(c.mode));
        const QGroupBox *frames[] = {w.Frame1, w.Frame2, w.Frame3, w.Frame4};
        // All four frames are checked each time, so a frame left visible beside the right one
        // fails as well as a missing one.
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ(frames[f - 1]->isVisible(), f == c.frame) << "Frame" << f;
        EXPECT_TRUE(w.MUPic->isVisible());
        EXPECT_EQ(w.Caption(),
                  c.caption ? LoadResString(c.caption) : QStringLiteral("File Maintenance"));
        // The design size is the inner area's; a mode's own height the window's.
        EXPECT_NEAR(c.height ? w.Height() : w.ScaleHeight(), c.height ? c.height : 8565, 15);
        // A twip is 1/1440 inch, so the tolerance of 15 is one pixel at 96 dpi (1440 / 96). It
        // absorbs the rounding between twips and whole pixels: 5895 twips are 393 pixels.
        EXPECT_NEAR(w.ScaleWidth(), 5895, 15);
        if (c.frame == 2) {
            EXPECT_EQ(w.Frame2->title(), QStringLiteral("Choose then click OK"));
        }
        // Without unloading, the next mode would meet the window still loaded from this one. That
        // case is tested separately after the loop.
        ui::unload<KRPMultiUse>();
    }
    // Asked for another mode while shown, the window closes and opens anew.
    KRPMultiUse &w = open(QStringLiteral("Transcribe"));
    // The checks after this call go through the same reference, so the object behind it has to
    // outlive the closing and reopening.
    w.listForFileMaintenance({QStringLiteral("00012.VXZ")});
    EXPECT_TRUE(w.Frame1->isVisible());
    EXPECT_FALSE(w.Frame4->isVisible());
    EXPECT_EQ(w.Caption(), QStringLiteral("File Maintenance"));
}

// A picture of each frame: not blank, the frame below the banner and every
// control of it wholly inside the window.
TEST_F(MultiUseWindow, EachFrameIsDrawnWithItsControlsInsideTheWindow)
{
    // Frame and controls are given as functions, because every case opens a window anew and the
    // pointers can only be fetched from that window.
    const struct {
        const char *mode;
        std::function<QWidget *(KRPMultiUse &)> frame;
        std::function<std::vector<QWidget *>(KRPMultiUse &)> controls;
    } cases[] = {
        {"FileMaint", [](KRPMultiUse &w) { return w.Frame1.data(); },
         [](KRPMultiUse &w) {
             return std::vector<QWidget *>{w.lstdrives[0],  w.lstfolders[0], w.lstdrives[1],
                                           w.lstfolders[1], w.Text1[0],      w.Command1[0],
                                           w.Command1[1],   w.Command1[2]};
         }},
        {"HeadersEdit", [](KRPMultiUse &w) { return w.Frame2.data(); },
         [](KRPMultiUse &w) {
             return std::vector<QWidget *>{w.Data1, w.txtNewHead[0], w.txtNewHead[4],
                                           w.lblFields[3], w.cmdOK};
         }},
        {"SelectReport", [](KRPMultiUse &w) { return w.Frame3.data(); },
         [](KRPMultiUse &w) {
             return std::vector<QWidget *>{w.Command2[0], w.Command2[1], w.Command2[2]};
         }},
        {"Transcribe", [](KRPMultiUse &w) { return w.Frame4.data(); },
         [](KRPMultiUse &w) {
             return std::vector<QWidget *>{
                 w.Command3[0],    w.Command3[3], w.MUPB,       w.Check1, w.txtNewHead[7],
                 w.txtNewHead[10], w.Frame5,      w.Option1[1], w.Text3,  w.VScroll1};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        KRPMultiUse &w = open(QString::fromLatin1(c.mode));
        // Pending layout and paint events are handled first, so that the picture and the positions
        // are those of the finished window.
        QCoreApplication::processEvents();
        const QImage picture = w.grab().toImage();
        QSet<QRgb> colours;
        // Every third pixel in both directions, about a ninth of the picture, is enough to tell a
        // drawn window from a plain surface and keeps the loop short.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << "a blank picture";
        const QRect inside = w.rect();
        EXPECT_GE(c.frame(w)->y(), w.MUPic->geometry().bottom());
        for (QWidget *control : c.controls(w)) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(control->isVisible());
            // The controls sit inside frames, some of them nested, so their own geometry is
            // relative to the parent. mapTo() brings the corner into the window's coordinates
            // before it is compared with the window's rectangle.
            const QRect at(control->mapTo(&w, QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at))
                << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        }
        ui::unload<KRPMultiUse>();
    }
}

// The language is switched before the window opens, and the expected texts come straight from the
// French table, not through LoadResString().
TEST_F(MultiUseWindow, CaptionsComeFromTheUsersLanguage)
{
    texts::setTableLanguage(texts::Language::French);
    KRPMultiUse &w = open(QStringLiteral("Transcribe"));
    const auto fr = [](int n) { return texts::tableText(texts::Language::French, n); };
    EXPECT_EQ(w.Caption(), fr(1485));
    EXPECT_EQ(w.Command1[2]->text(), fr(1176));
    EXPECT_EQ(w.Command2[0]->text(), fr(1442));
    // Captions 8 and 6 get a colon added to the table's text, while caption 3 is shown just as the
    // table has it.
    EXPECT_EQ(w.lblFields[8]->text(), fr(1136) + QLatin1Char(':'));
    EXPECT_EQ(w.lblFields[6]->text(), fr(1138) + QLatin1Char(':'));
    EXPECT_EQ(w.lblFields[3]->text(), fr(1139));
    // Shows that the two tables differ at all. If both lookups gave the same language, the
    // comparisons above could pass on an untranslated window.
    EXPECT_NE(fr(1588), texts::tableText(texts::Language::English, 1588));
}

// ---- The header chooser ----------------------------------------------------

// The first row is mirrored as the table opens, cut to 30 characters (the
// notes to 100); another row is mirrored when it becomes current and a typed
// cell as it changes; distance and charge never reach a box. Closing hands the
// boxes to the event details; an empty table hands empty texts.
TEST_F(MultiUseWindow, TheChooserMirrorsTheRowsAndHandsTheBoxesBack)
{
    // Both texts are longer than their boxes take: 40 characters have to come out as 30, and 150
    // as 100.
    const QString company40(40, QLatin1Char('c')), notes150(150, QLatin1Char('n'));
    addPreset(QStringLiteral("PIT"), company40, notes150);
    addPreset(QStringLiteral("QRY"), QStringLiteral("Quarry Ltd"));
    // These values differ from the preset's 250 and 40, so a preset's number that reached the
    // event details on closing would be noticed.
    common::Event_Details.Blast_Distance = QStringLiteral("1000");
    common::Event_Details.Charge_Weight = QStringLiteral("55");
    KRPMultiUse &w = open(QStringLiteral("HeadersDL"));
    EXPECT_EQ(w.Data1->RowCount(), 2);
    EXPECT_EQ(w.headText(0), QStringLiteral("PIT"));
    EXPECT_EQ(w.headText(1), company40.left(30));
    EXPECT_EQ(w.headText(3), QStringLiteral("J. Doe"));
    EXPECT_EQ(w.headText(4), notes150.left(100));
    EXPECT_EQ(w.headText(5), QString());
    EXPECT_EQ(w.headText(6), QString());
    // Rows count from 0, so this makes the second preset current.
    w.Data1->setRow(1);
    EXPECT_EQ(w.headText(1), QStringLiteral("Quarry Ltd"));
    // The signal is emitted by hand, so only the mirroring is tested and nothing is typed into the
    // table. Columns follow the order of the fields from the code at 0: 1 is the company, which
    // has a box to fill, and 5 the distance, which must leave its box empty.
    emit w.Data1->cellTextChanged(1, 1, QStringLiteral("Typed Co"));
    emit w.Data1->cellTextChanged(1, 5, QStringLiteral("999"));
    EXPECT_EQ(w.headText(1), QStringLiteral("Typed Co"));
    EXPECT_EQ(w.headText(5), QString());
    // Typed into the box alone, with the grid's row left as it is. Finding this text in the event
    // details later proves that closing hands over the boxes, not the current row.
    w.setHeadText(3, QStringLiteral("Operator typed"));
    w.cmdOK->click();
    EXPECT_EQ(ui::formIfLoaded<KRPMultiUse>(), nullptr);
    EXPECT_EQ(common::Event_Details.Company, QStringLiteral("Typed Co"));
    EXPECT_EQ(common::Event_Details.Location, QStringLiteral("North face"));
    EXPECT_EQ(common::Event_Details.Operator, QStringLiteral("Operator typed"));
    EXPECT_EQ(common::Event_Details.Blast_Distance, QStringLiteral("1000"));
    EXPECT_EQ(common::Event_Details.Charge_Weight, QStringLiteral("55"));

    platform::db::Database db;
    ASSERT_TRUE(startup::openConfigDatabase(db));
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Headers")));
    // The connection is closed before the window opens the same file again.
    db.close();
    open(QStringLiteral("HeadersDL")).close(); // the close box hands back as OK does
    // The company was "Typed Co" after the first closing, so an empty text here shows that an
    // empty table overwrites the details and does not leave them alone.
    EXPECT_EQ(common::Event_Details.Company, QString());
    EXPECT_EQ(common::Event_Details.Notes, QString());
}

// Rows typed into the grid are stored; a new row without a code or with a
// code in use is refused; Delete asks first. Read back from the file.
TEST_F(MultiUseWindow, RowsAreAddedEditedAndDeletedInTheFile)
{
    addPreset(QStringLiteral("PIT"), QStringLiteral("Pit Co"));
    KRPMultiUse &w = open(QStringLiteral("HeadersEdit"));
    QAbstractItemModel *model = w.Data1->model();
    // The model has one column ahead of the fields, hence the + 1: cell(1, 0) is the code in model
    // column 1, and cell(1, 1) the company in column 2.
    const auto cell = [model](int row, int col) { return model->index(row, col + 1); };

    // With one preset stored, row 1 is the blank row at the end. Its code has to be entered first,
    // because a row without one is refused, as checked further down.
    EXPECT_TRUE(model->setData(cell(1, 0), QStringLiteral("NEW"), Qt::EditRole));
    // The event loop turns after each edit, so work that a change puts off is done before the next
    // edit or the look into the file.
    QCoreApplication::processEvents();
    // 120 characters are typed and 100 expected in the file: the stored company is cut.
    EXPECT_TRUE(model->setData(cell(1, 1), QString(120, QLatin1Char('x')), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->setData(cell(0, 1), QStringLiteral("Pit Co 2"), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedCodes(),
              (QStringList{"PIT=Pit Co 2", "NEW=" + QString(100, QLatin1Char('x'))}));

    // Two rows are stored by now, so row 2 is the blank one. A code in use and an empty code bring
    // the same message.
    for (const char *code : {"PIT", ""}) {
        SCOPED_TRACE(code);
        // Answers are scripted ahead of the action that opens the dialog, since the call does not
        // come back until the dialog has been answered.
        testsupport::answerButton(platform::dialogs::vbOK);
        EXPECT_FALSE(model->setData(cell(2, 0), QString::fromLatin1(code), Qt::EditRole));
        EXPECT_EQ(testsupport::messages().back().text, LoadResString(1589));
    }
    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(model->setData(cell(2, 1), QStringLiteral("No code yet"), Qt::EditRole));
    EXPECT_EQ(storedCodes().size(), 2);

    w.show();
    w.Data1->setFocus();
    // Delete acts on the current row, here PIT. The first press is answered with No and must keep
    // both rows; the second, with Yes, must take PIT and leave NEW.
    w.Data1->setRow(0);
    testsupport::answerButton(platform::dialogs::vbNo);
    QTest::keyClick(w.Data1, Qt::Key_Delete);
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1588));
    EXPECT_EQ(storedCodes().size(), 2);
    testsupport::answerButton(platform::dialogs::vbYes);
    QTest::keyClick(w.Data1, Qt::Key_Delete);
    EXPECT_EQ(storedCodes(), QStringList{"NEW=" + QString(100, QLatin1Char('x'))});
}

// A preset's distance and charge are numbers: the period and the user's
// separator both read as the decimal point, and letters are refused with a
// message, nothing stored.
TEST_F(MultiUseWindow, APresetsDistanceAndChargeTakeNumbersOnly)
{
    addPreset(QStringLiteral("PIT"), QStringLiteral("Pit Co"));
    KRPMultiUse &w = open(QStringLiteral("HeadersEdit"));
    QAbstractItemModel *model = w.Data1->model();
    // A column name cannot be bound as a parameter, so it is put into the statement's text. One
    // preset is stored, so the query needs no condition.
    const auto stored = [](const char *field) {
        platform::db::Database db;
        EXPECT_TRUE(startup::openConfigDatabase(db));
        return db.scalar(QStringLiteral("SELECT %1 FROM Headers").arg(field));
    };
    // With a comma as separator the next text is "42,25", which has to be read as 42.25. Where the
    // system uses a period, both edits take the same form.
    const QString userPoint = QLocale::system().decimalPoint();
    // These are the model's own columns, one higher than the field's: 6 is the distance (field 5)
    // and 7 the charge (field 6).
    EXPECT_TRUE(model->setData(model->index(0, 6), QStringLiteral("312.5"), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->setData(model->index(0, 7), "42" + userPoint + "25", Qt::EditRole));
    QCoreApplication::processEvents();
    // 312.5 and 42.25 have exact binary forms, so comparing the doubles for equality is sound.
    EXPECT_EQ(stored("HDistBL").toDouble(), 312.5);
    EXPECT_EQ(stored("HMCharge").toDouble(), 42.25);

    testsupport::answerButton(platform::dialogs::vbOK);
    EXPECT_FALSE(model->setData(model->index(0, 7), QStringLiteral("abc"), Qt::EditRole));
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1557).arg("abc"));
    // The refused text must leave the earlier charge in the file, neither emptied nor set to 0.
    EXPECT_EQ(stored("HMCharge").toDouble(), 42.25);
}

// The transcription's "Use Headers" opens a second window; its OK writes into
// the program-wide one and the second window goes. Unticking restores the texts.
TEST_F(MultiUseWindow, TheTranscriptionsChooserIsASecondWindowThatWritesIntoTheFirst)
{
    addPreset(QStringLiteral("PIT"), QStringLiteral("Pit Co"), QStringLiteral("Shot 4"));
    KRPMultiUse &w = open(QStringLiteral("Transcribe"));
    // Boxes 7 to 10 are the transcription's company, location, operator and notes, each six above
    // its counterpart in the chooser. Only 7 and 10 are filled here, so unticking also has to
    // bring back an empty operator in box 9.
    w.setHeadText(7, QStringLiteral("Typed Co"));
    w.setHeadText(10, QStringLiteral("Typed notes"));
    w.Check1->click();
    // A QPointer turns null when its object is deleted, which is how the test sees the second
    // window go.
    QPointer<KRPMultiUse> chooser = secondInstance();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->PassVar, QStringLiteral("HeadersScribe"));
    EXPECT_TRUE(chooser->Frame2->isVisible());
    // The chooser must not take the program-wide window's place, nor change its mode: its OK
    // writes into that window.
    EXPECT_EQ(&Forms::KRPMultiUse(), &w);
    EXPECT_EQ(w.PassVar, QStringLiteral("Transcribe"));
    chooser->cmdOK->click();
    // deleteLater() takes effect only when its event is delivered. Sending the DeferredDelete
    // events here forces that, so the next check does not depend on when the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());
    EXPECT_EQ(w.Check1->toolTip(), QStringLiteral("PIT"));
    EXPECT_EQ(w.headText(7), QStringLiteral("Pit Co"));
    EXPECT_EQ(w.headText(8), QStringLiteral("North face"));
    EXPECT_EQ(w.headText(9), QStringLiteral("J. Doe"));
    EXPECT_EQ(w.headText(10), QStringLiteral("Shot 4"));
    w.Check1->click();
    EXPECT_EQ(w.headText(7), QStringLiteral("Typed Co"));
    EXPECT_EQ(w.headText(9), QString());
    EXPECT_EQ(w.headText(10), QStringLiteral("Typed notes"));
    // Unticking restores the texts only; the tooltip still names the preset chosen last.
    EXPECT_EQ(w.Check1->toolTip(), QStringLiteral("PIT"));
}

// ---- The report choice -----------------------------------------------------

TEST_F(MultiUseWindow, TheReportChoiceAnswersWithItsButtonAndTheCloseBoxCancels)
{
    // The close box has to give the same answer as the third button, so a caller need not tell the
    // two apart.
    const struct {
        int button; // -1: the close box
        const char *answer;
    } cases[] = {{0, "Summary"}, {1, "Detail"}, {2, "Cancel"}, {-1, "Cancel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        KRPMultiUse &w = open(QStringLiteral("SelectReport"));
        if (c.button >= 0)
            w.Command2[std::size_t(c.button)]->click();
        else
            w.close();
        EXPECT_EQ(ui::formIfLoaded<KRPMultiUse>(), nullptr);
        // The answer comes back in PassVar, the field that carried the mode in. It is read right
        // after the closing, with no turn of the event loop between.
        EXPECT_EQ(w.PassVar, QLatin1String(c.answer));
    }
}

// ---- The seismic scale -----------------------------------------------------

TEST_F(MultiUseWindow, TheScaleBarFollowsTheEventAndTheTypedAmplitude)
{
    write(QStringLiteral("00012.VXZ"), waveformEvent(), fx::Kind::Vxz);
    ASSERT_EQ(read(dir.path() + QStringLiteral("/00012.VXZ"), false), common::ReadOk);
    // The highest position of the scale bar, worked out from the event's header as the window is
    // expected to do it: 4096 counts, for instance, would give 2047.
    const int m = common::Event_Header.ADC_Counts / 2 - 1;
    ASSERT_GE(m, 1);
    KRPMultiUse &w = open(QStringLiteral("Transcribe"));
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_FALSE(w.Text3->isEnabled());
    EXPECT_FALSE(w.VScroll1->isEnabled());
    EXPECT_EQ(w.VScroll1->maximum(), m);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("in/s"));
    // The tooltip runs against the bar: it shows the maximum less the bar's value, so value 0
    // shows the whole of m and the value m shows 0.
    EXPECT_EQ(w.Text3->toolTip(), QStringLiteral("A->-D = %1").arg(m - w.VScroll1->value()));
    w.Option1[0]->click();
    EXPECT_TRUE(w.Text3->isEnabled());
    EXPECT_TRUE(w.VScroll1->isEnabled());
    w.VScroll1->setValue(0);
    EXPECT_EQ(w.Text3->text(), QStringLiteral(".00"));
    EXPECT_EQ(w.Text3->toolTip(), QStringLiteral("A->-D = %1").arg(m));
    for (const char *typed : {"-2", "abc"}) {
        SCOPED_TRACE(typed);
        // The bar is moved off 0 first, so that its return to 0 comes from the refused text. A
        // negative number and plain letters end alike, with 1.000 in the box.
        w.VScroll1->setValue(m / 2);
        w.Text3->setText(QString::fromLatin1(typed));
        // setText() moves no focus, so the handler is called directly to have the typed text taken
        // over.
        w.Text3_LostFocus();
        EXPECT_EQ(w.VScroll1->value(), 0);
        EXPECT_EQ(w.Text3->text(), QStringLiteral("1.000"));
    }
    w.Option1[1]->click();
    EXPECT_FALSE(w.Text3->isEnabled());
}

TEST_F(MultiUseWindow, WithNoEventReadTheScaleStaysDisabled)
{
    // The event records are global and may still hold what an earlier test read, so they are reset
    // before the window opens. A header with 0 counts would put the maximum of the previous test
    // at 0 / 2 - 1 = -1, no range for a bar.
    common::Event_Header = {};
    common::Event_Peaks = {};
    KRPMultiUse &w = open(QStringLiteral("Transcribe"));
    w.Option1[0]->click();
    EXPECT_FALSE(w.Text3->isEnabled());
    EXPECT_FALSE(w.VScroll1->isEnabled());
    EXPECT_EQ(w.Text3->text(), QStringLiteral("1.000"));
    // Without a scale the typed number is still put into its three-decimal form, but the bar stays
    // where it is.
    w.Text3->setText(QStringLiteral("3"));
    w.Text3_LostFocus();
    EXPECT_EQ(w.VScroll1->value(), 0);
    EXPECT_EQ(w.Text3->text(), QStringLiteral("3.000"));
}

// ---- Copy and move ---------------------------------------------------------

// Copy with No touches nothing; with Yes it replaces the destination's file
// and keeps every source; copying onto the same folder lists every file.
TEST_F(MultiUseWindow, CopyAsksFirstAndListsWhatItCouldNotCopy)
{
    const QString from = folder("from"), to = folder("to");
    const QByteArray one =
        bytes(write(QStringLiteral("from/00001.VXZ"), waveformEvent(), fx::Kind::Vxz));
    const QByteArray two =
        bytes(write(QStringLiteral("from/00002.VXZ"), barEvent(), fx::Kind::Vxz));
    // An older file under the second name shows whether the copy replaces it: it must survive the
    // No and be gone after the Yes.
    ASSERT_TRUE(testbytes::writeBytes(to + QStringLiteral("/00002.VXZ"), "older copy"));
    // The first source is made read-only, so the copy is also tried from a file that cannot be
    // written.
    ASSERT_TRUE(QFile::setPermissions(from + QStringLiteral("/00001.VXZ"), QFileDevice::ReadOwner));
    const QStringList names{"00001.VXZ", "00002.VXZ"};

    testsupport::answerButton(platform::dialogs::vbNo);
    fileMaintenance(from, to, names).Command1[0]->click();
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1472));
    EXPECT_EQ(testsupport::messages().back().title, LoadResString(1224));
    // The window goes after No as well, which is why each further attempt begins with a new call
    // of fileMaintenance().
    EXPECT_EQ(ui::formIfLoaded<KRPMultiUse>(), nullptr);
    EXPECT_EQ(files(to), QStringList{"00002.VXZ"});
    EXPECT_EQ(bytes(to + QStringLiteral("/00002.VXZ")), "older copy");

    // The answers are used in order: Yes for the question, OK for the message that reports the
    // result.
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    fileMaintenance(from, to, names).Command1[0]->click();
    // A copy that failed for no file says so.
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("2 file(s) copied to ") + to);
    EXPECT_EQ(testsupport::messages().back().title, LoadResString(1347));
    EXPECT_EQ(bytes(to + QStringLiteral("/00001.VXZ")), one);
    EXPECT_EQ(bytes(to + QStringLiteral("/00002.VXZ")), two);
    EXPECT_EQ(bytes(from + QStringLiteral("/00001.VXZ")), one);
    EXPECT_EQ(files(to), names);

    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    fileMaintenance(from, from, names).Command1[0]->click();
    // The last message is now the list of errors, told from the success message by its title. Each
    // file has its own line, so the first refusal did not end the run.
    const platform::dialogs::DialogRecord &errors = testsupport::messages().back();
    EXPECT_EQ(errors.title, LoadResString(1263));
    EXPECT_EQ(errors.text,
              QStringLiteral("Source and destination are the same file ----> 00001.VXZ\r\n"
                             "Source and destination are the same file ----> 00002.VXZ\r\n"));
    // Copying a file onto itself must not empty it, so the source is compared once more.
    EXPECT_EQ(bytes(from + QStringLiteral("/00002.VXZ")), two);
}

// Three files moved to a folder holding the second; a file that appears at
// the destination after the question is not replaced either. A copy that
// breaks off part-way keeps its source and leaves nothing behind.
TEST_F(MultiUseWindow, MoveNeverReplacesAFileAndAFailedCopyLeavesNoTrace)
{
    const QString from = folder("from"), to = folder("to");
    QList<QByteArray> sources;
    const QStringList names{"00001.VXZ", "00002.VXZ", "00003.VXZ"};
    for (const QString &name : names)
        sources << bytes(write(QStringLiteral("from/") + name, waveformEvent(), fx::Kind::Vxz));
    ASSERT_TRUE(testbytes::writeBytes(to + QStringLiteral("/00002.VXZ"), "already here"));

    // The third file's namesake appears once the user has answered.
    struct AppearingFile : platform::dialogs::DialogsImpl {
        // The dialogs in force before. Every call is passed on to them, so the scripted answers
        // and the recorded messages work as in the other tests.
        std::unique_ptr<platform::dialogs::DialogsImpl> inner;
        std::function<void()> afterAnswer;
        int msgBox(const QString &prompt, int style, const QString &title) override
        {
            const int answer = inner->msgBox(prompt, style, title);
            // The action runs after the answer is known but before the window receives it, so the
            // file appears between the question and the move. std::exchange() empties the member
            // first, which keeps the action from running again at the closing message.
            if (afterAnswer)
                std::exchange(afterAnswer, nullptr)();
            return answer;
        }
        std::optional<QString> inputBox(const QString &p, const QString &t, const QString &d,
                                        bool m,
                                        const platform::dialogs::DialogPosition &pos) override
        {
            return inner->inputBox(p, t, d, m, pos);
        }
        QString openFile(const QString &a, const QString &b, const QString &c,
                         const QString &d) override
        {
            return inner->openFile(a, b, c, d);
        }
        QString saveFile(const QString &a, const QString &b, const QString &c,
                         const QString &d) override
        {
            return inner->saveFile(a, b, c, d);
        }
        QString folder(const QString &a, const QString &b) override { return inner->folder(a, b); }
    };
    auto hook = std::make_unique<AppearingFile>();
    // Ownership passes to setDialogs() below, so this plain pointer is kept to reach the hook
    // afterwards.
    AppearingFile *appearing = hook.get();
    appearing->afterAnswer = [to] {
        testbytes::writeBytes(to + QStringLiteral("/00003.VXZ"), "appeared");
    };
    // setDialogs() returns the implementation it replaces, and the hook keeps that as its inner
    // one. This has to be in place before the first dialog opens, or the hook would have nothing
    // to pass the call to.
    appearing->inner = platform::dialogs::setDialogs(std::move(hook));

    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    fileMaintenance(from, to, names).Command1[1]->click();
    // Puts the former dialogs back. The hook returned by this call is destroyed with the
    // statement, so `appearing` must not be used after it.
    platform::dialogs::setDialogs(std::move(appearing->inner));

    const platform::dialogs::DialogRecord &errors = testsupport::messages().back();
    // The last message is the list of errors, so the question is the one before it.
    EXPECT_EQ(testsupport::messages()[testsupport::messages().size() - 2].text,
              LoadResString(1470) + "?");
    EXPECT_EQ(
        errors.text,
        QStringLiteral(
            "File already exists ----> 00002.VXZ\r\nFile already exists ----> 00003.VXZ\r\n"));
    // Only the first file was moved. The two refused ones must still be at the source, since a
    // move that dropped them would lose the data.
    EXPECT_EQ(files(from), (QStringList{"00002.VXZ", "00003.VXZ"}));
    EXPECT_EQ(bytes(to + QStringLiteral("/00001.VXZ")), sources[0]);
    EXPECT_EQ(bytes(to + QStringLiteral("/00002.VXZ")), "already here");
    EXPECT_EQ(bytes(to + QStringLiteral("/00003.VXZ")), "appeared");
    EXPECT_EQ(bytes(from + QStringLiteral("/00002.VXZ")), sources[1]);

    const QString copies = folder("copies");
    // With this setting the copy of 00002.VXZ breaks off with a full disk, while the files before
    // and after it still arrive. TearDown() clears the setting.
    platform::fs::setCopyFaultsForTests({2, 4, false});
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    fileMaintenance(to, copies, names).Command1[0]->click();
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Disk full ----> 00002.VXZ\r\n"));
    // The list includes hidden files, so part of the broken copy left at the destination would
    // appear here.
    EXPECT_EQ(files(copies), (QStringList{"00001.VXZ", "00003.VXZ"}));
    EXPECT_EQ(bytes(to + QStringLiteral("/00002.VXZ")), "already here");
}

TEST_F(MultiUseWindow, CreateFolderTakesOneNewName)
{
    const QString to = folder("to");
    // An existing folder for the last attempt below, which asks for the same name again.
    folder("to/old");
    KRPMultiUse &w = fileMaintenance(folder("from"), to, {});
    testsupport::answerText(QString());
    w.Command1[2]->click();
    // ASSERT, because the window is used again below. An empty name has to leave it open and ask
    // nothing, as no button has been scripted.
    ASSERT_TRUE(ui::formIfLoaded<KRPMultiUse>()) << "an empty name ends the click";

    testsupport::answerText(QStringLiteral("new"));
    testsupport::answerButton(platform::dialogs::vbYes);
    w.Command1[2]->click();
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1342) + ' ' + to + "/new?");
    EXPECT_TRUE(QDir(to + QStringLiteral("/new")).exists());
    // After creating the folder the destination list moves into it, so a copy that follows would
    // go to the new folder.
    EXPECT_EQ(w.lstfolders[1]->Path(), to + QStringLiteral("/new"));

    // Names that lead out of the destination: from "to", "../x" would be a folder beside it and
    // "../../old" one above the test's folder. Both have to be refused with the message that a
    // name already taken gets.
    const struct {
        const char *name;
    } failures[] = {{"../x"}, {"../../old"}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        // Sets the destination back to "to", as the successful creation had moved it into "new".
        // On later rounds the window is also a new one, the refusal having closed it.
        KRPMultiUse &again = fileMaintenance(folder("from"), to, {});
        testsupport::answerText(QString::fromLatin1(f.name));
        testsupport::answerButton(platform::dialogs::vbYes);
        testsupport::answerButton(platform::dialogs::vbOK);
        again.Command1[2]->click();
        EXPECT_EQ(testsupport::messages().back().text, LoadResString(1340) + "\r\n");
        EXPECT_EQ(testsupport::messages().back().title, LoadResString(1263));
        EXPECT_EQ(ui::formIfLoaded<KRPMultiUse>(), nullptr);
    }
    KRPMultiUse &last = fileMaintenance(folder("from"), to, {});
    testsupport::answerText(QStringLiteral("old"));
    testsupport::answerButton(platform::dialogs::vbYes);
    testsupport::answerButton(platform::dialogs::vbOK);
    last.Command1[2]->click();
    EXPECT_EQ(testsupport::messages().back().text, LoadResString(1340) + "\r\n");
    // The message alone would not prove that nothing was made, so the place where "../x" would
    // have landed is looked at too.
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/x")).exists());
}

TEST_F(MultiUseWindow, AMissingDriveAsksRetryOrCancel)
{
    const QString from = folder("from");
    KRPMultiUse &w = fileMaintenance(from, folder("to"), {});
    // Retry has to try the drive again and, as it is still missing, ask a second time; Cancel then
    // ends it. That makes exactly two messages.
    testsupport::answerButton(platform::dialogs::vbRetry);
    testsupport::answerButton(platform::dialogs::vbCancel);
    w.lstdrives[0]->setDrive(QStringLiteral("q:"));
    // ASSERT, because the next check reads the first message by its index.
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text,
              QStringLiteral("q: ") + LoadResString(1331) + QLatin1Char(' '));
    // After Cancel the folder list stays on its old path, while the drive box goes on showing the
    // drive that was chosen.
    EXPECT_EQ(w.lstfolders[0]->Path(), from);
    EXPECT_EQ(w.lstdrives[0]->Drive(), QStringLiteral("q:"));
}

} // namespace

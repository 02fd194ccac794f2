// The line-data window typed into with real keys on a real display, as a user
// edits a standard's limit points: every number is stored to its last digit
// whether typed with the user's decimal separator or with a period, a text
// that is no number is refused with a message, and a cell opened and closed
// without typing keeps its value. Run again under de_DE and fr_FR, where the
// separator is a comma.

#include "../StartupFixture.h"
#include "chart/StandardsDb.h"
#include "quillon/startup/KRPDataBind.h"

#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DataGrid.h"
#include "support/DialogCheck.h"
#include "support/GridTyping.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>

#include <vector>

using startuptest::userForm;

namespace {

// A standard of the test's own, its points as the shipped standards hold them.
constexpr int Standard = 77;
const double Frequencies[] = {1, 4, 10, 30};
const double Amplitudes[] = {0.188496, 14.9207759, 75, 3.97887};
constexpr int AmplitudeCol = 1;

class LineDataTyping : public startuptest::StartupTest {
protected:
    ui::DataGrid *grid = nullptr;

    void SetUp() override
    {
        StartupTest::SetUp();
        ASSERT_TRUE(testsupport::onWindowManager());
        QDir().mkpath(platform::fs::Paths::programFolder());
        ASSERT_TRUE(chart::ensureStandardsDb());
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db));
        for (std::size_t i = 0; i < std::size(Frequencies); ++i)
            ASSERT_TRUE(
                db.execute("INSERT INTO \"BOMSET 1\" (\"Index\", FRQ, AMP) VALUES (?, ?, ?)",
                           {Standard, Frequencies[i], Amplitudes[i]}));
        // Opened as the standards editor opens it.
        KRPDataBind &window = Forms::KRPDataBind();
        ASSERT_TRUE(window.setLineSource(chart::lineTableName(1), Standard));
        ASSERT_TRUE(window.BOMData1_Refresh());
        window.Show(ui::vbModeless);
        ASSERT_TRUE(testsupport::activate(window));
        grid = window.DBGrid1;
        ASSERT_EQ(grid->RowCount(), int(std::size(Frequencies)));
    }

    // The standard's points as stored, (FRQ, AMP) by rising frequency.
    static std::vector<std::pair<double, double>> storedPoints()
    {
        platform::db::Database db;
        EXPECT_TRUE(chart::openStandardsDb(db));
        const QString nth = QStringLiteral("SELECT %1 FROM \"BOMSET 1\" WHERE \"Index\" = ? "
                                           "ORDER BY FRQ, rowid LIMIT 1 OFFSET ?");
        std::vector<std::pair<double, double>> points;
        const int count =
            db.scalar("SELECT count(*) FROM \"BOMSET 1\" WHERE \"Index\" = ?", {Standard}).toInt();
        for (int i = 0; i < count; ++i)
            points.emplace_back(db.scalar(nth.arg("FRQ"), {Standard, i}).toDouble(),
                                db.scalar(nth.arg("AMP"), {Standard, i}).toDouble());
        return points;
    }

    static double storedAmplitude(double frequency)
    {
        platform::db::Database db;
        EXPECT_TRUE(chart::openStandardsDb(db));
        return db
            .scalar("SELECT AMP FROM \"BOMSET 1\" WHERE \"Index\" = ? AND FRQ = ?",
                    {Standard, frequency})
            .toDouble();
    }

    // The line box of the cell being edited, once F2 has opened it.
    QLineEdit *openedEditor()
    {
        QLineEdit *line = nullptr;
        testsupport::waitFor("the cell's editor opened by F2", [&] {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !grid->isAncestorOf(focus))
                return false;
            line = qobject_cast<QLineEdit *>(focus);
            if (!line) // the line box of a composed editor
                line = focus->findChild<QLineEdit *>();
            return line != nullptr;
        });
        return line;
    }
};

// Each typed text and the number stored: the period and the user's separator
// alike, every digit kept (a two-decimal editor stored 14.92 and 0.03, a
// German one read the period as a grouping mark: 5 and 145).
TEST_F(LineDataTyping, TypedNumbersAreStoredToTheLastDigitWithEitherSeparator)
{
    struct Typed {
        QString text;
        double stored;
    };
    const Typed typed[] = {{"0.5", 0.5},
                           {"14.9207759", 14.9207759},
                           {"0.0394", 0.0394},
                           {userForm("0.123456"), 0.123456}};
    ASSERT_TRUE(testsupport::startTypingAt(*grid, 0, AmplitudeCol));
    for (int row = 0; row < int(std::size(typed)); ++row)
        ASSERT_TRUE(testsupport::typeIntoCell(*grid, row, AmplitudeCol, typed[row].text, "Return",
                                              QString::number(typed[row].stored, 'g', 15)));
    for (int row = 0; row < int(std::size(typed)); ++row)
        EXPECT_EQ(storedAmplitude(Frequencies[row]), typed[row].stored)
            << typed[row].text.toStdString();

    // A frequency typed with a period keeps the point in its place on the line.
    ASSERT_TRUE(testsupport::startTypingAt(*grid, 2, 0));
    ASSERT_TRUE(testsupport::typeIntoCell(*grid, 2, 0, "14.5", "Return"));
    const auto points = storedPoints();
    ASSERT_EQ(points.size(), std::size(Frequencies));
    EXPECT_EQ(points[2].first, 14.5);
    EXPECT_EQ(points[2].second, 0.0394);
}

// Letters typed are no number: a message names them, and the point keeps its value.
TEST_F(LineDataTyping, ATextThatIsNoNumberIsRefusedWithAMessageAndNothingStored)
{
    testsupport::answerButton(platform::dialogs::vbOK);
    ASSERT_TRUE(testsupport::startTypingAt(*grid, 1, AmplitudeCol));
    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "30", "abc"}) &&
                testsupport::xdotool({"key", "Return"}));
    ASSERT_TRUE(testsupport::waitFor("the message on \"abc\" and the editor closed", [&] {
        return !testsupport::messages().empty() && grid->hasFocus();
    }));
    EXPECT_TRUE(testsupport::messages().front().text.contains("\"abc\""))
        << testsupport::messages().front().text.toStdString();
    EXPECT_EQ(storedAmplitude(Frequencies[1]), Amplitudes[1]);
    EXPECT_EQ(grid->Row(), 1) << "the refused cell stays current";
}

// Each point shows every digit in the user's form, its editor opens with
// them, and Return without typing leaves the stored value as it was.
TEST_F(LineDataTyping, ACellOpenedAndClosedWithoutTypingKeepsItsValue)
{
    const char *shown[] = {"0.188496", "14.9207759", "75", "3.97887"};
    for (int row = 0; row < grid->RowCount(); ++row) {
        SCOPED_TRACE(shown[row]);
        const QModelIndex cell = grid->model()->index(row, AmplitudeCol + 1);
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegate());
        ASSERT_TRUE(delegate);
        EXPECT_EQ(delegate->displayText(cell.data(), QLocale()).toStdString(),
                  userForm(shown[row]).toStdString());
        ASSERT_TRUE(testsupport::startTypingAt(*grid, row, AmplitudeCol));
        ASSERT_TRUE(testsupport::xdotool({"key", "F2"}));
        QLineEdit *editor = openedEditor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text().toStdString(), userForm(shown[row]).toStdString());
        ASSERT_TRUE(testsupport::xdotool({"key", "Return"}));
        ASSERT_TRUE(
            testsupport::waitFor("the editor closed by Return", [&] { return grid->hasFocus(); }));
    }
    const auto points = storedPoints();
    ASSERT_EQ(points.size(), std::size(Amplitudes));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].second, Amplitudes[i]) << shown[i];
}

} // namespace

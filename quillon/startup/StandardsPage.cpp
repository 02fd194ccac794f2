/*
 * Lists the frequency standards in a grid and lets the user pick, view, add or delete one.
 * FillGrid loads the rows from the standards database, and a click records the row in
 * Selected_Standard_Row and its key in Settings_Cache.FreqPlot, by which the next fill finds it
 * again. The chart and the deletion work from Selected_Standard_Row, while the line buttons take
 * the grid's current row. Adding and deleting open the database, ask for confirmation, write,
 * close it and refill the grid.
 */
#include "quillon/startup/StandardsPage.h"

#include "chart/StandardsChart.h"
#include "chart/StandardsDb.h"
#include "quillon/browse/ui/ChartControls.h"
#include "quillon/startup/KRPDataBind.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace startup {

namespace {
constexpr long SelectedColor = draw::LightBlue;
constexpr long PlainColor = ui::vbWhite;
constexpr int Columns = 5;
constexpr int DatabaseFailureText = 1520;
constexpr int UnreadableDatabaseText = 1571; // "The standards database %1 cannot be read:"
const QString NewLine = QStringLiteral("\r\n");

// Answers the editor takes: frequencies within 0 < f <= 1000 Hz (a larger
// end would make millions of points), one to three lines (there are three
// line tables).
constexpr double MaxFrequency = 1000;

bool isFrequency(const QString &answer)
{
    if (!vb::IsNumericShown(answer))
        return false;
    const double f = vb::ValShown(answer);
    // Zero is refused and the upper end is included: 0.5 and 1000 pass, 1000.5 does not.
    return f > 0 && f <= MaxFrequency;
}

bool isLineCount(const QString &answer)
{
    if (!vb::IsNumericShown(answer))
        return false;
    const double k = vb::ValShown(answer);
    // Comparing with floor refuses fractions: 2.5 becomes 2 and fails, 2 passes. Callers can
    // therefore convert an accepted answer to int without loss.
    return k == std::floor(k) && k >= 1 && k <= chart::LineTableCount;
}
} // namespace

// Shared by all instances and kept across refills. It is a grid row, so 1 is the first standard
// below the headings. The table may be empty or have shrunk since, so it is checked against Rows()
// before use.
int StandardsPage::Selected_Standard_Row = 1;

StandardsPage::StandardsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StandardsPage"));
    auto *layout = new QGridLayout(this);
    KRPBOMGrid = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPBOMGrid"));
    KRPBOMGrid->setCols(Columns);
    KRPBOMGrid->setFixedCols(0);
    layout->addWidget(KRPBOMGrid, 0, 0, 1, 6);

    layout->setRowStretch(1, 1);
    int col = 0;
    // The buttons are created through pointers to the members, so this loop must run before the
    // connects below. They fill columns 0 to 5 of layout row 2, matching the six columns the grid
    // spans.
    for (auto [member, name] : {std::pair{&BOMSet1, "BOMSet1"}, std::pair{&BOMSet2, "BOMSet2"},
                                std::pair{&BOMSet3, "BOMSet3"}, std::pair{&BOMView, "BOMView"},
                                std::pair{&AddBOM, "AddBOM"}, std::pair{&DelBOM, "DelBOM"}}) {
        *member = ui::makeControl<QPushButton>(this, QString::fromUtf8(name));
        layout->addWidget(*member, 2, col++);
    }
    connect(KRPBOMGrid, &ui::FlexGrid::Click, this, [this] { KRPBOMGrid_Click(); });
    connect(BOMSet1, &QPushButton::clicked, this, [this] { BOMSet_Click(1); });
    connect(BOMSet2, &QPushButton::clicked, this, [this] { BOMSet_Click(2); });
    connect(BOMSet3, &QPushButton::clicked, this, [this] { BOMSet_Click(3); });
    connect(AddBOM, &QPushButton::clicked, this, [this] { AddBOM_Click(); });
    connect(DelBOM, &QPushButton::clicked, this, [this] { DelBOM_Click(); });
    connect(BOMView, &QPushButton::clicked, this, [this] { BOMView_Click(); });
    buildChartFrame();
}

// The frame stands over the grid at its design place, hidden until shown.
void StandardsPage::buildChartFrame()
{
    BOMFrame = browse::makeFrame(this, QStringLiteral("BOMFrame"), {2160, 1200, 5055, 3495});
    BOMLabel =
        browse::makeLabel(BOMFrame, QStringLiteral("BOMLabel"), {240, 240, 4095, 255}, QString());
    BOMPIC = browse::makeChartPicture(BOMFrame, QStringLiteral("BOMPIC"), {360, 600, 4335, 2535},
                                      chart::SettingsChartHeight);
    PictureH =
        browse::makeStripPicture(BOMFrame, QStringLiteral("PictureH"), {360, 3120, 4455, 255});
    PictureV = browse::makeStripPicture(BOMFrame, QStringLiteral("PictureV"), {0, 480, 375, 2775});
    for (QWidget *w :
         {static_cast<QWidget *>(BOMFrame.data()), static_cast<QWidget *>(BOMLabel.data()),
          static_cast<QWidget *>(BOMPIC.data()), static_cast<QWidget *>(PictureH.data()),
          static_cast<QWidget *>(PictureV.data())})
        w->setFont(browse::sansFont(8.25));
    for (draw::Surface *strip : {static_cast<draw::Surface *>(PictureH.data()),
                                 static_cast<draw::Surface *>(PictureV.data())})
        strip->setFontName(QStringLiteral("Liberation Sans"));
    BOMFrame->setVisible(false);
    // The grid is a sibling widget; without raising, the frame could lie beneath it.
    BOMFrame->raise();
    // Clicking the picture or releasing the mouse on the frame closes the chart through hideChart,
    // so the button's caption goes back as well.
    connect(BOMPIC, &ui::PictureBox::Click, this, [this] { hideChart(); });
    ui::onMouseEvent(BOMFrame, QEvent::MouseButtonRelease, [this] { hideChart(); });
}

// The view caption lasts only until the chart is first toggled; from then on BOMView_Click and
// hideChart set it from the text resources.
void StandardsPage::setCaptions(const QString &lineData, const QString &view, const QString &add,
                                const QString &remove)
{
    BOMSet1->setText(lineData + QStringLiteral(" 1"));
    BOMSet2->setText(lineData + QStringLiteral(" 2"));
    BOMSet3->setText(lineData + QStringLiteral(" 3"));
    BOMView->setText(view);
    AddBOM->setText(add);
    DelBOM->setText(remove);
}

// Colours columns 1 to 4 and leaves column 0 alone. The heading row and rows past the end are
// ignored, so callers may pass an outdated Selected_Standard_Row.
void StandardsPage::paintRow(int row, long color)
{
    if (row < 1 || row >= KRPBOMGrid->Rows())
        return;
    // The colour applies to the grid's current cell, so the current row and column are moved and
    // then put back. Without that, BOMSet_Click, which reads Row(), would act on the wrong
    // standard.
    const int keepRow = KRPBOMGrid->Row(), keepCol = KRPBOMGrid->Col();
    KRPBOMGrid->setRow(row);
    for (int c = 1; c < Columns; ++c) {
        KRPBOMGrid->setCol(c);
        KRPBOMGrid->setCellBackColor(color);
    }
    KRPBOMGrid->setRow(keepRow);
    KRPBOMGrid->setCol(keepCol);
}

void StandardsPage::FillGrid()
{
    KRPBOMGrid->Clear();
    // Only the heading row stays, so a failed read leaves no rows of an earlier fill behind.
    KRPBOMGrid->setRows(1);
    const QString headings[Columns] = {texts::LoadResString(1098), texts::LoadResString(1099),
                                       texts::LoadResString(1100), QStringLiteral("S-FRQ"),
                                       QStringLiteral("E-FRQ")};
    const int widths[Columns] = {700, 2500, 2500, 800, 800};
    for (int c = 0; c < Columns; ++c) {
        KRPBOMGrid->setTextMatrix(0, c, headings[c]);
        KRPBOMGrid->setColWidth(c, widths[c]);
    }
    KRPBOMGrid->setColAlignment(0, ui::flexAlignCenterCenter);
    platform::db::Database db;
    QString error;
    std::vector<chart::StandardRow> rows;
    if (chart::openStandardsDb(db, &error))
        rows = chart::readStandardRows(db, &error);
    // One error text covers both steps: a failed open skips the read, and either failure ends here
    // with just the headings shown.
    if (!error.isEmpty()) {
        reportUnreadable(error);
        return;
    }
    // One row more than there are standards, for the headings: three standards give Rows() 4, and
    // grid row 3 shows rows[2].
    KRPBOMGrid->setRows(int(rows.size()) + 1);
    for (int row = 1; row <= int(rows.size()); ++row) {
        const chart::StandardRow &r = rows[std::size_t(row - 1)];
        // The column order matters to the other handlers: they read the index back from column 0
        // and the key from column 1.
        const QString cells[Columns] = {vb::CStr(double(r.bomdex)), r.key, r.title,
                                        vb::CStrShown(r.sfrq), vb::CStrShown(r.efrq)};
        for (int c = 0; c < Columns; ++c)
            KRPBOMGrid->setTextMatrix(row, c, cells[c]);
        if (r.key == common::Settings_Cache.FreqPlot)
            Selected_Standard_Row = row;
    }
    // When no key matched, the earlier row number is used if it still exists. An empty table has
    // Rows() 1, so row 1 fails the test and nothing is highlighted.
    if (Selected_Standard_Row < KRPBOMGrid->Rows()) {
        KRPBOMGrid->setRow(Selected_Standard_Row);
        paintRow(Selected_Standard_Row, SelectedColor);
    }
}

void StandardsPage::KRPBOMGrid_Click()
{
    const int clicked = KRPBOMGrid->Row();
    if (clicked < 1 || clicked >= KRPBOMGrid->Rows())
        return;
    // The old row is cleared before the new one is coloured, so clicking the selected row again
    // leaves it highlighted.
    paintRow(Selected_Standard_Row, PlainColor);
    paintRow(clicked, SelectedColor);
    // Must be set before the redraw, which takes its standard from this row.
    Selected_Standard_Row = clicked;
    if (!BOMFrame->isHidden())
        redrawChart();
    // The key is stored, not the row number, because rows shift when standards are added or
    // deleted.
    common::Settings_Cache.FreqPlot = KRPBOMGrid->TextMatrix(clicked, 1);
}

void StandardsPage::BOMSet_Click(int line)
{
    const int row = KRPBOMGrid->Row();
    if (row < 1 || row >= KRPBOMGrid->Rows())
        return;
    GetGridData(chart::lineTableName(line), vb::Val(KRPBOMGrid->TextMatrix(row, 0)));
}

void StandardsPage::GetGridData(const QString &lineTable, double index)
{
    KRPDataBind &w = Forms::KRPDataBind();
    // The last character of the table name serves as the line number in the caption, so the name
    // must end in that single digit.
    w.setCaption(texts::LoadResString(1573).arg(lineTable.right(1)) + QStringLiteral(" - ") +
                 KRPBOMGrid->TextMatrix(KRPBOMGrid->Row(), 1));
    // If the source cannot be set, the window is neither refreshed nor shown from here.
    if (!w.setLineSource(lineTable, index))
        return;
    w.BOMData1_Refresh();
    w.Show(ui::vbModeless);
}

// The small chart ---------------------------------------------------------------

void StandardsPage::DrawFRQAMP()
{
    // Wipes the picture and both strips, so it has to run before DrawSpec or the curves would be
    // lost.
    BOMPIC->Cls();
    BOMPIC->setDrawStyle(draw::vbSolid);
    PictureH->Cls();
    PictureV->Cls();
    chart::drawFrequencyLabels(*PictureH, chart::ChartVariant::SettingsPage);
    chart::drawValueLabels(*PictureV, chart::ChartVariant::SettingsPage,
                           {common::Settings_Cache.Units, 0, 1, {}});
    chart::drawGrid(*BOMPIC);
}

void StandardsPage::DrawSpec(double index)
{
    BOMPIC->setForeColor(chart::Red);
    const int bomdex = int(index);
    const chart::StandardCurves curves = chart::readStandardCurvesByIndex(bomdex);
    if (curves.lookup.found())
        BOMLabel->setText(QStringLiteral("Vel. vs. Frq - ") + curves.lookup.standard.title);
    // The curves are scaled by the same Units setting that DrawFRQAMP gives to the value labels;
    // the two must agree for the chart to read correctly.
    chart::drawSegments(*BOMPIC, chart::ordinaryCurves(curves.tables, bomdex),
                        chart::curveScale(common::Settings_Cache.Units), chart::Red);
}

// Needs Selected_Standard_Row to be a valid data row; both callers make sure of that first.
void StandardsPage::redrawChart()
{
    DrawFRQAMP();
    DrawSpec(vb::Val(KRPBOMGrid->TextMatrix(Selected_Standard_Row, 0)));
}

void StandardsPage::BOMView_Click()
{
    // isHidden tells whether the frame itself was hidden, even while the whole page is off screen.
    // It is read before setVisible changes it, and the caption and redraw below depend on the
    // value.
    const bool show = BOMFrame->isHidden();
    BOMFrame->setVisible(show);
    BOMView->setText(texts::LoadResString(show ? 1407 : 1095));
    if (Selected_Standard_Row < 1 || Selected_Standard_Row >= KRPBOMGrid->Rows())
        return;
    // Moves the grid's current row to the selected standard, so the line buttons open the same one
    // the chart shows.
    KRPBOMGrid->setRow(Selected_Standard_Row);
    if (show)
        redrawChart();
}

void StandardsPage::hideChart()
{
    BOMFrame->setVisible(false);
    BOMView->setText(texts::LoadResString(1095));
}

// Adding and deleting ---------------------------------------------------------------

QString StandardsPage::askUntil(const QString &prompt, const QString &title,
                                const QString &defaultText,
                                const std::function<bool(const QString &)> &acceptable)
{
    // Ends only with an answer the check accepts, so callers need no failure path. After a refusal
    // the box opens again with the original default, not the refused text.
    for (;;) {
        const QString answer = platform::dialogs::InputBox(prompt, title, defaultText);
        if (acceptable(answer))
            return answer;
        platform::dialogs::MsgBox(texts::LoadResString(1410), platform::dialogs::vbOKOnly,
                                  texts::LoadResString(1263));
    }
}

void StandardsPage::reportDatabaseFailure(const QString &reason)
{
    platform::dialogs::MsgBox(texts::LoadResString(DatabaseFailureText) + NewLine + reason,
                              platform::dialogs::vbOKOnly, texts::LoadResString(1263));
}

void StandardsPage::reportUnreadable(const QString &reason)
{
    if (unreadableReported_)
        return;
    // Set before the box opens, so a further failed refill stays silent until showEvent clears the
    // flag.
    unreadableReported_ = true;
    platform::dialogs::MsgBox(
        texts::LoadResString(UnreadableDatabaseText).arg(chart::standardsDbPath()) + NewLine +
            reason,
        platform::dialogs::vbOKOnly, texts::LoadResString(1263));
}

void StandardsPage::showEvent(QShowEvent *event)
{
    unreadableReported_ = false; // a new showing says it again
    QWidget::showEvent(event);
}

// Reads the existing standards, asks for the values, then confirms; the standard is written only
// after OK, so cancelling there adds nothing.
void StandardsPage::AddBOM_Click()
{
    platform::db::Database db;
    QString error;
    if (!chart::openStandardsDb(db, &error)) {
        reportDatabaseFailure(error);
        return;
    }
    const std::vector<chart::StandardRow> existing = chart::readStandardRows(db, &error);
    if (!error.isEmpty()) {
        reportDatabaseFailure(error); // nothing asked that could not be stored
        return;
    }
    std::vector<int> indices;
    std::vector<QString> keys;
    for (const chart::StandardRow &r : existing) {
        indices.push_back(r.bomdex);
        keys.push_back(r.key);
    }
    chart::StandardRow row;
    // indices is given away here and not used again. keys must stay alive, because the key check
    // below refers to it on each attempt.
    row.bomdex = chart::allocateIndex(std::move(indices));
    const QString title = texts::LoadResString(1402) + QString::number(row.bomdex);
    // A key another standard has could never be chosen: the first row wins.
    row.key = askUntil(texts::LoadResString(1401), title, QString(), [&](const QString &key) {
        return std::find(keys.begin(), keys.end(), key) == keys.end();
    });
    // Unlike the other answers, the title is taken as typed, with no check for empty or duplicate
    // text.
    row.title = platform::dialogs::InputBox(texts::LoadResString(1403), title, QString());
    row.sfrq =
        float(vb::ValShown(askUntil(texts::LoadResString(1373) + QStringLiteral(" frequency?"),
                                    title, QStringLiteral("1"), isFrequency)));
    row.efrq = float(vb::ValShown(
        askUntil(QStringLiteral("End frequency?"), title, QStringLiteral("100"), isFrequency)));
    const int lines = int(vb::ValShown(
        askUntil(QStringLiteral("How many lines?"), title, QStringLiteral("1"), isLineCount)));
    const QString confirmation =
        texts::LoadResString(1206) + QStringLiteral("? ") + NewLine + NewLine +
        texts::LoadResString(1207) + QStringLiteral(": ") + row.key + NewLine +
        texts::LoadResString(1404) + QStringLiteral(": ") + row.title + NewLine +
        texts::LoadResString(1106) + QStringLiteral(": ") + vb::CStrShown(row.sfrq) +
        QStringLiteral(" ") + texts::LoadResString(1222) + QStringLiteral(" ") +
        vb::CStrShown(row.efrq);
    if (platform::dialogs::MsgBox(confirmation, platform::dialogs::vbOKCancel,
                                  texts::LoadResString(1224)) != platform::dialogs::vbOK)
        return;
    if (!chart::addStandard(db, row, lines, &error))
        reportDatabaseFailure(error);
    // Closed first because FillGrid opens the database for itself. The refill also follows a
    // failed write, so the grid shows what is really stored.
    db.close();
    FillGrid();
}

void StandardsPage::DelBOM_Click()
{
    if (Selected_Standard_Row < 1 || Selected_Standard_Row >= KRPBOMGrid->Rows())
        return;
    // The deletion goes by the index in column 0, not by the key or the row position.
    const int index = int(vb::Val(KRPBOMGrid->TextMatrix(Selected_Standard_Row, 0)));
    platform::db::Database db;
    QString error;
    if (!chart::openStandardsDb(db, &error)) {
        reportDatabaseFailure(error);
        return;
    }
    const std::optional<chart::StandardRow> row = chart::findStandardByIndex(db, index);
    // The question names the key as stored now; the grid's text is the fallback when the index is
    // no longer found.
    const QString key = row ? row->key : KRPBOMGrid->TextMatrix(Selected_Standard_Row, 1);
    const QString question = texts::LoadResString(1097) + QStringLiteral(": ") + key +
                             QStringLiteral(" ") + texts::LoadResString(1405);
    if (platform::dialogs::MsgBox(question, platform::dialogs::vbOKCancel,
                                  texts::LoadResString(1224)) != platform::dialogs::vbOK)
        return;
    if (!chart::deleteStandard(db, index, &error))
        reportDatabaseFailure(error);
    db.close();
    // Deleting the last of four standards leaves Selected_Standard_Row at 4 with Rows() also 4.
    // Unless the stored key matches another row, nothing is highlighted, and the range checks turn
    // away viewing and deleting until a row is clicked.
    FillGrid();
}

} // namespace startup

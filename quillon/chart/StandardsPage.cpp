/*
 * Builds the standards page, fills its grid from the database and keeps the chosen standard in
 * step with the settings cache. FillGrid finds the row whose standard equals
 * Settings_Cache.FreqPlot and colours it; a click on the grid moves the colour and writes the new
 * name back to the cache. The line buttons pass the current row's index to the point window. The
 * captions are set separately through setCaptions, and the grid stays empty until FillGrid is
 * called.
 */
#include "quillon/chart/StandardsPage.h"

#include "quillon/chart/StandardsDb.h"
#include "quillon/startup/KRPDataBind.h"
#include "common/Texts.h"

#include "common/SettingsCache.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Convert.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace chart {

namespace {
constexpr long SelectedColor = ui::RGB(192, 192, 255);
constexpr long PlainColor = ui::vbWhite;
constexpr int Columns = 5;
} // namespace

// Row 0 holds the headings, so 1 is the first standard. Being static, the choice outlives the page
// object, and a new page's FillGrid starts from it.
int StandardsPage::Selected_Standard_Row = 1;

StandardsPage::StandardsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StandardsPage"));
    auto *layout = new QGridLayout(this);
    KRPBOMGrid = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPBOMGrid"));
    KRPBOMGrid->setCols(Columns);
    KRPBOMGrid->setFixedCols(0);
    layout->addWidget(KRPBOMGrid, 0, 0, 1, 6);

    BOMFrame = ui::makeControl<QGroupBox>(this, QStringLiteral("BOMFrame"));
    auto *chartLayout = new QGridLayout(BOMFrame);
    BOMLabel = ui::makeControl<QLabel>(BOMFrame, QStringLiteral("BOMLabel"));
    PictureV = ui::makeControl<QWidget>(BOMFrame, QStringLiteral("PictureV"));
    BOMPIC = ui::makeControl<QWidget>(BOMFrame, QStringLiteral("BOMPIC"));
    PictureH = ui::makeControl<QWidget>(BOMFrame, QStringLiteral("PictureH"));
    chartLayout->addWidget(BOMLabel, 0, 0, 1, 2);
    chartLayout->addWidget(PictureV, 1, 0);
    chartLayout->addWidget(BOMPIC, 1, 1);
    chartLayout->addWidget(PictureH, 2, 1);
    // The chart frame starts hidden.
    BOMFrame->setVisible(false);
    layout->addWidget(BOMFrame, 1, 0, 1, 6);

    int col = 0;
    // Pairs each member with its object name, so one loop creates the six buttons in columns 0 to
    // 5 of the layout's third row.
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
}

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

// Colours columns 1 to 4 of a data row and leaves the index column as it is. The heading row and
// rows past the end are ignored, so a remembered row that no longer exists does no harm.
void StandardsPage::paintRow(int row, long color)
{
    if (row < 1 || row >= KRPBOMGrid->Rows())
        return;
    // The cell colour applies to the grid's current cell, so the loop has to move it; the old
    // position is put back because the click handlers read Row() as the user's choice.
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
    // One row is left for the headings, which also remain when the database cannot be opened.
    KRPBOMGrid->setRows(1);
    const QString headings[Columns] = {common::LoadResString(1098), common::LoadResString(1099),
                                       common::LoadResString(1100), QStringLiteral("S-FRQ"),
                                       QStringLiteral("E-FRQ")};
    const int widths[Columns] = {700, 2500, 2500, 800, 800};
    for (int c = 0; c < Columns; ++c) {
        KRPBOMGrid->setTextMatrix(0, c, headings[c]);
        KRPBOMGrid->setColWidth(c, widths[c]);
    }
    KRPBOMGrid->setColAlignment(0, ui::flexAlignCenterCenter);
    platform::db::Database db;
    if (!openStandardsDb(db))
        return;
    // rowid order keeps the standards in the order of their records, not sorted by name or index.
    auto rs = db.openSelect(QStringLiteral("SELECT \"BOMDEX\", \"BOMSTAND\", \"BOMTITLE\", \"SFRQ\", "
                                           "\"EFRQ\" FROM \"BOMTITLES\" ORDER BY rowid"));
    const char *fields[Columns] = {"BOMDEX", "BOMSTAND", "BOMTITLE", "SFRQ", "EFRQ"};
    KRPBOMGrid->setRows(rs.RecordCount() + 1);
    int row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        for (int c = 0; c < Columns; ++c) {
            const QVariant v = rs.value(QString::fromUtf8(fields[c]));
            // The index and the two frequency columns go through a double, so an empty field shows
            // as 0; the two text columns are shown as stored.
            KRPBOMGrid->setTextMatrix(row, c, c >= 3 || c == 0 ? vb::CStr(v.toDouble()) : v.toString());
        }
        // With several records of the same name the last one wins; with none the earlier row
        // number stays.
        if (rs.text(QStringLiteral("BOMSTAND")) == common::Settings_Cache.FreqPlot)
            Selected_Standard_Row = row;
    }
    // The remembered row may lie past the end of a shorter table; nothing is marked then.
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
    // The old row is cleared before the new one is coloured, so a click on the row already
    // selected leaves it coloured.
    paintRow(Selected_Standard_Row, PlainColor);
    paintRow(clicked, SelectedColor);
    Selected_Standard_Row = clicked;
    common::Settings_Cache.FreqPlot = KRPBOMGrid->TextMatrix(clicked, 1);
}

void StandardsPage::BOMSet_Click(int line)
{
    const int row = KRPBOMGrid->Row();
    if (row < 1 || row >= KRPBOMGrid->Rows())
        return;
    // Column 0 holds the standard's index as text, which Val turns back into a number.
    GetGridData(lineTableName(line), vb::Val(KRPBOMGrid->TextMatrix(row, 0)));
}

void StandardsPage::GetGridData(const QString &lineTable, double index)
{
    KRPDataBind &w = Forms::KRPDataBind();
    w.setCaption(QStringLiteral("Line ") + lineTable.right(1) + QStringLiteral(" Data - ")
                 + KRPBOMGrid->TextMatrix(KRPBOMGrid->Row(), 1));
    // The window is refreshed and shown only once it has accepted the table and index.
    if (!w.setLineSource(lineTable, index))
        return;
    w.BOMData1_Refresh();
    w.Show(ui::vbModeless);
}

} // namespace chart

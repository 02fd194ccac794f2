// The browser's alternative screens over the traces (the standards chart,
// the regression chart and the regression grid), the switch between them,
// and the regression grid's commands and cell events. The fit, the grid's
// rules, the files and the drawings are window-free: Regression,
// RegressionGrid, RgrFile and RegressionChart in the chart library (chart/).

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/KRPPresentVX300.h"

#include "chart/RegressionChart.h"
#include "chart/RegressionGrid.h"
#include "chart/RgrFile.h"
#include "quillon/browse/EventDrawing.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/browse/ui/WindowSurfaces.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/draw/ImageSurface.h"
#include "platform/fs/Files.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

#include <algorithm>

namespace {

// Texts of the regression files' messages.
constexpr int TooManyEventsText = 1521;
constexpr int UnreadableFileText = 1522;
constexpr int BadLineText = 1523;
constexpr int ReplaceFileText = 1524;
constexpr int UnwritableFileText = 1525;
constexpr int PleaseTryAgainText = 1262;
constexpr int ErrorTitleText = 1263;
constexpr int FrequencyPlotText = 1198;
constexpr int ScaledDistanceText = 1189;

constexpr int ChartSwitchButton = 4;
// Buttons left to right on their frame: 0, 1, 5, 2, 3, 4; each 495 twips
// square, 960 apart.
constexpr std::array<int, 6> ButtonSlot{0, 1, 3, 4, 5, 2}; // index -> place from the left
constexpr double ButtonSide = 495, ButtonPitch = 960;
constexpr double ButtonInsetLeft = 120, ButtonInsetTop = 60;
constexpr int ButtonPicturePixels = 32;
constexpr double CountBoxWidth = 615, CountBoxGap = 120; // right of the buttons' frame

double leftOf(const QWidget *w)
{
    return ui::toTwipsX(w->x());
}
double topOf(const QWidget *w)
{
    return ui::toTwipsY(w->y());
}
double widthOf(const QWidget *w)
{
    return ui::toTwipsX(w->width());
}
double heightOf(const QWidget *w)
{
    return ui::toTwipsY(w->height());
}

// Places a control in twips; a negative width or height keeps the present one.
void place(QWidget *w, double left, double top, double width = -1, double height = -1)
{
    browse::placeTwips(
        w, {left, top, width < 0 ? widthOf(w) : width, height < 0 ? heightOf(w) : height});
}
void place(ui::PictureBox *p, double left, double top, double width = -1, double height = -1)
{
    p->Move(left, top, width, height);
}

bool notHidden(const QWidget *w)
{
    return !w->isHidden();
}

// An axis title under a chart: the chart's width, or its text's where that
// is wider, centred under the chart and kept inside the area `areaWidth` wide.
void placeTitleUnder(QLabel *title, double chartLeft, double chartWidth, double top,
                     double areaWidth)
{
    const double textWidth =
        ui::toTwipsX(title->fontMetrics().horizontalAdvance(title->text()) + 8);
    const double width = std::min(areaWidth, std::max(chartWidth, textWidth));
    const double left = std::clamp(chartLeft + chartWidth / 2 - width / 2, 0.0, areaWidth - width);
    place(title, left, top, width);
}

QString unitText()
{
    return common::Unit_Factors.Vel_Factor == 1 ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
}

QIcon buttonPicture(int index)
{
    draw::ImageSurface picture(QSize(ButtonPicturePixels, ButtonPicturePixels));
    chart::drawRegressionButtonPicture(picture, index);
    return QIcon(QPixmap::fromImage(picture.image()));
}

void showRegressionMessage(const QString &text, int title)
{
    platform::dialogs::MsgBox(text, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                              texts::LoadResString(title));
}

} // namespace

// Controls -------------------------------------------------------------------

void KRPPresentVX300::buildRegressionControls()
{
    place(regress, 6240, 120, 5000, 5000);
    regress->Scale(0, 0, 16.4375, 0.99);
    place(RegFrame, 480, 2520, 5535, 615);
    for (std::size_t i = 0; i < RegrFuncs.size(); ++i) {
        place(RegrFuncs[i], ButtonInsetLeft + ButtonSlot[i] * ButtonPitch, ButtonInsetTop,
              ButtonSide, ButtonSide);
        RegrFuncs[i]->setIcon(buttonPicture(int(i)));
        RegrFuncs[i]->setIconSize(
            QSize(ui::toPixelsX(ButtonSide) - 4, ui::toPixelsY(ButtonSide) - 4));
    }
    RegFrame->hide();
    chart::drawChartClosePicture(*BOMIcon);
    txtRNum = ui::makeControl<QLineEdit>(BOMPIC, QStringLiteral("txtRNum"));
    place(txtRNum, 6135, 2670, CountBoxWidth, 315);
    txtRNum->setReadOnly(true);
    txtRNum->hide();
    for (QPointer<ui::PictureBox> &cover : traceLabelCovers_) {
        cover = ui::makeControl<ui::PictureBox>(clientArea_, QStringLiteral("TraceLabelCover"));
        cover->setBackColor(browse::MenuBarColor);
        cover->hide();
    }
}

void KRPPresentVX300::connectRegressionCommands()
{
    for (std::size_t i = 0; i < RegrFuncs.size(); ++i)
        connect(RegrFuncs[i], &QToolButton::clicked, this, [this, i] { RegrFuncs_Click(int(i)); });
    connect(RGrid, &ui::FlexGrid::Click, this, [this] { RGrid_Click(); });
    connect(RGrid, &ui::FlexGrid::KeyPress, this, [this](int key) { RGrid_KeyPress(key); });
}

// The screen switch ------------------------------------------------------------

void KRPPresentVX300::Show_ALT_Screen(const QString &mode)
{
    const bool bars = common::Event_Header.Event_Type == QLatin1String("0B");
    BOMPIC->Move(LWave->Left(), LWave->Top(), LWave->Width() + LCal->Width(),
                 (bars ? 1 : 4) * LWave->Height());
    // Above the charts' controls, so that a low area hides no part of it.
    BOMIcon->Move(0.1 * BOMPIC->Width(),
                  chart::chartAreaRowTop(BOMPIC->Height(), BOMIcon->Height()));
    BOMIcon->raise();
    if (mode == QLatin1String("BOM"))
        showStandardsChart();
    else if (mode == QLatin1String("RGR"))
        showRegressionChart();
    else if (mode == QLatin1String("RGRID"))
        showRegressionGridScreen();
}

// "BOM": the standards chart from the traces, or back to the traces.
void KRPPresentVX300::showStandardsChart()
{
    const double W = BOMPIC->Width(), H = BOMPIC->Height();
    showRegressionButtons(false);
    coverTraceLabels(false);
    for (std::size_t i = 0; i < 3; ++i) {
        Label3[i]->show();
        BOMFrame[i]->show();
        PictureH[i]->show();
        PictureV[i]->show();
    }
    regress->hide();
    RGrid->hide();
    Label1->setText(texts::LoadResString(FrequencyPlotText));
    Label2->show();
    if (notHidden(BOMPIC)) {
        BOMPIC->hide();
        bringBackEventOnShow();
        return;
    }

    KRPProgressBar &progress = Forms::KRPProgressBar();
    progress.Show(ui::vbModeless);
    progress.PGText->setText(QStringLiteral("Loading Frequency Plot ....."));
    progress.PGText->repaint();
    progress.pb->setValue(0);
    RBOM->Cls();
    VBOM->Cls();
    TBOM->Cls();
    place(Label1, W / 2 - widthOf(Label1) / 2, topOf(Label1));
    place(Label2, W / 2 - widthOf(Label2) / 2, topOf(Label2));
    for (std::size_t i = 0; i < 3; ++i) {
        const double c = (0.1 + 0.3 * double(i)) * W;
        place(BOMFrame[i], c, 0.25 * H, -1, 0.5 * H);
        place(PictureV[i], c - PictureV[i]->Width(), topOf(BOMFrame[0]), -1, heightOf(BOMFrame[i]));
        PictureV[i]->Cls();
        place(PictureH[i], c, topOf(BOMFrame[0]) + heightOf(BOMFrame[0]));
        place(Label3[i], c, PictureH[i]->Top() + PictureH[i]->Height());
    }
    for (std::size_t i = 0; i < 2; ++i) {
        place(Label3[i], leftOf(Label3[i]), topOf(Label3[i]), widthOf(BOMFrame[i]));
        Label3[i]->setText(browse::frequencyAxisCaption());
    }
    for (ui::PictureBox *chartBox : {RBOM.data(), VBOM.data(), TBOM.data()})
        chartBox->setHeight(0.9 * heightOf(BOMFrame[0]));
    progress.pb->setValue(10);
    DrawFRQAMP();
    progress.pb->setValue(20);
    DrawBOM();
    BOMPIC->show();
    progress.setVisible(false);
}

// "RGR": the regression chart, drawn from the grid.
void KRPPresentVX300::showRegressionChart()
{
    const double W = BOMPIC->Width(), H = BOMPIC->Height();
    BOMPIC->hide();
    regress->Cls();
    RGrid->hide();
    for (std::size_t i = 0; i < 3; ++i) {
        BOMFrame[i]->hide();
        Label3[i]->show();
        PictureH[i]->hide();
        PictureV[i]->hide();
    }
    Label3[2]->hide();
    setRegressionButtonsEnabled(false);
    coverTraceLabels(true);

    // The chart stands clear of the row of buttons, and the legend's frame
    // ends above it: in a low area the chart is smaller than its design side.
    const double rowTop = placeRegressionRow();
    const double side = chart::regressionChartSide(
        {W, H, rowTop, leftOf(txtRNum) + widthOf(txtRNum), PictureV[0]->Width(),
         PictureH[0]->Height() + heightOf(Label3[0])});
    regress->Move(W - 1.2 * side, 0.02 * H, side, side);
    BOMFrame[0]->setTitle(QStringLiteral("Data"));
    place(BOMFrame[0], 0.02 * W, regress->Top(), -1, rowTop - regress->Top());
    RBOM->setHeight(0.9 * heightOf(BOMFrame[0]));
    BOMFrame[0]->show();
    PictureV[0]->Move(regress->Left() - PictureV[0]->Width(), regress->Top(), -1,
                      regress->Height());
    PictureV[0]->show();
    PictureH[0]->Move(regress->Left(), regress->Top() + regress->Height(), regress->Width());
    PictureH[0]->show();
    Label1->setText(QStringLiteral("Regression Analysis"));
    place(Label1, 0.5 * W - 0.5 * widthOf(Label1), topOf(Label1));
    Label2->hide();
    Label3[0]->setText(texts::LoadResString(ScaledDistanceText) + QStringLiteral(" = D/SQRT[W]"));
    placeTitleUnder(Label3[0], regress->Left(), regress->Width(),
                    PictureH[0]->Top() + PictureH[0]->Height(), W);
    place(Label3[1], PictureV[0]->Left() - 3 * PictureV[0]->Width(),
          PictureV[0]->Top() + PictureV[0]->Height() / 2, 4 * PictureV[0]->Width());
    Label3[1]->setText(QStringLiteral("PPV") + unitText());
    DrawRegressLines();
    DrawRegress();
}

// "RGRID": the regression grid with its buttons.
void KRPPresentVX300::showRegressionGridScreen()
{
    const double W = BOMPIC->Width();
    BOMPIC->hide();
    hideChartControls();
    setRegressionButtonsEnabled(true);
    coverTraceLabels(true);
    // The grid ends where the row of buttons starts: nine tenths down, or
    // higher in an area too low for the row there.
    browse::placeTwips(RGrid, {BOMPIC->Left(), BOMPIC->Top(), W, placeRegressionRow()});
    showRegressionButtons(true);
    Set_RGrid_Headers();
    if (txtRNum->text().isEmpty())
        txtRNum->setText(QStringLiteral("0"));
    BOMPIC->show();
    RGrid->show();
    RGrid->raise();
}

// The charts, their frames, strips and axis titles: none of them belongs
// to the grid screen.
void KRPPresentVX300::hideChartControls()
{
    regress->hide();
    for (std::size_t i = 0; i < 3; ++i) {
        BOMFrame[i]->hide();
        Label3[i]->hide();
        PictureH[i]->hide();
        PictureV[i]->hide();
    }
}

// The row of the close icon, the buttons and the count box on both
// regression screens, at the area's present size (the chart screen keeps
// the buttons for its switch back to the grid); returns the row's top.
double KRPPresentVX300::placeRegressionRow()
{
    const double top =
        chart::chartAreaRowTop(BOMPIC->Height(), std::max(heightOf(RegFrame), BOMIcon->Height()));
    BOMIcon->setTop(top);
    place(RegFrame, 0.2 * BOMPIC->Width(), top);
    place(txtRNum, leftOf(RegFrame) + widthOf(RegFrame) + CountBoxGap, top + ButtonInsetTop);
    return top;
}

// The row of buttons and the count box beside it show together.
void KRPPresentVX300::showRegressionButtons(bool on)
{
    RegFrame->setVisible(on);
    txtRNum->setVisible(on);
}

// The traces' scale labels and time axis, drawn on the window surface left
// of and under the chart area, are covered while a regression screen shows.
void KRPPresentVX300::coverTraceLabels(bool on)
{
    const std::array<browse::PictureRect, 2> strips =
        browse::scaleMargins(browse::geometryOf(*this));
    for (std::size_t i = 0; i < strips.size(); ++i) {
        ui::PictureBox *cover = traceLabelCovers_[i];
        if (!on) {
            cover->hide();
            continue;
        }
        // A pixel higher: the strip's top, rounded, can leave the last row of
        // the air trace's ticks between the chart area and the strip.
        const browse::PictureRect &r = strips[i];
        const double pixel = ui::toTwipsY(1);
        cover->Move(r.Left, r.Top - pixel, r.Width, r.Height + pixel);
        cover->Cls();
        cover->stackUnder(BOMPIC);
        cover->show();
    }
}

void KRPPresentVX300::setRegressionButtonsEnabled(bool on)
{
    for (std::size_t i = 0; i < RegrFuncs.size(); ++i)
        if (int(i) != ChartSwitchButton)
            RegrFuncs[i]->setEnabled(on);
}

// The regression chart -----------------------------------------------------------

void KRPPresentVX300::DrawRegressLines()
{
    regress->hide();
    chart::drawRegressionGrid(*regress, *PictureH[0], *PictureV[0],
                              common::Unit_Factors.Vel_Factor);
}

void KRPPresentVX300::DrawRegress()
{
    const chart::RegressionResult result = chart::fitRegression(
        txtRNum->text(), regressionGrid().fitCells(), common::Unit_Factors.Vel_Factor);
    if (!result.fit) {
        platform::dialogs::MsgBox(chart::regressionErrorText(result.failedStep),
                                  platform::dialogs::vbOKOnly,
                                  texts::LoadResString(PleaseTryAgainText));
        Show_ALT_Screen(QStringLiteral("RGRID"));
        return;
    }
    chart::drawRegressionFit(*regress, *result.fit);
    chart::drawRegressionLegend(*RBOM, *result.fit);
    BOMPIC->show();
    regress->show();
}

// The regression grid --------------------------------------------------------------

void KRPPresentVX300::Set_RGrid_Headers()
{
    const double velFactor = common::Unit_Factors.Vel_Factor;
    const int sampleKind = common::Event_Header.Sample_Kind;
    for (int c = 0; c < chart::RegressionCols; ++c) {
        RGrid->setColAlignment(c, ui::flexAlignCenterCenter);
        RGrid->setTextMatrix(0, c, chart::regressionHeader(c, velFactor, sampleKind));
        const int minimum = chart::regressionMinimumWidth(c);
        if (c == chart::MarkCol || RGrid->ColWidth(c) < minimum)
            RGrid->setColWidth(c, minimum);
    }
}

chart::RegressionGrid KRPPresentVX300::regressionGrid() const
{
    chart::RegressionGrid grid(chart::RegressionGrid::countOf(txtRNum->text()));
    for (int r = 1; r <= chart::RegressionRows; ++r)
        for (int c = 0; c < chart::RegressionCols; ++c)
            grid.setCell(r, c, RGrid->TextMatrix(r, c));
    return grid;
}

void KRPPresentVX300::showRegressionGrid(const chart::RegressionGrid &grid)
{
    for (int r = 1; r <= chart::RegressionRows; ++r)
        for (int c = 0; c < chart::RegressionCols; ++c)
            RGrid->setTextMatrix(r, c, grid.cell(r, c));
    txtRNum->setText(grid.countText());
}

void KRPPresentVX300::RegrFuncs_Click(int index)
{
    switch (index) {
    case 0:
        addMarkedEvents();
        break;
    case 1:
        removeMarkedRows();
        break;
    case 2:
        storeRegression();
        break;
    case 3:
        retrieveRegression();
        break;
    case ChartSwitchButton:
        // Back to the grid as the grid screen shows it: without the chart's
        // strips and legend, and placed for the area's present size.
        if (notHidden(regress)) {
            showRegressionGridScreen();
        } else if (chart::RegressionGrid::countOf(txtRNum->text()) != 0) {
            Show_ALT_Screen(QStringLiteral("RGR"));
        }
        break;
    case 5:
        clearRegression();
        break;
    default:
        break;
    }
}

// The marked waveform events of the event list, read in summary mode, up to 25.
void KRPPresentVX300::addMarkedEvents()
{
    chart::RegressionGrid grid = regressionGrid();
    const ui::FlexGrid &list = *KRPDataDetail;
    for (int i = 1; i <= common::Event_List_Count; ++i) {
        if (list.TextMatrix(i, 0) != QLatin1String("X") ||
            list.TextMatrix(i, 1) != QLatin1String("W"))
            continue;
        if (grid.full())
            break;
        common::Current_File = fileOfName(list.TextMatrix(i, 2));
        common::Summary_Only = QStringLiteral("Yes");
        common::Read_VX300_Event();
        const common::EventDetails &d = common::Event_Details;
        grid.add(chart::regressionRowOf({list.TextMatrix(i, 3), list.TextMatrix(i, 4),
                                         list.TextMatrix(i, 5), list.TextMatrix(i, 8)},
                                        {d.Location, d.Charge_Weight, d.Blast_Distance, d.Notes}));
    }
    showRegressionGrid(grid);
}

void KRPPresentVX300::removeMarkedRows()
{
    chart::RegressionGrid grid = regressionGrid();
    grid.removeMarked();
    RGrid->hide();
    RGrid->Clear();
    Set_RGrid_Headers();
    showRegressionGrid(grid);
    RGrid->show();
}

void KRPPresentVX300::storeRegression()
{
    const QString path = chart::withRgrExtension(platform::dialogs::SaveFileName(
        QStringLiteral("Regression - Store Database"), chart::rgrFilter()));
    if (path.isEmpty())
        return;
    if (platform::fs::fileExists(path) &&
        platform::dialogs::MsgBox(texts::LoadResString(ReplaceFileText).arg(path),
                                  platform::dialogs::vbYesNo | platform::dialogs::vbQuestion,
                                  QStringLiteral("Regression - Store Database")) !=
            platform::dialogs::vbYes)
        return;
    if (!chart::storeRgrFile(path, regressionGrid().rowsInUse()))
        showRegressionMessage(texts::LoadResString(UnwritableFileText).arg(path), ErrorTitleText);
}

// The whole file is read before the grid changes: a file that cannot be
// read or holds a faulty line leaves the grid as it was.
void KRPPresentVX300::retrieveRegression()
{
    const QString path = platform::dialogs::OpenFileName(
        QStringLiteral("Retrieve Regression Database"), chart::rgrFilter());
    if (path.isEmpty())
        return;
    const std::optional<chart::RgrParse> file = chart::readRgrFile(path);
    if (!file) {
        showRegressionMessage(texts::LoadResString(UnreadableFileText).arg(path), ErrorTitleText);
        return;
    }
    if (file->badLine != 0) {
        showRegressionMessage(texts::LoadResString(BadLineText).arg(file->badLine).arg(path),
                              ErrorTitleText);
        return;
    }
    chart::RegressionGrid grid;
    grid.load(file->rows);
    RGrid->Clear();
    Set_RGrid_Headers();
    showRegressionGrid(grid);
    if (file->rows.size() > std::size_t(chart::RegressionRows))
        showRegressionMessage(texts::LoadResString(TooManyEventsText).arg(file->rows.size()),
                              ErrorTitleText);
    Show_ALT_Screen(QStringLiteral("RGRID"));
}

void KRPPresentVX300::clearRegression()
{
    RGrid->Clear();
    Show_ALT_Screen(QStringLiteral("RGRID"));
    Set_RGrid_Headers();
    txtRNum->setText(QStringLiteral("0"));
    BOMPIC->show();
    RGrid->show();
}

// A click on a row's fixed cell selects the row from column 1 to 8 and
// toggles its mark.
void KRPPresentVX300::RGrid_Click()
{
    chart::RegressionGrid grid = regressionGrid();
    const int row = RGrid->Row();
    if (!grid.clickMark(row, RGrid->Col(), RGrid->ColSel()))
        return;
    RGrid->setCol(chart::MarkCol);
    RGrid->setTextMatrix(row, chart::MarkCol, grid.cell(row, chart::MarkCol));
}

void KRPPresentVX300::RGrid_KeyPress(int keyAscii)
{
    if (const std::optional<QString> text = chart::cellAfterKey(RGrid->Text(), keyAscii))
        RGrid->setText(*text);
}

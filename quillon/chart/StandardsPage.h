#pragma once
// The standards page of the settings window: the grid of the standards of
// the standards database, the chart frame and the editor's buttons. Choosing
// a row makes its standard the one all charts use; the line buttons open the
// points of one line of the chosen row.

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace chart {

class StandardsPage : public QWidget {
    Q_OBJECT
public:
    explicit StandardsPage(QWidget *parent = nullptr);

    QPointer<ui::FlexGrid> KRPBOMGrid;
    QPointer<QGroupBox> BOMFrame;
    QPointer<QWidget> BOMPIC, PictureH, PictureV;
    QPointer<QLabel> BOMLabel;
    QPointer<QPushButton> DelBOM, AddBOM, BOMView, BOMSet1, BOMSet2, BOMSet3;

    // The grid row treated as selected; kept for the whole run.
    static int Selected_Standard_Row;

    void setCaptions(const QString &lineData, const QString &view, const QString &add,
                     const QString &remove);

    // Lists BOMTITLES and marks the row of the chosen standard (FreqPlot).
    void FillGrid();
    // Opens the point window on one line of the standard with this index.
    void GetGridData(const QString &lineTable, double index);

    void KRPBOMGrid_Click();
    void BOMSet_Click(int line);

private:
    void paintRow(int row, long color);
};

} // namespace chart

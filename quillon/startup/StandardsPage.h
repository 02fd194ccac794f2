#pragma once
// The standards page of the settings window: the grid of the standards of
// the standards database, the chart frame and the editor's buttons. Choosing
// a row makes its standard the one all charts use; the line buttons open the
// points of one line of the chosen row; AddBOM and DelBOM add and delete a
// standard, each in one transaction, and the grid is filled again from the
// database afterwards. The small chart (BOMFrame) shows the selected
// standard's curves while it is visible.

#include <QPointer>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
class PictureBox;
} // namespace ui

namespace startup {

class StandardsPage : public QWidget {
    Q_OBJECT
public:
    explicit StandardsPage(QWidget *parent = nullptr);

    QPointer<ui::FlexGrid> KRPBOMGrid;
    QPointer<QGroupBox> BOMFrame;
    QPointer<ui::PictureBox> BOMPIC, PictureH, PictureV;
    QPointer<QLabel> BOMLabel;
    QPointer<QPushButton> DelBOM, AddBOM, BOMView, BOMSet1, BOMSet2, BOMSet3;

    // The grid row treated as selected; kept for the whole run.
    static int Selected_Standard_Row;

    void setCaptions(const QString &lineData, const QString &view, const QString &add,
                     const QString &remove);

    // Lists BOMTITLES and marks the row of the chosen standard (FreqPlot).
    // A database that cannot be opened, or a BOMTITLES without the fields
    // listed, leaves the grid empty and says why, once per showing.
    void FillGrid();
    // Opens the point window on one line of the standard with this index.
    void GetGridData(const QString &lineTable, double index);

    // The small chart: the cleared chart with its grid and numbers, then the
    // title and curves of the standard with this index.
    void DrawFRQAMP();
    void DrawSpec(double index);

    void KRPBOMGrid_Click();
    void BOMSet_Click(int line);
    void AddBOM_Click();
    void DelBOM_Click();
    void BOMView_Click();
    void hideChart(); // a click on BOMFrame or BOMPIC

private:
    void paintRow(int row, long color);
    void buildChartFrame();
    void redrawChart(); // DrawFRQAMP and DrawSpec of the selected row
    // Asks one question until the answer is acceptable (1410 otherwise).
    QString askUntil(const QString &prompt, const QString &title, const QString &defaultText,
                     const std::function<bool(const QString &)> &acceptable);
    void reportDatabaseFailure(const QString &reason);
    void reportUnreadable(const QString &reason);
    void showEvent(QShowEvent *event) override;
    bool unreadableReported_ = false;
};

} // namespace startup

#pragma once
// PullCustomer: the caller's second window, in one of three modes chosen before it is
// shown (PassVar): "CustomerDB" picks or maintains a customer for the record being
// edited, "BrowseGraphs" picks an instrument to edit (the unlock codes shown as "****"),
// "BrowseStatus" shows each instrument's download status. The two picking modes close
// when they lose the focus.

#include "platform/ui/Form.h"

#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;

namespace ui {
class DataGrid;
class FlexGrid;
}

class PullCustomer : public ui::Form {
    Q_OBJECT
public:
    PullCustomer();

    static inline QString PassVar;  // the mode, set before the window loads

    QPointer<ui::DataGrid> DBGrid1;
    QPointer<ui::FlexGrid> StatusGrid;
    QPointer<QProgressBar> ProgressBar1;
    QPointer<QFrame> Picture1;
    QPointer<QLabel> Label2, Label4;

    void Fill_StatusGrid();
    void DBGrid1_RowChosen(int row);
    void StatusGrid_MouseDown();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void showStatusLayout();
    void pickCustomer(int row);
    void pickGraph(int row);
    void unloadLater();
};

namespace Forms {
inline PullCustomer &PullCustomer() { return ui::form<::PullCustomer>(); }
} // namespace Forms

#pragma once
// PullCustomer: the caller's second window, in one of three modes chosen before it is
// shown (PassVar): "CustomerDB" picks or maintains a customer for the record being
// edited, "BrowseGraphs" picks an instrument to edit (the unlock codes shown as "****"),
// "BrowseStatus" shows each instrument's download status. The two picking modes close
// when they lose the focus. A pick goes to the callback the window was opened with; the
// window that opened it applies it.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QRect>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;

namespace ui {
class DataGrid;
class FlexGrid;
} // namespace ui

// The parts of the opening window the status mode lines its own up with.
struct StatusFrame {
    int height = 0; // the window's height, twips
    QRect strip;    // the version strip along its foot
    QString versionText, siteText;
    QRect versionGeometry, siteGeometry; // their labels' places in the strip
    int gridTop = 0;                     // where the status grid starts
};

class PullCustomer : public ui::Form {
    Q_OBJECT
public:
    PullCustomer();

    // The chosen row's first cell upper-cased: a customer's code or an instrument's serial.
    using Pick = std::function<void(const QString &picked)>;

    // Opens the window anew in `mode`; its picks go to `onPick`, and the status mode
    // lines up with `frame`.
    static void open(const QString &mode, Pick onPick, const StatusFrame &frame = {});

    static inline QString PassVar; // the mode, set before the window loads
    static inline Pick OnPick;     // set with it; dropped as the window unloads
    static inline StatusFrame OpenerFrame;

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
    void Form_Unload(int &cancel) override;

private:
    void showStatusLayout();
    void pickCustomer(int row);
    void pickGraph(int row);
    void unloadLater();
    void pass(const QString &picked);
};

namespace Forms {
inline PullCustomer &PullCustomer()
{
    return ui::form<::PullCustomer>();
}
} // namespace Forms

#pragma once
// Texts wider than their controls: every shown label, text box, button,
// check box, list box entry, group title and grid cell of a window whose
// text needs more room than the control gives it, measured in the control's
// own font the way the style lays it out.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace testsupport {

struct TextCut {
    QString control; // window/control path, and the cell for grids
    QString text;
    int needed = 0; // pixels the text needs
    int room = 0;   // pixels the control gives it
};

// Every cut text of `window` and its shown controls.
std::vector<TextCut> textCuts(const QWidget &window);

// One line per cut, for a test's message.
QString describe(const std::vector<TextCut> &cuts);

} // namespace testsupport

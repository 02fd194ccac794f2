#pragma once
// A toolbar of text buttons numbered from 1, as a click handler reads them:
// button i is named "Toolbar1_Button<i>" and a click calls onClick(i). An
// empty tool tip leaves Qt's own, the caption.

#include <QAction>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <array>
#include <cstddef>
#include <functional>

namespace ui {

struct ToolbarButton {
    const char *caption;
    const char *toolTip;
};

// Adds the buttons to `bar` and stores them in actions[1..N]; actions[0]
// stays empty.
template <std::size_t N>
void addToolbarButtons(QToolBar &bar, const std::array<ToolbarButton, N> &buttons,
                       std::array<QPointer<QAction>, N + 1> &actions,
                       const std::function<void(int)> &onClick)
{
    bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar.setMovable(false);
    for (std::size_t i = 1; i <= N; ++i) {
        const ToolbarButton &b = buttons[i - 1];
        QAction *button = bar.addAction(QString::fromLatin1(b.caption));
        const int index = static_cast<int>(i);
        button->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(index));
        button->setToolTip(QString::fromLatin1(b.toolTip));
        QObject::connect(button, &QAction::triggered, &bar, [onClick, index] { onClick(index); });
        actions[i] = button;
    }
}

} // namespace ui

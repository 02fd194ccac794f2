#pragma once
// A menu as the window tests compare it: each entry's objectName and caption
// in order, a submenu's own entry followed by its items, a separator as "-".

#include <QAction>
#include <QMenu>
#include <QString>

#include <utility>
#include <vector>

namespace testsupport {

using MenuTree = std::vector<std::pair<QString, QString>>;

inline MenuTree menuTree(const QMenu *menu)
{
    MenuTree items;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            items.emplace_back(QStringLiteral("-"), QString());
        } else if (QMenu *sub = a->menu()) {
            items.emplace_back(sub->objectName(), sub->title());
            for (auto &inner : menuTree(sub))
                items.push_back(inner);
        } else {
            items.emplace_back(a->objectName(), a->text());
        }
    }
    return items;
}

// The browsers' View menu as both define it, before the tables caption it.
inline MenuTree browserViewMenu()
{
    return {{"PDAnal", "Waveform Analysis"},
            {"PDBOM", "Frequency Plot"},
            {"PDFFT", "FFT Plot"},
            {"PDFILT", "Filtering"},
            {"PDVC", "Details"},
            {"PDDISP", "Displacement Graph"},
            {"PDACCEL", "Acceleration Graph"}};
}

} // namespace testsupport

#pragma once
// The copy or move of the file commands: the file-maintenance window
// opened in its "FileMaint" mode with the names to work on.

#include "quillon/report/KRPMultiUse.h"

#include <QStringList>
#include <QTextCursor>

namespace browse {

// Shows the window modeless and appends each name, ended by CR LF, to
// Text1(0).
inline void listForFileMaintenance(const QStringList& names)
{
    KRPMultiUse& window = Forms::KRPMultiUse();
    window.PassVar = QStringLiteral("FileMaint");
    window.Show(ui::vbModeless);
    QString lines;
    for (const QString& name : names)
        lines += name + QStringLiteral("\r\n");
    QTextCursor end(window.Text1[0]->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
}

}  // namespace browse

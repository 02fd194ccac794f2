#include "platform/shell/ShellOpen.h"

#include "platform/shell/HandOver.h"

#include <QFileInfo>

namespace platform::shell {

int ShellOpen(const QString &path)
{
    const QFileInfo document(path);
    if (!document.isFile())
        return ShellFileNotFound;
    // An absolute path: the argument never reads as an option.
    return handOver(QStringLiteral("xdg-open"), {document.absoluteFilePath()}) ? ShellOpened
                                                                               : ShellNoAssociation;
}

} // namespace platform::shell

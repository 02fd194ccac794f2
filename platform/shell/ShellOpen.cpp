#include "platform/shell/ShellOpen.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>

namespace platform::shell {

namespace {

// How long the caller waits for the opener's answer.
constexpr int OpenerAnswerMs = 3000;

}  // namespace

int ShellOpen(const QString& path)
{
    const QFileInfo document(path);
    if (!document.isFile())
        return ShellFileNotFound;
    auto* opener = new QProcess;
    // An absolute path: the argument never reads as an option.
    opener->start(QStringLiteral("xdg-open"), {document.absoluteFilePath()});
    if (!opener->waitForStarted()) {
        delete opener;
        return ShellNoAssociation;
    }
    if (opener->waitForFinished(OpenerAnswerMs)) {
        const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return opened ? ShellOpened : ShellNoAssociation;
    }
    // Still running with the viewer: it goes when it ends.
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return ShellOpened;
}

}  // namespace platform::shell

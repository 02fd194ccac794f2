/*
 * Starts the helper directly from its resolved path and turns its early exit, or its staying
 * alive, into one yes or no.
 */
#include "platform/shell/HandOver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace platform::shell {

bool handOver(const QString &program, const QStringList &arguments, int waitMs)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    auto *process = new QProcess(QCoreApplication::instance());
    process->start(path, arguments);
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(waitMs)) {
        // Destroying a QProcess kills its running program, so the object outlives this call and
        // deletes itself once the helper ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool taken = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return taken;
}

} // namespace platform::shell

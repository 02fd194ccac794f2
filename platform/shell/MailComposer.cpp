#include "platform/shell/MailComposer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::shell {

namespace {

// xdg-email ends once the composer has the message; a composer that keeps it
// waiting longer is taken to have it, and is left running.
constexpr int HandOverMs = 15000;

// "Name <address>", or the bare address; no recipient without an address.
QStringList recipientArguments(const MailMessage& m)
{
    if (m.recipientAddress.isEmpty())
        return {};
    if (m.recipientName.isEmpty())
        return {m.recipientAddress};
    return {m.recipientName + QStringLiteral(" <") + m.recipientAddress + QLatin1Char('>')};
}

}  // namespace

bool composeMail(const MailMessage& message)
{
    if (!QFileInfo(message.attachment).isFile())
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    const QStringList arguments = QStringList{QStringLiteral("--subject"), message.subject,
                                              QStringLiteral("--body"),    message.body,
                                              QStringLiteral("--attach"),  message.attachment}
                                  + recipientArguments(message);
    auto* process = new QProcess(QCoreApplication::instance());
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(HandOverMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool handedOver = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return handedOver;
}

}  // namespace platform::shell

/*
 * Runs a Python script as a child process and takes the port it serves on from its standard
 * output, and makes a throwaway certificate with the openssl tool.
 */
#include "support/PythonServer.h"

#include <QDeadlineTimer>
#include <QDir>

namespace testsupport {

int PythonServer::start(const QStringList &args)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    const QDeadlineTimer deadline(StartDeadlineMs);
    // One deadline covers the launch and the wait for the port, so time spent starting Python is
    // taken off the time left for reading.
    if (!process_.waitForStarted(deadline.remainingTime()))
        return 0;
    // Every line that came is read before the next wait: a PORT line may come
    // with an earlier one.
    do {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            // "PORT 2525" gives 2525 once the five leading characters are cut; text that is no
            // number gives 0, the same as a failed start.
            if (line.startsWith("PORT "))
                return line.mid(5).toInt();
        }
    } while (process_.waitForReadyRead(int(deadline.remainingTime())));
    return 0;
}

PythonServer::~PythonServer()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    // After a kill this collects the ended process; when terminate was enough it returns at once.
    process_.waitForFinished(5000);
}

bool makeLoopbackCertificate(const QString &folder)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), QDir(folder).filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), QDir(folder).filePath(QStringLiteral("cert.pem"))});
    // The exit code counts only once the tool has finished; a missing openssl or one still running
    // after 30 s gives false.
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace testsupport

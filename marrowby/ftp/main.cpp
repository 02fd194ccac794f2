// marrowby-ftp: the FTP runner of the background service. It stands for the
// command-line FTP client the batch file "sendpdf.bat" calls: it reads the batch
// line 'ftp -s:"<script>"', runs that script (platform/ftp/FtpScript.h) and writes one
// transcript line per command to marrowby.log, the user name and password as "****".
// Exit status 0 only when every command succeeded.
//
//   marrowby-ftp <batch file> [--tls try|require] [--ca-file <file>]
//                [--send-instead <local file of the script> <file sent in its place>]
#include "marrowby/ServiceLog.h"
#include "platform/app/NumericLocale.h"
#include "platform/fs/Paths.h"
#include "platform/ftp/FtpScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::fs::Paths;

namespace {

QByteArray readAll(const QString &path, bool &ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

// A stored path of the script on this system: its folder found as every stored path is
// (letter case ignored), the name as written.
QString localPathOf(const QString &scriptPath)
{
    const QString mapped = Paths::fromWindows(scriptPath);
    const QFileInfo info(mapped);
    const QString folder = Paths::resolveFolder(info.path(), /*create=*/false);
    return folder.isEmpty() ? mapped : Paths::join(folder, info.fileName());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        marrowby::serviceLog(QStringLiteral("FTP runner: no batch file given"));
        return 2;
    }
    const QString batch = args.takeFirst();
    platform::ftp::ScriptRun run;
    QString original, replacement;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--tls") && !args.isEmpty())
            run.tls = args.takeFirst() == QLatin1String("require") ? platform::ftp::TlsMode::Require
                                                                   : platform::ftp::TlsMode::Try;
        else if (option == QLatin1String("--ca-file") && !args.isEmpty())
            run.caFile = args.takeFirst();
        else if (option == QLatin1String("--send-instead") && args.size() >= 2) {
            original = localPathOf(args.takeFirst());
            replacement = args.takeFirst();
        } else {
            marrowby::serviceLog(QStringLiteral("FTP runner: unknown option"), option);
            return 2;
        }
    }
    bool ok = false;
    const QString script = platform::ftp::scriptOfBatch(readAll(batch, ok));
    if (!ok || script.isEmpty()) {
        marrowby::serviceLog(QStringLiteral("FTP runner: batch file not usable"), batch);
        return 2;
    }
    const QByteArray text = readAll(localPathOf(script), ok);
    if (!ok) {
        marrowby::serviceLog(QStringLiteral("FTP runner: script not readable"), script);
        return 2;
    }
    run.localPath = [&](const QString &path) {
        const QString local = localPathOf(path);
        if (!original.isEmpty() &&
            QFileInfo(local).absoluteFilePath().compare(QFileInfo(original).absoluteFilePath(),
                                                        Qt::CaseInsensitive) == 0)
            return replacement;
        return local;
    };
    run.transcript = [](const QString &line) {
        marrowby::serviceLog(QStringLiteral("FTP ") + line);
    };
    return platform::ftp::runScript(platform::ftp::readScript(text), run) ? 0 : 1;
}

// Speed of the multi-use window's copy and move of many files: 1000 event
// files of 1.8 kB copied, then moved, into a fresh folder by runFileJob,
// each round beside `cp` (and `mv`) of the same files followed by one
// `sync -f` of the file system. Aim: at most 2 x. Medians of five rounds,
// each ratio taken within its round. Run by hand; never a test.

#include "quillon/printing/FileMaintenance.h"
#include "tests/support/BenchTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Files = 1000, Rounds = 5;

using benchsupport::median;
using benchsupport::seconds;

void run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
}

// The shell's way: one cp (or mv) of every file, then one sync of the file system.
double bare(const QString &tool, const QStringList &paths, const QString &to)
{
    return seconds([&] {
        run(tool, paths + QStringList{to});
        run(QStringLiteral("sync"), {QStringLiteral("-f"), to});
    });
}

QStringList pathsIn(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &n : names)
        paths << printing::pathInFolder(folder, n);
    return paths;
}

void printRatio(const char *what, const std::vector<double> &job, const std::vector<double> &shell)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < job.size(); ++i)
        ratios.push_back(job[i] / shell[i]);
    const double r = median(ratios);
    std::printf("  %-34s %8.1f ms  shell %8.1f ms  x%5.2f  aim <= 2.0  %s\n", what,
                median(job) * 1e3, median(shell) * 1e3, r, r <= 2.0 ? "ok" : "SLOW");
}

} // namespace

int main()
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    QStringList names;
    const QByteArray bytes(1800, 'e');
    for (int i = 1; i <= Files; ++i) {
        names << QStringLiteral("%1.VXZ").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(printing::pathInFolder(source, names.last()));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::vector<double> copies, cps, moves, mvs;
    for (int round = 0; round < Rounds; ++round) {
        const QString a = root.filePath(QStringLiteral("a%1").arg(round)),
                      b = root.filePath(QStringLiteral("b%1").arg(round));
        const QString c = root.filePath(QStringLiteral("c%1").arg(round)),
                      d = root.filePath(QStringLiteral("d%1").arg(round));
        for (const QString &f : {a, b, c, d})
            QDir().mkpath(f);
        copies.push_back(
            seconds([&] { printing::runFileJob(printing::FileJob::Copy, names, source, a); }));
        cps.push_back(bare(QStringLiteral("cp"), pathsIn(source, names), b));
        moves.push_back(
            seconds([&] { printing::runFileJob(printing::FileJob::Move, names, a, c); }));
        mvs.push_back(bare(QStringLiteral("mv"), pathsIn(b, names), d));
    }
    std::printf("Copy and move of %d files of %lld bytes\n", Files,
                static_cast<long long>(bytes.size()));
    printRatio("copy (runFileJob)", copies, cps);
    printRatio("move (runFileJob)", moves, mvs);
    return 0;
}

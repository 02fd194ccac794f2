#pragma once
// Reading a written PDF back with poppler-utils, as a reader of the file
// would: page size and count (pdfinfo), fonts (pdffonts), words with their
// boxes in points (pdftotext -bbox), the text in drawing order
// (pdftotext -raw) and a page rendered to pixels (pdftoppm).

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdfcheck {

// The program's standard output; a failure to run it fails the test.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Info {
    double widthPt = 0, heightPt = 0;
    int pages = 0;
};

inline Info info(const QString &pdf)
{
    const QString out = run("pdfinfo", {pdf});
    Info i;
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(out);
    if (size.hasMatch()) {
        i.widthPt = size.captured(1).toDouble();
        i.heightPt = size.captured(2).toDouble();
    }
    const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out);
    if (pages.hasMatch())
        i.pages = pages.captured(1).toInt();
    return i;
}

struct Font {
    QString name;
    bool embedded = false;
};

// pdffonts' table: name, type, encoding, emb, sub, uni, object, id.
inline std::vector<Font> fonts(const QString &pdf)
{
    std::vector<Font> out;
    const QStringList lines = run("pdffonts", {pdf}).split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (cols.size() < 7)
            continue;
        // From the right: id, object, uni, sub, emb.
        out.push_back({cols[0], cols[cols.size() - 5] == "yes"});
    }
    return out;
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // points from the top left
    int page;
};

inline std::vector<Word> words(const QString &pdf)
{
    std::vector<Word> out;
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression page("<page ");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int pageNo = -1;
    for (const QString &line : html.split('\n')) {
        if (line.contains(page))
            ++pageNo;
        const auto m = word.match(line);
        if (m.hasMatch())
            out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).toDouble(), m.captured(4).toDouble(), pageNo});
    }
    return out;
}

inline QString rawText(const QString &pdf)
{
    return run("pdftotext", {"-raw", pdf, "-"});
}

// One page (1-based) rendered at `dpi`.
inline QImage render(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                     QString::number(page), "-png", "-singlefile", pdf, base});
    return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

} // namespace pdfcheck

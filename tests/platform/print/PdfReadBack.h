#pragma once
// Reading a written PDF back with poppler-utils, as a reader of the file
// would: page size and count (pdfinfo), fonts (pdffonts), words with their
// boxes in points (pdftotext -bbox), the text in drawing order
// (pdftotext -raw) and a page rendered to pixels (pdftoppm).

#include "platform/print/PdfSink.h"

#include <QFile>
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
inline QString run(const QString& program, const QStringList& args) {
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

inline Info info(const QString& pdf) {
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
inline std::vector<Font> fonts(const QString& pdf) {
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
    double xMin, yMin, xMax, yMax;  // points from the top left
    int page;
};

inline std::vector<Word> words(const QString& pdf) {
    std::vector<Word> out;
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression page("<page ");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int pageNo = -1;
    for (const QString& line : html.split('\n')) {
        if (line.contains(page))
            ++pageNo;
        const auto m = word.match(line);
        if (m.hasMatch())
            out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).toDouble(), m.captured(4).toDouble(), pageNo});
    }
    return out;
}

inline QString rawText(const QString& pdf) { return run("pdftotext", {"-raw", pdf, "-"}); }

// One page (1-based) rendered at `dpi`.
inline QImage render(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                     "-png", "-singlefile", pdf, base});
    return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

// Where texts of a page (1-based) collide, one line each. A word's box from
// pdftotext spans its font's whole height; the ink core checked here leaves
// out the top fifth and the descent. Two words collide when their cores
// overlap by more than `slack` points both ways; a line runs through a word
// when a pixel row of its core is dark across it and on beyond both ends of
// its box, or a column down the core and on above and below the box
// (rendered at 144 dpi).
inline QStringList textCollisions(const QString& pdf, int page, double slack = 0.3) {
    struct Core {
        Word w;
        double x0, y0, x1, y1;
    };
    std::vector<Core> onPage;
    for (const Word& w : words(pdf))
        if (w.page == page - 1 && !w.text.trimmed().isEmpty()) {
            const double h = w.yMax - w.yMin;
            onPage.push_back({w, w.xMin, w.yMin + 0.2 * h, w.xMax, w.yMax - 0.22 * h});
        }
    QStringList out;
    auto where = [](const Word& w) {
        return QStringLiteral("\"%1\" (%2, %3)").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
    };
    for (std::size_t i = 0; i < onPage.size(); ++i)
        for (std::size_t j = i + 1; j < onPage.size(); ++j) {
            const Core &a = onPage[i], &b = onPage[j];
            const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (dx > slack && dy > slack)
                out << where(a.w) + QStringLiteral(" over ") + where(b.w);
        }
    const QImage image = render(pdf, page, 144);
    const double px = 2;  // pixels per point
    auto dark = [&image](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 100;
    };
    for (const Core& c : onPage) {
        const int x0 = int(std::ceil(c.x0 * px)) + 1, x1 = int(std::floor(c.x1 * px)) - 1;
        const int y0 = int(std::ceil(c.y0 * px)), y1 = int(std::floor(c.y1 * px));
        if (x1 - x0 < 4 || y1 - y0 < 4)
            continue;
        const int left = int(std::floor(c.w.xMin * px)) - 3, right = int(std::ceil(c.w.xMax * px)) + 3;
        const int top = int(std::floor(c.w.yMin * px)) - 3, bottom = int(std::ceil(c.w.yMax * px)) + 3;
        bool crossed = false;
        for (int y = y0; y <= y1 && !crossed; ++y) {
            int n = 0;
            for (int x = x0; x <= x1; ++x)
                n += dark(x, y);
            crossed = n >= 0.95 * (x1 - x0 + 1) && dark(left, y) && dark(right, y);
        }
        for (int x = x0; x <= x1 && !crossed; ++x) {
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                n += dark(x, y);
            crossed = n >= 0.97 * (y1 - y0 + 1) && dark(x, top) && dark(x, bottom);
        }
        if (crossed)
            out << where(c.w) + QStringLiteral(" crossed by a line");
    }
    return out;
}

// The collisions on a document's first page, written to a PDF of its own
// (kept as PAGE_PDF_KEEP + tag + ".pdf" when that variable names a path
// stem, to look at); a PDF that cannot be written is one entry.
inline QStringList documentCollisions(const print::Pages& pages, const QString& tag) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    if (!print::writePdf(pages, pdf).ok)
        return {QStringLiteral("the PDF could not be written")};
    if (const QByteArray keep = qgetenv("PAGE_PDF_KEEP"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + tag + QStringLiteral(".pdf"));
    return textCollisions(pdf, 1);
}

}  // namespace pdfcheck

// The PDF sink through the real QPdfWriter, read back with poppler-utils:
// page size and count, embedded fonts, text positions in points and their
// order, colours and broken lines in the rendered pixels, and the atomic
// write. Runs under the GUI main: a PDF needs no widgets.

#include "platform/print/PdfSink.h"
#include "platform/print/PrintPreview5.h"
#include "tests/platform/print/FirstPage.h"
#include "tests/platform/print/PdfReadBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace {

using print::PrintPreview5;

// 1 cm in points: the printable origin on the sheet.
constexpr double MarginPt = 72 / 2.54;

// The first page, in Times New Roman.
void firstTimesPage(print::PageDoc &doc, int paper = print::PaperLetter,
                    int orientation = print::OrientationPortrait)
{
    printtest::firstPage(doc, paper, orientation);
    doc.setFontName("Times New Roman");
}

print::Result writeTo(PrintPreview5 &doc, const QString &path)
{
    doc.PdfFileName(path);
    return doc.CloseDocument();
}

QString textOf(const QString &pdf)
{
    return pdfcheck::run("pdftotext", {pdf, "-"});
}

TEST(PdfSink, PageSizeCountFontsAndNoWidgets)
{
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    QTemporaryDir dir;
    struct Case {
        int paper, orientation;
        double widthPt, heightPt;
    };
    const Case cases[] = {
        {print::PaperLetter, print::OrientationPortrait, 612, 792},
        {print::PaperA4, print::OrientationLandscape, 841.89, 595.28},
    };
    for (const Case &c : cases) {
        PrintPreview5 doc;
        firstTimesPage(doc, c.paper, c.orientation);
        doc.setFontSize(20);
        doc.setFontBold(true);
        doc.AddTextAt("Report", 1000, 300);
        doc.AddPageTemplate();
        doc.setFontBold(false);
        doc.setFontName("Arial");
        doc.AddTextAt("Second page", 1000, 300);
        doc.AddPageTemplate();
        const QString pdf = dir.filePath(QString("doc-%1.pdf").arg(c.paper));
        const print::Result r = writeTo(doc, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();

        const pdfcheck::Info info = pdfcheck::info(pdf);
        EXPECT_NEAR(info.widthPt, c.widthPt, 1) << c.paper;
        EXPECT_NEAR(info.heightPt, c.heightPt, 1) << c.paper;
        EXPECT_EQ(info.pages, 3) << c.paper;

        const auto fonts = pdfcheck::fonts(pdf);
        QStringList names;
        for (const auto &f : fonts) {
            names << f.name;
            EXPECT_TRUE(f.embedded) << f.name.toStdString();
        }
        EXPECT_TRUE(names.filter("LiberationSerif-Bold").size() == 1)
            << names.join(' ').toStdString();
        EXPECT_TRUE(names.filter("LiberationSans").size() == 1) << names.join(' ').toStdString();
    }
}

// Real text where the document placed it: (1 cm + x / 20, 1 cm + y / 20)
// points, in English and German, in the order drawn.
TEST(PdfSink, TextsArePlacedInPointsAndKeepTheirOrder)
{
    QTemporaryDir dir;
    PrintPreview5 doc;
    firstTimesPage(doc);
    doc.setFontSize(11);
    struct Placed {
        const char *word;
        double x, y;
    };
    const Placed placed[] = {
        {"Company:", 317, 832},
        {"Größe", 6000, 400},
        {"Überschrift", 200, 9000},
        {"Location:", 317, 1040},
    };
    for (const Placed &p : placed)
        doc.AddTextAt(QString::fromUtf8(p.word), p.x, p.y);
    doc.setFontSize(8);
    doc.setFontItalic(true);
    doc.AddTextAt("Version 1.2.3", 0, 0);
    const QString pdf = dir.filePath("texts.pdf");
    ASSERT_TRUE(writeTo(doc, pdf).ok);

    const auto words = pdfcheck::words(pdf);
    for (const Placed &p : placed) {
        const QString w = QString::fromUtf8(p.word);
        auto it = std::find_if(words.begin(), words.end(),
                               [&](const pdfcheck::Word &x) { return x.text == w; });
        ASSERT_NE(it, words.end()) << p.word;
        EXPECT_NEAR(it->xMin, MarginPt + p.x / 20, 2) << p.word;
        EXPECT_NEAR(it->yMin, MarginPt + p.y / 20, 2) << p.word;
    }
    auto version = std::find_if(words.begin(), words.end(),
                                [](const pdfcheck::Word &x) { return x.text == "Version"; });
    ASSERT_NE(version, words.end());
    EXPECT_NEAR(version->xMin, MarginPt, 2);
    EXPECT_NEAR(version->yMin, MarginPt, 2);

    const QString raw = pdfcheck::rawText(pdf).simplified();
    EXPECT_EQ(raw, QString::fromUtf8("Company: Größe Überschrift Location: Version 1.2.3"));
}

bool isInk(QRgb c)
{
    return qGray(c) < 200;
}

// The runs of ink along a horizontal line drawn at row y (the darkest of the
// rows around it), from x0 to x1 in pixels.
int inkRuns(const QImage &img, int y, int x0, int x1)
{
    int runs = 0;
    bool inside = false;
    for (int x = x0; x <= x1; ++x) {
        bool ink = false;
        for (int dy = -1; dy <= 1; ++dy)
            ink = ink || isInk(img.pixel(x, y + dy));
        if (ink && !inside)
            ++runs;
        inside = ink;
    }
    return runs;
}

// Rendered at 72 dpi (one pixel a point): the fill, the line colour, and
// dashed and dotted lines that stay broken on paper.
TEST(PdfSink, ColoursAndBrokenLinesShowWhenRendered)
{
    QTemporaryDir dir;
    PrintPreview5 doc;
    firstTimesPage(doc);
    doc.setDrawWidth(3);
    doc.setLineColor(draw::vbBlue);
    doc.setFillColor(draw::vbRed);
    doc.setFillStyle(0);
    doc.DrawLine(1000, 1000, 3000, 2000, 2);
    doc.setLineColor(draw::RGB(34, 139, 34));
    doc.setDrawWidth(3);
    const double rows[] = {3000, 4000, 5000}; // solid, dashed, dotted
    for (int style = 0; style < 3; ++style) {
        doc.setDrawStyle(style);
        doc.DrawLine(1000, rows[style], 7000, rows[style]);
    }
    doc.setDrawStyle(2);
    doc.DrawLine(1000, 6000, 7000, 6000, 1); // a dotted frame
    doc.setForeColor(draw::vbRed);
    doc.setFontSize(20);
    doc.setFontBold(true);
    doc.AddTextAt("WWWW", 1000, 7000);
    const QString pdf = dir.filePath("pixels.pdf");
    ASSERT_TRUE(writeTo(doc, pdf).ok);

    const QImage img = pdfcheck::render(pdf, 1, 72);
    ASSERT_EQ(img.size(), QSize(612, 792));
    auto px = [](double twips) { return int(MarginPt + twips / 20); };
    EXPECT_EQ(QColor(img.pixel(px(2000), px(1500))), QColor(255, 0, 0)); // the fill
    const QColor edge = img.pixel(px(1000) + 0, px(1500));               // the outline
    EXPECT_GT(edge.blue(), edge.red() + 60) << edge.name().toStdString();
    const QColor solid = img.pixel(px(4000), px(3000));
    EXPECT_GT(solid.green(), solid.red() + 40) << solid.name().toStdString();

    EXPECT_EQ(inkRuns(img, px(3000), px(1100), px(6900)), 1);
    const int dashes = inkRuns(img, px(4000), px(1100), px(6900));
    const int dots = inkRuns(img, px(5000), px(1100), px(6900));
    EXPECT_GT(dashes, 20);
    EXPECT_GT(dots, dashes);
    bool redText = false;
    for (int x = px(1000); x < px(1000) + 150; ++x)
        for (int y = px(7000); y < px(7000) + 20; ++y) {
            const QColor c = img.pixel(x, y);
            redText = redText || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
        }
    EXPECT_TRUE(redText);
}

PrintPreview5 &oneWord(PrintPreview5 &doc, const QString &word)
{
    firstTimesPage(doc);
    doc.AddTextAt(word, 0, 0);
    return doc;
}

TEST(PdfAtomicWrite, AMissingFolderLeavesNoFile)
{
    QTemporaryDir dir;
    PrintPreview5 doc;
    const QString path = dir.filePath("missing/report.pdf");
    const print::Result r = writeTo(oneWord(doc, "x"), path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

bool refusesNewFiles(const QString &folder)
{
    QFile probe(folder + "/probe.pdf");
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}

// A folder made read-only; for a user who writes there anyway (root), a
// folder of a read-only file system.
TEST(PdfAtomicWrite, AReadOnlyFolderGivesTheErrorAndNoFile)
{
    QTemporaryDir dir;
    QString folder = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (!refusesNewFiles(folder))
        folder = "/proc/self";
    if (!refusesNewFiles(folder))
        GTEST_SKIP() << "no read-only folder for this user";
    const QStringList before = QDir(folder).entryList(QDir::Files);
    PrintPreview5 doc;
    const print::Result r = writeTo(oneWord(doc, "x"), folder + "/report.pdf");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    QFile::setPermissions(dir.filePath("ro"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An older file of the name is replaced by a whole new file, and kept when
// the new one cannot be written whole (a file-size limit stands for a full
// disk, for every user).
TEST(PdfAtomicWrite, AnOlderFileIsReplacedOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    PrintPreview5 first, second, third;
    ASSERT_TRUE(writeTo(oneWord(first, "First"), path).ok);
    ASSERT_TRUE(writeTo(oneWord(second, "Second"), path).ok);
    EXPECT_EQ(textOf(path).simplified(), "Second");
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_GT(before.size(), 2048);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const print::Result r = writeTo(oneWord(third, "Third"), path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QString::fromLocal8Bit(std::strerror(EFBIG)))
        << "the reason of the failed write";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{"report.pdf"}); // no temporary left
}

// The pump runs after each page is drawn and, from the second page on,
// after the page before is written out: 5 times for 3 pages. True at its
// second run, or a CloseDocument from inside it (a window's cancel), stops
// the writing: no file, the older one kept whole, the document dropped.
TEST(PdfAtomicWrite, ThePumpRunsAfterEachPageAndCanStopTheWriting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    PrintPreview5 older;
    ASSERT_TRUE(writeTo(oneWord(older, "Older"), path).ok);
    auto threePages = [](PrintPreview5 &doc) {
        firstTimesPage(doc);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                doc.AddPageTemplate();
            doc.AddTextAt(QStringLiteral("Page %1").arg(page), 100, 100);
        }
    };
    for (const bool fromInside : {false, true}) {
        SCOPED_TRACE(fromInside);
        PrintPreview5 doc;
        threePages(doc);
        int pumps = 0;
        doc.setPdfPump([&] {
            ++pumps;
            if (fromInside && pumps == 2) {
                EXPECT_TRUE(doc.CloseDocument().ok);
            }
            return !fromInside && pumps == 2;
        });
        EXPECT_FALSE(writeTo(doc, path).ok);
        EXPECT_EQ(pumps, 2);
        EXPECT_EQ(doc.pageCount(), 0);
        EXPECT_EQ(textOf(path).simplified(), "Older");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }
    PrintPreview5 doc;
    threePages(doc);
    int pumps = 0;
    doc.setPdfPump([&] { return ++pumps > 5; });
    ASSERT_TRUE(writeTo(doc, path).ok);
    EXPECT_EQ(pumps, 5);
    EXPECT_EQ(pdfcheck::info(path).pages, 3);
}

// A streamed document keeps only the page being drawn: each finished page is
// in the file's stream when the next starts. Finished, the file holds every
// page; with its name cleared first, or cut by a full disk on a later page,
// it leaves no file and the older one whole.
TEST(PdfAtomicWrite, AStreamedDocumentKeepsOnePageAndIsWholeOrAbsent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    PrintPreview5 older;
    ASSERT_TRUE(writeTo(oneWord(older, "Older"), path).ok);
    const auto streamed = [&](PrintPreview5 &doc, int pages,
                              const std::function<void(int page)> &before) {
        doc.PdfFileName(path);
        doc.setPdfStreaming(true);
        firstTimesPage(doc);
        for (int page = 1; page <= pages; ++page) {
            if (before)
                before(page);
            if (page > 1)
                doc.AddPageTemplate();
            EXPECT_EQ(doc.pages().pages.size(), 1u) << "page " << page;
            doc.AddTextAt(
                QStringLiteral("Page %1 %2").arg(page).arg(QString(400, QLatin1Char('x'))), 100,
                100);
        }
    };
    {
        PrintPreview5 dropped;
        streamed(dropped, 3, {});
        dropped.PdfFileName(QString());
        EXPECT_TRUE(dropped.CloseDocument().ok);
        EXPECT_EQ(textOf(path).simplified(), "Older");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }
    {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        PrintPreview5 cut;
        streamed(cut, 40, [&](int page) {
            if (page != 20)
                return;
            rlimit small = old;
            small.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        });
        const print::Result r = cut.CloseDocument();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(textOf(path).simplified(), "Older");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }
    PrintPreview5 whole;
    streamed(whole, 30, {});
    ASSERT_TRUE(whole.CloseDocument().ok);
    EXPECT_EQ(pdfcheck::info(path).pages, 30);
    EXPECT_TRUE(textOf(path).contains("Page 30 x"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
}

} // namespace

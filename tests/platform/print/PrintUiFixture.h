#pragma once
// The printer, preview and set-up tests: pages drawn by hand on recordings,
// a folder of the case's own, and PDFs read back with poppler-utils.

#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/PrinterSetup.h"
#include "platform/print/ui/PrinterSink.h"
#include "tests/support/CaseSandbox.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace printtest {

// One page per text, on the paper and in the orientation given, with 1-inch
// margins: the text near the top left and a filled box below it.
inline print::Pages pagesWith(const QStringList &texts, int paper = print::PaperLetter,
                              int orientation = print::OrientationPortrait)
{
    print::Pages pages;
    pages.paperSize = paper;
    pages.orientation = orientation;
    const QSizeF sheet = print::sheetTwips(paper, orientation);
    for (const QString &text : texts) {
        auto recording = std::make_shared<draw::RecordingSurface>(sheet.width(), sheet.height());
        recording->Scale(-1440, -1440, sheet.width() - 1440, sheet.height() - 1440);
        recording->setFontName(QStringLiteral("Arial"));
        recording->setFontSize(24);
        recording->setCurrentX(0);
        recording->setCurrentY(0);
        recording->Print(text);
        recording->Box(0, 1440, 4000, 4000, 0x000000, true);
        print::Page page;
        page.widthTwips = sheet.width();
        page.heightTwips = sheet.height();
        page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 1440;
        page.recording = recording;
        pages.pages.push_back(page);
    }
    return pages;
}

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // points, the first page
};

inline PdfInfo pdfInfo(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The files of a folder, hidden ones too, by name.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every case: its own settings store and a fresh folder for printed files.
class PrintUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingstest::useCaseSandbox();
        ASSERT_TRUE(folder_.isValid());
    }
    QString folder() const { return folder_.path(); }
    QString job(const QString &name) const { return QDir(folder()).filePath(name); }

private:
    QTemporaryDir folder_;
};

}  // namespace printtest

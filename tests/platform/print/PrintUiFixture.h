#pragma once
// The printer, preview and set-up tests: pages drawn by hand on recordings,
// a folder of the case's own; PDFs are read back with PdfReadBack.h.

#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/ui/PrinterSetup.h"
#include "platform/print/ui/PrinterSink.h"
#include "tests/platform/print/PdfReadBack.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace printtest {

// One page per text, on the paper and in the orientation given, with 1-inch
// margins: the text at the printable origin and a filled box below it.
inline print::Pages pagesWith(const QStringList &texts, int paper = print::PaperLetter,
                              int orientation = print::OrientationPortrait)
{
    print::Pages pages;
    pages.paperSize = paper;
    pages.orientation = orientation;
    const QSizeF sheet = print::sheetTwips(paper, orientation);
    for (const QString &text : texts) {
        auto recording = std::make_shared<draw::RecordingSurface>(sheet.width() - 2 * 1440,
                                                                  sheet.height() - 2 * 1440);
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

// The files of a folder, hidden ones too, by name.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every case: its own settings store and a fresh folder for printed files.
class PrintUiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString folder() const { return folder_.path(); }
    QString job(const QString &name) const { return QDir(folder()).filePath(name); }

private:
    QTemporaryDir folder_;
};

} // namespace printtest

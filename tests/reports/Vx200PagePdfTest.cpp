// The portrait VX200 page through the real writer: the page kept by the
// recorded printer goes to "Print to File" in a temporary folder and is read
// back with pdftotext -bbox; its block texts stand where the page units put
// them, with the 18 pt margins of the Letter sheet.

#include "tests/reports/Vx200PageFixture.h"

#include "platform/print/ui/PrinterSink.h"
#include "reports/Vx200Pages.h"
#include "tests/platform/print/PdfReadBack.h"

#include <QDir>

#include <algorithm>

namespace {

using namespace vx200pagetest;

TEST_F(Vx200Portrait, PrintedToFileTheBlockTextsStandWhereThePageUnitsPutThem)
{
    ASSERT_TRUE(reports::Print_Portrait_VX200(*module).succeeded());
    ASSERT_EQ(printer.jobs.size(), 1u);
    QTemporaryDir folder;
    ASSERT_TRUE(print::printPages(printer.jobs.front(), print::PrinterChoice::file(folder.path())).ok);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("Print-001.pdf"));
    const auto words = pdfcheck::words(pdf);
    // Page units over the 576 x 756 pt printable area from (18, 18).
    auto pageX = [](double units) { return 18 + units * 576 / 100; };
    auto pageY = [](double units) { return 18 + units * 756 / 100; };
    struct Where {
        const char *word;
        double x, y;
    };
    for (const Where &w : {Where{"Customer:", 2, 7}, Where{"Operator:", 2, 11}, Where{"Company:", 32, 11},
                           Where{"Graph:", 62, 9}, Where{"Amplitudes", 8, 17}, Where{"Longitudinal:", 6, 20},
                           Where{"Air:", 6, 26}, Where{"Scales", 57, 17}, Where{"Wgt.", 79, 20},
                           Where{"Seismic", 51, 22}, Where{"Calibration", 87, 31}}) {
        SCOPED_TRACE(w.word);
        const auto it = std::find_if(words.begin(), words.end(), [&](const pdfcheck::Word &word) {
            return word.text == QLatin1String(w.word) && std::abs(word.xMin - pageX(w.x)) < 2;
        });
        ASSERT_NE(it, words.end());
        EXPECT_NEAR(it->yMin, pageY(w.y), 2);
    }
}

}  // namespace

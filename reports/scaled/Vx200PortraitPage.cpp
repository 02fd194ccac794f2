#include "reports/scaled/Vx200PortraitPage.h"

#include <exception>

namespace reports {

namespace {

// The portrait shell: maker line at (85, 1), title at y 3, frame (1, 5) to
// (99, 99) with width 3 (ShellLayout's values).
const ShellLayout PortraitShell{};

constexpr double PortraitUnits = 100;

// Set-up: the sheet, the page units and the page font.
void setUpPage(ScaledPage &page)
{
    print::PageDoc &doc = page.doc();
    doc.AddFirstPage(Vx200PageMargin, Vx200PageMargin, Vx200PageMargin, Vx200PageMargin);
    doc.setOrientation(print::OrientationPortrait);
    page.setScale(PortraitUnits, PortraitUnits);
}

void drawHeader(ScaledPage &page)
{
    drawMakerLine(page, PortraitShell);
    drawTitleAndFrame(page, PortraitShell);
}

}  // namespace

RunResult drawVx200Portrait(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                            const QString &progressLabel)
{
    options.orientation = PageOrientation::Portrait;
    ScaledPage page(doc, module, options);
    page.begin(progressLabel.isEmpty() ? printingLabel(module) : progressLabel);
    try {
        setUpPage(page);
        drawHeader(page);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    page.progressStep(100, true);
    return page.end();
}

}  // namespace reports

/*
 * Draws on a document in the page's own units, converting each coordinate to twips from the scale
 * given to setScale. A page calls begin, then draws and reports progressStep, and finishes with
 * end, or with fail on an error. Text and lines share one current position, so each print or line
 * moves the point where the next print or lineTo starts. Printed pages and previews differ in
 * event pumping and in how the document is finished.
 */
#include "reports/scaled/ScaledPage.h"

#include "reports/scaled/PageFormats.h"

#include "common/EventRecord.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

namespace reports {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)
constexpr qint64 PumpIntervalMs = 50;

} // namespace

PageValues pageValues(const common::SettingsCache &settings, PageVariant variant)
{
    PageValues v;
    v.velocityUnit =
        settings.Units == QLatin1String("IN") ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
    // For the other variant the colours and colourOn keep the defaults of PageValues.
    if (variant == PageVariant::Main) {
        long blue = 0, red = 0, green = 0; // unset: black
        reports::Get_Print_Colors(settings, v.colourOn, blue, red, green);
        v.blue = draw::Color(blue);
        v.red = draw::Color(red);
        v.green = draw::Color(green);
    }
    return v;
}

QString printingLabel(const ReportModule &module)
{
    return module.inputs().caption(TextPrinting) + QStringLiteral(" ---> ") + common::Current_File;
}

ScaledPage::ScaledPage(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options)
    : doc_(doc), module_(module), options_(options),
      values_(pageValues(*module.inputs().settings, options.variant))
{}

// Progress and end --------------------------------------------------------

void ScaledPage::begin(const QString &progressLabel)
{
    ProgressSink &progress = *module_.inputs().progress;
    progress.setBar(0);
    progress.show();
    progress.setLabel(progressLabel);
    sincePump_.start();
}

void ScaledPage::progressStep(double percent, bool force)
{
    ProgressSink &progress = *module_.inputs().progress;
    progress.setBar(percent);
    if (!printer())
        return;
    // Unforced steps pump events at most once per 50 ms, counted from begin or the last pump.
    // Steps at 20, 40 and 60 ms pump only at 60.
    if (!force && sincePump_.isValid() && sincePump_.elapsed() < PumpIntervalMs)
        return;
    progress.pumpEvents();
    sincePump_.start();
}

RunResult ScaledPage::end()
{
    ProgressSink &progress = *module_.inputs().progress;
    RunResult r;
    // A preview's document belongs to the caller, so it is neither ended nor closed here.
    if (!printer()) {
        progress.hide();
        r.pages = 1;
        return r;
    }
    // The abort request is checked before EndDocument, so an aborted job is closed instead of
    // being ended to the printer.
    if (progress.abortRequested()) {
        doc_.CloseDocument();
        r.aborted = true;
        return r;
    }
    const print::Result done = doc_.EndDocument(print::DestinationPrinter);
    if (!done.ok)
        return fail(done.error); // the caller shows it under text 1504
    r.pages = 1;
    return r;
}

RunResult ScaledPage::fail(const QString &why)
{
    if (printer())
        doc_.CloseDocument();
    else
        module_.inputs().progress->hide();
    RunResult r;
    r.failed = true;
    r.error = why;
    return r;
}

// User scale ---------------------------------------------------------------

void ScaledPage::setScale(double width, double height)
{
    scaleW_ = width;
    scaleH_ = height;
}

double ScaledPage::twipsX(double x) const
{
    // With a scale width of 100 and a print width of 12000 twips, x = 25 becomes 3000. unitsX is
    // the inverse, and neither scale side may be 0.
    return x * doc_.PrintWidth() / scaleW_;
}
double ScaledPage::twipsY(double y) const
{
    return y * doc_.PrintHeight() / scaleH_;
}
double ScaledPage::unitsX(double twips) const
{
    return twips * scaleW_ / doc_.PrintWidth();
}
double ScaledPage::unitsY(double twips) const
{
    return twips * scaleH_ / doc_.PrintHeight();
}

// Text ---------------------------------------------------------------------

void ScaledPage::setFont(const PageFont &font)
{
    doc_.setFontName(PageFontName);
    doc_.setFontSize(font.size);
    doc_.setFontBold(font.bold);
    doc_.setFontItalic(font.italic);
}

PageFont ScaledPage::font() const
{
    return {doc_.FontSize(), doc_.FontBold(), doc_.FontItalic()};
}

void ScaledPage::moveTo(double x, double y)
{
    x_ = x;
    y_ = y;
}

void ScaledPage::print(const QString &text)
{
    // The position then goes to the left edge one line down, so text in another column needs a new
    // moveTo. The line height comes from the font in force, so setFont must come first.
    doc_.AddTextAt(text, twipsX(x_), twipsY(y_));
    x_ = 0;
    y_ += lineHeight();
}

double ScaledPage::textWidth(const QString &text) const
{
    return unitsX(doc_.TextWidth(text));
}

double ScaledPage::lineHeight() const
{
    return unitsY(doc_.TextHeight(QStringLiteral("X")));
}

// Colour and lines -----------------------------------------------------------

void ScaledPage::chooseColour(draw::Color colour)
{
    if (options_.variant == PageVariant::SpectrumWindow)
        return;
    doc_.setForeColor(colour);
    doc_.setLineColor(colour);
}

void ScaledPage::setPen(int width, int style)
{
    doc_.setDrawWidth(width);
    // A style other than solid applies only to a pen of width 1, as with DrawStyle in Visual
    // Basic; wider pens are set to 0, solid.
    doc_.setDrawStyle(width > 1 ? 0 : style);
}

void ScaledPage::line(double x1, double y1, double x2, double y2)
{
    doc_.DrawLine(twipsX(x1), twipsY(y1), twipsX(x2), twipsY(y2));
    x_ = x2;
    y_ = y2;
}

void ScaledPage::lineTo(double x2, double y2)
{
    line(x_, y_, x2, y2);
}

void ScaledPage::box(double left, double top, double right, double bottom)
{
    // Each lineTo starts where the previous side ended, so the order of the sides matters. The
    // position ends at the top left corner.
    line(left, top, right, top);
    lineTo(right, bottom);
    lineTo(left, bottom);
    lineTo(left, top);
}

void ScaledPage::circle(double x, double y, double radius)
{
    // The radius is converted by the horizontal scale alone, so it is in x units even where the
    // two scales differ.
    doc_.DrawMark(twipsX(x), twipsY(y), twipsX(radius));
}

} // namespace reports

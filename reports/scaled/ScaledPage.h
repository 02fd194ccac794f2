#pragma once
// The scaled-page family: the VX200 pages (portrait and landscape, printed
// and previewed) and the VX300 previews draw in user units laid over the
// document's printable area, 100 x 100 (portrait) or 200 x 100 (landscape),
// origin at its top-left corner, y downwards. ScaledPage is their shell:
//
// - the page values every block reads (velocity unit text, colour flag and
//   the three channel colours, "unset" counting as off and black);
// - the drawing surface in user units: a current position that moves to
//   the left edge one line lower after every text, fonts in points
//   (Liberation Serif for "Times New Roman"), one drawing colour for texts
//   and lines, pens in DrawWidth steps with any width above 1 solid;
// - the start (progress window at 0 with its label), the pump of window
//   events at the progress steps (printer only, at most every 50 ms), and
//   the end: on the printer the document is printed while Abort was not
//   pressed and closed unprinted otherwise; on a preview the progress
//   window is hidden and the caller keeps its document.
//
// The spectrum-window variant never chooses a drawing colour: chooseColour
// does nothing there, so everything comes out in the surface's colour.

#include "reports/ReportModule.h"
#include "reports/RunResult.h"

#include "platform/draw/Color.h"

#include <QElapsedTimer>
#include <QString>

namespace reports {

enum class PageOrientation { Portrait, Landscape }; // 100 x 100 or 200 x 100 units
enum class PageDevice { Printer, Preview };         // the module's new document, or the caller's
enum class PageVariant { Main, SpectrumWindow };

struct ScaledPageOptions {
    PageOrientation orientation = PageOrientation::Portrait;
    PageDevice device = PageDevice::Printer;
    PageVariant variant = PageVariant::Main;
    // The on-screen preview's own look: a sheet without margins, the maker
    // line further left, a frame 1 wide and the page's named preview forms.
    bool previewLook = false;
};

// The values a page fixes at its start and its blocks read.
struct PageValues {
    QString velocityUnit;  // Print_Velocity_Unit: " in/s" for Units exactly "IN", else " mm/s"
    bool colourOn = false; // Print_Color_On
    draw::Color blue = 0, red = 0, green = 0; // Print_Blue, Print_Red, Print_Green
};

// The page values of the settings; the spectrum-window variant takes no
// print colours (off, black).
PageValues pageValues(const common::SettingsCache &settings, PageVariant variant);

// The text font of the whole family.
inline const QString PageFontName = QStringLiteral("Times New Roman");

struct PageFont {
    double size = 10;
    bool bold = false;
    bool italic = false;
};

class ScaledPage {
public:
    // Draws on `doc` (Printer: the module's new document).
    ScaledPage(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options);

    print::PageDoc &doc() { return doc_; }
    ReportModule &module() { return module_; }
    const ScaledPageOptions &options() const { return options_; }
    const PageValues &values() const { return values_; }
    bool printer() const { return options_.device == PageDevice::Printer; }

    // Start: the progress bar at 0, the window shown, its label.
    void begin(const QString &progressLabel);
    // A progress step: the bar, and on the printer pending window events
    // let run when 50 ms have passed since the last pump (always with `force`).
    void progressStep(double percent, bool force = false);
    // End: see above. One page; aborted; or failed with the printer's reason.
    RunResult end();
    // A page that could not be drawn: the printer's document closed
    // unprinted (the preview's progress window hidden); failed with `why`.
    RunResult fail(const QString &why);

    // User scale ------------------------------------------------------------
    void setScale(double width, double height);
    double scaleWidth() const { return scaleW_; }
    double scaleHeight() const { return scaleH_; }
    double twipsX(double x) const; // user units across to twips
    double twipsY(double y) const;
    double unitsX(double twips) const; // twips to user units across
    double unitsY(double twips) const;

    // Text ------------------------------------------------------------------
    void setFont(const PageFont &font); // the whole font state, name included
    PageFont font() const;
    void moveTo(double x, double y);
    double x() const { return x_; }
    double y() const { return y_; }
    // The text with its top-left corner at the current position; afterwards
    // the position is at x 0, one line of the current font lower.
    void print(const QString &text);
    double textWidth(const QString &text) const; // units across
    double lineHeight() const;                   // units down

    // Colour and lines --------------------------------------------------------
    // The drawing colour of texts and lines; nothing in the spectrum-window variant.
    void chooseColour(draw::Color colour);
    // Pen width in DrawWidth steps (n x 5 twips); a width above 1 is solid
    // whatever `style` (0 solid, 1 dashed, 2 dotted).
    void setPen(int width, int style = 0);
    void line(double x1, double y1, double x2, double y2); // position left at (x2, y2)
    void lineTo(double x2, double y2);                     // from the current position
    // An outline box between two opposite corners: its top edge, then on
    // round from the top-right corner.
    void box(double left, double top, double right, double bottom);
    // A circle outline, its radius in units across, round on paper.
    void circle(double x, double y, double radius);

private:
    print::PageDoc &doc_;
    ReportModule &module_;
    ScaledPageOptions options_;
    PageValues values_;
    double scaleW_ = 100, scaleH_ = 100;
    double x_ = 0, y_ = 0;
    QElapsedTimer sincePump_;
};

// The progress label of a printed page: text 1074, " ---> " and Current_File.
QString printingLabel(const ReportModule &module);

} // namespace reports

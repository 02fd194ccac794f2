#pragma once
// PageDoc: the report document's members as the report pages use them. One
// class holds the drawing state and the member rules; its implementations
// only say which surface the newest page is and how a document is finished:
//   print::PrintPreview5  pages kept as recordings; printer, preview or PDF
//   print::SurfaceDoc     one page drawn straight onto any draw::Surface
//                         (an on-screen preview, the program-wide Printer)
//
// Units are twips. The origin is the top-left corner of the printable area
// inside the margins. PrintWidth/PrintHeight are the page less the margins;
// PageWidth, PageHeight, TextWidth and TextHeight are whole twips, measured
// with the shared text metrics, so every sink lays a page out alike.
//
// The state stays in force from block to block and from page to page: fonts,
// text colour (ForeColor), LineColor, DrawStyle (also named LineStyle),
// DrawWidth (also named LineWidth and LineAttribute), FillColor and FillStyle.
//
// Rules the document decides:
// - After a text, CurrentX is the text's x and CurrentY is y + TextHeight.
//   After DrawLine the current position is the line's end point.
// - A CR or LF inside a positioned text (AddTextAt with x and y) is drawn as
//   a blank. A flow text (AddText, AddTextAt with the text alone) starts a
//   new line at the same x at each CR LF, CR or LF.
// - AddNewPage starts a page with margins of its own; PrintWidth and
//   PrintHeight answer for the newest page. AddPageTemplate takes the first
//   page's margins again.
// - AddTable draws one table line from the current position. A format
//   "l w;s" puts its cell left-aligned, "c w;s" centred (by TextWidth), in a
//   cell w twips wide followed by s twips of space; every cell's top is at
//   the current y. A format of another shape counts as "l 0;0". Afterwards
//   the current position is at the row's x, one line (TextHeight) lower.
// - PageNumberText is the newest page's number; AddPageNumberAt writes its
//   text with each "??" replaced by that number.
// - DrawLine flag 0 (or any other value) a line, 1 the rectangle's outline,
//   2 the rectangle filled with FillColor when FillStyle is 0, its outline
//   always stroked in LineColor, so a zero-width tick stays visible.
// - DrawStyle 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot.
//   DrawWidth n is a pen of n x 5 twips (on a screen: n pixels, setTwipsPerPen).
// - DrawMark(x, y, size) is a circle outline of radius `size` twips in LineColor
//   and the pen width (also named DrawCircle and PointMark).
// - Colours are 0x00BBGGRR numbers (platform/draw/Color.h).
// - PaperSize 1 is Letter and 9 is A4 (any other code Letter); Orientation 1
//   portrait, 2 landscape. Set after AddFirstPage they reshape the newest page
//   (the pages set them right after it). PageSize is kept and not used.
// - A new page starts with the current position at (0, 0); DrawMark leaves
//   the current position where it was.
// - DrawStyle values other than 0 to 4 draw solid; DrawWidth below 1 is 1.

#include "platform/draw/Color.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace draw {
class Surface;
struct Font;
struct LineSegment;
} // namespace draw

namespace print {

inline constexpr int PaperLetter = 1;
inline constexpr int PaperA4 = 9;
inline constexpr int OrientationPortrait = 1;
inline constexpr int OrientationLandscape = 2;
inline constexpr int DestinationPrinter = 1; // EndDocument
inline constexpr int DestinationPreview = 2;

// A length text in twips: "1 cm", "10mm", "0.5 in", "12 pt", "720 twip" or a
// bare number (twips); a decimal comma is taken too. Not a length: 0, *ok false.
double parseLengthTwips(const QString &text, bool *ok = nullptr);

// What a finishing call did: success, or the reason it failed.
struct Result {
    bool ok = true;
    QString error;
    bool noPrinter = false; // failed as no printer was there to print on
    static Result success() { return {}; }
    static Result failed(const QString &why) { return {false, why}; }
    static Result failedForNoPrinter()
    {
        return {false, QStringLiteral("There is no printer to print on."), true};
    }
};

// Who puts a finished PDF in place when the writer does not: it gets the
// whole file, its write-back started but not synced, under its temporary
// name beside the target, and the target's name (a batch that syncs many
// files at once, then renames them). The temporary file is then its own.
using PdfHandOver = std::function<void(const QString &staged, const QString &target)>;

// The preview window's properties, set by the page starts on every page.
struct PreviewProperties {
    int WindowState = 0; // 2: maximised
    int Zoom = 0;        // -3: the whole page
    QIcon Icon;
    bool ShowStatusBar = true;
    QString Caption;
    bool ShowMailButton = true;
};

class PageDoc {
public:
    virtual ~PageDoc() = default;

    // Document ------------------------------------------------------------
    // Margins as texts with a unit: "1 cm", "0.5 in", "720 twip"; a bare
    // number is twips. Starts the first page with the paper and orientation
    // in force.
    void AddFirstPage(const QString &left, const QString &top, const QString &right,
                      const QString &bottom);
    void AddPageTemplate(); // a page like the first; drawing goes to it
    // A page with margins of its own (texts as for AddFirstPage).
    void AddNewPage(const QString &left, const QString &top, const QString &right,
                    const QString &bottom);
    QString PageNumberText() const { return QString::number(pages_); }
    int pageCount() const { return pages_; }
    int PageSize() const { return pageSize_; }
    void setPageSize(int v) { pageSize_ = v; }
    int PaperSize() const { return paperSize_; }
    void setPaperSize(int v);
    int Orientation() const { return orientation_; }
    void setOrientation(int v);
    // A sheet of its own size in place of the paper, whatever the paper and
    // orientation: a preview's picture. 0 x 0: the paper again.
    void setSheetSize(double widthTwips, double heightTwips);
    // The twips of one DrawWidth step: 5 on paper, one pixel's on a screen.
    void setTwipsPerPen(double twips) { twipsPerPen_ = twips; }
    // The points a text is drawn and measured at per point of FontSize: 1 on
    // paper, less on a sheet that shows a larger page smaller (a preview's
    // picture), so its texts keep their place among the lines.
    void setFontScale(double scale) { fontScale_ = scale; }

    // Sizes, whole twips ---------------------------------------------------
    long PrintWidth() const;
    long PrintHeight() const;
    long PageWidth() const;
    long PageHeight() const;

    // Preview window ---------------------------------------------------------
    PreviewProperties &preview() { return preview_; }
    const PreviewProperties &preview() const { return preview_; }

    // Text -------------------------------------------------------------------
    QString FontName() const;
    void setFontName(const QString &name);
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    draw::Color ForeColor() const { return foreColor_; } // text colour
    void setForeColor(draw::Color c) { foreColor_ = c; }
    void AddTextAt(const QString &text, double x, double y);
    void AddText(const QString &text); // flow text at the current position
    void AddTextAt(const QString &text) { AddText(text); }
    void AddPageNumberAt(const QString &text, double x, double y);
    // One table line: cells[i] in formats[i] ("l w;s" or "c w;s").
    void AddTable(const QStringList &cells, const QStringList &formats);
    long TextWidth(const QString &text) const;
    long TextHeight(const QString &text) const;
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }

    // Lines ------------------------------------------------------------------
    void DrawLine(double x1, double y1, double x2, double y2, int flag = 0);
    // DrawLine (flag 0) for each segment in order, the state put on the
    // surface once for the run: the same page as one DrawLine each.
    void DrawLines(const std::vector<draw::LineSegment> &segments);
    void DrawMark(double x, double y, double size);
    // The same mark under the names other pages use: DrawCircle, and
    // PointMark, whose text result every caller discards.
    void DrawCircle(double x, double y, double radius) { DrawMark(x, y, radius); }
    QString PointMark(double x, double y, double size)
    {
        DrawMark(x, y, size);
        return {};
    }
    draw::Color LineColor() const { return lineColor_; }
    void setLineColor(draw::Color c) { lineColor_ = c; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    int LineStyle() const { return drawStyle_; } // the same member
    void setLineStyle(int s) { drawStyle_ = s; }
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w; }
    int LineWidth() const { return drawWidth_; } // the same member, twice more
    void setLineWidth(int w) { drawWidth_ = w; }
    int LineAttribute() const { return drawWidth_; }
    void setLineAttribute(int w) { drawWidth_ = w; }
    draw::Color FillColor() const { return fillColor_; }
    void setFillColor(draw::Color c) { fillColor_ = c; }
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    void setBoxSetting1(draw::Color c) { fillColor_ = c; } // FillColor
    void setBoxSetting2(int s) { fillStyle_ = s; }         // FillStyle

    // Finishing --------------------------------------------------------------
    // Destination 1 the printer, 2 the preview window.
    virtual Result EndDocument(int destination, bool wait = true) = 0;
    void PdfFileName(const QString &path) { pdfFileName_ = path; }
    QString pdfFileName() const { return pdfFileName_; }
    // With a PDF file name: writes the PDF. Without: drops the document.
    virtual Result CloseDocument() = 0;
    // Runs after each page of a PDF that CloseDocument writes is drawn and
    // again once it is written out (from the second page on), so a window
    // can take its events while a long document is written. Returning true
    // (or CloseDocument called again meanwhile) stops the writing: no file
    // is written, an older one of that name is kept, the document is dropped.
    void setPdfPump(std::function<bool()> pump) { pdfPump_ = std::move(pump); }
    // A long PDF written as it is drawn: with streaming on and the PDF file
    // name set, each finished page goes to the file when the next one starts
    // and is not kept (the pump runs then as above); CloseDocument writes the
    // rest and puts the whole file in place, or, after the name was cleared,
    // drops the file. Such a document keeps no pages for a preview or printer.
    void setPdfStreaming(bool on) { pdfStreaming_ = on; }
    bool pdfStreaming() const { return pdfStreaming_; }
    // With a hand-over, CloseDocument hands the whole PDF to it in place of
    // syncing it and renaming it over the target itself; empty: itself.
    void setPdfHandOver(PdfHandOver handOver) { pdfHandOver_ = std::move(handOver); }
    const PdfHandOver &pdfHandOver() const { return pdfHandOver_; }

protected:
    // The surface of the newest page, its scale set so that (0, 0) is the
    // printable origin. Called after beginPage.
    virtual draw::Surface &pageSurface() = 0;
    // A new page of widthTwips x heightTwips (the whole sheet, orientation
    // applied) with the given margins.
    virtual void beginPage(double widthTwips, double heightTwips, double marginLeft,
                           double marginTop, double marginRight, double marginBottom) = 0;
    // The newest page takes another sheet (paper or orientation set after
    // AddFirstPage); by default nothing.
    virtual void reshapePage(double widthTwips, double heightTwips, double marginLeft,
                             double marginTop, double marginRight, double marginBottom);
    // For CloseDocument: the document is done; a next AddFirstPage starts anew.
    void forgetPages() { pages_ = 0; }
    const std::function<bool()> &pdfPump() const { return pdfPump_; }

private:
    int pages_ = 0;
    int pageSize_ = 1;
    int paperSize_ = PaperLetter;
    int orientation_ = OrientationPortrait;
    double ownSheet_[2] = {0, 0}; // width, height; 0: the paper's
    double twipsPerPen_ = 5;
    double fontScale_ = 1;
    double firstMargins_[4] = {0, 0, 0, 0}; // left, top, right, bottom
    double margins_[4] = {0, 0, 0, 0};      // the newest page's
    PreviewProperties preview_;
    QString fontName_ = QStringLiteral("Times New Roman");
    double fontSize_ = 10;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    draw::Color foreColor_ = 0;
    draw::Color lineColor_ = 0;
    int drawStyle_ = 0;
    int drawWidth_ = 1;
    draw::Color fillColor_ = 0;
    int fillStyle_ = 1; // 1: transparent, as a new document starts
    double curX_ = 0, curY_ = 0;
    QString pdfFileName_;
    std::function<bool()> pdfPump_;
    PdfHandOver pdfHandOver_;
    bool pdfStreaming_ = false;

    double sheetWidth() const; // twips, orientation applied
    double sheetHeight() const;
    void startPage();
    void setMargins(double (&margins)[4], const QString &left, const QString &top,
                    const QString &right, const QString &bottom);
    void reshapeNewestPage();
    draw::Font font() const;
    draw::Surface &surfaceInForce(); // the newest page with the document's state
};

} // namespace print

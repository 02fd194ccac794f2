/*
 * Turns report calls in twips into primitives on whatever draw::Surface the derived class
 * supplies, while the current position, fonts, colours and margins stay in the document. Page
 * starts run through startPage(), which hands the sheet and margins to beginPage() and only then
 * counts the page. Text, lines and marks fetch their surface from surfaceInForce(), which starts a
 * page if there is none and brings the surface's state in line with the document's. Measuring and
 * drawing share font(), so positions computed from TextWidth() and TextHeight() match what is
 * drawn.
 */
#include "platform/print/PageDoc.h"

#include "platform/draw/Surface.h"
#include "platform/draw/TextMetrics.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerCm = TwipsPerInch / 2.54;

// Sheets in whole twips, portrait.
constexpr double LetterWidth = 12240, LetterHeight = 15840; // 8.5 x 11 in
// 210 mm is 11905.5 twips and 297 mm is 16837.8, each rounded to a whole twip.
constexpr double A4Width = 11906, A4Height = 16838;         // 210 x 297 mm

// An unknown unit gives 0, which parseLengthTwips() takes as "not a length". The unit must already
// be in lower case.
double twipsPerUnit(const QString &unit)
{
    if (unit.isEmpty() || unit == u"twip" || unit == u"twips" || unit == u"tw")
        return 1;
    if (unit == u"cm")
        return TwipsPerCm;
    if (unit == u"mm")
        return TwipsPerCm / 10;
    if (unit == u"in" || unit == u"inch" || unit == u"\"")
        return TwipsPerInch;
    if (unit == u"pt")
        return 20;
    return 0;
}

// Line breaks inside a text are drawn as blanks.
QString oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

int surfaceStyle(int drawStyle)
{
    return drawStyle >= draw::vbDash && drawStyle <= draw::vbDashDotDot ? drawStyle : draw::vbSolid;
}

} // namespace

// The pattern must cover the whole text, so "1 cm x" fails. "2,5 cm" gives 2.5 x 566.93 = about
// 1417.3 twips. A negative length is valid here and sets *ok to true; setMargins() is what raises
// it to 0.
double parseLengthTwips(const QString &text, bool *ok)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([-+]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))\\s*([a-z\"]*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    const double factor = m.hasMatch() ? twipsPerUnit(m.captured(2).toLower()) : 0;
    if (ok)
        *ok = factor > 0;
    if (factor <= 0)
        return 0;
    QString number = m.captured(1);
    number.replace(u',', u'.');
    return number.toDouble() * factor;
}

// Document ---------------------------------------------------------------------

void PageDoc::setMargins(double (&margins)[4], const QString &left, const QString &top,
                         const QString &right, const QString &bottom)
{
    // A text that is no length parses to 0, so a bad margin becomes no margin rather than an
    // error.
    const QString texts[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        margins[i] = std::max(0.0, parseLengthTwips(texts[i]));
}

void PageDoc::AddFirstPage(const QString &left, const QString &top, const QString &right,
                           const QString &bottom)
{
    setMargins(firstMargins_, left, top, right, bottom);
    // firstMargins_ is kept apart from margins_ because AddNewPage() overwrites the latter, and
    // AddPageTemplate() must still find the first page's values.
    std::copy(std::begin(firstMargins_), std::end(firstMargins_), margins_);
    pages_ = 0;
    startPage();
}

void PageDoc::AddPageTemplate()
{
    std::copy(std::begin(firstMargins_), std::end(firstMargins_), margins_);
    startPage();
}

void PageDoc::AddNewPage(const QString &left, const QString &top, const QString &right,
                         const QString &bottom)
{
    setMargins(margins_, left, top, right, bottom);
    startPage();
}

void PageDoc::startPage()
{
    // beginPage() runs before the count goes up, so during that call pages_ is still the number of
    // earlier pages.
    beginPage(sheetWidth(), sheetHeight(), margins_[0], margins_[1], margins_[2], margins_[3]);
    ++pages_;
    curX_ = curY_ = 0;
}

void PageDoc::setPaperSize(int v)
{
    paperSize_ = v;
    reshapeNewestPage();
}

void PageDoc::setOrientation(int v)
{
    orientation_ = v;
    reshapeNewestPage();
}

void PageDoc::reshapeNewestPage()
{
    // Before the first page there is nothing to reshape; startPage() will read the new values
    // itself. The margins and the current position are left as they are.
    if (pages_ > 0)
        reshapePage(sheetWidth(), sheetHeight(), margins_[0], margins_[1], margins_[2],
                    margins_[3]);
}

void PageDoc::reshapePage(double, double, double, double, double, double) {}

void PageDoc::setSheetSize(double widthTwips, double heightTwips)
{
    ownSheet_[0] = widthTwips;
    ownSheet_[1] = heightTwips;
    reshapeNewestPage();
}

double PageDoc::sheetWidth() const
{
    // Both sides must be positive for the own sheet to count, and orientation does not turn it.
    // Otherwise landscape swaps the paper's sides: Letter becomes 15840 wide and 12240 high.
    if (ownSheet_[0] > 0 && ownSheet_[1] > 0)
        return ownSheet_[0];
    const bool a4 = paperSize_ == PaperA4;
    const double w = a4 ? A4Width : LetterWidth, h = a4 ? A4Height : LetterHeight;
    return orientation_ == OrientationLandscape ? h : w;
}

double PageDoc::sheetHeight() const
{
    if (ownSheet_[0] > 0 && ownSheet_[1] > 0)
        return ownSheet_[1];
    const bool a4 = paperSize_ == PaperA4;
    const double w = a4 ? A4Width : LetterWidth, h = a4 ? A4Height : LetterHeight;
    return orientation_ == OrientationLandscape ? w : h;
}

long PageDoc::PageWidth() const
{
    return std::lround(sheetWidth());
}
long PageDoc::PageHeight() const
{
    return std::lround(sheetHeight());
}
long PageDoc::PrintWidth() const
{
    // Rounded once, after the subtraction: Letter with 1 cm at each side gives 12240 - 1133.86, so
    // 11106.
    return std::lround(sheetWidth() - margins_[0] - margins_[2]);
}
long PageDoc::PrintHeight() const
{
    return std::lround(sheetHeight() - margins_[1] - margins_[3]);
}

// Text -------------------------------------------------------------------------

QString PageDoc::FontName() const
{
    return fontName_;
}
void PageDoc::setFontName(const QString &name)
{
    fontName_ = name;
}
double PageDoc::FontSize() const
{
    return fontSize_;
}
void PageDoc::setFontSize(double points)
{
    fontSize_ = points;
}
bool PageDoc::FontBold() const
{
    return fontBold_;
}
void PageDoc::setFontBold(bool on)
{
    fontBold_ = on;
}
bool PageDoc::FontItalic() const
{
    return fontItalic_;
}
void PageDoc::setFontItalic(bool on)
{
    fontItalic_ = on;
}

draw::Font PageDoc::font() const
{
    draw::Font f;
    f.name = fontName_;
    // The scale is applied here and not in FontSize(), so callers read back the size they set.
    f.size = fontSize_ * fontScale_;
    f.bold = fontBold_;
    f.italic = fontItalic_;
    return f;
}

long PageDoc::TextWidth(const QString &text) const
{
    // Measured with line breaks as blanks, just as AddTextAt() draws it.
    return std::lround(draw::textWidthTwips(font(), oneLine(text)));
}

long PageDoc::TextHeight(const QString &text) const
{
    (void)text; // one line of any text is one line height
    return std::lround(draw::lineHeightTwips(font()));
}

void PageDoc::AddTextAt(const QString &text, double x, double y)
{
    draw::Surface &s = surfaceInForce();
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(oneLine(text)); // the document keeps its own position: no width to measure
    curX_ = x;
    curY_ = y + TextHeight(text);
}

void PageDoc::AddText(const QString &text)
{
    // CR LF comes first in the pattern so that it counts as one break, not two. Empty pieces are
    // kept: "a", two CR LF and "b" take three lines, and an empty text still moves down one line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const double x = curX_;
    for (const QString &line : text.split(lineBreak))
        AddTextAt(line, x, curY_);
}

void PageDoc::AddPageNumberAt(const QString &text, double x, double y)
{
    QString shown = text;
    AddTextAt(shown.replace(QStringLiteral("??"), PageNumberText()), x, y);
}

namespace {

struct CellFormat {
    bool centred = false;
    double width = 0, space = 0;
};

// "l w;s" or "c w;s"; any other shape "l 0;0". Read in place: a report
// passes a format for every cell of every row.
CellFormat cellFormat(const QString &format)
{
    const QStringView f = QStringView(format).trimmed();
    const QChar align = f.isEmpty() ? QChar() : f.front().toLower();
    // The size is tested before at(1) is read. The default result has zero width and space, so the
    // next cell starts at the same x.
    if ((align != u'l' && align != u'c') || f.size() < 2 || !f.at(1).isSpace())
        return {};
    const QStringView numbers = f.mid(2);
    const qsizetype semicolon = numbers.indexOf(u';');
    // Exactly one semicolon is accepted.
    if (semicolon < 0 || numbers.indexOf(u';', semicolon + 1) >= 0)
        return {};
    bool wOk = false, sOk = false;
    // Whole numbers only: "l 100.5;0" falls back to the default format.
    const int w = numbers.left(semicolon).trimmed().toInt(&wOk),
              sp = numbers.mid(semicolon + 1).trimmed().toInt(&sOk);
    if (!wOk || !sOk || w < 0 || sp < 0)
        return {};
    return {align == u'c', double(w), double(sp)};
}

} // namespace

void PageDoc::AddTable(const QStringList &cells, const QStringList &formats)
{
    // AddTextAt() moves the current position with each cell, so the row's start is saved first.
    const double rowX = curX_, rowY = curY_;
    double x = rowX;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const CellFormat f = cellFormat(i < formats.size() ? formats[i] : QString());
        // With the row at 0 and formats "l 1000;100" and "c 2000;0", the second cell begins at
        // 1100; a text 600 wide is drawn at 1100 + 700 = 1800. A centred text wider than its cell
        // starts left of it.
        const double left = f.centred ? x + (f.width - TextWidth(cells[i])) / 2 : x;
        AddTextAt(cells[i], left, rowY);
        x += f.width + f.space;
    }
    curX_ = rowX;
    curY_ = rowY + (cells.isEmpty() ? 0 : TextHeight(QString())); // every cell is one line high
}

// Lines ------------------------------------------------------------------------

void PageDoc::DrawLine(double x1, double y1, double x2, double y2, int flag)
{
    draw::Surface &s = surfaceInForce();
    if (flag == 1) {
        // Set on the surface alone; fillStyle_ keeps its value for later boxes.
        s.setFillStyle(draw::vbFSTransparent);
        s.Box(x1, y1, x2, y2);
    } else if (flag == 2) {
        s.Box(x1, y1, x2, y2);
    } else {
        s.Line(x1, y1, x2, y2);
    }
    curX_ = x2;
    curY_ = y2;
}

void PageDoc::DrawLines(const std::vector<draw::LineSegment> &segments)
{
    // Returns before surfaceInForce(), so an empty run neither starts a page nor moves the current
    // position.
    if (segments.empty())
        return;
    surfaceInForce().Lines(segments);
    curX_ = segments.back().x2;
    curY_ = segments.back().y2;
}

void PageDoc::DrawMark(double x, double y, double size)
{
    surfaceInForce().Mark(x, y, size);
}

// The page surface takes the document's state before every primitive, so the
// state stays in force across blocks and pages whatever the surface did.
draw::Surface &PageDoc::surfaceInForce()
{
    draw::State st;
    st.font = font();
    st.fore = lineColor_;
    st.text = foreColor_;
    st.drawStyle = surfaceStyle(drawStyle_);
    // A DrawWidth of 0 counts as 1; at 5 twips per step, 3 gives a pen of 15 twips.
    st.penWidth = std::max(1, drawWidth_) * twipsPerPen_;
    st.fill = fillColor_;
    st.fillStyle = fillStyle_ == 0 ? draw::vbFSSolid : draw::vbFSTransparent;
    if (pages_ == 0)
        startPage(); // drawing before AddFirstPage: a page without margins
    draw::Surface &s = pageSurface();
    // The document has no background colour of its own, so the surface's is copied in; otherwise
    // it would upset the comparison below and be overwritten by setState().
    st.back = s.BackColor();
    if (!(s.state() == st))
        s.setState(st);
    return s;
}

} // namespace print

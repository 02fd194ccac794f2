#pragma once
// The steps every page start shares (document or next page, usable size,
// preview window, progress window, filter rule) and the header drawn as a
// list of placed texts. The portrait page start is one layout of them; the
// landscape one is another (its own texts, frame and channel tables) over
// the same steps.

#include "reports/Pages.h"

#include "platform/draw/Color.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace reports {

inline constexpr draw::Color TitleBlue = draw::DarkBlue;   // title, colour on
inline constexpr draw::Color EventLineRed = draw::DarkRed; // event line, colour on
inline constexpr draw::Color FilteredRed = draw::vbRed;    // values of filtered or weighted data
inline const QString MakerText = QStringLiteral("Vexal Dizudivizede, Inc.");

// Document steps -----------------------------------------------------------

// A new document with "1 cm" margins, page size 1, paper 1 and the given
// orientation when First_Page, else the next page of Report_Doc; the
// preview-window properties; window events let run once; the progress bar
// at 0 with its label, the file named without `folder`. Returns the usable
// size of `usable`.
UsableSize beginReportPage(ReportModule &module, bool Preview, bool First_Page, int orientation,
                           UsableSize (*usable)(const print::PageDoc &), const QString &folder);

// The event file without the browsed folder and without path separators.
QString progressFileName(const ReportModule &module, const QString &folder);
// "PDF ---> name", "Printing ---> name" or "Previewing ---> name".
QString progressLabel(const ReportModule &module, bool Preview, const QString &folder);
// "File: ..." (text 1041) by FilePath: none for "NN", the full path for
// "YY" (or any value, when the layout asks for the full path), else the
// name without `folder`.
QString fileLine(const ReportModule &module, const QString &folder);
// The report's title: the company input's rule, or Customer Name, " - " and
// text 1187.
QString reportTitle(const PageInputs &in);

// The colour flag of the settings: true only for Color "Y".
bool printColourFlag(const ReportModule &module);

// The number a text starts with (blanks before it allowed); none when the
// text does not start with one.
std::optional<double> leadingNumber(const QString &text);

// The filter rule: with the analysis view's filter shown, Peak_Max from the
// filtered boxes (their velocity unit removed) and the seismic plot scale
// from Peak_Max. A box without a leading number leaves both unchanged.
void applyFilterRule(ReportModule &module);

// Header --------------------------------------------------------------------

// Notes wrapped for two lines: up to 70 characters on the first; longer
// notes break after the last blank at or before character 71, or stay whole
// on the first line without one.
std::pair<QString, QString> notesLines(const QString &notes);

struct TextFont {
    double size = 12;
    bool bold = false;
    bool italic = false;
};
// The page head's program line and file line.
inline const TextFont ProgramFont{8, false, true};
inline const TextFont FileLineFont{8, false, false};
// The portrait page head's event line: its font and top (x 0.6 W, y this H).
inline const TextFont EventLineFont{12, true, false};
inline constexpr double EventLineY = 0.06;
// The rule under the portrait page head, a fraction of H.
inline constexpr double PortraitHeaderRuleY = 0.14;
// Where a text under the portrait event line may start: the line's height below its top
// and LineClearance (of H) more, in twips. The document's font is left as it was.
double belowPortraitEventLine(print::PageDoc &doc, double H);

enum class TextPlace {
    TopLeft,        // (x W, y H)
    CentredOnWidth, // x = W / 2 - TW("(" s ")") / 2, y H
    RightOfWidth,   // x = W - 1.1 x TW("(" s ")"), y H
    CentredOnX,     // x = W x (x - TW("(" s ")") / 2 / PageWidth) + xOffset
};

struct PlacedText {
    QString text;
    TextFont font;
    TextPlace place = TextPlace::TopLeft;
    double x = 0, y = 0; // fractions of W and H
    draw::Color colour = 0;
    bool centredOnY = false; // y is the centre: H x (y - TH("(" s ")") / 2 / PageHeight)
    double xOffset = 0;      // twips, CentredOnX only (the shifted seismic table)
};

// "Times New Roman" in this size and style.
void setReportFont(print::PageDoc &doc, const TextFont &font);

// Writes one text in "Times New Roman" with its font and colour; the text
// colour is black again after it.
void drawPlacedText(print::PageDoc &doc, double W, double H, const PlacedText &t);

// The program's lines at the top (version, description, maker), alike on
// both orientations.
std::vector<PlacedText> programTexts(const HeaderLines &lines);
// The portrait header's texts after the title, in drawing order. Empty
// telephone or file lines are left out.
std::vector<PlacedText> portraitHeaderTexts(const HeaderLines &lines);
// The landscape header's texts after its tables: telephone, company,
// location, operator, the notes on one line, the unit line and the event
// line. Empty telephone lines are left out.
std::vector<PlacedText> landscapeHeaderTexts(const HeaderLines &lines, const QString &unitLine);
// The title (20 pt bold, centred at 0.02 H; dark blue with colour) and the
// frame: a top line at 0.04 H with a gap for the title, the sides and the
// bottom at 0.01 W, 0.99 W and 0.99 H, and full-width rules at `rules` (H).
void drawTitleAndFrame(print::PageDoc &doc, double W, double H, const QString &title, bool colour,
                       const std::vector<double> &rules);
// Title, frame with the rules at 0.14 H and 0.28 H, and the texts.
void drawPortraitHeader(print::PageDoc &doc, double W, double H, const HeaderLines &lines);

} // namespace reports

#pragma once
// The report pages and their building blocks. Each draws the event in
// memory (common/EventRecord.h) on the module's Report_Doc, at fractions of
// the usable width W and height H that its page start returned, and reads
// the settings and the analysis view of the module's inputs at the moment
// of use. Later pages (landscape, displacement, acceleration, spectrum, the
// background service's) reuse these blocks with their own parameters.

#include "reports/PageGeometry.h"
#include "reports/ReportModule.h"
#include "reports/SummaryLayout.h"

#include <QString>

#include <array>
#include <optional>

namespace reports {

struct TraceLayout;

// Page starts -------------------------------------------------------------

// The header's texts, so that another program's header (the background
// service's "Created by ..." line, a title without a company) is the same
// block with other lines.
struct HeaderLines {
    QString title;            // "<company> - Report" (text 1187), reportTitle
    QString versionLine;      // top left, first line
    QString descriptionLine;  // top left, second line
    QString createdByLine;    // when set: top left at the second line's height, the only one
    QString makerLine;        // top right
    double makerLineY = 0.01; // the maker line's height, a fraction of H
    QString telephoneLine;    // "Telephone: ..." (text 1091); empty: none
    QString fileLine;         // "File: ..." (text 1041) by FilePath; empty: none
    QString companyLine, locationLine, operatorLine;
    QString notesLabel;  // "Notes: " (text 1139), before the first notes line
    QString notes;       // wrapped at 70/71 into two lines
    QString eventLine;   // "<date> at <time> Event # <n>"
    bool colour = false; // Color "Y": dark blue title, dark red event line
};

// The header lines of the event in memory, as the portrait page prints them.
HeaderLines portraitHeaderLines(const ReportModule &module);

// Part "Portrait page start": a new document (First_Page) or the next page,
// the usable size, the preview-window properties, the progress label, the
// header and frame, and the filter rule (Peak_Max and the seismic plot scale
// from the filtered boxes).
UsableSize New_Portrait_Page(ReportModule &module, bool Preview, bool First_Page);

// The landscape page start: the portrait steps in landscape, with the
// landscape header, channel tables and filter rule.
UsableSize New_Landscape_Page(ReportModule &module, bool Preview, bool First_Page);

// Blocks ------------------------------------------------------------------

// The summary blocks with Quillon's layout, or a program's own
// (reports/SummaryLayout.h).
void Draw_Summary_Portrait(ReportModule &module, double W, double H,
                           const SummaryLayout &layout = {});
void Draw_Bar_Summary_Portrait(ReportModule &module, double W, double H);
// The landscape summary in the channel tables; the displacement and
// acceleration pages pass their own flags.
void Draw_Summary_Landscape(ReportModule &module, double W, double H, bool Displacement_Page,
                            bool Acceleration_Page, const SummaryLayout &layout = {});

// The portrait trace block; returns Mark_Text, the marks of a filtered or
// cut waveform for the chart title (empty when none). Ends with the
// calibration pulses.
QString Draw_Waves_Portrait(ReportModule &module, double W, double H);

// The landscape trace panel; returns Mark_Text as the portrait block does.
// Ends with the calibration pulses.
QString Draw_Waves_Landscape(ReportModule &module, double W, double H);

// The landscape panel's scale lines in the font in force, the seismic one at
// 0.1 W and the air one at 0.4 W, tops at 0.53 H: raised where they would
// reach down to the top of the vector-sum marks of `layout` over the panel,
// the air line brought down in half points where it would run into the
// chart's box caption.
void drawLandscapeScaleLines(print::PageDoc &doc, double W, double H, const TraceLayout &layout,
                             const QString &seismic, const QString &air);

// What the calibration pulses take from the program: Quillon's rules are
// the defaults.
struct PulseRules {
    // The seismic divisor Gain_Setting / 2 rounded half to even (unrounded
    // where that gives 0), or unrounded always.
    bool roundedGain = true;
    bool airFollowsGraphs = true; // "S" first in Graphs hides the air pulse
    // The spans of a page's model in place of the event's rule (Sample_Kind
    // / q / gain divisor / ADC_Counts, 506 / ADC_Counts); a seismic span of
    // none leaves the seismic pulses undrawn.
    struct Spans {
        std::optional<double> seismic;
        double air = 0;
    };
    std::optional<Spans> spans;
};
// Where and at what scale the pulses are drawn.
struct CalPulsePlacement {
    double left = 0, width = 0;      // twips
    std::array<double, 4> bandTop{}; // fractions of H: R, T, V, A
    double bandHeight = 0.1;         // fraction of H
    double startOffset = 0;          // of the band height: 0.5 centre, 0 top edge
    // Points 1..points, each width / points across; 0: the event's
    // Cal_Point_Count rule (points 1 to Cal_Point_Count - 2 of width / Cal_Point_Count).
    int points = 0;
    // > 0: a count moves the line band / countsPerBand from the centre;
    // 0: the event's span rule. Either way held inside the band.
    double countsPerBand = 0;
    bool verticalStrokes = false; // each point an upright stroke at its own x
};
// The pulses of the event in memory on `doc` at `placement`, never past the
// pulse arrays.
void drawCalPulses(ReportModule &module, print::PageDoc &doc, double H,
                   const CalPulsePlacement &placement, const PulseRules &rules = {});
// The portrait VX200 page's placement on its 12000 x 14190 scale: x 10200
// to 11800, 400 points, 600 + 18.75 v in the strips of the traces.
CalPulsePlacement vx200PortraitPulsePlacement(double W);
// The landscape VX200 page's placement on 200 x 100 page units: x 100 to
// 115, 400 points, 5 + 160 p / 1024 in the bands of the traces.
CalPulsePlacement vx200LandscapePulsePlacement(double W);
// The portrait VX300 preview's: x 10200 to 11800 on the same scale, points
// 1 to Cal_Point_Count - 2, from the band's zero line, held in the band.
CalPulsePlacement vx300PortraitPulsePlacement(double W);
// The landscape VX300 preview's: x 100 to 115 in the bands of the traces,
// points 1 to Cal_Point_Count - 2, from the band's zero line, held in the band.
CalPulsePlacement vx300LandscapePulsePlacement(double W);

void Draw_CalPulse_Portrait(ReportModule &module, double W, double H, const PulseRules &rules = {});
void Draw_CalPulse_Landscape(ReportModule &module, double W, double H, double Trace_End_X,
                             const PulseRules &rules = {});

// The standards chart of the portrait waveform page (three log-log boxes).
void Draw_Chart_Portrait(ReportModule &module, double W, double H, const QString &Mark_Text);

// Pages ---------------------------------------------------------------------

void Print_Portrait_VX300(ReportModule &module, bool Preview, bool First_Page);
void Print_BarPortrait_VX300(ReportModule &module, bool Preview, bool First_Page);
void Print_Landscape_VX300(ReportModule &module, bool Preview, bool First_Page);
void Print_BarLandscape_VX300(ReportModule &module, bool Preview, bool First_Page);

// The graph window's pages: page start, summary and trace block, then the
// title with its marks, the derived traces of MotionDerivation in three
// bands (DerivedTraceBands) with their labels; landscape also frames them,
// fills the summary's displacement row and, under a seismic filter, prints
// the filtered frequencies on the line the summary left free. Progress 70,
// 80, 90 with events pumped after each channel. The caller finishes the
// document.
void Print_Displacement_Portrait(ReportModule &module, bool Preview, bool First_Page = true);
void Print_Displacement_Landscape(ReportModule &module, bool Preview, bool First_Page = true);
void Print_Acceleration_Portrait(ReportModule &module, bool Preview, bool First_Page = true);
void Print_Acceleration_Landscape(ReportModule &module, bool Preview, bool First_Page = true);

// The Fourier page of the spectrum window: page start and blocks, the four
// graph frames, axis captions, title and band labels, then per channel the
// spectrum core's rectangular band (never the Hann switch) and the graph
// block. The band (LF, HF) is read once at the start. Progress 70 to 100.
// The caller finishes the document.
void Print_FFT_Portrait(ReportModule &module, bool Preview, bool First_Page = true);
void Print_FFT_Landscape(ReportModule &module, bool Preview, bool First_Page = true);

// The spectrum graph block of one channel (0 R, 1 T, 2 V, 3 A) of a
// spectrum: its caption and curve, scaled to the band's largest value, in
// the channel's print colour (the air channel black), by the geometry of
// the page's orientation.
struct SpectrumGraphLayout;
void Draw_FFT(ReportModule &module, const SpectrumGraphLayout &layout,
              const analysiscore::Spectrum &spectrum, int channel, double W, double H);
void Draw_FFT_Landscape(ReportModule &module, const analysiscore::Spectrum &spectrum, int channel,
                        double W, double H);
void Draw_FFT_Portrait(ReportModule &module, const analysiscore::Spectrum &spectrum, int channel,
                       double W, double H);

} // namespace reports

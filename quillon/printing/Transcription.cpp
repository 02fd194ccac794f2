/*
 * Prints the marked events of a grid as small strips on report pages, for a preview, a printer or
 * a PDF. The run reads one marked row at a time into the shared event record in common, and the
 * labels, traces and bars are all drawn from that record, so a strip must be finished before the
 * next row is read. A running strip count picks the slot and tells when a page or a document
 * begins. A page has to be started before its strips, since starting it yields the area that every
 * position is a fraction of. Cancelling is tested between rows, at a page head and inside a
 * waveform strip.
 */
#include "quillon/printing/Transcription.h"

#include "quillon/printing/PageText.h"

#include "chart/ChartMapping.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "reports/PrintColors.h"
#include "reports/ReportModule.h"
#include "reports/TraceEngine.h"
#include "texts/Texts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

using texts::LoadResString;

constexpr int NotesLineLength = 70;
// Upper limit for the bars drawn in one strip; drawBarStrip merges neighbouring intervals to stay
// within it.
constexpr int BarsAcross = 175;
const QString LabelColon = QStringLiteral(": ");

// Asked both when the orientation is set and when the usable area is worked out, so the two agree.
// Any other Print_Mode text counts as portrait.
bool landscapeMode()
{
    return common::Settings_Cache.Print_Mode == QLatin1String("Landscape");
}

struct Colours {
    bool on = false;
    long blue = 0, red = 0, green = 0;
};

Colours printColours()
{
    Colours c;
    reports::Get_Print_Colors(c.on, c.blue, c.red, c.green);
    return c;
}

// Centres on the usable width, not on the paper. The width is measured in the font set at that
// moment, so the caller must choose font and size first.
void centredHead(print::PageDoc &doc, const ScribeArea &a, const QString &text, double yFraction)
{
    doc.AddTextAt(text, a.W / 2 - measuredWidth(doc, text) / 2, yFraction * a.H);
}

// Paper, margins and orientation are set once per document; a further page only adds a template to
// it.
void startDocumentOrPage(print::PageDoc &doc, bool newDocument)
{
    if (!newDocument) {
        doc.AddPageTemplate();
        return;
    }
    const QString cm = QStringLiteral("1 cm");
    doc.AddFirstPage(cm, cm, cm, cm);
    doc.setPageSize(1);
    doc.setPaperSize(print::PaperLetter);
    doc.setOrientation(landscapeMode() ? print::OrientationLandscape : print::OrientationPortrait);
}

// Must run after startDocumentOrPage, because the printable width and height are read from the
// document once its orientation is set.
ScribeArea usableArea(const print::PageDoc &doc)
{
    if (landscapeMode())
        return {doc.PrintWidth() * 0.9, doc.PrintHeight() * 0.95};
    return {doc.PrintWidth() * 0.95, doc.PrintHeight() * 0.9};
}

void setPreviewOptions(print::PageDoc &doc, bool preview, const QIcon &icon)
{
    print::PreviewProperties &p = doc.preview();
    p.WindowState = 2;
    p.Zoom = -3;
    p.Icon = icon;
    p.ShowStatusBar = false;
    p.ShowMailButton = false;
    p.Caption = LoadResString(preview ? ScribePreviewCaption : ScribePrintCaption);
}

// Draws the head from top to bottom and changes the font on the way. The order matters, because
// each centred or right-hand text is measured with the font then in force.
void drawHead(print::PageDoc &doc, const ScribeArea &a, const ScribeHeadTexts &t,
              const QString &scaleNote, bool colour)
{
    doc.setFontName(QStringLiteral("Times New Roman"));
    setPageFont(doc, 20, true, false);
    doc.setForeColor(colour ? TitleBlue : 0);
    centredHead(doc, a, QString::fromLatin1(ScribeTitle), 0.04);

    doc.setForeColor(0);
    setPageFont(doc, 8, false, true);
    doc.AddTextAt(t.versionLine, 0.01 * a.W, 0.01 * a.H);
    doc.AddTextAt(t.fileDescription, 0.01 * a.W, 0.023 * a.H);
    // Backing off by 1.1 times the text's width leaves a tenth of that width free at the right
    // edge.
    doc.AddTextAt(t.makerLine, a.W - 1.1 * measuredWidth(doc, t.makerLine), 0.01 * a.H);

    setPageFont(doc, 12, true, false);
    doc.AddPageNumberAt(QStringLiteral("Page ??"), 0.85 * a.W, 0.023 * a.H);

    // Only the size changes here, so the other font settings made for the page number carry on
    // through the centred lines.
    doc.setFontSize(15);
    centredHead(doc, a, LoadResString(1090) + LabelColon + t.company, 0.1);
    centredHead(doc, a, LoadResString(1137) + LabelColon + t.location, 0.125);
    centredHead(doc, a, LoadResString(1138) + LabelColon + t.operatorName, 0.15);

    doc.setFontSize(11);
    // With short notes the second part is empty, and the scale note still keeps its place at 0.225
    // H.
    const auto [first, second] = splitScribeNotes(t.notes);
    centredHead(doc, a, LoadResString(1139) + LabelColon + first, 0.175);
    centredHead(doc, a, second, 0.2);
    centredHead(doc, a, scaleNote, 0.225);
}

// ---- Strips ------------------------------------------------------------------

bool accelerationEvent()
{
    return chart::isAcceleration(common::Event_Header.Sample_Kind);
}

// The event file's own name: the last component of Current_File.
QString eventFileName()
{
    const QString &path = common::Current_File;
    // Paths may hold either separator, so the later of the two counts. With neither, both searches
    // give -1 and the whole text is kept.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// The variable-scale remark appears when a fixed amplitude was chosen but the event is an
// acceleration waveform, which applyFixedAmplitude leaves at its own scale.
QString peakUnit(const ScribeScale &scale, bool waveform)
{
    if (accelerationEvent())
        return waveform && scale.fixed ? QStringLiteral(" mg (var. scale)") : QStringLiteral(" mg");
    return scribeUnitText(common::Unit_Factors.Vel_Factor);
}

void rightAligned(print::PageDoc &doc, const ScribeSlot &s, const QString &text, double y)
{
    doc.AddTextAt(text, s.x1 - measuredWidth(doc, text), y);
}

// Writes three rows of text 0.02 H apart, all within the top 0.065 H of the slot, where the first
// trace band begins.
void drawLabels(print::PageDoc &doc, const ScribeSlot &s, const ScribeArea &a,
                const ScribeScale &scale, bool waveform)
{
    const common::EventHeader &h = common::Event_Header;
    doc.setFontBold(false);
    doc.setFontSize(9);
    doc.AddTextAt(eventFileName(), s.x0, s.y0);
    doc.setFontSize(8);
    const double peak = common::Event_Peaks.Peak_Max * common::Unit_Factors.Vel_Factor;
    doc.AddTextAt(vb::Format(peak, QStringLiteral("###0.00")) + peakUnit(scale, waveform), s.x0,
                  s.y0 + 0.02 * a.H);
    doc.AddTextAt(common::Event_Peaks.Air_dB + QStringLiteral(" dB"), s.x0, s.y0 + 0.04 * a.H);
    rightAligned(doc, s, LoadResString(1043) + LabelColon + h.Event_Date, s.y0);
    rightAligned(doc, s, LoadResString(1044) + LabelColon + h.Event_Time, s.y0 + 0.02 * a.H);
    if (!waveform)
        rightAligned(doc, s, LoadResString(1046) + LabelColon + h.End_Time, s.y0 + 0.04 * a.H);
}

// The fixed amplitude as the seismic channels' magnification; acceleration
// events, a value of 0 and variable amplitude keep the reader's.
void applyFixedAmplitude(const ScribeScale &scale)
{
    common::EventHeader &h = common::Event_Header;
    const double velFactor = common::Unit_Factors.Vel_Factor;
    // A zero gain or velocity factor would be a divisor below, so these events keep their scale as
    // well.
    if (!scale.fixed || accelerationEvent() || scale.amplitude == 0 || h.Gain_Setting == 0 ||
        velFactor == 0)
        return;
    // Full scale divided by the wanted amplitude, which velFactor first brings back to the stored
    // unit. A full scale of 10 with an amplitude of 5 at factor 1 gives a magnification of 2. The
    // result is stored in the event record, where both kinds of strip pick it up.
    h.Seismic_Plot_Scale = (h.Sample_Kind / 100.0 / h.Gain_Setting) / (scale.amplitude / velFactor);
}

// The trace engine's pump lets the window's events run.
class YieldPump : public reports::ProgressSink {
public:
    explicit YieldPump(const ScribeHooks &hooks) : hooks_(hooks) {}
    void show() override {}
    void hide() override {}
    void setLabel(const QString &) override {}
    void setBar(double) override {}
    void pumpEvents() override
    {
        // Each hook may be unset, and calling an empty std::function throws, so it is tested
        // first.
        if (hooks_.yield)
            hooks_.yield();
    }
    bool abortRequested() const override { return hooks_.aborted && hooks_.aborted(); }
    void resetAbort() override {}

private:
    // Held by reference: the hooks must outlive the pump, which drawWaveStrip keeps only for the
    // length of one call.
    const ScribeHooks &hooks_;
};

// The strip's bands as a trace layout: 0.02 H high, centred 0.01 H below
// the band tops R 0.065, T 0.085, V 0.105, A 0.125 H under the slot's top.
reports::TraceLayout stripLayout(const ScribeSlot &s, const ScribeArea &a)
{
    reports::TraceLayout l;
    // The layout is in fractions of the page, so the slot's twips are divided by W and H. A slot
    // in the first column runs from 0.01 to 0.31.
    l.traceLeft = s.x0 / a.W;
    l.traceRight = s.x1 / a.W;
    l.bandHeight = 0.02;
    const double top = s.y0 / a.H;
    // For the first row of slots top is 0.25, which puts the bands at 0.315, 0.335, 0.355 and
    // 0.375.
    l.bandTop = {top + 0.065, top + 0.085, top + 0.105, top + 0.125};
    l.firstSegmentAtLeft = true;
    return l;
}

void drawTimeTicks(print::PageDoc &doc, const ScribeSlot &s, const ScribeArea &a)
{
    const common::EventHeader &h = common::Event_Header;
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // values; both numbers are divisors below.
    if (!(h.Sample_Rate > 0) || !(h.Record_Time > 0))
        return;
    const double width = s.x1 - s.x0;
    // The first tick is the trigger, which lies Extra_Samples after the start of the record. With
    // 1024 extra samples at 1024 per second and a record of 4 seconds, ticks fall at 1, 2, 3 and 4
    // seconds, the last on the strip's right edge.
    for (double t = h.Extra_Samples / h.Sample_Rate; t <= h.Record_Time; t += 1) {
        const double x = s.x0 + width * t / h.Record_Time;
        doc.DrawLine(x, s.y0 + 0.14 * a.H, x, s.y0 + 0.145 * a.H);
    }
}

StripOutcome drawWaveStrip(print::PageDoc &doc, const ScribeSlot &s, const ScribeArea &a,
                           const Colours &colours, const ScribeHooks &hooks)
{
    const common::EventHeader &h = common::Event_Header;
    drawTimeTicks(doc, s, a);
    const bool vx300 = common::Instrument_Code == QLatin1String("VX3") ||
                       common::Instrument_Code == QLatin1String("VX4");
    reports::TraceInput in;
    const common::ChannelData &d = common::Channel_Data;
    // These are pointers into the shared event record, so that event has to stay in memory until
    // drawTraces returns, although window events run meanwhile.
    in.channel = {&d.Channel_R, &d.Channel_T, &d.Channel_V, &d.Channel_A};
    // The three seismic traces share one magnification, the one applyFixedAmplitude may have
    // replaced; air has its own.
    in.amplification = {h.Seismic_Plot_Scale, h.Seismic_Plot_Scale, h.Seismic_Plot_Scale,
                        h.Air_Plot_Scale};
    in.colour = {draw::Color(colours.blue), draw::Color(colours.red), draw::Color(colours.green),
                 0};
    in.useColour = colours.on;
    in.fullScaleCount = vx300 ? h.ADC_Counts / 2.0 : 1024;
    in.printStart = 1;
    // Samples count from 1, and flooring leaves out a last sample that is not complete: 1534.5
    // ends at 1534.
    in.printEnd = std::floor(h.Record_Time * h.Sample_Rate);
    in.extraSamples = h.Extra_Samples;
    in.sampleKind = h.Sample_Kind;
    in.gainSetting = h.Gain_Setting;
    // Continues the bar from the 10 percent left by the page head: a c of 0 shows 40 and a c of 3
    // shows 100.
    in.afterChannel = [&hooks](int c) {
        if (hooks.progress)
            hooks.progress(20 + 20 * (c + 1));
    };
    in.stopRequested = hooks.aborted;
    YieldPump sink(hooks);
    reports::TracePump pump(&sink);
    const reports::TraceResult r = reports::drawTraces(doc, a.W, a.H, stripLayout(s, a), in, pump);
    return r.stopped ? StripOutcome::Stopped : StripOutcome::Drawn;
}

// Starts from 0, so a group with only negative values counts as 0. The end is capped at MaxSamples
// to stay inside the channel array.
int largestOf(const common::ChannelArray &channel, int first, int count)
{
    int largest = 0;
    const int last = std::min(first + count - 1, common::MaxSamples);
    for (int i = first; i <= last; ++i)
        largest = std::max(largest, int(channel[i]));
    return largest;
}

void drawBarStrip(print::PageDoc &doc, const ScribeSlot &s, const ScribeArea &a)
{
    const common::EventHeader &h = common::Event_Header;
    const int bars = h.Bar_Count;
    // Integer division plus one keeps the strip within BarsAcross bars: 174 intervals stay single,
    // 175 are taken in pairs and give 88 bars, 349 in pairs give 175.
    const int group = bars / BarsAcross + 1;
    const double half = h.ADC_Counts / 2.0;
    doc.setBoxSetting1(0);
    doc.setBoxSetting2(0);
    doc.DrawLine(0, 0, 1, 1, 1);
    // With nothing to plot the strip keeps its labels alone; the caller still reports it as drawn,
    // so it uses up its slot.
    if (bars <= 0 || !(half > 0))
        return;
    const double seismicBase = s.y0 + 0.085 * a.H, airBase = s.y0 + 0.12 * a.H;
    const double width = s.x1 - s.x0;
    const common::ChannelData &d = common::Channel_Data;
    for (int j = 1; j <= bars; j += group) {
        const double x = s.x0 + j * width / bars;
        // A bar shows the largest value of its group, so a short peak survives the merging. At a
        // plot scale of 1 a value of half the ADC range is 0.03 H high. The seismic row is taken
        // from Channel_R.
        const double seismic =
            0.03 * a.H * largestOf(d.Channel_R, j, group) / half * h.Seismic_Plot_Scale;
        const double air = 0.03 * a.H * largestOf(d.Channel_A, j, group) / half * h.Air_Plot_Scale;
        // Heights are subtracted from the base line because y grows down the page.
        doc.DrawLine(x + 0.005 * a.W, seismicBase, x + 0.0055 * a.W, seismicBase - seismic, 2);
        doc.DrawLine(x + 0.005 * a.W, airBase, x + 0.0055 * a.W, airBase - air, 2);
    }
}

} // namespace

// Fills the page row by row. Counter 17 is slot 5, that is column 2 and row 1, so x0 is 0.65 W, x1
// is 0.95 W and y0 is 0.45 H. The column step of 0.32 W leaves a gap of 0.02 W between strips.
ScribeSlot scribeSlot(int counter, const ScribeArea &a)
{
    const int slot = counter % StripsPerPage;
    const int column = slot % 3, row = slot / 3;
    ScribeSlot s;
    s.x0 = 0.01 * a.W + column * 0.32 * a.W;
    s.y0 = 0.25 * a.H + row * 0.2 * a.H;
    s.x1 = s.x0 + 0.3 * a.W;
    return s;
}

std::pair<QString, QString> splitScribeNotes(const QString &notes)
{
    if (notes.size() <= NotesLineLength)
        return {notes, {}};
    // The search starts at index 70, which exists because the text is longer than that. The blank
    // stays on the first line, so the two parts joined give the notes unchanged.
    const qsizetype blank =
        notes.lastIndexOf(QLatin1Char(' '), NotesLineLength); // at or before character 71
    if (blank < 0)
        return {notes, {}};
    return {notes.left(blank + 1), notes.mid(blank + 1)};
}

QString scribeUnitText(double velFactor)
{
    return velFactor == 1 ? QStringLiteral("in/s") : QStringLiteral("mm/s");
}

QString scribeScaleNote(const ScribeScale &scale, const QString &unitText)
{
    // The amplitude is printed as its text, directly followed by the unit, as in "1.000in/s".
    const QString scaleText = scale.fixed
                                  ? QStringLiteral(" (fixed): ") + scale.amplitudeText + unitText
                                  : QStringLiteral(" (variable) ");
    return LoadResString(1308) + scaleText +
           QStringLiteral(" Time Lines @ trigger = 0, 1 sec. Intervals");
}

std::optional<ScribeArea> startScribePage(print::PageDoc &doc, bool newDocument, bool preview,
                                          const ScribeHeadTexts &texts, const ScribeScale &scale,
                                          const ScribeHooks &hooks)
{
    startDocumentOrPage(doc, newDocument);
    const ScribeArea area = usableArea(doc);
    setPreviewOptions(doc, preview, texts.icon);
    const bool colour = printColours().on;
    // The single yield comes before any drawing, so a cancel pressed meanwhile is seen by the test
    // below and the page gets no head.
    if (hooks.yield)
        hooks.yield();
    if (hooks.aborted && hooks.aborted())
        return std::nullopt;
    if (hooks.progress)
        hooks.progress(0);
    drawHead(doc, area, texts,
             scribeScaleNote(scale, scribeUnitText(common::Unit_Factors.Vel_Factor)), colour);
    if (hooks.progress)
        hooks.progress(10);
    return area;
}

// Asked by transcribeMarked before a page is started, so an event without a strip cannot open an
// empty page.
bool hasStrip(const QString &eventType)
{
    return eventType == QLatin1String("0A") || eventType == QLatin1String("0B") ||
           eventType == QLatin1String("0D");
}

StripOutcome drawScribeStrip(print::PageDoc &doc, int counter, const ScribeArea &area,
                             const ScribeScale &scale, const ScribeHooks &hooks)
{
    const QString &type = common::Event_Header.Event_Type;
    if (!hasStrip(type))
        return StripOutcome::None;
    const bool waveform = type != QLatin1String("0B");
    const ScribeSlot slot = scribeSlot(counter, area);
    drawLabels(doc, slot, area, scale, waveform);
    const Colours colours = printColours();
    doc.setLineColor(0);
    doc.setLineAttribute(3);
    // Has to precede both branches, because waveform traces and bars alike read
    // Seismic_Plot_Scale.
    applyFixedAmplitude(scale);
    if (waveform)
        return drawWaveStrip(doc, slot, area, colours, hooks);
    drawBarStrip(doc, slot, area);
    return StripOutcome::Drawn;
}

ScribePdfName scribePdfName(const QString &folder, const QString &answer)
{
    if (answer.isEmpty())
        return {};
    const QFileInfo where(folder);
    if (!browse::isSingleNameComponent(answer) || !where.isDir() || !where.isWritable())
        return {QString(), true};
    // The ending is added whatever was typed: "run1" becomes "run1.PDF" and "run1.pdf" becomes
    // "run1.pdf.PDF".
    return {platform::fs::Paths::join(folder, answer + QStringLiteral(".PDF")), false};
}

// ---- The run -------------------------------------------------------------------

namespace {

bool readMarkedRow(const ScribeJob &job, int row)
{
    const QString name = job.grid.name(row);
    // Cleared before the name is checked, so a refused row does not go on with the event of the
    // row before it.
    common::Clear_Event_Data();
    if (!browse::isSingleNameComponent(name))
        return false; // a grid name is only ever one entry of the browsed folder
    common::Current_File = platform::fs::Paths::join(job.grid.folder, name);
    common::Summary_Only = QStringLiteral("No");
    return job.readEvent();
}

// A PDF is written as its pages are finished, with a yield after each, so
// the memory of a long run does not grow with its events, the window keeps
// answering, and a cancel meanwhile drops the file.
void startPdf(const ScribeJob &job, print::PageDoc &doc)
{
    // Called on a fresh document before its first page, so streaming is set up by the time pages
    // are finished. The pump refers to the job and may only run while the job exists.
    if (job.pdfPath.isEmpty())
        return;
    doc.PdfFileName(job.pdfPath);
    doc.setPdfStreaming(true);
    doc.setPdfPump([&job] {
        if (job.hooks.yield)
            job.hooks.yield();
        return job.hooks.aborted && job.hooks.aborted();
    });
}

// A PDF path takes precedence over the preview flag, which is also set for a PDF run.
print::Result finish(const ScribeJob &job, print::PageDoc &doc)
{
    if (!job.pdfPath.isEmpty())
        return doc.CloseDocument();
    return doc.EndDocument(job.preview ? print::DestinationPreview : print::DestinationPrinter,
                           true);
}

} // namespace

void dropScribeDocument(print::PageDoc &doc)
{
    // The file name is emptied before the close, as closing with a name set is how finish
    // completes a PDF.
    doc.PdfFileName(QString());
    doc.CloseDocument();
}

// Marks are cleared one by one as rows are dealt with, so after a cancel the row in progress and
// those behind it are still marked.
ScribeOutcome transcribeMarked(const ScribeJob &job, std::unique_ptr<print::PageDoc> &document)
{
    ScribeOutcome out;
    const auto aborted = [&job] { return job.hooks.aborted && job.hooks.aborted(); };
    bool unsent = false; // strips drawn since the document started or was sent
    ScribeArea area;
    for (int row = 1; row <= job.grid.rows; ++row) {
        if (aborted()) {
            out.cancelled = true;
            break;
        }
        if (job.grid.mark(row) != QLatin1String("X"))
            continue;
        // The event type is looked at only after a successful read; a failed one counts as a row
        // without a strip.
        const bool strip = readMarkedRow(job, row) && hasStrip(common::Event_Header.Event_Type);
        // True at 0, 12, 24 and so on, but only when a strip is waiting, so no page is opened for
        // nothing.
        if (strip && out.strips % StripsPerPage == 0) {
            // A preview or PDF collects all pages in one document, while the printer route begins
            // a new one for each page.
            const bool newDocument = out.strips == 0 || !job.preview;
            if (newDocument) {
                document = job.newDocument();
                startPdf(job, *document);
            }
            const std::optional<ScribeArea> started = startScribePage(
                *document, newDocument, job.preview, job.head, job.scale, job.hooks);
            if (!started) {
                out.cancelled = true;
                break;
            }
            // Kept outside the loop body because the page's other strips are placed with the same
            // area.
            area = *started;
        }
        if (strip) {
            if (drawScribeStrip(*document, out.strips, area, job.scale, job.hooks) ==
                StripOutcome::Stopped) {
                out.cancelled = true;
                break;
            }
            ++out.strips;
            unsent = true;
        }
        // Rows that gave no strip lose their mark too.
        job.clearMark(row);
        // The test of strip is needed: after a full page, a row without one leaves the count at a
        // multiple of twelve and would send the same document again, and before the first strip
        // there is no document at all.
        if (strip && !job.preview && out.strips % StripsPerPage == 0) {
            out.result = finish(job, *document);
            ++out.documentsSent;
            unsent = false;
        }
    }
    if (job.hooks.hideProgress)
        job.hooks.hideProgress();
    if (out.cancelled) {
        // Only a document with strips not yet sent is dropped; printer pages already sent stay
        // counted in the outcome.
        if (document && unsent)
            dropScribeDocument(*document);
        return out;
    }
    // Sends what the loop left over. Of 30 strips on the printer route, 24 went out as two
    // documents and the last 6 go here; a preview sends all 30 at once.
    if (unsent) {
        out.result = finish(job, *document);
        if (aborted()) { // cancelled while the PDF was written: nothing was output
            out.cancelled = true;
            out.result = print::Result::success();
            return out;
        }
        ++out.documentsSent;
    }
    return out;
}

} // namespace printing

/*
 * Draws the frequency and amplitude chart of a report page: log-log boxes with the limit curves of
 * the standard in FreqPlot and the event's points as marks. A ChartLayout holds the places and
 * choices, and one Drawing carries them out in two steps. drawFramesAndTitle draws the frames,
 * reads the standard and writes the title; drawRest adds ticks, labels, curves and marks and
 * returns the dominant half cycles. Labels, points and unit text that a page supplies must be set
 * before the step that uses them. Without a drawing, the public methods do nothing and return
 * empty results.
 */
#include "reports/StandardsChart.h"

#include "reports/PageGeometry.h"
#include "reports/Pages.h"

#include "chart/ChartMapping.h"
#include "chart/ChartRules.h"
#include "chart/LimitCurves.h"
#include "chart/StandardsChart.h"
#include "common/EventRecord.h"
#include "platform/vb/Format.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

#include "platform/clock/Clock.h"
#include "platform/log/LastingFailures.h"
#include "platform/vb/ShownNumber.h"

#include <array>
#include <cmath>
#include <memory>
#include <span>

namespace reports {

namespace {

using namespace texts;             // the text numbers (texts/TextNumbers.h)
constexpr double MinTitleSize = 5; // the smallest a title fitted to its span becomes

// Lets window events run through the progress sink, at most every `ms`
// milliseconds on the current clock; nothing when ms is 0.
std::function<void()> throttledPump(ProgressSink *progress, double ms)
{
    // A null sink or an interval of 0 or less gives an empty function, so whoever receives it has
    // to test it before calling.
    if (!progress || ms <= 0)
        return {};
    // Copies of a std::function copy what the lambda captured. Sharing the stopwatch through a
    // pointer makes all copies keep one interval, and lets a lambda that is not mutable restart
    // it.
    auto since = std::make_shared<platform::clock::Stopwatch>();
    return [progress, ms, since] {
        // With ms 50, a call 30 ms after the last pump returns at once and one after 60 ms pumps.
        if (since->seconds() * 1000 < ms)
            return;
        // The stopwatch restarts after the pump, so the time spent in the window events does not
        // count towards the next interval.
        progress->pumpEvents();
        *since = platform::clock::Stopwatch();
    };
}

// The standard of FreqPlot and its tables; a standard that cannot be read
// is handed to the inputs' standardUnreadable.
chart::StandardCurves readStandard(const PageInputs &in, const QString &key,
                                   const ChartLayout &layout)
{
    chart::StandardCurves read =
        chart::readStandardCurves(key, in.standardsDbPath, layout.standardsAccess,
                                  throttledPump(in.progress, layout.lookupPumpMs));
    // The report goes out before the caller decides whether to go on, so it is told for layouts
    // that stop after their frames and for those that finish without a standard.
    if (!read.lookup.found() && in.standardUnreadable)
        in.standardUnreadable(in, read.lookup);
    return read;
}

QString lookupFault(const chart::StandardLookup &lookup)
{
    // Meant for a lookup that was not found: the default would give its text for a successful
    // status too.
    switch (lookup.status) {
    case chart::LookupStatus::NoDatabase:
        return QStringLiteral("the standards database does not open");
    case chart::LookupStatus::Unreadable:
        return QStringLiteral("BOMTITLES cannot be read: ") + lookup.error;
    default:
        return QStringLiteral("no BOMTITLES row has this key");
    }
}

// Whole twips, as the current position reads back.
double whole(double v)
{
    // Under the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    return std::nearbyint(v);
}

QString unitText(const PageEvent &event, bool mgUnit)
{
    return mgUnit ? event.peakUnitText() : event.velocityUnitText();
}

} // namespace

// Does the drawing for one StandardsChart. It keeps references to the module, the document and the
// layout, so all three must outlive it; a temporary ChartLayout would be gone by the time drawRest
// runs.
class StandardsChart::Drawing {
public:
    Drawing(ReportModule &module, print::PageDoc &doc, double W, double H,
            const ChartLayout &layout)
        : module_(module), doc_(doc), W_(W), H_(H), layout_(layout)
    {
        // Units, key, sample kind, unit text and colours are taken once here, so a later change of
        // the settings does not split one chart between two states. The event itself is read again
        // when the marks are drawn.
        const auto &settings = *module.inputs().settings;
        units_ = module.inputs().pageUnits();
        key_ = settings.FreqPlot;
        sampleKind_ = module.event().header().Sample_Kind;
        unitText_ = unitText(module.event(), layout.mgUnit);
        reports::Get_Print_Colors(settings, colourFlag_, colours_[0], colours_[1], colours_[2]);
    }

    bool drawFramesAndTitle(const QString &Mark_Text)
    {
        // The frames come before the lookup, so a standard that cannot be read still leaves them
        // on the page.
        drawFrames();
        chart::StandardCurves read = readStandard(module_.inputs(), key_, layout_);
        // Returning here leaves standard_ empty, which is what makes a later drawRest return at
        // once. Only layouts with completeWithoutStandard pass this point without a standard.
        if (!read.lookup.found() && !layout_.completeWithoutStandard)
            return false;
        standard_ = std::move(read);
        // A layout without classes treats an Indian standard as an ordinary one: it has no legend
        // or styles to cycle through.
        indian_ = !layout_.classes.empty() && chart::isIndianStandard(key_);
        noteStandardLookup();
        drawTitle(chartTitleMarks(module_, Mark_Text));
        // Such layouts get their captions in drawRest, because captionTop needs the height of the
        // value labels drawn there.
        if (!layout_.captionsAfterCurves) {
            drawCaptions();
            doc_.setFontBold(false);
        }
        return true;
    }

    DominantHalfCycles drawRest()
    {
        // Covers a drawRest called without drawFramesAndTitle, or after it returned false; the
        // curves and titles below read standard_ without asking again.
        if (!standard_)
            return {};
        doc_.setFontSize(10);
        doc_.setFontBold(false);
        drawFrequencyTicks();
        drawValueTicksAndLabels();
        // Acceleration records get no limit curves even with a standard at hand; ticks, labels and
        // marks are still drawn.
        if (!chart::isAcceleration(sampleKind_) && standard_->lookup.found())
            drawCurves(chart::limitCurves(standard_->tables, standard_->lookup.standard));
        // Must follow drawValueTicksAndLabels, which records highestLabel_, the height these
        // captions are kept above.
        if (layout_.captionsAfterCurves)
            drawCaptions();
        drawFrequencyNumbers();
        return drawMarks();
    }

private:
    double x(double fraction) const { return W_ * fraction; }
    double y(double fraction) const { return H_ * fraction; }

    chart::LogLogMapping mapping(const ChartBox &box) const
    {
        // The mapping takes a corner and a size in page units, not two corners. The first portrait
        // box gives left 0.1 W, top 0.78 H, width 0.2 W and height 0.96 H - 0.78 H = 0.18 H.
        return {x(box.left), y(layout_.top), x(layout_.boxWidth), y(layout_.bottom - layout_.top)};
    }

    void centred(const QString &s, double cx, double yFraction)
    {
        doc_.AddTextAt(s, centredX(doc_, W_, cx, s), y(yFraction));
    }

    // Stays a fraction of W, the form centredX takes: 0.1 + 0.2 / 2 = 0.2 for the first portrait
    // box.
    double boxMiddle(const ChartBox &box) const { return box.left + layout_.boxWidth / 2; }

    void drawFrames()
    {
        if (layout_.frame == FrameKind::None)
            return;
        for (const ChartBox &box : layout_.boxes) {
            const double left = x(box.left), right = x(box.left + layout_.boxWidth);
            // The last argument 1 turns two opposite corners into a whole rectangle, in place of
            // the four lines below.
            if (layout_.frame == FrameKind::Rectangle) {
                doc_.DrawLine(left, y(layout_.top), right, y(layout_.bottom), 1);
                continue;
            }
            // The four sides run clockwise from the top left, each later one starting where the
            // document's position was left. Any drawing put between these calls would move the
            // start of the next side.
            doc_.DrawLine(left, y(layout_.top), right, y(layout_.top));
            lineFromCurrent(right, y(layout_.bottom));
            lineFromCurrent(left, y(layout_.bottom));
            lineFromCurrent(left, y(layout_.top));
        }
    }

    void lineFromCurrent(double toX, double toY)
    {
        // Only the start is rounded; the end goes to the document as computed.
        doc_.DrawLine(whole(doc_.CurrentX()), whole(doc_.CurrentY()), toX, toY);
    }

    void drawTitle(const QString &marks)
    {
        // The font is set before the title is built, because fitting and centring measure the text
        // in it. It stays set even when the title turns out empty.
        doc_.setFontBold(layout_.titleBold);
        doc_.setFontSize(layout_.titleFontSize);
        if (layout_.titleResetsItalic)
            doc_.setFontItalic(false);
        const QString title = titleText(marks);
        if (title.isEmpty())
            return;
        // Must run before the position is worked out: it may shrink the font, and both centredY
        // and TextWidth depend on the size.
        if (layout_.titleSpan)
            fitTitleSize(title);
        const double top =
            layout_.titleCentredOnY ? centredY(doc_, H_, layout_.titleY, title) : y(layout_.titleY);
        // The first choice that applies wins: a fixed left edge, then centring on the measured
        // width, then centredX. A layout copied from a centred one can therefore be moved by
        // setting titleLeft alone.
        double left = layout_.titleLeft ? x(*layout_.titleLeft)
                      : layout_.titleCentredOnWidth
                          ? x(layout_.titleCx) - doc_.TextWidth(title) / 2.0
                          : centredX(doc_, W_, layout_.titleCx, title);
        // The right limit is applied first and the left one last, so a title too wide for its span
        // starts at the left limit. With a span from 100 to 500 and a width of 450, the right
        // limit asks for 50 and the result is 100.
        if (layout_.titleSpan)
            left = std::max(x(layout_.titleSpan->first),
                            std::min(left, x(layout_.titleSpan->second) - doc_.TextWidth(title)));
        doc_.AddTextAt(title, left, top);
    }

    void fitTitleSize(const QString &title)
    {
        const double room = x(layout_.titleSpan->second) - x(layout_.titleSpan->first);
        double size = layout_.titleFontSize;
        // Shrinks in steps of half a point and leaves the document at the last size tried. From 11
        // it takes at most twelve steps to reach 5; a title still too wide at 5 is drawn at that
        // size.
        while (size > MinTitleSize && doc_.TextWidth(title) > room)
            doc_.setFontSize(size -= 0.5);
    }

    QString titleText(const QString &marks) const
    {
        // Without a standard the layout chooses between no title, the plot caption with its marks,
        // and the normal form below, where standardCaption puts the not-found note in place of the
        // name.
        if (!standard_->lookup.found() && layout_.missingTitle == MissingStandardTitle::None)
            return {};
        if (!standard_->lookup.found() && layout_.missingTitle == MissingStandardTitle::PlotOnly)
            return caption(TextFrequencyAmplitudePlot) + marks;
        const QString standard = standardCaption();
        // The marks go with the plot caption, so a StandardOnly title does not show them.
        return layout_.titleKind == TitleKind::PlotAndStandard
                   ? caption(TextFrequencyAmplitudePlot) + marks + QStringLiteral(" - ") + standard
                   : standard;
    }

    // BOMTITLE (with the USBM suffix where the layout adds it), or the note
    // of a standard not found.
    QString standardCaption() const
    {
        // The key is shown with the note, so the reader of the page can tell which setting to look
        // at.
        if (!standard_->lookup.found())
            return caption(TextStandardNotFound) + QStringLiteral(": ") + key_;
        QString title = standard_->lookup.standard.title;
        // The same test makes drawCurves add the extra USBM segments, so the suffix and those
        // curves appear together on an ordinary chart.
        if (layout_.usbmAddition && chart::isUsbmStandard(key_))
            title += chart::UsbmTitleSuffix;
        return title;
    }

    // A standard not read is noted in the log (once while it lasts, where the inputs keep
    // lasting notes); one read again clears that note.
    void noteStandardLookup() const
    {
        const PageInputs &in = module_.inputs();
        if (!in.log)
            return;
        // The subject identifies the lasting note: failed() and cleared() must receive the same
        // text, or a standard read again would not clear its own note.
        const QString subject = QStringLiteral("Standard \"") + key_ + QLatin1Char('"');
        if (standard_->lookup.found()) {
            if (in.lastingNotes)
                in.lastingNotes->cleared(subject, in.log);
            return;
        }
        const QString file = in.currentFile ? *in.currentFile : QString();
        const QString why = lookupFault(standard_->lookup);
        const QString line = subject +
                             QStringLiteral(" not read, chart drawn without limit curves: ") +
                             file + QStringLiteral(" (") + why + QLatin1Char(')');
        // With lasting notes the reason is handed over apart from the line, which also names the
        // event file; without them the line is written at every chart.
        if (in.lastingNotes)
            in.lastingNotes->failed(subject, why, line, in.log);
        else
            in.log(line);
    }

    // The box captions and, for an ordinary standard, "Frequency (Hz)".
    // With textsClearOfLines a caption ends on its box's top line, and one
    // drawn after the value labels above the highest of them, where it
    // would reach into them.
    double captionTop(const QString &s) const
    {
        const double top = y(layout_.boxCaptionY);
        if (!layout_.textsClearOfLines)
            return top;
        // Smaller y is higher on the page, so the lesser value clears both the box and the labels.
        // With H 10000, a box top at 7800, a caption place of 7650 and no labels yet, a text 200
        // high moves up to 7600, while one 100 high stays at 7650.
        const double above =
            std::min(y(layout_.top), highestLabel_.value_or(y(layout_.top))) - doc_.TextHeight(s);
        return std::min(top, above);
    }

    void drawCaptions()
    {
        // Weight and size must be set before the loop, since captionTop and centredX measure the
        // text as it will be drawn.
        doc_.setFontBold(true);
        if (layout_.titleResetsItalic)
            doc_.setFontItalic(false);
        doc_.setFontSize(layout_.captionFontSize);
        // Drops the first character whatever it is, so layouts that trim rely on a unit text
        // beginning with a blank, such as " mm/s"; otherwise a letter of the unit would be lost.
        const QString unit = layout_.captionUnitTrimmed ? unitText_.mid(1) : unitText_;
        for (const ChartBox &box : layout_.boxes) {
            const QString s =
                layout_.captionForm == CaptionForm::Colon
                    ? caption(box.titleText) + QStringLiteral(": ") + unit
                    : caption(box.titleText) + QStringLiteral(" (") + unit + QLatin1Char(')');
            // A box with its own left edge takes the caption height as given; the two other forms
            // go through captionTop and may move up.
            if (box.captionLeft)
                doc_.AddTextAt(s, x(*box.captionLeft), y(layout_.boxCaptionY));
            else if (layout_.boxCaptionX)
                doc_.AddTextAt(s, x(*layout_.boxCaptionX), captionTop(s));
            else
                doc_.AddTextAt(s, centredX(doc_, W_, boxMiddle(box), s), captionTop(s));
        }
        // For an Indian standard the class legend takes this strip of the page: in the portrait
        // layout both the legends and the frequency caption stand at 0.97 H.
        if (indian_)
            return;
        if (layout_.frequencyCaptionPlain)
            doc_.setFontBold(false);
        // Text and height are the same for all boxes, so they are worked out once and only the
        // left edge changes in the loop.
        const QString frequency = caption(layout_.frequencyText) + QStringLiteral(" (Hz)");
        const double top =
            layout_.textsClearOfLines
                ? clearOfFrameBottom(doc_, H_, y(layout_.frequencyCaptionY), frequency)
                : y(layout_.frequencyCaptionY);
        for (const ChartBox &box : layout_.boxes) {
            const double left = layout_.frequencyCaptionOffsetX
                                    ? x(box.left + *layout_.frequencyCaptionOffsetX)
                                    : centredX(doc_, W_, boxMiddle(box), frequency);
            doc_.AddTextAt(frequency, left, top);
        }
    }

    void drawFrequencyTicks()
    {
        const double top = y(layout_.top), bottom = y(layout_.bottom);
        // The tick height is a length, added to the top edge and taken from the bottom one, so
        // both rows of ticks point into the box.
        const double tick = y(layout_.frequencyTickHeight);
        for (double f : chart::tickFrequencies())
            for (const ChartBox &box : layout_.boxes) {
                const double fx = mapping(box).x(f);
                if (layout_.ticksOnAllEdges)
                    doc_.DrawLine(fx, top, fx, top + tick);
                doc_.DrawLine(fx, bottom, fx, bottom - tick);
            }
    }

    // The ticks of a value decade from `from` on (to `to`, or the decade's
    // end); returns the running value after the pass.
    double valueTicks(const chart::ValueDecade &decade, double from, std::optional<double> to = {})
    {
        const double tick = x(layout_.valueTickWidth);
        // The values are worked out once for the decade and then drawn in each box. The running
        // value handed back is where the label of this pass belongs.
        const chart::RunningDecade pass = chart::runningDecadeValues(decade, from, to);
        for (double a : pass.values)
            for (const ChartBox &box : layout_.boxes) {
                const double ty = mapping(box).y(a);
                const double left = x(box.left);
                doc_.DrawLine(left, ty, left + tick, ty);
                if (layout_.ticksOnAllEdges) {
                    // Ticks on the right edge run leftwards, into the box like those on the left.
                    const double right = x(box.left + layout_.boxWidth);
                    doc_.DrawLine(right, ty, right - tick, ty);
                }
            }
        return pass.after;
    }

    // At the layout's offset left of each box, or, with textsClearOfLines,
    // further left where the label would reach the box's edge line.
    void labelAt(const QString &label, double labelY)
    {
        const double width = doc_.TextWidth(label);
        // Keeps the smallest y, the highest label on the page, starting from the first label
        // drawn; captionTop reads it for captions that come later.
        highestLabel_ = std::min(highestLabel_.value_or(labelY), labelY);
        for (const ChartBox &box : layout_.boxes) {
            const double left = x(box.left - layout_.labelOffsetX);
            // The label moves further left only when it is wider than labelOffsetX less
            // LineClearance, both taken as fractions of W; its right end then stops LineClearance
            // before the box.
            doc_.AddTextAt(label,
                           layout_.textsClearOfLines
                               ? std::min(left, x(box.left - LineClearance) - width)
                               : left,
                           labelY);
        }
    }

    // Three decade passes; each label stands at the running value after its
    // pass (1.1 times the decade).
    void drawValueTicksAndLabels()
    {
        const std::vector<QString> labels = valueLabels();
        // One box is enough for the label heights, because top and bottom belong to the layout and
        // are shared by all boxes.
        const chart::LogLogMapping m = mapping(layout_.boxes.front());
        const auto &starts = layout_.valueTickStarts;
        const auto &decades = chart::TickDecades;
        // The passes run even when the labels have fixed tops, since they also draw the ticks.
        // Only the lowest one may end early, at lowestPassEnd.
        const double first = valueTicks(decades[0], starts[0], layout_.lowestPassEnd);
        const double second = valueTicks(decades[1], starts[1]);
        const double third = valueTicks(decades[2], starts[2]);
        // labelTops has four places, so a page may supply fewer labels but not more. An empty list
        // leaves the ticks unlabelled.
        if (layout_.labelTops) {
            for (std::size_t i = 0; i < labels.size(); ++i)
                labelAt(labels[i], y((*layout_.labelTops)[i]));
            return;
        }
        // The passes climb while the labels run from the largest value down, so the first pass
        // takes labels[2] and the third labels[0]. labels[3], the smallest, has a fixed place near
        // the bottom. This branch needs all four labels.
        labelAt(labels[2], m.y(first));
        labelAt(labels[1], m.y(second));
        labelAt(labels[0], m.y(third));
        labelAt(labels[3], y(layout_.bottomLabelY));
    }

    std::vector<QString> valueLabels() const
    {
        const PageEvent &event = module_.event();
        if (layout_.valueLabels == ValueLabels::FileUnits)
            return vx200ChartLabels(event.header().File_Units, event.units().Vel_Factor);
        // These are the labels given through setValueLabels, an empty list until then.
        if (layout_.valueLabels == ValueLabels::Page)
            return pageLabels_;
        return chartValueLabels(units_, sampleKind_);
    }

    void drawSegment(const chart::CurveSegment &s, const chart::ValueScale &scale)
    {
        for (const ChartBox &box : layout_.boxes) {
            const chart::LogLogMapping m = mapping(box);
            const auto a = m.point(s.from.frq, scale.value(s.from.amp));
            const auto b = m.point(s.to.frq, scale.value(s.to.amp));
            // The mapping may have no point for a value it cannot place. The whole segment is then
            // left out of that box, not cut at the edge.
            if (a && b)
                doc_.DrawLine(a->x(), a->y(), b->x(), b->y());
        }
    }

    void drawCurves(const std::vector<chart::TableCurve> &curves)
    {
        // Amplitudes taken as stored get factor 1 and only the layout's offset; otherwise the
        // scale also depends on the page's units.
        const chart::ValueScale scale = layout_.amplitudesAsStored
                                            ? chart::ValueScale{1, layout_.amplitudeOffset}
                                            : chart::curveScale(units_, layout_.amplitudeOffset);
        // An Indian standard takes its width from curveClassWidth in drawClassLegend instead, and
        // a width of 0 leaves the document's as it is.
        if (!indian_ && layout_.curveWidth > 0)
            doc_.setDrawWidth(layout_.curveWidth);
        if (indian_)
            drawClassLegend();
        for (const chart::TableCurve &curve : curves) {
            // The switch comes before the curve, so each curve is drawn in the class just
            // selected, the first one in the class that follows the style the document came with.
            if (indian_)
                advanceClassCycle();
            for (const chart::CurveSegment &s : curve.segments)
                drawSegment(s, scale);
        }
        if (!indian_ && layout_.usbmAddition && chart::isUsbmStandard(key_))
            for (const chart::CurveSegment &s : chart::usbmAdditionSegments())
                drawSegment(s, scale);
    }

    void drawClassLegend()
    {
        if (layout_.curveClassWidth > 0)
            doc_.setDrawWidth(layout_.curveClassWidth);
        for (const ChartClass &c : layout_.classes) {
            // The legend text takes the fore colour; the stroke beside it gets the line colour
            // later, when advanceClassCycle reaches the class.
            doc_.setForeColor(c.colour);
            doc_.AddTextAt(c.legend, x(c.legendX), y(c.legendY));
        }
    }

    // Style n of the document switches to the class that follows style n
    // (and draws its stroke); any other style changes nothing.
    void advanceClassCycle()
    {
        // The position in the cycle is kept nowhere but in the document's DrawStyle, so a style
        // set between two curves would shift the classes of all that follow.
        const ChartClass *next = classAfter(doc_.DrawStyle());
        if (!next)
            return;
        doc_.setDrawStyle(next->drawStyle);
        doc_.setLineColor(next->colour);
        // Style and colour are set first, so this short legend stroke shows exactly what the next
        // curve will look like.
        doc_.DrawLine(x(next->strokeX1), y(next->strokeY), x(next->strokeX2), y(next->strokeY));
    }

    // The cycle runs through the styles 0, 1, 2 in turn.
    const ChartClass *classAfter(int style) const
    {
        const int count = int(layout_.classes.size());
        // Also returns for a layout without classes, where count is 0 and the remainder below
        // would divide by zero.
        if (style < 0 || style >= count)
            return nullptr;
        for (const ChartClass &c : layout_.classes)
            if (c.drawStyle == (style + 1) % count)
                return &c;
        return nullptr;
    }

    void drawFrequencyNumbers()
    {
        const auto &[one, ten, hundred] = chart::FrequencyNumbers;
        for (const ChartBox &box : layout_.boxes) {
            doc_.AddTextAt(one, x(box.left), y(layout_.numbersY));
            doc_.AddTextAt(ten, x(box.left) + tenOffset(ten), y(layout_.numbersY));
            doc_.AddTextAt(hundred, x(box.left + layout_.hundredOffsetX), y(layout_.numbersY));
        }
    }

    // "10" at its offset, or centred on the box measured without parentheses.
    double tenOffset(const QString &ten) const
    {
        if (layout_.tenOffsetX)
            return x(*layout_.tenOffsetX);
        // Half the text width is turned into a fraction of the page before it is taken off; a page
        // width of 0 gives no correction instead of a division by zero. With a box of 0.2, a page
        // of 10000 and a text of 200, half is 0.01 and the offset 0.09 W.
        const double page = doc_.PageWidth();
        const double half = page > 0 ? doc_.TextWidth(ten) / 2.0 / page : 0;
        return x(layout_.boxWidth / 2 - half);
    }

    void drawMark(chart::EventChannel channel, const QPointF &at)
    {
        // The radius is either a fraction of W, which grows with the page, or markSize in the
        // document's own units, which does not.
        if (layout_.markKind == MarkKind::Circle) {
            doc_.DrawMark(at.x(), at.y(),
                          layout_.markRadiusOfW ? x(*layout_.markRadiusOfW) : layout_.markSize);
            return;
        }
        // With a letterUnit the strokes are in page units of the layout: on the landscape VX200
        // chart 0.3 becomes 0.3 / 200 of W and 0.3 / 100 of H. Without one the factors are 1 and
        // the strokes are in document units.
        const double ux = layout_.letterUnit ? x(layout_.letterUnit->first) : 1;
        const double uy = layout_.letterUnit ? y(layout_.letterUnit->second) : 1;
        const auto strokes = layout_.letterStrokes ? layout_.letterStrokes : chartLetterStrokes;
        for (const MarkStroke &s : strokes(channel))
            doc_.DrawLine(at.x() + ux * s.x1, at.y() + uy * s.y1, at.x() + ux * s.x2,
                          at.y() + uy * s.y2);
    }

    DominantHalfCycles drawMarks()
    {
        DominantHalfCycles dominant;
        if (layout_.markWidth > 0)
            doc_.setDrawWidth(layout_.markWidth);
        // Points supplied by the page are drawn as they come, with the default scale, so the
        // layout's amplitudeOffset does not reach them. The other sources are scaled like the
        // curves or by the event's units and sample kind.
        const chart::ValueScale scale =
            layout_.markSource == MarkSource::Page ? chart::ValueScale{}
            : layout_.amplitudesAsStored
                ? chart::ValueScale{1, layout_.amplitudeOffset}
                : chart::eventScale(units_, sampleKind_, layout_.amplitudeOffset);
        for (const ChartChannel &c : layout_.channels) {
            // Where this is false the line colour is not touched, so the marks keep whatever was
            // set before, which may be the last class colour of an Indian standard.
            const bool coloured =
                !layout_.uncoloured && (colourFlag_ || !layout_.markColoursOnlyInColour);
            if (coloured)
                doc_.setLineColor(draw::Color(colours_[int(c.markColour)]));
            // at() throws for a box index the layout does not have, so a channel that names a
            // wrong box fails here instead of reading past the list.
            const chart::LogLogMapping m = mapping(layout_.boxes.at(c.box));
            // Besides returning the points, the call fills in the channel's dominant half cycle
            // when the source is the event's own list.
            for (const chart::EventPoint &p : channelPoints(c.channel, dominant)) {
                const auto at = m.point(p.frequency, scale.value(p.amplitude));
                // A point outside the box is neither drawn nor counted, so marksDrawn can be lower
                // than the number of points.
                if (at && m.contains(*at)) {
                    drawMark(c.channel, *at);
                    ++marksDrawn_[std::size_t(c.channel)];
                }
            }
            // A step function set by the page takes the percentage in place of the progress
            // window's bar; a channel without a percentage moves neither.
            if (c.progressAfterMarks && progressStep_)
                progressStep_(*c.progressAfterMarks);
            else if (auto *progress = module_.inputs().progress; progress && c.progressAfterMarks)
                progress->setBar(*c.progressAfterMarks);
        }
        return dominant;
    }

    // The channel's points; the dominant half cycle of the provider's list.
    std::vector<chart::EventPoint> channelPoints(chart::EventChannel channel,
                                                 DominantHalfCycles &dominant) const
    {
        const PageEvent &event = module_.event();
        // Neither this source nor the scan below sets a dominant half cycle; a page that gave no
        // function simply gets no marks.
        if (layout_.markSource == MarkSource::Page)
            return markPoints_ ? markPoints_(channel) : std::vector<chart::EventPoint>{};
        if (layout_.markSource == MarkSource::Vx200Scan) {
            const common::EventHeader &h = event.header();
            const std::span<const std::int32_t> x = event.samples(channel);
            if (x.empty())
                return {};
            // The scan receives a bare pointer, so the length of the span is lost and lastSample
            // has to stay within it. The empty case has returned above.
            return chart::vx200ChannelPoints(x.data(), event.lastSample(channel), h.Sample_Rate,
                                             h.Record_Time, h.Gain_Setting);
        }
        int count = 0;
        const common::PointList cycles = event.halfCycles(channel, count);
        // Taken from the unscaled list before any mark is tested against the box, so the dominant
        // half cycle may belong to a point that is not drawn.
        dominantOf(dominant, channel) = dominantHalfCycle(cycles, count);
        return chart::toEventPoints(cycles, count, chart::pointScaleOf(event.header()),
                                    chart::ZeroPeaks::Keep);
    }

    static std::optional<double> &dominantOf(DominantHalfCycles &d, chart::EventChannel channel)
    {
        // Anything other than T and V lands in R. The layouts in this file list only R, T and V,
        // so R is not overwritten by another channel.
        switch (channel) {
        case chart::EventChannel::T:
            return d.T;
        case chart::EventChannel::V:
            return d.V;
        default:
            return d.R;
        }
    }

    QString caption(int number) const { return module_.inputs().caption(number); }

public:
    int marksDrawn(chart::EventChannel channel) const { return marksDrawn_[std::size_t(channel)]; }
    void setProgressStep(std::function<void(double)> step) { progressStep_ = std::move(step); }
    void setMarkPoints(MarkPoints points) { markPoints_ = std::move(points); }
    void setValueLabels(std::vector<QString> labels) { pageLabels_ = std::move(labels); }
    void setUnitText(QString unit) { unitText_ = std::move(unit); }

private:
    std::function<void(double)> progressStep_;
    MarkPoints markPoints_;
    std::array<int, 4> marksDrawn_{}; // by chart::EventChannel
    std::vector<QString> pageLabels_;

    ReportModule &module_;
    print::PageDoc &doc_;
    const double W_, H_;
    const ChartLayout &layout_;
    QString units_, key_, unitText_;
    int sampleKind_ = 0;
    bool colourFlag_ = false;
    // Indexed by the layout's markColour. The zeros stand when the Color setting is neither "Y"
    // nor "N".
    long colours_[3] = {0, 0, 0};
    // Empty until drawFramesAndTitle has passed its lookup; it may then hold a lookup that found
    // nothing, so the code also asks found().
    std::optional<chart::StandardCurves> standard_;
    std::optional<double> highestLabel_; // the top of the highest value label drawn
    bool indian_ = false;
};

namespace {

// Where a class's legend text and stroke go: fractions of W and H.
struct ClassPlace {
    double legendX, legendY, strokeX1, strokeX2, strokeY;
};

// The classes of an "INDIA" standard in legend order, each with the style
// the page's cycle switches to (chart::buildingClasses).
std::vector<ChartClass> indianClasses(const ClassPlace &industrial, const ClassPlace &domestic,
                                      const ClassPlace &historic)
{
    // Matched to buildingClasses() by index, so this order must follow that list, which may hold
    // no more than these three entries.
    const ClassPlace *places[] = {&industrial, &domestic, &historic};
    std::vector<ChartClass> out;
    for (std::size_t i = 0; i < chart::buildingClasses().size(); ++i) {
        const chart::BuildingClass &c = chart::buildingClasses()[i];
        const ClassPlace &p = *places[i];
        out.push_back({c.pageStyle, c.colour, c.legend, p.legendX, p.legendY, p.strokeX1,
                       p.strokeX2, p.strokeY});
    }
    return out;
}

ChartLayout makePortraitLayout()
{
    ChartLayout l;
    // The boxes run R, V, T from left to right, so T is sent to box 2 and V to box 1 below. The
    // caption numbers follow the same order; a change to one list needs the other changed too.
    l.boxes = {{0.1, 1192, {}}, {0.4, 1194, {}}, {0.7, 1193, {}}};
    l.channels = {{chart::EventChannel::R, 0, PrintColour::First, 70},
                  {chart::EventChannel::T, 2, PrintColour::Second, 85},
                  {chart::EventChannel::V, 1, PrintColour::Third, 100}};
    l.boxWidth = 0.2;
    l.top = 0.78;
    l.bottom = 0.96;
    l.titleCx = 0.505;
    l.titleY = 0.745;
    l.boxCaptionY = 0.765;
    l.frequencyCaptionY = 0.97;
    l.frequencyTickHeight = 0.003;
    l.valueTickWidth = 0.004;
    // Measured leftwards from the box: the labels of the first box start at 0.1 - 0.043 = 0.057 W.
    l.labelOffsetX = 0.043;
    l.bottomLabelY = 0.95;
    l.numbersY = 0.96;
    l.hundredOffsetX = 0.19;
    l.curveClassWidth = 1;
    // Each class has its text at 0.97 H and its stroke to the left of it, the first from 0.08 to
    // 0.14 W before a text at 0.15 W.
    l.classes = indianClasses({0.15, 0.97, 0.08, 0.14, 0.98}, {0.45, 0.97, 0.38, 0.44, 0.98},
                              {0.72, 0.97, 0.68, 0.71, 0.98});
    l.markKind = MarkKind::Circle;
    // In document units, as this layout gives no markRadiusOfW.
    l.markSize = 20;
    l.markWidth = 2;
    l.textsClearOfLines = true;
    return l;
}

// One framed chart in the lower right quarter, its letters in the colours
// of colour printing only.
ChartLayout makeLandscapeLayout()
{
    ChartLayout l;
    l.boxes = {{0.6, 1203, {}}}; // "Velocity"
    // All three channels share the single box, so the letter shapes tell them apart where the page
    // is not printed in colour.
    l.channels = {{chart::EventChannel::R, 0, PrintColour::First, 70},
                  {chart::EventChannel::T, 0, PrintColour::Second, 85},
                  {chart::EventChannel::V, 0, PrintColour::Third, 100}};
    l.boxWidth = 0.37;
    l.top = 0.55;
    l.bottom = 0.95;
    l.frame = FrameKind::Rectangle;
    l.titleKind = TitleKind::StandardOnly;
    // The middle of the box: 0.6 + 0.37 / 2 = 0.785.
    l.titleCx = 0.785;
    l.titleY = 0.525;
    l.titleCentredOnY = true;
    l.titleFontSize = 11;
    l.titleBold = false;
    l.titleResetsItalic = true;
    // The caption starts at 0.58 W, among the value labels left of the box at 0.6 W, so it has to
    // be placed after them and kept above the highest.
    l.captionsAfterCurves = true;
    l.boxCaptionX = 0.58;
    l.boxCaptionY = 0.53;
    l.captionUnitTrimmed = true;
    l.mgUnit = true;
    l.frequencyCaptionY = 0.97;
    l.ticksOnAllEdges = true;
    l.frequencyTickHeight = 0.01;
    l.valueTickWidth = 0.005;
    l.valueTickStarts = {0.01, 0.1, 1};
    l.labelOffsetX = 0.03;
    l.bottomLabelY = 0.94;
    l.numbersY = 0.955;
    l.tenOffsetX = 0.18;
    l.hundredOffsetX = 0.36;
    l.classes = indianClasses({0.65, 0.95, 0.61, 0.65, 0.96}, {0.65, 0.97, 0.61, 0.65, 0.98},
                              {0.8, 0.97, 0.85, 0.89, 0.97});
    l.markKind = MarkKind::Letter;
    l.markColoursOnlyInColour = true;
    l.textsClearOfLines = true;
    return l;
}

// The three boxes of the portrait VX200 page on 100 x 100 units: x0 10, 40
// and 70, 20 units square from y 75; its own captions, labels and scan.
ChartLayout makeVx200PortraitLayout(bool spectrumWindow)
{
    ChartLayout l;
    // Here the boxes run R, T, V, unlike the other portrait layout, so each channel's index equals
    // its place. The third value fixes the left edge of the caption.
    l.boxes = {{0.1, 1465, 0.13}, {0.4, 1193, 0.45}, {0.7, 1194, 0.74}};
    l.channels = {{chart::EventChannel::R, 0, PrintColour::First, 10},
                  {chart::EventChannel::T, 1, PrintColour::Second, 20},
                  {chart::EventChannel::V, 2, PrintColour::Third, 30}};
    l.boxWidth = 0.2;
    l.top = 0.75;
    l.bottom = 0.95;
    l.frame = FrameKind::None;
    l.titleCx = 0.5;
    l.titleY = 0.71;
    l.titleCentredOnWidth = true;
    l.boxCaptionY = 0.73;
    l.frequencyText = TextFrequency;
    l.frequencyCaptionOffsetX = 0.05;
    l.frequencyCaptionY = 0.97;
    l.frequencyCaptionPlain = true;
    l.frequencyTickHeight = 0.004;
    l.valueTickWidth = 0.004;
    l.valueTickStarts = {0.01, 0.1, 1};
    l.valueLabels = ValueLabels::FileUnits;
    l.labelOffsetX = 0.04;
    // Fixed tops for the four labels, largest value first; the running values of the tick passes
    // are then not used for placing them.
    l.labelTops = std::array<double, 4>{0.74, 0.81, 0.88, 0.94};
    l.numbersY = 0.95;
    l.tenOffsetX = 0.09;
    l.hundredOffsetX = 0.19;
    l.curveWidth = 5;
    l.amplitudesAsStored = true;
    l.markSource = MarkSource::Vx200Scan;
    l.markRadiusOfW = 0.001;
    l.standardsAccess = chart::StandardsAccess::ReadOnly;
    // Together with PlotOnly this finishes the chart when the standard is missing: ticks, labels
    // and marks are drawn under the bare plot caption, without curves.
    l.completeWithoutStandard = true;
    l.missingTitle = MissingStandardTitle::PlotOnly;
    // The spectrum window's variant differs only in its captions, written with a colon, and in
    // marks that keep the line colour already set.
    if (spectrumWindow) {
        l.captionForm = CaptionForm::Colon;
        l.uncoloured = true;
    }
    return l;
}

// The landscape VX200 page's chart on 200 x 100 units.
ChartLayout makeVx200LandscapeLayout(bool spectrumWindow)
{
    // Places are written in page units and divided at once, so the layout still holds fractions:
    // the box starts at 125 / 200 = 0.625 W and is 70 / 200 = 0.35 W wide.
    constexpr double UW = 200, UH = 100;
    ChartLayout l;
    l.boxes = {{125 / UW, 1203, 118 / UW}}; // "Velocity"
    l.channels = {{chart::EventChannel::R, 0, PrintColour::First, 80},
                  {chart::EventChannel::T, 0, PrintColour::Second, 90},
                  {chart::EventChannel::V, 0, PrintColour::Third, 99}};
    l.boxWidth = 70 / UW;
    l.top = 55 / UH;
    l.bottom = 95 / UH;
    l.frame = FrameKind::None;
    l.titleKind = TitleKind::StandardOnly;
    l.titleLeft = 118 / UW;
    l.titleY = 51.5 / UH;
    l.titleFontSize = 9;
    l.titleBold = false;
    l.boxCaptionY = 53 / UH;
    l.captionFontSize = 9;
    l.captionUnitTrimmed = true;
    l.frequencyText = TextFrequency;
    // Offsets are written as the difference of two positions on the page: 153 - 125 = 28 units
    // from the box's left edge, or 0.14 W.
    l.frequencyCaptionOffsetX = (153 - 125) / UW;
    l.frequencyCaptionY = 97 / UH;
    l.ticksOnAllEdges = true;
    l.frequencyTickHeight = 0.8 / UH;
    l.valueTickWidth = 1 / UW;
    l.valueTickStarts = {0.01, 0.1, 1};
    l.valueLabels = ValueLabels::FileUnits;
    l.labelOffsetX = (125 - 118) / UW;
    l.labelTops = std::array<double, 4>{54.7 / UH, 67.7 / UH, 80.7 / UH, 94 / UH};
    l.numbersY = 95.5 / UH;
    l.tenOffsetX = (159 - 125) / UW;
    l.hundredOffsetX = (193 - 125) / UW;
    l.curveWidth = 5;
    l.amplitudesAsStored = true;
    l.markSource = MarkSource::Vx200Scan;
    l.markKind = MarkKind::Letter;
    l.letterStrokes = vx200LetterStrokes;
    l.letterUnit = std::pair{1 / UW, 1 / UH};
    l.markWidth = 5;
    l.standardsAccess = chart::StandardsAccess::ReadOnly;
    l.completeWithoutStandard = true;
    // With no standard the title is left out altogether, since this layout shows nothing but the
    // standard's name there.
    l.missingTitle = MissingStandardTitle::None;
    l.uncoloured = spectrumWindow;
    return l;
}

} // namespace

const ChartLayout &vx200LandscapeChartLayout(bool spectrumWindow)
{
    // Both variants are built at the first call and live until the program ends, which the
    // reference kept by Drawing relies on.
    static const ChartLayout main = makeVx200LandscapeLayout(false);
    static const ChartLayout window = makeVx200LandscapeLayout(true);
    return spectrumWindow ? window : main;
}

const std::vector<MarkStroke> &vx200LetterStrokes(chart::EventChannel channel)
{
    // Strokes are x1, y1, x2, y2 around the point with y growing downwards: a left side and a
    // bottom side for R, a stem under a top bar for T, and two slopes meeting at the bottom for V.
    static const std::vector<MarkStroke> l = {{-0.3, -0.3, -0.3, 0.3}, {-0.3, 0.3, 0.3, 0.3}};
    static const std::vector<MarkStroke> t = {{0, -0.3, 0, 0.3}, {-0.3, -0.3, 0.3, -0.3}};
    static const std::vector<MarkStroke> v = {{-0.3, -0.3, 0, 0.3}, {0, 0.3, 0.3, -0.3}};
    static const std::vector<MarkStroke> none;
    switch (channel) {
    case chart::EventChannel::R:
        return l;
    case chart::EventChannel::T:
        return t;
    case chart::EventChannel::V:
        return v;
    default:
        return none;
    }
}

namespace {

// The VX200 page's value labels ("10.00") end before their box's left line.
ChartLayout clearOfLines(ChartLayout l)
{
    l.textsClearOfLines = true;
    return l;
}

} // namespace

const ChartLayout &vx200PortraitChartLayout(bool spectrumWindow)
{
    static const ChartLayout main = clearOfLines(makeVx200PortraitLayout(false));
    static const ChartLayout window = clearOfLines(makeVx200PortraitLayout(true));
    return spectrumWindow ? window : main;
}

const ChartLayout &vx200PreviewChartLayout()
{
    static const ChartLayout layout = [] {
        ChartLayout l = clearOfLines(makeVx200PortraitLayout(false));
        // titleLeft outranks the centring on width that the base layout sets, so that flag can
        // stay.
        l.titleLeft = 0.22;
        l.curveWidth = 1;
        return l;
    }();
    return layout;
}

const ChartLayout &vx300PortraitChartLayout()
{
    static const ChartLayout layout = [] {
        // Starts from the plain VX200 layout without clearOfLines, so labels and captions stand
        // exactly at the places given.
        ChartLayout l = makeVx200PortraitLayout(false);
        l.boxes.front().titleText = TextRadial;
        // Without percentages the marks of this chart leave the progress bar and any step function
        // alone.
        for (ChartChannel &c : l.channels)
            c.progressAfterMarks.reset();
        l.titleLeft = 0.22;
        l.curveWidth = 1;
        // Ends the lowest tick pass at 0.11 instead of the end of its decade.
        l.lowestPassEnd = 0.11;
        // Labels and points come from the page, which must call setValueLabels and setMarkPoints
        // before drawRest; otherwise the chart has neither.
        l.valueLabels = ValueLabels::Page;
        l.markSource = MarkSource::Page;
        l.mgUnit = true;
        return l;
    }();
    return layout;
}

namespace vx300landscapechart {

// The mark of every channel: the left and bottom sides of a 0.6 square.
const std::vector<MarkStroke> &cornerStrokes(chart::EventChannel)
{
    return vx200LetterStrokes(chart::EventChannel::R);
}

} // namespace vx300landscapechart

const ChartLayout &vx300LandscapeChartLayout()
{
    constexpr double UW = 200, UH = 100;
    static const ChartLayout layout = [] {
        ChartLayout l = makeVx200LandscapeLayout(false);
        for (ChartChannel &c : l.channels)
            c.progressAfterMarks.reset();
        l.frame = FrameKind::Rectangle;
        // A copy of the VX200 landscape chart with its own frame, so the title moves right to 150
        // / 200 = 0.75 W and down to 0.53 H.
        l.titleLeft = 150 / UW;
        l.titleY = 53 / UH;
        l.lowestPassEnd = 0.11;
        l.amplitudeOffset = 0.01; // the curve; the page's points carry their own
        l.curveWidth = 2;
        l.markWidth = 2;
        l.valueLabels = ValueLabels::Page;
        l.markSource = MarkSource::Page;
        // All channels get the same corner here, so only the line colour can tell their marks
        // apart.
        l.letterStrokes = vx300landscapechart::cornerStrokes;
        l.mgUnit = true;
        return l;
    }();
    return layout;
}

const ChartLayout &portraitChartLayout()
{
    static const ChartLayout layout = makePortraitLayout();
    return layout;
}

const ChartLayout &landscapeChartLayout()
{
    static const ChartLayout layout = makeLandscapeLayout();
    return layout;
}

const std::vector<MarkStroke> &chartLetterStrokes(chart::EventChannel channel)
{
    // In document units around the point, 60 high from -30 to 30 with y downwards: the stem, the
    // top and middle bars, two strokes for the bowl and one for the leg.
    static const std::vector<MarkStroke> r = {{-10, -30, -10, 30}, {-10, -30, 10, -30},
                                              {-10, 0, 10, 0},     {10, -30, 17.5, -15},
                                              {17.5, -15, 10, 0},  {0, 0, 15, 30}};
    static const std::vector<MarkStroke> t = {{0, -30, 0, 30}, {-30, -30, 30, -30}};
    static const std::vector<MarkStroke> v = {{-30, -30, 0, 30}, {0, 30, 30, -30}};
    static const std::vector<MarkStroke> none;
    switch (channel) {
    case chart::EventChannel::R:
        return r;
    case chart::EventChannel::T:
        return t;
    case chart::EventChannel::V:
        return v;
    default:
        return none;
    }
}

QString chartTitleMarks(const ReportModule &module, const QString &Mark_Text)
{
    const PageInputs &in = module.inputs();
    // The mark is dropped only when the filter is both shown and A-weighted, by a case-sensitive
    // search in its type. Without an analysis view or a filter record the mark stays.
    const bool weighted =
        in.analysis && in.analysis->filterModeShown() && in.filter &&
        in.filter->Filter_Type.contains(QLatin1String("A-Weighting"), Qt::CaseSensitive);
    return weighted ? QString() : Mark_Text;
}

std::vector<QString> chartValueLabels(const QString &units, int sampleKind)
{
    const std::array<double, 4> values = chart::decadeLabelValues(units, sampleKind);
    std::vector<QString> labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Only the last and smallest label of an acceleration chart gets a third decimal, since
        // two cannot show thousandths.
        const bool fine = chart::isAcceleration(sampleKind) && i == 3;
        labels.push_back(labelField(vb::FormatShown(values[i], fine ? QStringLiteral("####0.000")
                                                                    : QStringLiteral("####0.00"))));
    }
    return labels;
}

std::vector<QString> vx200ChartLabels(const QString &File_Units, double Vel_Factor)
{
    // The top of the scale before Vel_Factor, divided by ten for each lower label. With factor 1,
    // "MM" gives 254.00, 25.40, 2.54 and 0.25, and other units give 10.00, 1.00, 0.10 and 0.01.
    const double K = File_Units == QLatin1String("MM") ? 254 : 10;
    std::vector<QString> labels;
    for (double divisor : {1.0, 10.0, 100.0, 1000.0})
        labels.push_back(
            labelField(vb::FormatShown(K / divisor * Vel_Factor, QStringLiteral("##0.00"))));
    return labels;
}

std::optional<double> dominantHalfCycle(const common::PointList &points, int count)
{
    std::optional<double> length;
    double highest = 0;
    // The list counts from 1 and its entry 0 is skipped. The size is turned into an int before 1
    // is taken off, so an empty list gives -1 and no pass through the loop, where an unsigned size
    // would wrap round.
    const int last = std::min<int>(count, int(points.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const common::HalfCyclePoint &p = points[std::size_t(i)];
        // Strictly greater, so the first of equal peaks wins and peaks of 0 give no result. Peaks
        // 3, 7, 7 with lengths 10, 20, 30 return 20.
        if (p.peak > highest) {
            highest = p.peak;
            length = p.length;
        }
    }
    return length;
}

StandardsChart::StandardsChart(ReportModule &module, double W, double H, const ChartLayout &layout)
{
    // The document is fixed here: calling newDocument or dropDocument on the module while this
    // chart is in use would leave Drawing with a reference to a destroyed one.
    if (module.Report_Doc() && !layout.boxes.empty())
        drawing_ = std::make_unique<Drawing>(module, *module.Report_Doc(), W, H, layout);
}

// Draws on the given document instead of the module's current one; inputs and event still come
// from the module.
StandardsChart::StandardsChart(ReportModule &module, print::PageDoc &doc, double W, double H,
                               const ChartLayout &layout)
{
    if (!layout.boxes.empty())
        drawing_ = std::make_unique<Drawing>(module, doc, W, H, layout);
}

// Defined here because Drawing is complete only in this file, and the unique_ptr needs the whole
// type to delete it.
StandardsChart::~StandardsChart() = default;

bool StandardsChart::drawFramesAndTitle(const QString &Mark_Text)
{
    // False means that drawRest would add nothing: either there is no drawing, or the standard is
    // missing and the layout does not go on without it.
    return drawing_ && drawing_->drawFramesAndTitle(Mark_Text);
}

void StandardsChart::setProgressStep(std::function<void(double percent)> step)
{
    if (drawing_)
        drawing_->setProgressStep(std::move(step));
}

void StandardsChart::setMarkPoints(MarkPoints points)
{
    if (drawing_)
        drawing_->setMarkPoints(std::move(points));
}

void StandardsChart::setValueLabels(std::vector<QString> labels)
{
    if (drawing_)
        drawing_->setValueLabels(std::move(labels));
}

// Replaces the unit text chosen in the constructor. Layouts that write their captions with the
// title need it before drawFramesAndTitle, the others before drawRest.
void StandardsChart::setUnitText(QString unit)
{
    if (drawing_)
        drawing_->setUnitText(std::move(unit));
}

// Counts marks drawn inside the box, so it is meaningful only after drawRest.
int StandardsChart::marksDrawn(chart::EventChannel channel) const
{
    return drawing_ ? drawing_->marksDrawn(channel) : 0;
}

DominantHalfCycles StandardsChart::drawRest()
{
    return drawing_ ? drawing_->drawRest() : DominantHalfCycles{};
}

void drawStandardsChart(ReportModule &module, double W, double H, const QString &Mark_Text,
                        const ChartLayout &layout)
{
    StandardsChart chart(module, W, H, layout);
    // Skipped when the first step reports false, so the chart then ends after its frames. The
    // dominant half cycles are dropped here; a page that needs them uses StandardsChart directly.
    if (chart.drawFramesAndTitle(Mark_Text))
        chart.drawRest();
}

void Draw_Chart_Portrait(ReportModule &module, double W, double H, const QString &Mark_Text)
{
    drawStandardsChart(module, W, H, Mark_Text, portraitChartLayout());
}

} // namespace reports

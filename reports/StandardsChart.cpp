#include "reports/StandardsChart.h"

#include "reports/PageGeometry.h"
#include "reports/Pages.h"

#include "common/EventRecord.h"
#include "common/Misc.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Format.h"
#include "quillon/chart/ChartMapping.h"
#include "quillon/chart/LimitCurves.h"
#include "quillon/chart/StandardsDb.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace reports {

namespace {

constexpr int TextTitle = 1198;           // "Frequency vs. Amplitude Plot"
constexpr int TextFrequency = 1217;       // "Frequency"
constexpr int TextStandardFault = 1327;   // "There is something wrong in the data for this standard!"
constexpr draw::Color Blue = 16711680;
constexpr draw::Color Red = 255;
constexpr draw::Color Black = 0;
constexpr double NoLimit = std::numeric_limits<double>::infinity();

// The standard of FreqPlot and the point tables, or nothing after message 1327.
struct ChartStandard {
    chart::Standard standard;
    std::vector<chart::TableRows> tables;
};

std::optional<ChartStandard> readStandard(const ReportModule &module, const QString &key)
{
    platform::db::Database db;
    if (chart::openStandardsDb(db, module.inputs().standardsDbPath)) {
        const chart::StandardLookup lookup = chart::findStandardByKey(db, key);
        if (lookup.found())
            return ChartStandard{lookup.standard, chart::readTables(db)};
    }
    ui::MsgBox(module.inputs().caption(TextStandardFault), ui::vbOKOnly);
    return std::nullopt;
}

// Whole twips, as the current position reads back.
double whole(double v) { return std::nearbyint(v); }

class ChartDrawing {
public:
    ChartDrawing(ReportModule &module, double W, double H, const ChartLayout &layout)
        : module_(module), doc_(*module.Report_Doc()), W_(W), H_(H), layout_(layout)
    {
        const auto &settings = *module.inputs().settings;
        units_ = settings.Units;
        key_ = settings.FreqPlot;
        sampleKind_ = common::Event_Header.Sample_Kind;
        unitText_ = common::Unit_Factors.Vel_Factor == 1 ? QStringLiteral(" in/s")
                                                         : QStringLiteral(" mm/s");
        bool flag = false;
        common::Get_Print_Colors(flag, colours_[0], colours_[1], colours_[2]);
    }

    void draw(const QString &Mark_Text)
    {
        drawFrames();
        const std::optional<ChartStandard> standard = readStandard(module_, key_);
        if (!standard)
            return;
        const bool indian = chart::isIndianStandard(key_);
        drawTitles(chartTitleMarks(module_, Mark_Text), standard->standard.title, indian);
        drawFrequencyTicks();
        drawValueTicksAndLabels();
        if (!chart::isAcceleration(sampleKind_))
            drawCurves(chart::limitCurves(standard->tables, standard->standard), indian);
        drawFrequencyNumbers();
        drawMarks();
    }

private:
    double x(double fraction) const { return W_ * fraction; }
    double y(double fraction) const { return H_ * fraction; }

    chart::LogLogMapping mapping(const ChartBox &box) const
    {
        return {x(box.left), y(layout_.top), x(layout_.boxWidth), y(layout_.bottom - layout_.top)};
    }

    void centred(const QString &s, double cx, double yFraction)
    {
        doc_.AddTextAt(s, centredX(doc_, W_, cx, s), y(yFraction));
    }

    void drawFrames()
    {
        for (const ChartBox &box : layout_.boxes) {
            const double left = x(box.left), right = x(box.left + layout_.boxWidth);
            doc_.DrawLine(left, y(layout_.top), right, y(layout_.top));
            lineFromCurrent(right, y(layout_.bottom));
            lineFromCurrent(left, y(layout_.bottom));
            lineFromCurrent(left, y(layout_.top));
        }
    }

    void lineFromCurrent(double toX, double toY)
    {
        doc_.DrawLine(whole(doc_.CurrentX()), whole(doc_.CurrentY()), toX, toY);
    }

    void drawTitles(const QString &marks, const QString &title, bool indian)
    {
        doc_.setFontBold(true);
        doc_.setFontSize(layout_.titleFontSize);
        centred(caption(TextTitle) + marks + QStringLiteral(" - ") + title, layout_.titleCx,
                layout_.titleY);
        doc_.setFontSize(layout_.channelTitleFontSize);
        for (const ChartBox &box : layout_.boxes)
            centred(caption(box.titleText) + QStringLiteral(" (") + unitText_ + QLatin1Char(')'),
                    box.left + layout_.boxWidth / 2, layout_.channelTitleY);
        if (!indian)
            for (const ChartBox &box : layout_.boxes)
                centred(caption(TextFrequency) + QStringLiteral(" (Hz)"),
                        box.left + layout_.boxWidth / 2, layout_.frequencyCaptionY);
        doc_.setFontBold(false);
    }

    void drawFrequencyTicks()
    {
        for (int decade = 1; decade <= 10; decade *= 10)
            for (int n = 2; n <= 10; ++n)
                for (const ChartBox &box : layout_.boxes) {
                    const double fx = mapping(box).x(double(n * decade));
                    doc_.DrawLine(fx, y(layout_.bottom), fx,
                                  y(layout_.bottom - layout_.frequencyTickHeight));
                }
    }

    // Ticks from `from` in steps of `step` while the running value does not
    // exceed `to` (below `below` only); returns the running value after.
    double valueTicks(double from, double step, double to, double below)
    {
        double a = from;
        for (; a <= to; a += step) {
            if (a >= below)
                continue;
            for (const ChartBox &box : layout_.boxes) {
                const double ty = mapping(box).y(a);
                doc_.DrawLine(x(box.left), ty, x(box.left + layout_.valueTickWidth), ty);
            }
        }
        return a;
    }

    void labelAt(const QString &label, double labelY)
    {
        for (const ChartBox &box : layout_.boxes)
            doc_.AddTextAt(label, x(box.left - layout_.labelOffsetX), labelY);
    }

    void drawValueTicksAndLabels()
    {
        const std::vector<QString> labels = chartValueLabels(units_, sampleKind_);
        const chart::LogLogMapping m = mapping(layout_.boxes.front());
        labelAt(labels[2], m.y(valueTicks(0.01, 0.01, 0.1, NoLimit)));
        labelAt(labels[1], m.y(valueTicks(0.2, 0.1, 1, NoLimit)));
        labelAt(labels[0], m.y(valueTicks(2, 1, 10, 10)));
        labelAt(labels[3], y(layout_.bottomLabelY));
    }

    void drawSegment(const chart::CurveSegment &s, const chart::ValueScale &scale)
    {
        for (const ChartBox &box : layout_.boxes) {
            const chart::LogLogMapping m = mapping(box);
            const auto a = m.point(s.from.frq, scale.value(s.from.amp));
            const auto b = m.point(s.to.frq, scale.value(s.to.amp));
            if (a && b)
                doc_.DrawLine(a->x(), a->y(), b->x(), b->y());
        }
    }

    void drawCurves(const std::vector<chart::TableCurve> &curves, bool indian)
    {
        const chart::ValueScale scale = chart::curveScale(units_);
        if (indian)
            drawClassLegend();
        for (const chart::TableCurve &curve : curves) {
            if (indian)
                advanceClassCycle();
            for (const chart::CurveSegment &s : curve.segments)
                drawSegment(s, scale);
        }
    }

    void drawClassLegend()
    {
        doc_.setDrawWidth(layout_.curveClassWidth);
        for (const ChartClass &c : layout_.classes) {
            doc_.setForeColor(c.colour);
            doc_.AddTextAt(c.legend, x(c.legendX), y(c.legendY));
        }
    }

    // Style n of the document switches to class n (and draws its stroke);
    // any other style changes nothing.
    void advanceClassCycle()
    {
        const int style = doc_.DrawStyle();
        if (style < 0 || style >= int(layout_.classes.size()))
            return;
        const ChartClass &c = layout_.classes[std::size_t(style)];
        doc_.setDrawStyle(c.drawStyle);
        doc_.setLineColor(c.colour);
        doc_.DrawLine(x(c.strokeX1), y(c.strokeY), x(c.strokeX2), y(c.strokeY));
    }

    void drawFrequencyNumbers()
    {
        const QString ten = QStringLiteral("10");
        for (const ChartBox &box : layout_.boxes) {
            doc_.AddTextAt(QStringLiteral("1"), x(box.left), y(layout_.numbersY));
            const double page = doc_.PageWidth();
            const double half = page > 0 ? doc_.TextWidth(ten) / 2.0 / page : 0;
            doc_.AddTextAt(ten, x(box.left + layout_.boxWidth / 2 - half), y(layout_.numbersY));
            doc_.AddTextAt(QStringLiteral("100"), x(box.left + layout_.hundredOffsetX),
                           y(layout_.numbersY));
        }
    }

    const ChartBox *boxOf(chart::EventChannel channel) const
    {
        for (const ChartBox &box : layout_.boxes)
            if (box.channel == channel)
                return &box;
        return nullptr;
    }

    void drawMarks()
    {
        doc_.setDrawWidth(layout_.markWidth);
        const chart::ValueScale scale = chart::eventScale(units_, sampleKind_);
        for (chart::EventChannel channel : chart::SeismicScanOrder) {
            const ChartBox *box = boxOf(channel);
            if (!box)
                continue;
            const std::vector<chart::EventPoint> points = chart::eventPoints(channel);
            doc_.setLineColor(draw::Color(colours_[int(box->markColour)]));
            const chart::LogLogMapping m = mapping(*box);
            for (const chart::EventPoint &p : points) {
                const auto at = m.point(p.frequency, scale.value(p.amplitude));
                if (at && m.contains(*at))
                    doc_.DrawMark(at->x(), at->y(), layout_.markSize);
            }
            if (auto *progress = module_.inputs().progress)
                progress->setBar(box->progressAfterMarks);
        }
    }

    QString caption(int number) const { return module_.inputs().caption(number); }

    ReportModule &module_;
    print::PageDoc &doc_;
    const double W_, H_;
    const ChartLayout &layout_;
    QString units_, key_, unitText_;
    int sampleKind_ = 0;
    long colours_[3] = {0, 0, 0};
};

ChartLayout makePortraitLayout()
{
    ChartLayout l;
    l.boxes = {{0.1, 1192, chart::EventChannel::R, PrintColour::First, 70},
               {0.4, 1194, chart::EventChannel::V, PrintColour::Third, 100},
               {0.7, 1193, chart::EventChannel::T, PrintColour::Second, 85}};
    l.boxWidth = 0.2;
    l.top = 0.78;
    l.bottom = 0.96;
    l.titleCx = 0.505;
    l.titleY = 0.745;
    l.channelTitleY = 0.765;
    l.frequencyCaptionY = 0.97;
    l.frequencyTickHeight = 0.003;
    l.valueTickWidth = 0.004;
    l.labelOffsetX = 0.043;
    l.bottomLabelY = 0.95;
    l.numbersY = 0.96;
    l.hundredOffsetX = 0.19;
    l.curveClassWidth = 1;
    l.classes = {{1, Red, QStringLiteral("Domestic houses/structures"), 0.45, 0.97, 0.38, 0.44, 0.98},
                 {2, Blue, QStringLiteral("Industrial Buildings"), 0.15, 0.97, 0.08, 0.14, 0.98},
                 {0, Black, QStringLiteral("Historic object, sensitive structures"), 0.72, 0.97,
                  0.68, 0.71, 0.98}};
    l.markKind = MarkKind::Circle;
    l.markSize = 20;
    l.markWidth = 2;
    return l;
}

}  // namespace

const ChartLayout &portraitChartLayout()
{
    static const ChartLayout layout = makePortraitLayout();
    return layout;
}

QString chartTitleMarks(const ReportModule &module, const QString &Mark_Text)
{
    const PageInputs &in = module.inputs();
    const bool weighted = in.analysis && in.analysis->filterModeShown() && in.filter
                          && in.filter->Filter_Type.contains(QLatin1String("A-Weighting"),
                                                             Qt::CaseSensitive);
    return weighted ? QString() : Mark_Text;
}

std::vector<QString> chartValueLabels(const QString &units, int sampleKind)
{
    const std::array<double, 4> values = chart::decadeLabelValues(units, sampleKind);
    std::vector<QString> labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool fine = chart::isAcceleration(sampleKind) && i == 3;
        labels.push_back(labelField(
            vb::Format(values[i], fine ? QStringLiteral("####0.000") : QStringLiteral("####0.00"))));
    }
    return labels;
}

void drawStandardsChart(ReportModule &module, double W, double H, const QString &Mark_Text,
                        const ChartLayout &layout)
{
    if (!module.Report_Doc() || layout.boxes.empty())
        return;
    ChartDrawing(module, W, H, layout).draw(Mark_Text);
}

void Draw_Chart_Portrait(ReportModule &module, double W, double H, const QString &Mark_Text)
{
    drawStandardsChart(module, W, H, Mark_Text, portraitChartLayout());
}

}  // namespace reports

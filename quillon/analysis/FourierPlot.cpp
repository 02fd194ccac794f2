#include "quillon/analysis/FourierPlot.h"

#include "platform/draw/ColorNumbers.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

#include <algorithm>
#include <numeric>

namespace analysis {

void drawSpectrumGrid(draw::Surface &box)
{
    const double W = box.ScaleWidth(), H = box.ScaleHeight();
    box.Cls();
    box.setDrawWidth(1);
    box.setForeColor(draw::vbBlack);
    for (int j = 1; j <= 10; ++j)
        box.Line(0, H * j / 10, 0.02 * W, H * j / 10);
    for (int j = 0; j <= 10; ++j) {
        box.setDrawStyle(j % 2 ? draw::vbDashDot : draw::vbSolid);
        box.Line(W * j / 10, 0, W * j / 10, H);
    }
    box.setDrawStyle(draw::vbSolid);
}

namespace {

// The band's trace: position i of M at (i / M x W, H - magnitude x scale).
struct BandTrace {
    const std::vector<double> &magnitudes;
    int M;
    double W, H, scale;
    double x(int i) const { return double(i) / M * W; }
    QPointF point(int i) const { return {x(i), H - magnitudes[std::size_t(i)] * scale}; }
};

// The first position after `first` whose point lies in another pixel column
// (M + 1 after the last column): the columns rise or fall with the positions,
// so a search that doubles its step and then halves it finds the edge.
int nextColumnStart(const BandTrace &t, const draw::PixelColumns &columns, int first)
{
    const int column = columns.of(t.x(first));
    const auto inColumn = [&](int i) { return columns.of(t.x(i)) == column; };
    int inside = first, beyond = first + 1;
    for (int step = 2; beyond <= t.M && inColumn(beyond); step *= 2) {
        inside = beyond;
        beyond = first + step;
    }
    beyond = std::min(beyond, t.M + 1);
    while (beyond - inside > 1) {
        const int middle = inside + (beyond - inside) / 2;
        (inColumn(middle) ? inside : beyond) = middle;
    }
    return beyond;
}

// Of each pixel column's run of positions the first, those of the least and
// the greatest magnitude (the lowest and highest points) and the last, in
// their order: the pixels the whole run sets.
std::vector<int> columnExtremes(const BandTrace &t, const draw::PixelColumns &columns)
{
    std::vector<int> kept;
    for (int first = 0; first <= t.M;) {
        const int end = nextColumnStart(t, columns, first);
        const double *m = t.magnitudes.data();
        int least = first, greatest = first;
        double low = m[first], high = m[first];
        for (int i = first + 1; i < end; ++i) {
            if (m[i] < low)
                low = m[least = i];
            if (m[i] > high)
                high = m[greatest = i];
        }
        for (int i : {first, std::min(least, greatest), std::max(least, greatest), end - 1})
            if (kept.empty() || kept.back() != i)
                kept.push_back(i);
        first = end;
    }
    return kept;
}

std::vector<int> everyPosition(int M)
{
    std::vector<int> all(std::size_t(M) + 1);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

void drawSpectrumTrace(draw::Surface &box, const analysiscore::ChannelBand &band)
{
    const int M = static_cast<int>(band.magnitudes.size()) - 1;
    if (M < 1)
        return;
    const double H = box.ScaleHeight();
    const double largest = band.peak();
    const BandTrace trace{band.magnitudes, M, box.ScaleWidth(), H,
                          H / (largest <= 0.01 ? 100.0 : largest)};
    const auto columns = box.polylineColumns();
    const std::vector<int> shown = columns ? columnExtremes(trace, *columns) : everyPosition(M);
    std::vector<QPointF> points;
    points.reserve(shown.size() - 1);
    for (std::size_t k = 1; k < shown.size(); ++k)
        points.push_back(trace.point(shown[k]));
    const QPointF from = trace.point(0);
    box.setCurrentX(from.x());
    box.setCurrentY(from.y());
    box.Polyline(points, draw::vbRed);
}

QString channelCaption(int channel, const analysiscore::Spectrum &spectrum)
{
    static const char *const letters[4] = {"-L-", "-T-", "-V-", "-A-"};
    const QString name = QString::fromLatin1(letters[std::clamp(channel, 0, 3)]);
    if (!spectrum.valid())
        return name;
    return name + QStringLiteral("\r\n") +
           vb::FormatShown(spectrum.peakFrequency(channel), QStringLiteral("#.00")) +
           QStringLiteral(" Hz");
}

std::array<QString, 6> frequencyLabels(const analysiscore::Spectrum &spectrum, int lowHz,
                                       int highHz)
{
    const auto values =
        analysiscore::bandLabels(lowHz, spectrum.valid() ? spectrum.bandTopHz : highHz);
    std::array<QString, 6> labels;
    for (std::size_t j = 0; j < 6; ++j)
        labels[j] = vb::Format(values[j], QStringLiteral("##0"));
    return labels;
}

} // namespace analysis

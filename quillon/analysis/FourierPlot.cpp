#include "quillon/analysis/FourierPlot.h"

#include "platform/draw/ColorNumbers.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

#include <algorithm>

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

void drawSpectrumTrace(draw::Surface &box, const analysiscore::ChannelBand &band)
{
    const int M = static_cast<int>(band.magnitudes.size()) - 1;
    if (M < 1)
        return;
    const double W = box.ScaleWidth(), H = box.ScaleHeight();
    const double largest = band.peak();
    const double scale = H / (largest <= 0.01 ? 100.0 : largest);
    auto y = [&](int i) { return H - band.magnitudes[std::size_t(i)] * scale; };
    std::vector<QPointF> points;
    points.reserve(std::size_t(M));
    for (int i = 1; i <= M; ++i)
        points.emplace_back(double(i) / M * W, y(i));
    box.setCurrentX(0);
    box.setCurrentY(y(0));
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

#pragma once
// FourierPlot: what the spectrum window draws and writes for one channel,
// without the window: the grid of a plot box (Draw_Lines), the band's red
// trace scaled to its maximum (Plot_Spectrum), the channel caption with its
// peak frequency and the six frequency labels under the plots.

#include "analysiscore/FourierCore.h"
#include "platform/draw/Surface.h"

#include <QString>

#include <array>

namespace analysis {

// Clears the box and draws ten ticks on the left edge and eleven verticals,
// dash-dot for the odd ones.
void drawSpectrumGrid(draw::Surface &box);

// The band's trace over the box's width, 0 at the bottom edge and the band's
// largest value at the top (a largest value of 0.01 or less counts as 100).
// Nothing is drawn for a band of one position. A picture of pixel columns
// is handed only the points its pixels show (Surface::polylineColumns): the
// same picture from a few points per column.
void drawSpectrumTrace(draw::Surface &box, const analysiscore::ChannelBand &band);

// "-L-", "-T-", "-V-" or "-A-" (channel 0..3), then CR LF, the peak
// frequency "#.00" and " Hz"; the letters alone when there is no spectrum.
QString channelCaption(int channel, const analysiscore::Spectrum &spectrum);

// The six frequency labels, "##0": the low limit to the band's top in
// fifths (the high limit when there is no spectrum).
std::array<QString, 6> frequencyLabels(const analysiscore::Spectrum &spectrum, int lowHz,
                                       int highHz);

} // namespace analysis

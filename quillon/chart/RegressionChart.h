#pragma once
// The regression chart on drawing surfaces: the log-log grid of scaled
// distance 1 to 1000 against velocity 0.01 to 100 in/s with its axis numbers,
// the events, the fitted lines and the legend. Every position is taken from
// the surface's user scale at the time of the call.
//
// Axis numbers: the scaled distances are always those of feet over the
// square root of pounds (the grid holds the event files' feet and pounds);
// the velocities are named in mm/s at their lines when the velocity factor
// is not 1.

#include "quillon/chart/Regression.h"

#include "platform/draw/Surface.h"

namespace chart {

inline constexpr draw::Color RegressionGridGrey = draw::LightGrey;

// The chart's grid with its ticks, and the numbers on the two strips: under
// the chart (scaledDistance, twips) and left of it (velocity, twips).
void drawRegressionGrid(draw::Surface &chart, draw::Surface &scaledDistance, draw::Surface &velocity,
                        double velFactor);

// The events as black circles of radius 4 units, then the comparison line
// (green), the 95 % (red) and 97.5 % (blue) lines and the fit (black), each
// from S = 1 to S = 1000.
void drawRegressionFit(draw::Surface &chart, const RegressionFit &fit);

// The legend: a coloured mark and a text for each line, then the slope and
// the correlation coefficient.
void drawRegressionLegend(draw::Surface &legend, const RegressionFit &fit);

// The picture of a regression command button (index 0 to 5: add, remove,
// store, retrieve, chart, clear), drawn to fill the surface.
void drawRegressionButtonPicture(draw::Surface &picture, int index);

// The picture of the chart area's close icon: a red cross in a frame, drawn
// to fill the surface.
void drawChartClosePicture(draw::Surface &picture);

// The velocity numbers of the strip, bottom (0.01 in/s) to top (100 in/s).
std::array<QString, 5> regressionVelocityLabels(double velFactor);

}  // namespace chart

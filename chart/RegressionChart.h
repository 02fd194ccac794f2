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

#include "chart/Regression.h"

#include "platform/draw/Surface.h"

namespace chart {

inline constexpr draw::Color RegressionGridGrey = draw::LightGrey;

// The chart's grid with its ticks, and the numbers on the two strips: under
// the chart (scaledDistance, twips) and left of it (velocity, twips).
void drawRegressionGrid(draw::Surface &chart, draw::Surface &scaledDistance,
                        draw::Surface &velocity, double velFactor);

// The events as black rings of the standards chart's size (PointRadius, a
// share of the width), then the comparison line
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

// The side of the square regression chart on the browser's chart area, in
// twips: its design side of 5000, or less, so that the chart, standing 2 % of
// the area down with its right edge a fifth of its side from the area's, and
// the strip and axis title `below` it stand whole in the area: down to the
// area's bottom when the chart and the strip left of it stay right of the
// row of buttons, else above the row; never below 0.
inline constexpr double RegressionChartDesignSide = 5000;
struct RegressionChartRoom {
    double areaWidth = 0, areaHeight = 0;
    double rowTop = 0, rowRight = 0; // the row of buttons (with the count box)
    double leftStrip = 0,
           below = 0; // the velocity strip's width; the strip and title under the chart
};
double regressionChartSide(const RegressionChartRoom &room);

// The velocity numbers of the strip, bottom (0.01 in/s) to top (100 in/s).
std::array<QString, 5> regressionVelocityLabels(double velFactor);

} // namespace chart

#pragma once
// The graph window's picture, without a window: the frame, the time axis,
// the velocity traces, the calibration column and the derived rows, drawn on
// any surface from plain inputs. The window fills GraphInputs from the event
// in memory and the analysis window, draws on a recording surface and
// replays it onto its picture; the tests read the recording.
//
// Geometry: H and W are the picture's height and width in pixels (the
// surface's scale while the upper half is drawn); rows are H / 7 high, the
// plot runs from 0 to P = 0.85 W and the calibration column from P to W.
// The derived rows go through a SurfaceDoc over the same surface and the
// report pages' band drawer (reports/DerivedTraceBands.h) with the window's
// band table; a trace its magnification would carry past half a row is drawn
// smaller, so each stays inside its own row.
//
// Nothing here divides by zero, loops without end or reads past an array: a
// sample rate, record time or full-scale count of 0, a zoom window with
// equal ends or a pre-trigger step of 0 leave the element it governs out.

#include "analysiscore/MotionDerivation.h"
#include "reports/ReportModule.h"

#include <QString>

#include <array>
#include <cstdint>

namespace draw {
class Surface;
}
namespace fft {
class FFTX;
}

namespace analysis::graphs {

struct GraphInputs {
    // The event in memory.
    QString eventType;  // "0A", "0B", "0D"
    bool vx200 = false; // VXType "VX200"
    double sampleRate = 0, recordTime = 0;
    int sampleCount = 0, extraSamples = 0;
    double adcCounts = 0;
    int sampleKind = 0;
    QString instrumentCode;
    double gainSetting = 0;
    double seismicPlotScale = 1; // the effective scale of the velocity traces
    int calPointCount = 0;
    std::array<const std::int32_t *, 3> channels{}; // R, T, V, sample i at [i]
    int validSamples = 0;
    std::array<const std::int32_t *, 3> pulses{}; // Preview_R, _T, _V, point i at [i]
    int pulseCapacity = 0;                        // points the pulse arrays hold
    // Labels.
    std::array<double, 3> peak{}, frequency{}, storedDisplacement{}, storedAcceleration{};
    double velFactor = 1;
    QString units;     // the Units setting
    QString fileUnits; // Event_Header.File_Units
    // The analysis window.
    analysiscore::AnalysisSelection view;
    double zoomTableStart = 0, zoomTableEnd = 0; // Zoom_Table(Zoom_Level, 0 and 1)
};

// The whole picture of W x H pixels on `surface`, whose size in twips is
// the picture's: Cls, frame, time axis, velocity traces, calibration column
// and, for a mode of "Displacement" or "Acceleration", the derived rows.
void drawGraphPicture(draw::Surface &surface, double W, double H, const GraphInputs &in,
                      const QString &mode, fft::FFTX &fftx);

// The pieces, in the order the picture draws them.
void drawGraphFrame(draw::Surface &s, double W, double H);
void drawTimeAxis(draw::Surface &s, double W, double H, const GraphInputs &in);
void drawVelocityTraces(draw::Surface &s, double W, double H, const GraphInputs &in);
void drawCalibrationColumn(draw::Surface &s, double W, double H, const GraphInputs &in);
void drawDerivedRows(draw::Surface &s, const GraphInputs &in, analysiscore::Motion motion,
                     fft::FFTX &fftx);

// The labels of the derived rows: VX300 from the stored peak and frequency,
// VX200 the event's own displacement (x Vel_Factor) or acceleration.
QString derivedLabel(const GraphInputs &in, analysiscore::Motion motion, int channel);

// A main-axis label: " " below 10 s, t in "#0", "s".
QString axisLabel(double t);

// The page of the print and preview commands by mode and Print Mode:
// portrait for exactly "Portrait", landscape otherwise; none for a mode
// that is neither word.
using MotionPage = void (*)(reports::ReportModule &, bool Preview, bool First_Page);
MotionPage motionPageFor(const QString &passVar, const QString &printMode);

} // namespace analysis::graphs
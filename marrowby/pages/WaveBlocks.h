#pragma once
// The blocks of the service's waveform pages ("0A", and calibration-pulse
// events "0D"): the summary block, the four traces with their time axis,
// trigger line, peak marks and vector sum, and the calibration pulses, in
// portrait and landscape. Each is the service's layout of a shared report
// block (reports/Pages.h, reports/TraceEngine.h); the waveform pages call
// them right after their page starts, on Report_Doc of the module.
//
// Where the service differs from what its blocks might have drawn:
// - The traces let window events run every 4096 samples or 50 ms, not after
//   every sample.
// - No index passes the record's arrays (150000 samples, 400 pulse points):
//   an event of more samples is drawn shortened, and the log says so once.
// - The peak marks and the vector-sum marker are placed over the samples
//   drawn, Sample_Rate x Record_Time, so a "0D" event's marks sit on its
//   drawn peaks whatever its pulse count.
// - The converter's half scale is the record's (2048 for a VX300).
// - Exact factors: 0.3048 m per ft, 0.45359237 kg per lb, the record's
//   kPa per psi, full pi, 1 g = 386.0886 in/s^2.
// - An acceleration record ("MG") shows its landscape acceleration in g
//   (mg / 1000) and no displacement.
// - Zero divisors leave their element out or print "0"; nothing prints
//   "inf" or "nan".
// - The portrait record duration is rounded to seven significant digits, so
//   a difference that single precision leaves inexact prints as 3, not as
//   3.00000004196167.
// - An air plot scale of 128 prints the next halving in portrait
//   (0.07373 / 128 psi per division) and nothing in landscape.

#include "reports/Pages.h"
#include "reports/SummaryLayout.h"
#include "reports/TraceEngine.h"

#include <QString>

namespace marrowby {

// The blocks share their names with the shared blocks of reports::, which
// argument-dependent lookup finds too: call them as marrowby::Draw_...

// The service's layouts of the shared blocks.
reports::SummaryLayout serviceSummaryLayout();
const reports::TraceLayout &servicePortraitTraces();
const reports::TraceLayout &serviceLandscapeTraces();
reports::PulseRules servicePulseRules();

// The service's time-axis rules: seconds between labels (4 from 90 s, 3 from
// 60, 2 from 30, else 1); a label at the end of the record or on a whole
// multiple of the step, but none at 0 s from 8 s on; a short tick where
// t in "##.#0" ends in ".5".
int serviceLabelStep(double recordTime);
bool serviceTimeLabelAt(double t, double recordTime, double preTriggerTime);
bool serviceShortTick(double t);

// The summary blocks (the portrait one between 0.14 H and 0.28 H, the
// landscape one in the page start's tables). Portrait leaves regular 10
// black; landscape bold 10, not italic, black.
void Draw_Summary_Portrait(reports::ReportModule &module, double W, double H);
void Draw_Summary_Landscape(reports::ReportModule &module, double W, double H);

// The portrait traces with their title, time axis, marks, peak times and
// vector sum, then the pulses. Note is set empty. Leaves LineAttribute 3,
// LineStyle 0, LineColor 0 and the pulses' font (bold 12).
void Draw_Waves_Portrait(reports::ReportModule &module, double W, double H, QString &Note);
// The framed landscape traces with scales and record duration, the pulses
// behind them, marks, peak times and vector sum. Leaves 10, regular,
// LineAttribute 3, LineStyle 0.
void Draw_Waves_Landscape(reports::ReportModule &module, double W, double H);

// The pulses: portrait with the title "Calibration" right of the traces,
// landscape from X0 (twips) to 0.55 W inside the trace frame.
void Draw_CalPulse_Portrait(reports::ReportModule &module, double W, double H);
void Draw_CalPulse_Landscape(reports::ReportModule &module, double W, double H, double X0);

} // namespace marrowby

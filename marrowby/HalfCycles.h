#pragma once
// Half cycles in the sample arrays of the background event record, for the
// report pages. Lengths are counted in samples: a length c stands for
// Sample_Rate / (2 c) Hz. Both examine samples 1 to Sample_Rate x
// Record_Time (BackgroundEvent::measuredSamples).

#include "common/Peaks.h"

namespace marrowby {

// Half-cycle count at the absolute peak of each selected channel, and at
// the peak of the vector sum of R, T and V (counted on the channel largest
// there; ties go to V, then T). The vector sum scales the samples by the
// configured model (Settings_Cache.VXType): "VX300" by half scale, sample
// kind and gain, "VX200" by 4 / 512 x gain. It is 0 for a bar graph, for
// any other model and when the vector sum is 0 throughout; an unselected
// output is 0.
void Peak_And_Frequency(int &Half_R, int &Half_T, int &Half_V, int &Half_A, int &Half_VS, bool Do_R,
                        bool Do_T, bool Do_V, bool Do_A, bool Do_VS);

// Every half cycle of the selected channel (the last selected of R, T, V,
// A) with a peak of 4 counts or more, as (peak, length) in time order in
// Points[1..Point_Count]; with none, Points stays as passed. The report
// pages then pass the list to common::Select_Top_Points.
void Half_Cycle_Points(bool Use_R, bool Use_T, bool Use_V, bool Use_A, common::PointList &Points,
                       int &Point_Count);

} // namespace marrowby

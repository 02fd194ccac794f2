#pragma once
// The events the simulator program stores: a series of blasts whose peaks,
// frequencies, distances and charges vary as a site's do, every third event
// a bar graph with its true end.

#include "sim/Instrument.h"
#include "vxfile/fixture/Fixture.h"

namespace vxsim {

// A stamp moved on by whole seconds, across minutes, hours, days and months.
vxfile::fixture::Stamp later(vxfile::fixture::Stamp st, long seconds);

// Shapes waveform event n of the series (peaks, frequencies, distance, charge).
void shapeBlast(vxfile::fixture::WaveformSpec &w, int n);

// Event n of the series: every third a bar graph that ends its bars x
// interval after its start, the others blasts shaped by shapeBlast.
vxfile::fixture::Event seriesEvent(vxfile::fixture::Model model, int n);

// A one-second waveform event numbered n, recorded on 21-03-n at 14:07:00: the small
// events of the link cases.
vxfile::fixture::Event shortEvent(int n,
                                  vxfile::fixture::Model model = vxfile::fixture::Model::VX300);

// Stores events 1..count of the series and the log entry of their recording.
void addEvents(Instrument &in, int count);

} // namespace vxsim

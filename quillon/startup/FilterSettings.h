#pragma once
// The filter choice of the waveform filter window: the stored keys and the
// rules of Submit. The program-wide record the analysis windows and the
// report pages read lives with the event data's analysis state.

#include "common/AnalysisState.h"

#include <QString>

namespace startup {

using common::Filter_Settings;
using common::FilterSettingsRecord;
using common::NoLowerEdge;
using common::NoUpperEdge;

// Filter types, the index of the type options.
enum FilterType : int {
    LowPass = 0,
    HighPass = 1,
    BandPass = 2,
    FrenchWeighting = 3,
    AWeighting = 4
};

// Settings-store keys (application "Quillon", section "Startup") with their defaults.
QString storedFilterValue(
    const char *key); // FilterT "0", FilterA "0", FilterL "0", FilterH "0", FilterO "1"
bool storeFilterValue(const char *key, const QString &value);

// A cut-off text as its box leaves it: the whole number nearest to its leading
// number (halves to the even neighbour), "0" when it holds none.
QString roundedCutoffText(const QString &text);

// What the window holds when Submit is pressed.
struct FilterChoice {
    int type = LowPass;
    QString text1; // right cut-off box (low-pass cut-off, one band edge)
    QString text3; // left cut-off box (high-pass cut-off, the other band edge)
    bool advanced = false;
    QString orderText; // "1".."9" or "Infinity"
};

struct FilterSubmit {
    bool refused = false; // a cut-off of 0: "Zero (0) not allowed."
    QString text1, text3; // the boxes after Submit
    int low = 0, high = 0;
    double order = -1;
};

// Submit's steps on the values: the zero test (on the whole numbers the boxes
// stand for, so a cut-off that rounds to 0 is refused as well), the low-pass
// and high-pass edges, rounding, the order and the band-edge swap. The
// weighting types use no cut-off.
FilterSubmit submitFilter(const FilterChoice &choice);

} // namespace startup

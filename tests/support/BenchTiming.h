#pragma once
// Timing of a benchmark's rounds: the seconds one piece of work takes, and
// the median of a round's figures.

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double seconds(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

}  // namespace benchsupport

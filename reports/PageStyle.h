#pragma once
// What the portrait and landscape pages share in how they look: the air label
// of A-weighted data, the peak marks and the vector-sum colour, the text numbers
// both layouts print, and the bracketed text the centring rules measure.

#include "platform/draw/Color.h"
#include "texts/TextNumbers.h"

#include <QLatin1Char>
#include <QString>

namespace reports {

inline const QString AWeighting = QStringLiteral("A-Weighting");
inline constexpr double MarkSize = 50; // the peak marks' size, twips
inline constexpr draw::Color VectorSumGreen = draw::LimeGreen;
using texts::TextCalibration;
using texts::TextWaveformAnalysis;

// s between round brackets: the text every centring rule measures.
inline QString bracketed(const QString &s)
{
    return QLatin1Char('(') + s + QLatin1Char(')');
}

} // namespace reports

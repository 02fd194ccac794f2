#pragma once
// The detail panel's texts without the panel: every box, caption and colour
// that the waveform and the bar-graph details show for the event in memory,
// and the answer of the psi-to-dB calculator.

#include "platform/draw/ColorNumbers.h"

#include <QString>

#include <optional>

namespace browse {

constexpr draw::Color BlackColour = draw::vbBlack;
constexpr draw::Color RedColour = draw::vbRed;

struct DetailTexts {
    QString caption; // the window caption
    QString LText, TText, VText, AText;
    QString SampleRate;
    QString SeismicTrigger;
    std::optional<long> seismicTriggerColour; // unset: the colour stays as it is
    std::optional<QString> AcousticTrigger;   // unset: left to the bar drawing
    QString LastCal;
    QString Label6, Label8; // the captions beside SeismicTrigger and AcousticTrigger
};

// The panel of a waveform event ("0A", "0D"). An empty Velocity_Unit first
// becomes Units & "/s" in the event in memory.
DetailTexts waveformDetailTexts();
// The panel of a bar-graph event ("0B"), with the same Velocity_Unit default.
DetailTexts barDetailTexts();
// The panel of the event in memory by its type; empty texts for any other
// type.
DetailTexts detailTextsForEvent();

// The calculator's answer to an entry of the input box.
struct CalculatorAnswer {
    enum class Kind {
        Silent,  // empty entry or Cancel: nothing is shown
        Invalid, // not a number, zero or negative: `text` is the short message
        Result,  // `text` is the answer
    };
    Kind kind = Kind::Silent;
    QString text;
};
inline const QString CalculatorPrompt = QStringLiteral("Input psi to convert to dB");
CalculatorAnswer calculatorAnswer(const QString &entry);

} // namespace browse

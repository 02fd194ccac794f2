#pragma once
// Vx200Details: the texts of the VX200 detail panels for the event in
// memory and the settings, without the panels. The browser re-reads the
// event file before it asks; the analysis window shows the event as it is.

#include <QString>

#include <optional>

namespace browse::vx200 {

struct DetailPanel {
    QString caption;
    QString LText, TText, VText, AText;
    std::optional<QString> SampleRate; // unset: a rate other than 1024, 512, 256 keeps the old text
    QString SeismicTrigger, AcousticTrigger;
    QString LastCal;
    // The analysis window's own boxes.
    QString DD, Comments, MCharge, DBlast;
};

// The browser's panel: caption text 1004, the peaks, air, rate, triggers
// and calibration date.
DetailPanel browserDetails();

// The analysis window's panel: caption text 1057 and " # ", and also the
// record length, comments, charge weight and distance.
DetailPanel analysisDetails();

} // namespace browse::vx200

#pragma once
// FourierCsv: the spectrum export's files. The result file beside the event
// file holds a header describing the event (22 lines, 21 for a "0D" event
// without its seismic trigger) and one row per band position: frequency,
// then the Air, Radial, Vertical and Transverse magnitudes, each divided by
// its channel's band maximum and formatted "#.0000" (a flat channel reads
// ".0000"). The work folder gets FFT1.csv to FFT3.csv, the Radial,
// Transverse and Vertical columns one value a line.
//
// Every field is quoted, every line ends with CR LF, numbers carry the
// user's decimal separator. Every file is written whole under a temporary
// name and renamed; the rows come from the spectrum in memory, never from
// the temporary files read back.

#include "analysiscore/FourierCore.h"
#include "common/EventRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace analysiscore {

// The event as the header reads it.
struct SpectrumCsvEvent {
    common::EventHeader header;
    common::EventPeaks peaks;
    common::EventDetails details;
    double velFactor = 1;
};

// Header lines 1 .. 22 (1 .. 21 for "0D"), one field each.
QStringList spectrumCsvHeader(const SpectrumCsvEvent &event);

// A magnitude divided by its band maximum, "#.0000"; ".0000" for a maximum of 0.
QString normalisedMagnitude(double value, double peak);

// The whole result file: header and rows.
QByteArray spectrumCsvBytes(const QStringList &header, const Spectrum &spectrum);

// A temporary column file: channel (0 R, 1 T, 2 V) one normalised value a line.
QByteArray spectrumColumnBytes(const Spectrum &spectrum, int channel);

// The export's question: the text with one "?" after it, none added when
// it already ends in one.
QString exportQuestion(const QString &text);

struct SpectrumCsvOutcome {
    bool written = false;
    QString failedPath; // the file that could not be written
};

// The four export passes: the temporary files of channels R, T, V in the
// work folder, then the result file. progress(25 * pass) follows each pass.
// A failure stops the export and leaves no result file.
SpectrumCsvOutcome writeSpectrumCsv(const QString &resultPath, const QString &workFolder,
                                    const QStringList &header, const Spectrum &spectrum,
                                    const std::function<void(int)> &progress = {});

} // namespace analysiscore

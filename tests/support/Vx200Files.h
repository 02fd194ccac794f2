#pragma once
// Vx200Files: folders of small generated VX200 event files of every kind the
// VX200 browser lists, and the binary record (.ETC) beside the event text and
// packed record of vxfile/fixture/Vx200Fixture.h. Layouts: docs/formats.md,
// "VX200 files".

#include "vxfile/fixture/Vx200Fixture.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace vx200files {

namespace fx = vxfile::fixture;

// A binary record: the header fields and any number of samples per channel.
struct EtcEvent {
    int eventNumber = 42;
    std::string date = "07Feb22", time = "11:12:13", serial = "ETC-0001", calDate = "01Jan22";
    std::string units = "IN";
    int sampleRate = 1024, recordSeconds = 2;
    float peakR = 0.5f, peakT = 0.25f, peakV = 0.125f;
    float freqR = 10, freqT = 20, freqV = 30;
    float airPeak = 0.002f, airFreq = 4, airDb = 120;
    float seismicTrigger = 0.02f, airTrigger = -1; // negative: off
    float distance = 300, weight = 50;
    std::string company = "Quarry Co", location = "North Pit", operatorName = "A. Smith",
                notes = "ETC event", fifth = "";
    std::array<std::vector<int>, 4> samples; // R, T, V, A, equal lengths; signed 16-bit
    std::array<std::vector<int>, 4> pulse;   // up to 400 points each
};

fx::Bytes etcRecord(const EtcEvent &e);

// A burst event of the text fixture with its peaks on known samples:
// channel c holds `peak[c]` at sample `at[c]` (from 1), 0 elsewhere.
fx::Vx200Event spikeEvent(int recordSeconds, std::array<int, 4> peak, std::array<int, 4> at);

// Writes one file of each listed kind into `dir` and three that are not
// listed; returns the listed names in the order a case-blind sorted listing
// gives them.
//   A.VXB (packed), B.ETB (text), C.ETC (binary), EVENT0001 (text, no
//   extension), EPRVE7.dat (text); not listed: EVENT5.VXH, x.vxh, y.vxz.
QStringList writeEveryKind(const QString &dir);

// Writes `count` events into `dir`, cycling .VXB, .ETB and .ETC
// ("EV0001.VXB", "EV0002.ETB", "EV0003.ETC", ...); returns their names.
QStringList writeMany(const QString &dir, int count);

bool writeBytes(const QString &path, const fx::Bytes &bytes);
bool writeText(const QString &path, const std::string &text);

} // namespace vx200files

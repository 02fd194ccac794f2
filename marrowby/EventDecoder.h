#pragma once
// The background record decoder: the event block of the event just read
// (its summary fields are in Event_Record) into the record's sample arrays,
// through the one decode of the frames and bar-graph blocks
// (common/Vx300Decode.h).

#include "marrowby/BackgroundRecord.h"

#include <QByteArray>
#include <QString>

namespace marrowby {

// Decodes the event block of an event image (the reader read it once: a
// .VXC file itself, the service's temporary file of a .VXZ, the bytes of a
// .VXH file's hexadecimal text) that begins at byte offset eventAt (from 0:
// the marker's offset plus 696). Waveform ("0A") frames give
// samples and calibration points, a calibration-pulse event ("0D") its
// pulse (and its rate 100, time 1, no extra samples, Sample_Count the pulse
// frames), a bar graph ("0B") its interval records and Bar_Count; any other
// type decodes nothing. Nothing is written past the arrays. The bar-graph
// walk reports its progress to `progress` (the reader passes one for a hex
// text only).
void Read_VXC_VXZ(const QByteArray &image, qsizetype eventAt, const Progress &progress = {});

// The bytes a hexadecimal text spells, two digits a byte (either case); a
// pair that is not two digits gives 00, a trailing odd digit nothing.
QByteArray bytesOfHexText(const QString &text);

} // namespace marrowby

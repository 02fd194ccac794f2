#pragma once
// The background record decoder: the event block of the event just read
// (its summary fields are in Event_Record) into the record's sample arrays.

#include "marrowby/BackgroundEvent.h"

#include <QByteArray>
#include <QString>

namespace marrowby {

// Decodes the event block that begins at hex-character position Event_Start
// (from 1: the marker's position plus 1392). The image is chosen by the
// extension of Current_File: a .VXC file itself, the service's temporary
// file for a .VXZ, otherwise Receive_Buffer. Waveform ("0A") frames give
// samples and calibration points, a calibration-pulse event ("0D") its
// pulse (and its rate 100, time 1, no extra samples, Sample_Count the pulse
// frames), a bar graph ("0B") its interval records and Bar_Count; any other
// type decodes nothing. Nothing is written past the arrays. For a hex text
// the bar-graph walk reports its progress.
void Read_VXC_VXZ(qsizetype Event_Start, const Progress &progress = {});

// The same on an event image in memory, its event block at byte offset
// eventAt (from 0).
void decodeEventImage(const QByteArray &image, qsizetype eventAt, const Progress &progress = {});

// The bytes a hexadecimal text spells, two digits a byte (either case); a
// pair that is not two digits gives 00, a trailing odd digit nothing.
QByteArray bytesOfHexText(const QString &text);

} // namespace marrowby

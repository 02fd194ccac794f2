#pragma once
// What the service's three CSV writers share: the velocity label, a held
// value joined into a text or written as its kind, and the file write.

#include "marrowby/BackgroundEvent.h"

#include "common/CsvLines.h"
#include "platform/fs/Files.h"

#include <QString>

namespace marrowby::csv {

// " (in/s)" when Vel_Factor is 1, otherwise " (mm/s)"; " mg" for an
// acceleration event when allowMg.
QString velocityLabel(bool allowMg);
// A held value joined into a text: a number in its plain form.
QString joined(const HeldValue &value);
// A held value written with its kind: a number bare, a text (empty too) quoted.
void writeHeld(common::CsvLines &out, const HeldValue &value);
// S = Sample_Kind / Gain_Setting / 100 of the event in memory: the value
// that half scale stands for.
double countScale();
// The lines put in place at path under a temporary name; false when not.
// With a batch, they are staged in it and put in place at its commit.
bool writeInPlace(const QString &path, const common::CsvLines &lines,
                  platform::fs::FileBatch *batch = nullptr);

} // namespace marrowby::csv

/*
 * Helpers shared by the CSV writers; the label and scale read Event_Record and Vel_Factor, so
 * these must belong to the same event.
 */
#include "marrowby/CsvText.h"

#include "marrowby/CsvFiles.h"
#include "marrowby/Globals.h"

#include "platform/fs/Files.h"

namespace marrowby {

QString eventCsvName(const QString &eventFileName)
{
    // A name shorter than four characters is kept whole, as left does with a negative length.
    return eventFileName.left(eventFileName.size() - 4).toUpper() + QStringLiteral(".CSV");
}

namespace csv {

QString velocityLabel(bool allowMg)
{
    if (allowMg && Event_Record.Sample_Kind == AccelerationKind)
        return QStringLiteral(" mg");
    return Vel_Factor == 1 ? QStringLiteral(" (in/s)") : QStringLiteral(" (mm/s)");
}

QString joined(const HeldValue &value)
{
    return value.isNumber() ? common::plainNumberText(value.toNumber()) : value.toText();
}

void writeHeld(common::CsvLines &out, const HeldValue &value)
{
    if (value.isNumber())
        out.number(value.toNumber());
    else
        out.text(value.toText());
}

double countScale()
{
    // The cast keeps the fraction: 500 / 8 / 100 is 0.625.
    return double(Event_Record.Sample_Kind) / Event_Record.Gain_Setting / 100;
}

bool writeInPlace(const QString &path, const common::CsvLines &lines,
                  platform::fs::FileBatch *batch)
{
    // A true result with a batch means staged, not yet in place.
    return batch ? batch->write(path, lines.bytes())
                 : platform::fs::writeFileAtomic(path, lines.bytes());
}

} // namespace csv
} // namespace marrowby

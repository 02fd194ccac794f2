/*
 * Hands the event in memory to the text and CSV writers; the text block also gets the settings as
 * they are at each call and Current_File as its file name.
 */
#include "quillon/printing/EventWriters.h"

#include "quillon/printing/BarCsv.h"
#include "quillon/printing/EventTextReport.h"
#include "quillon/printing/WaveformCsv.h"

#include "common/EventRecord.h"

namespace printing {

void Build_Event_Text_Report(QString &listing)
{
    appendEventTextBlock(listing, TextReportOptions::current(), common::Current_File);
}

void Write_Waveform_CSV(QIODevice &out)
{
    writeWaveformCsv(out);
}

bool Write_Bar_CSV(QIODevice &out, const QString &choice)
{
    return writeBarCsv(out, choice);
}

} // namespace printing

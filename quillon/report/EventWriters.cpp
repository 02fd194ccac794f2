/*
 * Passes each writer call on to the layout code, adding for the text block the options and event
 * file current at the moment of the call.
 */
#include "quillon/report/EventWriters.h"

#include "quillon/report/BarCsv.h"
#include "quillon/report/EventTextReport.h"
#include "quillon/report/WaveformCsv.h"

#include "common/EventRecord.h"

namespace report {

void Build_Event_Text_Report(QString& listing)
{
    appendEventTextBlock(listing, TextReportOptions::current(), common::Current_File);
}

void Write_Waveform_CSV(QIODevice& out) { writeWaveformCsv(out); }

bool Write_Bar_CSV(QIODevice& out, const QString& choice) { return writeBarCsv(out, choice); }

}  // namespace report

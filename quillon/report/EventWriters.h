#pragma once
// The per-event text and CSV writers of the summary and the CSV export. They
// work on the event in memory:
//   Build_Event_Text_Report  appends the event's plain-text block
//                            (EventTextReport.h) to `listing`, which the
//                            caller puts into SLText of KRPExportSL once
//                            every event is in
//   Write_Waveform_CSV       writes the waveform event as CSV into `out`
//   Write_Bar_CSV            writes the bar-graph event as CSV into `out`;
//                            `choice` ("Summary" or "Detail") picks which of
//                            its two reports
// The output is the caller's open device; the caller closes it.
//
// The CSV layouts come with the CSV writers; until then those two write
// nothing and note each call, so the callers' choices can be seen
// (writerCalls()).

#include <QString>

#include <vector>

class QIODevice;

namespace report {

void Build_Event_Text_Report(QString& listing);
void Write_Waveform_CSV(QIODevice& out);
void Write_Bar_CSV(QIODevice& out, const QString& choice);

// One call of a writer: its name, the bar report's choice, the event file.
struct WriterCall {
    QString writer;  // "Write_Waveform_CSV", "Write_Bar_CSV"
    QString choice;
    QString eventFile;  // Current_File at the call
};
const std::vector<WriterCall>& writerCalls();
void clearWriterCalls();

}  // namespace report

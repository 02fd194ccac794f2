#pragma once
// The per-event text and CSV writers of the summary and the CSV export. They
// work on the event in memory:
//   Build_Event_Text_Report  appends the event's plain-text block
//                            (EventTextReport.h) to `listing`, which the
//                            caller puts into SLText of KRPExportSL once
//                            every event is in
//   Write_Waveform_CSV       writes the waveform event as CSV into `out`
//                            (WaveformCsv.h)
//   Write_Bar_CSV            writes the bar-graph event as CSV into `out`
//                            (BarCsv.h); `choice` ("Summary" or "Detail")
//                            picks which of its two reports; false when the
//                            event could not be exported
// The output is the caller's open device; the caller adds the closing lines
// and closes it.

#include <QString>

class QIODevice;

namespace printing {

void Build_Event_Text_Report(QString &listing);
void Write_Waveform_CSV(QIODevice &out);
[[nodiscard]] bool Write_Bar_CSV(QIODevice &out, const QString &choice);

} // namespace printing

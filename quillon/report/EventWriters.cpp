#include "quillon/report/EventWriters.h"

#include "quillon/report/EventTextReport.h"

#include "common/EventRecord.h"

namespace report {

namespace {

std::vector<WriterCall>& calls()
{
    static std::vector<WriterCall> list;
    return list;
}

void note(const char* writer, const QString& choice = {})
{
    calls().push_back({QString::fromLatin1(writer), choice, common::Current_File});
}

}  // namespace

void Build_Event_Text_Report(QString& listing)
{
    appendEventTextBlock(listing, TextReportOptions::current(), common::Current_File);
}

void Write_Waveform_CSV(QIODevice&) { note("Write_Waveform_CSV"); }

void Write_Bar_CSV(QIODevice&, const QString& choice) { note("Write_Bar_CSV", choice); }

const std::vector<WriterCall>& writerCalls() { return calls(); }

void clearWriterCalls() { calls().clear(); }

}  // namespace report

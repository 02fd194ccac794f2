/*
 * Loads the listed events one after another through the shared event globals, gathers their text
 * into one listing and hands it to the summary window. Each read replaces the event in memory, so
 * its details and report text are taken before the next file.
 */
#include "quillon/browse/ui/EventSummary.h"

#include "quillon/browse/ExportNames.h"
#include "quillon/printing/EventTextReport.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/KRPExportSL.h"

#include "common/EventRecord.h"

namespace browse {

void showEventSummary(const QStringList &eventFiles, const std::function<bool()> &readSummary)
{
    KRPExportSL &summary = Forms::KRPExportSL();
    summary.setMode(QStringLiteral("S"));
    QString listing = summaryStartLines();
    SummaryHeader header;
    for (const QString &file : eventFiles) {
        common::Current_File = file;
        common::Summary_Only = QStringLiteral("Yes");
        if (!readSummary()) {
            printing::appendUnreadableBlock(listing, file);
            // Skipping the rest keeps details left in memory by an earlier file from being taken
            // for this one.
            continue;
        }
        takeHeaderDetails(header, common::Event_Details);
        printing::Build_Event_Text_Report(listing);
    }
    listing += summaryEndLine();
    summary.Text1->setText(header.company);
    summary.Text2->setText(header.location);
    summary.Text3->setText(header.notes);
    summary.SLText->setPlainText(listing);
    summary.Show(ui::vbModeless);
}

} // namespace browse

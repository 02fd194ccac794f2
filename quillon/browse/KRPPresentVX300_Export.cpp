// KRPPresentVX300: the Options menu — the text summary of the marked
// events, one CSV file per marked event, and the transcription.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/ExportNames.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/browse/ui/EventSummary.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/KRPMultiUse.h"

#include "common/EventRecord.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/Twips.h"
#include "texts/Texts.h"

#include <QBuffer>
#include <QHash>

#include <optional>
#include <vector>

using texts::LoadResString;

namespace {

const QString No = QStringLiteral("No");

bool rowMarked(const ui::FlexGrid &grid, int row)
{
    return grid.TextMatrix(row, browse::ColMark) == QLatin1String("X");
}

std::vector<int> markedRows(const ui::FlexGrid &grid)
{
    std::vector<int> rows;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (rowMarked(grid, r))
            rows.push_back(r);
    return rows;
}

// With no row marked, the grid's current row gets the mark, and keeps it.
void markCurrentRowWhenNoneMarked(ui::FlexGrid &grid)
{
    const int current = grid.Row();
    if (markedRows(grid).empty() && current >= 1 && current <= common::Event_List_Count)
        grid.setTextMatrix(current, browse::ColMark, QStringLiteral("X"));
}

// Reads Current_File whole, samples included.
bool readWholeEvent()
{
    common::Summary_Only = No;
    return common::Read_VX300_Event() == common::ReadOk;
}

// The CSV of the event in memory: the writer's output and the closing lines;
// empty when the event could not be exported.
std::optional<QByteArray> csvOfEventInMemory(const QString &choice)
{
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    if (common::Event_Header.Event_Type == QLatin1String("0B")) {
        if (!printing::Write_Bar_CSV(csv, choice))
            return std::nullopt;
    } else {
        printing::Write_Waveform_CSV(csv);
    }
    csv.write(browse::csvClosingLines());
    return csv.data();
}

} // namespace

void KRPPresentVX300::connectExportCommands()
{
    connect(OPTCS, &QAction::triggered, this, [this] { OPTCS_Click(); });
    connect(OPTEDE, &QAction::triggered, this, [this] { OPTEDE_Click(); });
    connect(OPTSCRIBE, &QAction::triggered, this, [this] { OPTSCRIBE_Click(); });
}

void KRPPresentVX300::OPTCS_Click()
{
    markCurrentRowWhenNoneMarked(*KRPDataDetail);
    QStringList files;
    for (int r : markedRows(*KRPDataDetail))
        files << fileOfName(KRPDataDetail->TextMatrix(r, browse::ColFile));
    browse::showEventSummary(files, [] { return common::Read_VX300_Event() == common::ReadOk; });
}

void KRPPresentVX300::OPTEDE_Click()
{
    markCurrentRowWhenNoneMarked(*KRPDataDetail);
    QStringList kindLetters;
    for (int r : markedRows(*KRPDataDetail))
        kindLetters << KRPDataDetail->TextMatrix(r, browse::ColType);
    const browse::ExportKinds kinds = browse::exportKinds(kindLetters);
    if (!kinds.any()) {
        platform::dialogs::MsgBox(LoadResString(1352), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        return;
    }
    QString choice;
    if (kinds.bars) {
        choice = Forms::KRPMultiUse().askReportKind();
        if (choice == QLatin1String("Cancel"))
            return;
    }
    ExcelExport(choice);
}

// Every marked row is read once; a file that cannot be read, or whose CSV
// cannot be written, is skipped and named at the end. A CSV already there
// (the spectrum window's has the same name) is replaced only after a Yes to
// one question naming them all; No keeps them and writes the others. Each
// CSV is written whole under a temporary name, and the whole batch is made
// durable and renamed into place before the export reports.
void KRPPresentVX300::ExcelExport(const QString &choice)
{
    ui::FlexGrid &grid = *KRPDataDetail;
    browse::CsvNames names;
    QHash<int, QString> csvOfRow;
    for (int r : markedRows(grid))
        csvOfRow.insert(r, fileOfName(names.take(grid.TextMatrix(r, browse::ColFile))));
    QStringList csvs;
    for (int r : markedRows(grid))
        csvs << csvOfRow.value(r);
    const QStringList existing = browse::existingFiles(csvs);
    const bool keepExisting =
        !existing.isEmpty() &&
        platform::dialogs::MsgBox(browse::replaceFilesQuestion(existing),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes;
    platform::fs::FileBatch batch;
    QHash<QString, QString> eventOfCsv;
    QStringList skipped;
    for (int r = 1; r <= common::Event_List_Count; ++r) {
        if (const QString csv = csvOfRow.value(r);
            !csv.isEmpty() && !(keepExisting && existing.contains(csv))) {
            const QString name = grid.TextMatrix(r, browse::ColFile);
            common::Current_File = fileOfName(name);
            std::optional<QByteArray> bytes;
            if (readWholeEvent() && (bytes = csvOfEventInMemory(choice)) &&
                batch.write(csv, *bytes))
                eventOfCsv.insert(csv, name);
            else
                skipped << name;
        }
        grid.setTextMatrix(r, browse::ColMark, QString());
    }
    for (const QString &csv : batch.commit())
        skipped << eventOfCsv.take(csv);
    const qsizetype written = eventOfCsv.size();

    if (written > 0) {
        Text1->setText(LoadResString(1233) + QStringLiteral(": ") + lstfolders->Path());
        const double gridLeft = ui::toTwipsX(grid.x()), gridTop = ui::toTwipsY(grid.y());
        const double gridWidth = ui::toTwipsX(grid.width()),
                     gridHeight = ui::toTwipsY(grid.height());
        const double noticeWidth = ui::toTwipsX(Text1->width()),
                     noticeHeight = ui::toTwipsY(Text1->height());
        browse::placeTwips(Text1, {gridLeft + gridWidth / 2 - noticeWidth / 2,
                                   gridTop + gridHeight / 2, noticeWidth, noticeHeight});
        Text1->raise();
        Text1->show();
        // The notice goes at the user's next key or click in the window, or
        // when the pointer passes over it.
        ui::onNextInput(Text1, [this] { Text1->hide(); });
    }
    if (!skipped.isEmpty())
        platform::dialogs::MsgBox(browse::skippedFilesMessage(skipped), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
}

void KRPPresentVX300::OPTSCRIBE_Click()
{
    Forms::KRPMultiUse().showInMode(QStringLiteral("Transcribe"));
}

#pragma once
// The rules of the Options menu's summary and CSV export that need no
// window: the CSV file name of each event, made unique within one export,
// the lines every CSV ends with, the summary listing's first and last lines,
// its header boxes, which writers the marked rows need, and the report of
// the files an export skipped.

#include "common/EventRecord.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace browse {

// The CSV file name of an event file: only its final extension is replaced
// by ".CSV" ("00012.VXZ" -> "00012.CSV", "site.a.VXZ" -> "site.a.CSV"); a
// name without an extension gets ".CSV" added.
QString csvNameOf(const QString &eventFileName);

// The CSV names given out by one export. A name given out before in the same
// export gets "(1)", "(2)", ... before ".CSV" (00012.VXZ, then 00012.VXC:
// 00012.CSV, then 00012(1).CSV); a name that already ends in "(n)" gets the
// next number. Files on disk are not looked at: a CSV left by an earlier
// export is replaced.
class CsvNames {
public:
    QString take(const QString &eventFileName);

private:
    QSet<QString> taken_;
};

// The two lines every CSV ends with, in the writers' quoted form: a quoted
// blank and the quoted "end of data" (text 1438), each ended by CR LF; one
// byte per character, as the writers write their texts.
QByteArray csvClosingLines();

// The summary listing begins "** Start of Summary **" and an empty line, and
// ends "** End of Summary **" (texts 1229 and 1230).
QString summaryStartLines();
QString summaryEndLine();

// The summary window's header boxes: company, location and notes.
struct SummaryHeader {
    QString company, location, notes;
    bool isEmpty() const { return company.isEmpty() && location.isEmpty() && notes.isEmpty(); }
};

// The header after one more summarised event: while all three boxes are
// still empty, an event with any of company, location or notes supplies all
// three, its notes with every CR LF removed; later events change nothing.
void takeHeaderDetails(SummaryHeader &header, const common::EventDetails &details);

// Which writers the marked rows need, from their kind letters (column 1):
// "B" the bar-graph writer, "W" the waveform writer; "P" neither.
struct ExportKinds {
    bool bars = false;
    bool waves = false;
    bool any() const { return bars || waves; }
};
ExportKinds exportKinds(const QStringList &kindLetters);

// The message of the files an export could not write: text 1510, then the
// names, one a line.
QString skippedFilesMessage(const QStringList &eventFileNames);

// The paths that name a file already there, which an export replaces only
// after a Yes to replaceFilesQuestion (the spectrum window's CSV has the
// same name as the export's).
QStringList existingFiles(const QStringList &paths);
// For one file the spectrum window's own question, text 1592 with its path;
// for several text 1600, then the paths, one a line.
QString replaceFilesQuestion(const QStringList &existing);

} // namespace browse

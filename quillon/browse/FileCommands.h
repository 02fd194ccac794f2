#pragma once
// The event file commands' rules that need no window: the marks and the
// selection mode, the file name rule of rename and new folder, the rename
// itself, the delete with its questions and reports, and the message that
// mails an event to service. Messages go through the dialogs; the windows
// only gather the files from their grids and refresh their lists.

#include "platform/shell/MailComposer.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace browse {

// ---- Marks and the selection mode ------------------------------------------

inline const QString OneEvent = QStringLiteral("SS");     // act on Current_File
inline const QString MarkedEvents = QStringLiteral("SM"); // act on the marked rows

// A row is marked when its mark cell reads exactly "X".
bool isMarked(const QString &markCell);

// A browser's event grid as the file commands read it: rows 1 to `rows`,
// the mark cell and the file-name cell of a row, and the folder listed.
struct GridFiles {
    QString folder;
    int rows = 0;
    std::function<QString(int row)> mark;
    std::function<QString(int row)> name;
};

// The grid of either browser: marks in column 0, names in `nameColumn`.
template <class Grid>
GridFiles gridFiles(const Grid &grid, int nameColumn, const QString &folder, int rows)
{
    return {folder, rows, [&grid](int r) { return grid.TextMatrix(r, 0); },
            [&grid, nameColumn](int r) { return grid.TextMatrix(r, nameColumn); }};
}

// The number of marked rows, counted no further than `limit`.
int countMarked(const GridFiles &grid, int limit);
// The names of the marked rows, top to bottom.
QStringList markedNames(const GridFiles &grid);

// Opening a "Change Event File" menu: more than one marked row acts on the
// marks, otherwise on the one event; the details and delete items say so.
struct SelectionChoice {
    QString mode;
    int detailsCaption; // text number of the details item
    int deleteCaption;  // text number of the delete item
};
SelectionChoice selectionChoice(int markedRows);

// ---- Names ------------------------------------------------------------------

// A typed name that stays one entry of the folder it is created or renamed
// in: not empty, no "/" or "\", no "..", no control characters, and not
// beginning with a dot (a hidden entry the lists would leave out).
bool isSingleNameComponent(const QString &name);

// The base name a rename answer gives (its part before the first dot), or
// nullopt when the answer is not one name component.
std::optional<QString> renameBaseName(const QString &answer);

// The new path of a renamed event file: the folder, the base name and the
// old file's extension (its last three characters).
QString renameTarget(const QString &folder, const QString &currentFile, const QString &baseName);

// Asks for the new name of `currentFile` and renames it within `folder`;
// a refused name, a name already taken and a failed rename are reported.
// True when the file was renamed; an empty answer or Cancel does nothing.
bool renameEventFile(const QString &currentFile, const QString &folder);

// ---- Delete -----------------------------------------------------------------

// Where the delete was asked for: the popup over the VX300 or the VX200
// browser, or the VX300 browser's own menu. They differ only in the titles
// of the questions and in the reports.
enum class DeleteVariant { PopupVX300, PopupVX200, Browser };

struct DeleteQuestion {
    QString text;
    QString title;
};
// The two Yes/No questions of a delete in `mode` of `currentFile`.
std::array<DeleteQuestion, 2> deleteQuestions(DeleteVariant variant, const QString &mode,
                                              const QString &currentFile);

struct DeleteReport {
    QString text;
    QString title; // empty: the program's name
};
// The closing report once `deleted` of `attempted` files went. A file that
// stayed has been reported already; the one event then gets no report, the
// marked events the count.
std::optional<DeleteReport> deleteReport(DeleteVariant variant, const QString &mode, int deleted,
                                         int attempted);

// The message of a file that cannot be deleted.
QString lockedOutText(const QString &path);

struct DeleteOutcome {
    bool confirmed = false; // both questions answered Yes
    int deleted = 0;
    int attempted = 0;
};
// The delete of one event (`currentFile`, mode "SS") or of the marked rows of
// `grid` ("SM"): the two questions, then each file tested with Can_Open_File
// (so a read-only file goes) and removed; a file that stays is reported and
// the others go on; then the report. Another mode does nothing.
DeleteOutcome deleteEventFiles(DeleteVariant variant, const QString &mode,
                               const QString &currentFile, const GridFiles &grid);

// ---- Mail to service ----------------------------------------------------------

inline const QString ServiceMailSubject = QStringLiteral("Please investigate the attached event");
QString serviceMailBody(const QString &eventFile, const QString &notes);
// The message of `eventFile` with the user's notes, to the recipient of the
// settings ServiceName and ServiceAddress.
platform::shell::MailMessage serviceMail(const QString &eventFile, const QString &notes);

} // namespace browse

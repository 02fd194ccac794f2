/*
 * Carries out the rename and delete commands on event files, including their dialogs, and composes
 * the mail to service. The mode text from selectionChoice decides whether a delete works on the
 * current file or on the marked rows of the grid. A delete asks two questions, tries each file in
 * turn and then reports the totals. A rename checks the typed name before it touches the disk. The
 * grid is only read here, so refreshing it after a change is left to the caller.
 */
#include "quillon/browse/FileCommands.h"

#include "common/EventRecord.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileCheck.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "texts/Texts.h"

#include <QFile>

using texts::LoadResString;

namespace browse {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// What tells the three deletes apart: text numbers, 0 for the default title.
struct DeleteTexts {
    int firstTitleOne;    // first question, one event
    int firstTitleMarked; // first question, marked events
    int reportTitleOne;   // "Deleted", one event
    int reportMarked;     // the report of the marked events
};

DeleteTexts textsOf(DeleteVariant variant)
{
    switch (variant) {
    case DeleteVariant::PopupVX300:
        return {1224, 1335, 1330, 1337};
    case DeleteVariant::PopupVX200:
        return {1335, 1334, 0, 1336};
    case DeleteVariant::Browser:
        break;
    }
    // Shared by the Browser variant and any value the switch does not name.
    return {1335, 1335, 1330, 1337};
}

QString textOrDefault(int number)
{
    // An empty title stands for the default one, which is how a 0 in DeleteTexts reaches the
    // message box.
    return number ? LoadResString(number) : QString();
}

void error(int text, int title)
{
    platform::dialogs::MsgBox(LoadResString(text), platform::dialogs::vbOKOnly,
                              LoadResString(title));
}

// Tests and removes one file; a file that stays is reported.
bool deleteOne(const QString &path)
{
    // Shared state: after a run over several files this names the last one tried, whether or not
    // it was removed.
    common::Current_File = path;
    if (!platform::fs::Can_Open_File(path))
        return false; // reported by the test
    // The file is deleted outright, not moved to a recycle bin. Each way of failing shows its own
    // message, so callers only need to count.
    if (QFile::remove(path))
        return true;
    platform::dialogs::MsgBox(lockedOutText(path));
    return false;
}

} // namespace

// ---- Marks and the selection mode ------------------------------------------

bool isMarked(const QString &markCell)
{
    return markCell == QLatin1String("X");
}

int countMarked(const GridFiles &grid, int limit)
{
    int count = 0;
    // Rows count from 1. Counting stops at the limit, so a caller that only needs to tell one from
    // several can pass 2 and skip the rest of a long grid.
    for (int r = 1; r <= grid.rows && count < limit; ++r)
        if (isMarked(grid.mark(r)))
            ++count;
    return count;
}

QStringList markedNames(const GridFiles &grid)
{
    QStringList names;
    for (int r = 1; r <= grid.rows; ++r)
        if (isMarked(grid.mark(r)))
            names << grid.name(r);
    return names;
}

SelectionChoice selectionChoice(int markedRows)
{
    // No marked row is treated like one: both select the single-event mode.
    if (markedRows > 1)
        return {MarkedEvents, 1016, 1018};
    return {OneEvent, 1015, 1017};
}

// ---- Names ------------------------------------------------------------------

bool isSingleNameComponent(const QString &name)
{
    // The name is later joined to a folder, so a separator or ".." could make the path lead
    // elsewhere. Refusing a leading dot also guarantees renameBaseName a non-empty part before the
    // first dot.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> renameBaseName(const QString &answer)
{
    if (!isSingleNameComponent(answer))
        return std::nullopt;
    // Everything from the first dot on is dropped, so "site.a.VXZ" gives "site"; the extension
    // comes from the current file in renameTarget.
    return answer.section(QLatin1Char('.'), 0, 0); // not empty: the name begins with no dot
}

QString renameTarget(const QString &folder, const QString &currentFile, const QString &baseName)
{
    // Assumes a three-letter extension: "00012.VXZ" renamed to "site" becomes "site.VXZ", so the
    // event keeps its file type.
    return platform::fs::Paths::join(folder, baseName + QLatin1Char('.') + currentFile.right(3));
}

bool renameEventFile(const QString &currentFile, const QString &folder)
{
    const QString answer = platform::dialogs::InputBox(LoadResString(1471), LoadResString(1224));
    // An empty answer, which cancelling also gives, ends the command without a message.
    if (answer.isEmpty())
        return false;
    const std::optional<QString> base = renameBaseName(answer);
    if (!base) {
        error(1285, 1263);
        return false;
    }
    const QString target = renameTarget(folder, currentFile, *base);
    // Checked first so that a name already in use gets its own message. Typing the file's present
    // name ends here as well.
    if (QFile::exists(target)) {
        error(1511, 1263);
        return false;
    }
    // QFile::rename refuses a target that appeared meanwhile as well.
    if (!QFile::rename(currentFile, target)) {
        // Looks again to choose the message: a target that appeared since the first check is
        // reported as taken, anything else as a failed rename.
        error(QFile::exists(target) ? 1511 : 1512, 1263);
        return false;
    }
    return true;
}

// ---- Delete -----------------------------------------------------------------

std::array<DeleteQuestion, 2> deleteQuestions(DeleteVariant variant, const QString &mode,
                                              const QString &currentFile)
{
    const DeleteTexts t = textsOf(variant);
    const QString sure = LoadResString(1334), really = LoadResString(1335),
                  last = LoadResString(1338);
    if (mode == MarkedEvents)
        return {{{sure, LoadResString(t.firstTitleMarked)}, {really, last}}};
    // Only the single-event form names the file in its second question; the marked form leaves the
    // title to tell the user that several are meant.
    return {
        {{sure, LoadResString(t.firstTitleOne)}, {really + QLatin1Char(' ') + currentFile, last}}};
}

std::optional<DeleteReport> deleteReport(DeleteVariant variant, const QString &mode, int deleted,
                                         int attempted)
{
    const DeleteTexts t = textsOf(variant);
    if (deleted < attempted) {
        // A single file that stayed has already been reported by deleteOne or its test, so a
        // second message is left out. For marked events the totals are still worth showing: 2 of 3
        // deleted ends in ": 2 / 3".
        if (mode != MarkedEvents)
            return std::nullopt;
        return DeleteReport{LoadResString(1336) + QStringLiteral(": ") + QString::number(deleted) +
                                QStringLiteral(" / ") + QString::number(attempted),
                            QString()};
    }
    if (mode == MarkedEvents)
        return DeleteReport{LoadResString(t.reportMarked), QString()};
    return DeleteReport{LoadResString(1336), textOrDefault(t.reportTitleOne)};
}

QString lockedOutText(const QString &path)
{
    return QStringLiteral("The file ---> ") + path +
           QStringLiteral(" is locked out. PLEASE CONTACT SERVICE.");
}

DeleteOutcome deleteEventFiles(DeleteVariant variant, const QString &mode,
                               const QString &currentFile, const GridFiles &grid)
{
    DeleteOutcome outcome;
    // An unknown mode does nothing and leaves confirmed false, the same result as a refused
    // question.
    if (mode != OneEvent && mode != MarkedEvents)
        return outcome;
    // Both questions need a Yes; any other answer stops before a file is touched.
    for (const DeleteQuestion &q : deleteQuestions(variant, mode, currentFile))
        if (platform::dialogs::MsgBox(q.text, platform::dialogs::vbYesNo, q.title) !=
            platform::dialogs::vbYes)
            return outcome;
    outcome.confirmed = true;
    QStringList files{currentFile};
    if (mode == MarkedEvents) {
        // In marked mode the current file is deleted only if its own row is marked.
        files.clear();
        for (const QString &name : markedNames(grid))
            files << platform::fs::Paths::join(grid.folder, name);
    }
    // A failure does not stop the loop; the remaining files are still tried, and the difference
    // between attempted and deleted shapes the report.
    for (const QString &path : files) {
        ++outcome.attempted;
        if (deleteOne(path))
            ++outcome.deleted;
    }
    if (const auto report = deleteReport(variant, mode, outcome.deleted, outcome.attempted))
        platform::dialogs::MsgBox(report->text, platform::dialogs::vbOKOnly, report->title);
    return outcome;
}

// ---- Mail to service ----------------------------------------------------------

QString serviceMailBody(const QString &eventFile, const QString &notes)
{
    return QStringLiteral("Attached file: ") + eventFile + CrLf + CrLf +
           QStringLiteral("Additional Notes:") + CrLf + CrLf + notes;
}

// Only builds the message; sending it is up to the caller. The recipient is read from the settings
// each time, and the body names the same path that is attached.
platform::shell::MailMessage serviceMail(const QString &eventFile, const QString &notes)
{
    const QString app = QStringLiteral("Quillon"), section = QStringLiteral("Startup");
    platform::shell::MailMessage m;
    m.recipientName = platform::settings::GetSetting(app, section, QStringLiteral("ServiceName"));
    m.recipientAddress =
        platform::settings::GetSetting(app, section, QStringLiteral("ServiceAddress"));
    m.subject = ServiceMailSubject;
    m.body = serviceMailBody(eventFile, notes);
    m.attachment = eventFile;
    return m;
}

} // namespace browse

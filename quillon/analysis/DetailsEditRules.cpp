/*
 * Supplies the captions, shown numbers and question numbers of the event-details editor, and
 * writes the edited details into event files. The units setting and the selection mode choose
 * among the texts. For a write, writerFor picks the route by extension; the hex route makes a
 * backup copy and then ends in writeLibraryDetails, which points the shared common::Current_File
 * at the target during the library call. Both routes return a WriteResult, the form failureReport
 * takes its list in.
 */
#include "quillon/analysis/DetailsEditRules.h"

#include "common/EventRecord.h"
#include "common/Units.h"
#include "platform/fs/FileCheck.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <algorithm>

namespace analysis {

namespace {

using texts::LoadResString;

bool isImperial(const QString &units)
{
    return units == QLatin1String("IN");
}

// The base name of a path in either spelling of the separator.
QString baseName(const QString &path)
{
    // lastIndexOf gives -1 for a separator that is absent, so a bare name has cut = -1 and mid(0)
    // returns it whole.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString reason(const WriteResult &r)
{
    switch (r.failure) {
    case WriteFailure::Locked:
        return LoadResString(1517);
    case WriteFailure::Backup:
        return LoadResString(1518);
    // The one failure that carries a library result, so its code follows the text.
    case WriteFailure::Refused:
        return LoadResString(1519) + QLatin1Char(' ') + QString::number(r.code);
    case WriteFailure::None:
        break;
    }
    return QString();
}

} // namespace

EditorCaptions editorCaptions(const QString &selectionMode, const QString &currentFile)
{
    EditorCaptions c;
    c.window = selectionMode == QLatin1String(MarkedEventsMode)
                   ? LoadResString(1016)
                   : LoadResString(1015) + QStringLiteral(" -----> ") + currentFile;
    const std::array<int, 6> labels{1136, 1137, 1138, 1139, 1056, 1129};
    for (std::size_t i = 0; i < labels.size(); ++i)
        c.labels[i] = LoadResString(labels[i]);
    c.submit = LoadResString(1105);
    c.pleaseWait = LoadResString(1261);
    return c;
}

UnitLabels unitLabels(const QString &units)
{
    if (isImperial(units))
        return {QStringLiteral("feet"), QStringLiteral("lbs.")};
    return {QStringLiteral("meters"), QStringLiteral("kilograms")};
}

QString shownDetailNumber(const QString &stored, EditedValue which, const QString &units)
{
    if (isImperial(units))
        return stored;
    // A stored distance of "100" feet becomes 100 x 0.3048 = 30.48 and is shown as "30".
    const double factor =
        which == EditedValue::Distance ? common::MetresPerFoot : common::KgPerPound;
    return vb::FormatShown(vb::Val(stored) * factor, QStringLiteral("#####"));
}

QString numberToWrite(const QString &box, const QString &loaded, EditedValue which,
                      const QString &units)
{
    // Both forms are compared because leaving the box can rewrite its text without the user having
    // changed the value.
    if (box == loaded || box == textOnLeaving(loaded, which, units))
        return QString();
    return box;
}

QString joinedNotes(const QString &notes)
{
    QString joined = notes;
    joined.remove(QStringLiteral("\r\n"));
    joined.remove(QLatin1Char('\n'));
    joined.remove(QLatin1Char('\r'));
    return joined;
}

Question confirmQuestion(const QString &selectionMode)
{
    return {1358, selectionMode == QLatin1String(MarkedEventsMode) ? 1360 : 1224};
}

Question finalQuestion(const QString &selectionMode)
{
    return {selectionMode == QLatin1String(MarkedEventsMode) ? 1361 : 1359, 1338};
}

DetailsWriter writerFor(const QString &path)
{
    // A path shorter than four characters comes back whole from right(4), matches no extension and
    // gets None.
    const QString ext = path.right(4).toUpper();
    if (ext == QLatin1String(".VXH"))
        return DetailsWriter::Hex;
    if (ext == QLatin1String(".VXC") || ext == QLatin1String(".VXZ") ||
        ext == QLatin1String(".VX4"))
        return DetailsWriter::Library;
    return DetailsWriter::None;
}

QString markedFilePath(const QString &folder, const QString &fileName)
{
    return platform::fs::Paths::join(folder, fileName);
}

WriteResult writeLibraryDetails(const QString &path, const common::EditorDetails &details)
{
    // Write_Event_Details is given no path, so the target goes in through the global; the old
    // value is put back before the result is examined, so a refusal restores it too.
    const QString keep = common::Current_File;
    common::Current_File = path;
    const int code = common::Write_Event_Details(false, details);
    common::Current_File = keep;
    if (code != 0)
        return {path, WriteFailure::Refused, code};
    return {path};
}

WriteResult writeHexDetails(const QString &path, const common::EditorDetails &details,
                            const QString &tempFolder)
{
    const QString backup = platform::fs::Paths::join(tempFolder, baseName(path));
    // Both checks come before the copy, so a Locked result means nothing has been copied or
    // written.
    if (!platform::fs::Can_Open_File(backup) || !platform::fs::Can_Open_File(path))
        return {path, WriteFailure::Locked};
    // The copy must precede the write, or it would hold the edited details; if it fails, the file
    // is left unwritten.
    if (!platform::fs::copyFile(platform::fs::Paths::fromWindows(path), backup, true))
        return {path, WriteFailure::Backup};
    return writeLibraryDetails(path, details);
}

QString failureReport(const std::vector<WriteResult> &failed)
{
    QString text = LoadResString(1516);
    for (const WriteResult &r : failed)
        text += QLatin1Char('\n') + r.path + QStringLiteral(" -----> ") + reason(r);
    return text;
}

} // namespace analysis

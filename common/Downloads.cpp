/*
 * Turns the instrument reply in Receive_Buffer into an event file. The reply goes to VANTAIN.TMP,
 * the library converts that into VANTAOUT.TMP, and a flat file made from the latter yields the
 * event's number, distance and weight for checking and naming. Only then is the result copied
 * under a free name into the target folder. The scratch names are fixed and shared, so one
 * conversion must be finished with before the next begins. Details are written through the library
 * into the file that Current_File names.
 */
#include "common/Downloads.h"

#include "common/DownloadLog.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "common/Vx300Reader.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/vexal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace common {

namespace {

using platform::fs::Paths;

QString work(const char *name)
{
    return Paths::join(Paths::workFolder(), QString::fromLatin1(name));
}
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeLine(const QString &path, const QString &line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::fs::writeFileOwnerOnly(path, line.toLatin1() + "\r\n");
}

// Saves under `fileName` made unique in `folder` through `save`, which never
// replaces a file: a name taken meanwhile gets the next free one. The path
// saved, or empty.
QString saveUnique(const QString &folder, const QString &fileName,
                   const std::function<bool(const QString &)> &save)
{
    QDir().mkpath(folder);
    QString path = Paths::join(folder, uniqueFileName(folder, fileName));
    for (int tries = 0; !save(path); ++tries) {
        // A failed save is retried only when the name now exists, meaning it was taken after the
        // check. If nothing is there, the write itself failed and another name would not help. At
        // most four saves are tried.
        if (tries == 3 || !QFileInfo::exists(path))
            return QString();
        path = Paths::join(folder, uniqueFileName(folder, QFileInfo(path).fileName()));
    }
    return path;
}

// Library conversion of VANTAIN.TMP into VANTAOUT.TMP; 17 when it reports
// success but left no file.
int convertReply()
{
    const QString out = work("VANTAOUT.TMP");
    vexal_ClearStructures();
    int r =
        vexal_ProcessDownloads(native(work("VANTAIN.TMP")).constData(), native(out).constData());
    vexal_ClearStructures();
    if (r == 0 && !QFileInfo::exists(out))
        r = 17;
    return r;
}

// Number of a flat file's event (summary byte 688), and its stored distance
// and weight in hundredths; false when the file holds no summary.
bool flatFacts(const QString &path, int &eventNumber, double &distance, double &weight)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(qint64(vxfile::FlatEventAt));
    // The file must reach at least to the start of the event data, so that the summary fields read
    // below lie inside the bytes held.
    if (b.size() < qsizetype(vxfile::FlatEventAt))
        return false;
    const platform::bytes::ByteReader summary =
        platform::bytes::byteReader(b).from(vxfile::HeaderSize);
    if (summary.at(vxfile::summary::Marker).be32() != vxfile::SummaryMarkerWord)
        return false;
    eventNumber = summary.at(vxfile::summary::EventNumber).be16();
    distance = summary.at(vxfile::summary::Distance).be32();
    weight = summary.at(vxfile::summary::Weight).be32();
    return true;
}

// Has the library turn VANTAOUT.TMP into the flat file and reads the
// event's number, distance and weight from it: the library's result, 17
// when the flat file holds no summary.
int readConvertedFacts(int &number, double &distance, double &weight)
{
    const QString flat = flatTempPath();
    int r = vexal_ReadVexalCreateTmp(native(work("VANTAOUT.TMP")).constData(),
                                     native(flat).constData());
    vexal_ClearStructures();
    if (r == 0 && !flatFacts(flat, number, distance, weight))
        r = 17;
    return r;
}

// Converts a typed figure into hundredths of the file's unit: "12.5" with factor 1 gives 1250.
// Text that is no number, a negative value and one above 4.0e9 give -1, which Write_Event_Details
// treats as no new value.
long hundredths(const QString &text, double factor)
{
    if (!vb::IsNumeric(text))
        return -1;
    const double v = vb::Val(text) * factor * 100;
    if (!(v >= 0) || v > 4.0e9)
        return -1;
    return long(std::nearbyint(v)); // half to even
}

// Takes out CR LF pairs without putting a blank in their place, so a text of two lines becomes
// one: "A", CR LF, "B" gives "AB".
QString clean(const QString &s)
{
    QString t = s;
    t.remove(QStringLiteral("\r\n"));
    return t;
}

} // namespace

QString uniqueFileName(const QString &folder, const QString &fileName,
                       Qt::CaseSensitivity letterCase)
{
    const QDir dir(Paths::fromWindows(folder));
    // The folder is listed once, and only for the comparison that ignores case; otherwise each
    // candidate is looked up on disk. Hidden and system entries are listed too, since they also
    // occupy a name.
    const QStringList entries =
        letterCase == Qt::CaseSensitive
            ? QStringList()
            : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const auto taken = [&](const QString &name) {
        return letterCase == Qt::CaseSensitive ? dir.exists(name)
                                               : entries.contains(name, Qt::CaseInsensitive);
    };
    if (!taken(fileName))
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot);
    QString stem = dot < 0 ? fileName : fileName.left(dot);
    static const QRegularExpression numbered(QStringLiteral("\\((\\d+)\\)$"));
    long long n = 0;
    const auto m = numbered.match(stem);
    // A number already in the name is continued, not nested: "00012(3).VXZ" leaves the stem
    // "00012" with n = 3, so "00012(4).VXZ" is tried first. Without a number the count starts at
    // "(1)". This also lets saveUnique go on from the name that was just taken.
    if (m.hasMatch()) {
        n = m.captured(1).toLongLong();
        stem.chop(m.capturedLength());
    }
    QString candidate;
    do {
        candidate = stem + QLatin1Char('(') + QString::number(++n) + QLatin1Char(')') + ext;
    } while (taken(candidate));
    return candidate;
}

void Process_Raw_Reply(bool &Done, qsizetype demPosition)
{
    // The position is 1-based, so 5 starts at index 4; zero or less is raised to 1 and takes the
    // whole buffer.
    const QString reply = Receive_Buffer.mid(std::max<qsizetype>(demPosition, 1) - 1);
    if (!writeLine(work("VANTAIN.TMP"), reply.left(std::max<qsizetype>(reply.size() - 1, 0))))
        return;
    if (convertReply() == 0)
        Done = true;
}

void removeScratchFiles()
{
    for (const QString &path : {work("VANTAIN.TMP"), work("VANTAOUT.TMP"), flatTempPath()})
        QFile::remove(path);
}

bool isSafeNamePart(const QString &part)
{
    // Two dots together are refused anywhere in the part, even in "a..b". An empty part passes,
    // which Process_Downloaded_Events needs when no file code is used.
    if (part.contains(QLatin1String("..")))
        return false;
    for (const QChar c : part)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Makes the flat file again from VANTAOUT.TMP, so it must be called after a conversion and before
// removeScratchFiles.
int convertedEventNumber()
{
    int number = -1;
    double distance = 0, weight = 0;
    return readConvertedFacts(number, distance, weight) == 0 ? number : -1;
}

// Each way out appends exactly one log line: code 8 for an unsafe file code or a failed write or
// save, the conversion's own code, or 0 with the path.
bool Process_Downloaded_Events(int, const QString &code, const DownloadTarget &target)
{
    const QString fileCode = target.useFileCodes ? target.fileCode.trimmed() : QString();
    if (!isSafeNamePart(fileCode)) {
        appendDownloadResult(8, target.gridEventNumber);
        return false;
    }
    int result = writeLine(work("VANTAIN.TMP"), Receive_Buffer) ? convertReply() : 8;
    int number = 0;
    double distance = 0, weight = 0;
    if (result == 0) {
        result = readConvertedFacts(number, distance, weight);
        // Only the row's own event is stored under it.
        if (result == 0 && number != target.gridEventNumber.toInt())
            result = WrongEventResult;
    }
    if (result != 0) {
        appendDownloadResult(result, target.gridEventNumber);
        return false;
    }
    // The summary holds hundredths, so 12300 becomes "123". These texts are set before the file is
    // stored, whether or not headers are used.
    Event_Details.Blast_Distance = vb::Format(distance * 0.01, QStringLiteral("####0"));
    Event_Details.Charge_Weight = vb::Format(weight * 0.01, QStringLiteral("####0"));

    const QString ext =
        code == QLatin1String("VX4") ? QStringLiteral(".VX4") : QStringLiteral(".VXZ");
    // The number is padded to five digits: file code "AB" and event 12 give "AB00012.VXZ".
    const QString name = fileCode + vb::Format(number, QStringLiteral("00000")) + ext;
    const QString out = work("VANTAOUT.TMP");
    const QString path =
        saveUnique(Paths::fromWindows(target.folder), name,
                   [&out](const QString &to) { return platform::fs::copyFileNew(out, to); });
    if (path.isEmpty()) {
        appendDownloadResult(8, target.gridEventNumber);
        return false;
    }
    if (target.useHeaders) {
        // Write_Event_Details works on the file named by Current_File, so the new file is put
        // there for the call and the former value restored afterwards. The event counts as stored
        // whatever that call returns.
        const QString keep = Current_File;
        Current_File = path;
        Write_Event_Details(true);
        Current_File = keep;
    }
    appendDownloadResult(0, path);
    return true;
}

QString Save_VXB_Unique(const QString &folderPath, const QString &cellText)
{
    if (!isSafeNamePart(cellText))
        return QString();
    // A buffer of six characters or fewer leaves only the line end to be saved.
    const QByteArray bytes = Receive_Buffer.mid(6).toLatin1() + "\r\n";
    return saveUnique(
        Paths::fromWindows(folderPath), cellText + QStringLiteral(".VXB"),
        [&bytes](const QString &to) { return platform::fs::writeFileNew(to, bytes); });
}

int Write_Event_Details(bool fromEventDetails, const EditorDetails &editor)
{
    EventDetails &d = Event_Details;
    // -1 tells the library to keep the recorded figure. It stays so when Event_Details is the
    // source, and also when the editor's text gives no usable number; Event_Details then keeps its
    // former text too.
    long distance = -1, weight = -1;
    if (!fromEventDetails) {
        const bool metric = Settings_Cache.Units != QLatin1String("IN");
        d.Company = clean(editor.company);
        d.Location = clean(editor.location);
        d.Operator = clean(editor.operatorName);
        d.Notes = clean(editor.notes);
        // The file holds feet and pounds, so metric entries are divided by the metres in a foot or
        // the kilograms in a pound before scaling.
        distance = hundredths(editor.distance, metric ? 1 / MetresPerFoot : 1);
        weight = hundredths(editor.weight, metric ? 1 / KgPerPound : 1);
        if (distance >= 0)
            d.Blast_Distance = vb::Format(distance * 0.01, QStringLiteral("####0"));
        if (weight >= 0)
            d.Charge_Weight = vb::Format(weight * 0.01, QStringLiteral("####0"));
        d.Details_Text = d.Company + QStringLiteral("\r\n") + d.Location + QStringLiteral("\r\n") +
                         d.Operator + QStringLiteral("\r\n") + d.Notes;
    }
    // The texts are cleaned here as well because those already in Event_Details have not passed
    // through the editor branch. The library takes the operator before the location, unlike the
    // order in Details_Text.
    const QByteArray c = clean(d.Company).toLatin1(), o = clean(d.Operator).toLatin1(),
                     l = clean(d.Location).toLatin1(), n = clean(d.Notes).toLatin1();
    vexal_ClearStructures();
    const int r =
        vexal_UpdateDetails(native(Paths::fromWindows(Current_File)).constData(), c.constData(),
                            o.constData(), l.constData(), n.constData(), distance, weight);
    vexal_ClearStructures();
    return r;
}

} // namespace common

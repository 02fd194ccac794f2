#include "common/Downloads.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/Misc.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "common/Vx300Reader.h"
#include "platform/bytes/QtHex.h"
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

namespace common {

namespace {

using platform::fs::Paths;

QString work(const char* name) { return Paths::join(Paths::workFolder(), QString::fromLatin1(name)); }
QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool writeLine(const QString& path, const QString& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = line.toLatin1() + "\r\n";
    return f.write(bytes) == bytes.size() && f.flush();
}

// Library conversion of VANTAIN.TMP into VANTAOUT.TMP; 17 when it reports
// success but left no file.
int convertReply()
{
    const QString out = work("VANTAOUT.TMP");
    vexal_ClearStructures();
    int r = vexal_ProcessDownloads(native(work("VANTAIN.TMP")).constData(), native(out).constData());
    vexal_ClearStructures();
    if (r == 0 && !QFileInfo::exists(out)) r = 17;
    return r;
}

void appendLog(const QString& line)
{
    QFile f(downloadLogPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(line.toLatin1() + "\r\n");
}

// Number of a flat file's event (summary byte 688), and its stored distance
// and weight in hundredths; false when the file holds no summary.
bool flatFacts(const QString& path, int& eventNumber, double& distance, double& weight)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.read(qint64(vxfile::FlatEventAt));
    if (b.size() < qsizetype(vxfile::FlatEventAt)) return false;
    const platform::bytes::ByteReader summary = platform::bytes::byteReader(b).from(vxfile::HeaderSize);
    if (summary.at(vxfile::summary::Marker).be32() != vxfile::SummaryMarkerWord) return false;
    eventNumber = summary.at(vxfile::summary::EventNumber).be16();
    distance = summary.at(vxfile::summary::Distance).be32();
    weight = summary.at(vxfile::summary::Weight).be32();
    return true;
}

long hundredths(const QString& text, double factor)
{
    if (!vb::IsNumeric(text)) return -1;
    const double v = vb::Val(text) * factor * 100;
    if (!(v >= 0) || v > 4.0e9) return -1;
    return long(std::nearbyint(v)); // half to even
}

QString clean(const QString& s)
{
    QString t = s;
    t.remove(QStringLiteral("\r\n"));
    return t;
}

} // namespace

QString downloadLogPath() { return work("VANTADL.LOG"); }

QString uniqueFileName(const QString& folder, const QString& fileName)
{
    const QDir dir(Paths::fromWindows(folder));
    if (!dir.exists(fileName)) return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot);
    QString stem = dot < 0 ? fileName : fileName.left(dot);
    static const QRegularExpression numbered(QStringLiteral("\\((\\d+)\\)$"));
    long long n = 0;
    const auto m = numbered.match(stem);
    if (m.hasMatch()) {
        n = m.captured(1).toLongLong();
        stem.chop(m.capturedLength());
    }
    QString candidate;
    do {
        candidate = stem + QLatin1Char('(') + QString::number(++n) + QLatin1Char(')') + ext;
    } while (dir.exists(candidate));
    return candidate;
}

QString downloadLogLine(int result, const QString& detail)
{
    const QString arrow = QStringLiteral(" -----> ");
    if (result == 0) return languageText(1347) + arrow + detail;
    QString head;
    switch (result) {
    case 1: head = QStringLiteral("VXH file Partially received (1)"); break;
    case 2: head = QStringLiteral("VXC file Partially received (2)"); break;
    case 3: case 4: case 5: head = QStringLiteral("CRC (%1)").arg(result); break;
    case 6: head = QStringLiteral("RAM (6)"); break;
    case 7: case 8: case 9: case 14: case 15: case 16:
        head = languageText(1285) + QStringLiteral(" (%1)").arg(result); break;
    case 10: case 11: case 12: case 13:
        head = languageText(1288) + QStringLiteral(" (%1)").arg(result); break;
    case 17: head = languageText(1285) + QStringLiteral(" INIT (17)"); break;
    default: head = languageText(1257) + QStringLiteral(" (%1)").arg(result); break;
    }
    return head + arrow + QLatin1Char(' ') + languageText(1042) + QLatin1Char(' ') + detail;
}

void Process_Raw_Reply(bool& Done, qsizetype demPosition)
{
    const QString reply = Receive_Buffer.mid(std::max<qsizetype>(demPosition, 1) - 1);
    if (!writeLine(work("VANTAIN.TMP"), reply.left(std::max<qsizetype>(reply.size() - 1, 0)))) return;
    if (convertReply() == 0) Done = true;
}

void Process_Downloaded_Events(int, const QString& code, const DownloadTarget& target)
{
    int result = writeLine(work("VANTAIN.TMP"), Receive_Buffer) ? convertReply() : 8;
    int number = 0;
    double distance = 0, weight = 0;
    if (result == 0) {
        const QString flat = flatTempPath();
        result = vexal_ReadVexalCreateTmp(native(work("VANTAOUT.TMP")).constData(), native(flat).constData());
        vexal_ClearStructures();
        if (result == 0 && !flatFacts(flat, number, distance, weight)) result = 17;
    }
    if (result != 0) {
        appendLog(downloadLogLine(result, target.gridEventNumber));
        return;
    }
    Event_Details.Blast_Distance = vb::Format(distance * 0.01, QStringLiteral("####0"));
    Event_Details.Charge_Weight = vb::Format(weight * 0.01, QStringLiteral("####0"));

    const QString ext = code == QLatin1String("VX4") ? QStringLiteral(".VX4") : QStringLiteral(".VXZ");
    const QString name = (target.useFileCodes ? target.fileCode.trimmed() : QString()) +
                         vb::Format(number, QStringLiteral("00000")) + ext;
    const QString folder = Paths::fromWindows(target.folder);
    QDir().mkpath(folder);
    // QFile::copy never replaces an existing file
    QString path = Paths::join(folder, uniqueFileName(folder, name));
    bool copied = QFile::copy(work("VANTAOUT.TMP"), path);
    for (int tries = 0; !copied && tries < 3 && QFileInfo::exists(path); ++tries) {
        path = Paths::join(folder, uniqueFileName(folder, QFileInfo(path).fileName()));
        copied = QFile::copy(work("VANTAOUT.TMP"), path);
    }
    if (!copied) {
        appendLog(downloadLogLine(8, target.gridEventNumber));
        return;
    }
    if (target.useHeaders) {
        const QString keep = Current_File;
        Current_File = path;
        Write_Event_Details(true);
        Current_File = keep;
    }
    appendLog(downloadLogLine(0, path));
}

QString Save_VXB_Unique(const QString& folderPath, const QString& cellText)
{
    const QString folder = Paths::fromWindows(folderPath);
    QDir().mkpath(folder);
    const QString path = Paths::join(folder, uniqueFileName(folder, cellText + QStringLiteral(".VXB")));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QString();
    const QByteArray bytes = Receive_Buffer.mid(6).toLatin1() + "\r\n";
    if (f.write(bytes) != bytes.size()) return QString();
    return path;
}

int Write_Event_Details(bool fromEventDetails, const EditorDetails& editor)
{
    EventDetails& d = Event_Details;
    long distance = -1, weight = -1;
    if (!fromEventDetails) {
        const bool metric = Settings_Cache.Units != QLatin1String("IN");
        d.Company = clean(editor.company);
        d.Location = clean(editor.location);
        d.Operator = clean(editor.operatorName);
        d.Notes = clean(editor.notes);
        distance = hundredths(editor.distance, metric ? 1 / MetresPerFoot : 1);
        weight = hundredths(editor.weight, metric ? 1 / KgPerPound : 1);
        if (distance >= 0) d.Blast_Distance = vb::Format(distance * 0.01, QStringLiteral("####0"));
        if (weight >= 0) d.Charge_Weight = vb::Format(weight * 0.01, QStringLiteral("####0"));
        d.Details_Text = d.Company + QStringLiteral("\r\n") + d.Location + QStringLiteral("\r\n") + d.Operator +
                         QStringLiteral("\r\n") + d.Notes;
    }
    const QByteArray c = clean(d.Company).toLatin1(), o = clean(d.Operator).toLatin1(),
                     l = clean(d.Location).toLatin1(), n = clean(d.Notes).toLatin1();
    vexal_ClearStructures();
    const int r = vexal_UpdateDetails(native(Paths::fromWindows(Current_File)).constData(), c.constData(),
                                      o.constData(), l.constData(), n.constData(), distance, weight);
    vexal_ClearStructures();
    return r;
}

} // namespace common

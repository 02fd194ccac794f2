// The event pull of a call and the saving of each received event.
#include "dunmere/Caller.h"

#include "dunmere/CallList.h"
#include "dunmere/EventSave.h"

#include "common/Downloads.h"
#include "common/HexValue.h"
#include "common/calldb/CallDb.h"
#include "link/ReplyHeaders.h"
#include "platform/bytes/QtHex.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <memory>

namespace dunmere {

namespace {

using platform::fs::Paths;

constexpr int EventAttempts = 5;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeLine(const QString &path, const QString &text)
{
    return platform::fs::writeFileOwnerOnly(path, text.toLatin1() + "\r\n");
}

// vexal_ProcessDownloads between two clears; 17 when it left no output.
int convert(const QString &in, const QString &out)
{
    // An output left by an earlier run would otherwise pass the exists test below.
    QFile::remove(out);
    vexal_ClearStructures();
    // The byte arrays made by native live until this statement ends, so the pointers hold for the
    // whole call.
    int r = vexal_ProcessDownloads(native(in).constData(), native(out).constData());
    vexal_ClearStructures();
    // Overrides even a result of 0, so a caller that gets 0 can count on the output file being
    // there.
    if (!QFileInfo::exists(out))
        r = 17;
    return r;
}

// The event number the flat file's summary holds (bytes 688-689), -1 when none; the hex
// text of its first 734 bytes goes to hexOut.
int flatEventNumber(const QString &flat, QString &hexOut)
{
    QFile f(flat);
    QByteArray head =
        f.open(QIODevice::ReadOnly) ? f.read(qint64(vxfile::FlatEventAt)) : QByteArray();
    // A missing or short file is filled up with zero bytes, which keeps the fixed offsets below
    // inside head.
    head.append(QByteArray(qsizetype(vxfile::FlatEventAt) - head.size(), '\0'));
    hexOut = platform::bytes::hexQString(platform::bytes::byteSpan(head));
    const auto summary = platform::bytes::byteReader(head).from(vxfile::HeaderSize);
    if (summary.at(vxfile::summary::Marker).be32() != vxfile::SummaryMarkerWord)
        return -1;
    return summary.at(vxfile::summary::EventNumber).be16();
}

} // namespace

int Caller::Build_EventArray()
{
    // Event_Array can be longer than this reply's list, so the count returned, not the array's
    // size, tells which entries are current.
    const ParsedSummary parsed = parseSummaryEntries(state.Receive_Buffer, state.Event_Array);
    log(summaryLogLine(parsed));
    return parsed.count;
}

// Up to five attempts while the abort flag is "No"; true when the event was stored.
bool Caller::tryEventUntilSaved(const QString &number, bool requestable)
{
    // Save_Event_Data sets both of these. Without the reset an event would inherit the outcome of
    // the one before it; -1 stands for no result yet.
    state.Event_Saved = QStringLiteral("No");
    lastResult_ = -1;
    // A pass without a carrier asks for nothing but still uses up an attempt, so the loop also
    // ends when the line is gone.
    for (int attempt = 1; state.Abort_Flag == QLatin1String("No") && attempt <= EventAttempts &&
                          state.Event_Saved == QLatin1String("No") && !state.Closing;
         ++attempt)
        if (requestable && carrier())
            Download_Event(number);
    const bool saved = state.Event_Saved == QLatin1String("Yes");
    if (!saved)
        log(eventNotStoredLine(number, notStoredReason()));
    return saved;
}

// The order of the tests matters: a missing carrier comes before the result of an earlier attempt,
// and the text for a call that ended first is left for an event with neither.
QString Caller::notStoredReason()
{
    if (!carrier())
        return texts::LoadResString(1596);
    if (lastResult_ >= 0)
        return resultReason(lastResult_);
    return texts::LoadResString(pulltexts::CallEndedFirst);
}

// Makes the list of events to ask for. A last downloaded 40 and a last stored 43 give 41, 42 and
// 43 as fresh; updateFailedDownloads takes these and hands back the numbers for this call, earlier
// failures among them. fresh is empty when lastStored is not above lastDownloaded.
std::vector<int> Caller::eventsToAsk(int lastDownloaded, int lastStored)
{
    std::vector<int> fresh;
    for (int n = lastDownloaded + 1; n <= lastStored; ++n)
        fresh.push_back(n);
    // Held when the file is busy: then this call asks for the new ones alone, and the
    // earlier ones wait in the file for a call that reads them.
    auto changed = std::make_shared<calldb::FailedDownloads>();
    // A held write can run after this method has returned, so it shares ownership of changed and
    // captures the rest by value; a reference to a local would dangle.
    const calldb::WriteResult w =
        writeDatabase([serial = record().GraphSerial, fresh, lastStored, changed] {
            *changed = calldb::updateFailedDownloads(serial, fresh, {}, lastStored);
            return changed->write;
        });
    // Until the write is made changed may still be empty, so it is read only after Written.
    if (w.write != calldb::Write::Written)
        return fresh;
    for (int n : changed->dropped)
        log(notInInstrumentLine(QString::number(n), lastStored));
    std::vector<int> carried;
    // Both lists must be in ascending order for this. With 38 and 39 in previous and 38, 39 and 41
    // in numbers, carried is 38 and 39; the new 41 stays out of the log line.
    std::set_intersection(changed->numbers.begin(), changed->numbers.end(),
                          changed->previous.begin(), changed->previous.end(),
                          std::back_inserter(carried));
    if (!carried.empty())
        log(carriedEventsLine(calldb::failedDownloadsText(carried)));
    return changed->numbers;
}

// Pulls the entries of Event_Array that have no file in the folder yet. Events_Left comes in as
// the number of entries and goes out as the number neither found there nor stored now, which
// includes an event still being recorded.
void Caller::Pull_DQM_Events(PullCounters &c)
{
    if (state.Current_Serial.isEmpty())
        state.Current_Serial = record().GraphSerial;
    const QStringList names = folderBaseNames(record().GraphFolder);
    c.Downloaded = false;
    // Counted down apart from c.Events_Left, which bounds the loop and must keep its value until
    // the end.
    int left = c.Events_Left;
    QString last;
    for (int i = 0; i < c.Events_Left && size_t(i) < state.Event_Array.size(); ++i) {
        const EventEntry e = state.Event_Array[size_t(i)];
        if (names.contains(eventKey(e.Entry_Number, state.Current_Serial, view_.useSerial()))) {
            --left; // once, however many files it has
            continue;
        }
        // An event still being recorded is left for the next call; it fails nothing.
        if (e.Entry_Date == QLatin1String("current"))
            continue;
        if (tryEventUntilSaved(e.Entry_Number, true)) {
            --left;
            last = e.Entry_Number;
            c.Downloaded = true;
        } else {
            state.Download_Failed = true;
        }
    }
    log(QStringLiteral("Event download completed @ ") + timeNow());
    c.Events_Left = left;
    c.Last_Downloaded = last;
    // Raised only after the loop: tryEventUntilSaved makes no attempt once the flag is not "No",
    // so raising it at the first failure would fail the remaining events too.
    if (state.Download_Failed)
        state.Abort_Flag = QStringLiteral("Yes");
}

// Pulls by event number instead of by summary entry: the identification record in Receive_Buffer
// gives the range, and eventsToAsk turns it into the list. The folder is not searched for files
// here. Events_Left ends as the number of wanted events that were not stored.
void Caller::Pull_GAD_Events(PullCounters &c)
{
    const qsizetype g = state.Receive_Buffer.indexOf(QLatin1String(vxlink::GadMnemonic.hex));
    log(QStringLiteral("Connected to: ") + state.Current_Serial + QStringLiteral(" on ") +
        dateAtTime());
    view_.setText(Box::Next, QStringLiteral("Connected to: ") + state.Current_Serial);
    view_.stop(Timer::Watchdog);
    c.Downloaded = false;
    if (g < 0) {
        // Without the identification record the event numbers are unknown: nothing is pulled.
        c.Events_Left = 0;
        c.Last_Downloaded.clear();
        return;
    }
    // Both numbers are taken before the first download, because Save_Event_Data puts other hex
    // text into Receive_Buffer. Offsets count from the mnemonic found at g; four characters such
    // as "002B" give 43.
    const int lastDownloaded =
        int(common::Hex_To_Dec(state.Receive_Buffer.mid(g + LastDownloadedAt, 4)));
    const int lastStored = int(common::Hex_To_Dec(state.Receive_Buffer.mid(g + LastStoredAt, 4)));
    c.Last_Stored = QString::number(lastStored);
    log(QStringLiteral("Last stored event #: ") + QString::number(lastStored));
    log(QStringLiteral("Last downloaded event #: ") + QString::number(lastDownloaded));
    Wait_Seconds(2);
    // The flag is looked at again after the wait. If it was raised, nothing is asked for and the
    // list of failed downloads is not touched.
    if (state.Abort_Flag != QLatin1String("No")) {
        c.Events_Left = 0;
        c.Last_Downloaded.clear();
    } else {
        const std::vector<int> wanted = eventsToAsk(lastDownloaded, lastStored);
        int left = int(wanted.size());
        QString last;
        for (int n : wanted) {
            if (tryEventUntilSaved(QString::number(n), true)) {
                --left;
                last = QString::number(n);
                c.Downloaded = true;
            } else {
                state.Download_Failed = true;
            }
        }
        log(QStringLiteral("Event download completed @ ") + timeNow());
        c.Events_Left = left;
        c.Last_Downloaded = last;
    }
    // Download_Failed is not cleared in this method, so a failure noted before the pull raises the
    // flag as well.
    if (state.Download_Failed)
        state.Abort_Flag = QStringLiteral("Yes");
}

// Tries the conversion on the buffer from start on, which counts from 1, and leaves Receive_Buffer
// unchanged. done is true only for result 0; an input file that cannot be written leaves it false.
void Caller::Save_Buffer_Convert(bool &done, qsizetype start)
{
    done = false;
    const QString &b = state.Receive_Buffer;
    if (!writeLine(completionInPath(), b.mid(start - 1, b.size() - start)))
        return;
    done = convert(completionInPath(), completionOutPath()) == 0;
}

// Converts the buffer, checks the event number and copies the file to its folder. result carries
// the outcome from step to step, and each step runs only while it is 0: 7 means the input was not
// written, 8 the copy failed, 9 another event came. Event_Saved becomes "Yes" only after the copy,
// so any other outcome leaves room for a further attempt.
void Caller::Save_Event_Data(const QString &eventNumber)
{
    const QString in = programScratch("VANTAIN.TMP"), out = programScratch("VANTAOUT.TMP"),
                  flat = programScratch("VANTAFILE.TMP");
    int result = writeLine(in, state.Receive_Buffer) ? convert(in, out) : 7;
    QString number = eventNumber;
    if (result == 0) {
        vexal_ReadVexalCreateTmp(native(in).constData(), native(flat).constData());
        vexal_ClearStructures();
        const int inFile = flatEventNumber(flat, state.Receive_Buffer);
        // A file without a summary gives -1 and fails here too; the log line then names the number
        // found, not the one asked for.
        if (inFile != eventNumber.toInt()) {
            result = 9;
            number = QString::number(inFile);
        }
    }
    QString destination;
    if (result == 0) {
        const QString folderText = record().GraphFolder;
        const QString name = eventFileName(eventNumber, state.Current_Serial, view_.useSerial());
        QString folder = Paths::resolveFolder(folderText, false);
        QString shownFolder = folderText;
        // shownFolder changes together with folder, so the logged path names the place the file
        // really went to. eventStored below still gets the record's own folder text.
        if (folder.isEmpty() || !platform::fs::folderExists(folder)) {
            log(folderMissingLine(folderText));
            shownFolder = fallbackFolderText();
            folder = Paths::resolveFolder(shownFolder, true);
        }
        const QString unique = common::uniqueFileName(folder, name);
        const QString target = Paths::join(folder, unique);
        if (!platform::fs::copyFileNew(out, target)) {
            result = 8;
        } else {
            // The file is whole: a database that cannot take its stamp now takes it later.
            writeDatabase([folderText, when = platform::clock::Now(), serial = record().GraphSerial,
                           n = eventNumber.toInt()] {
                return calldb::eventStored(folderText, when, serial, n);
            });
            destination = joinDriveLetterPath(shownFolder, unique);
            state.Event_Saved = QStringLiteral("Yes");
        }
    }
    // Set on every path, as notStoredReason takes its text from it.
    lastResult_ = result;
    log(resultLine(result, number) + destination);
}

} // namespace dunmere

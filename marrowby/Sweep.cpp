#include "marrowby/Sweep.h"

#include "marrowby/Alarms.h"
#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvFiles.h"
#include "marrowby/Globals.h"
#include "marrowby/LocationList.h"
#include "marrowby/MWFunctions.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/SweepState.h"
#include "marrowby/WebPublishing.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/ServiceReports.h"

#include "common/Crc.h"
#include "common/calldb/CallDb.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/log/LastingFailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace marrowby {

using platform::fs::Paths;

namespace {

bool Running = false;
bool StopRequested = false;
// A mail server that did not answer in time this sweep: the sweep's later alarms wait.
bool MailUnanswered = false;
SweepFigures Figures;
// The failures that last over sweeps (a full disk, a file still being copied): each is
// logged once, again when its reason changes, and once more when it clears.
platform::log::LastingFailures Lasting;

void toServiceLog(const QString &line)
{
    serviceLog(line);
}

QString subjectOf(const QString &what, const QString &where)
{
    return what + QLatin1Char('\n') + where;
}

// "what: where", logged by the lasting rule.
void failedLasting(const QString &what, const QString &where, const QString &reason = {})
{
    Lasting.failed(subjectOf(what, where), reason, what + QStringLiteral(": ") + where,
                   toServiceLog);
}

void clearedLasting(const QString &what, const QString &where)
{
    Lasting.cleared(subjectOf(what, where), toServiceLog);
}

const QString NotWholeText = QStringLiteral("Event file not yet whole, left for the next sweep");
const QString ChangedText = QStringLiteral("Event file changed after its report, reported again");

// The report of an event file, logged by the lasting rule: "Report of F not written: why".
QString reportSubject(const QString &eventFile)
{
    return QStringLiteral("Report of ") + eventFile;
}

// An event file as listed: its size and modification time.
struct Listed {
    qint64 size = 0;
    QDateTime modified;
};

// The event file as it is now, with the CRC-32 of its bytes; nullopt when it cannot be
// read or is no longer as listed.
std::optional<ReportSource> sourceOf(const QString &path, const Listed &listed)
{
    QFile f;
    if (!platform::fs::openForReading(f, path))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    const QFileInfo now(path);
    if (bytes.size() != listed.size || now.size() != listed.size ||
        now.lastModified() != listed.modified)
        return std::nullopt;
    return ReportSource{listed.size, listed.modified,
                        common::frameCrc(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                         std::size_t(bytes.size()))};
}

// The web publishing of one sweep: the script and the share's drive.
struct WebRun {
    FtpScript script;
    QString sitesDrive;
};

// A location's folder as stored, ending in "\".
QString storedLocationFolder(const File_Location &location)
{
    const QChar backslash = QLatin1Char('\\');
    return location.GraphFolder.endsWith(backslash) ? location.GraphFolder
                                                    : location.GraphFolder + backslash;
}

// A file of the location's folder as the location stores it: "WWW\E1.pdf" ->
// "D:\Site\WWW\E1.pdf".
QString storedPathOf(const File_Location &location, const QString &relative)
{
    return storedLocationFolder(location) + relative;
}

bool waveformExportOn()
{
    return startupSetting(QStringLiteral("Waveform"), QStringLiteral("0")).toInt() == 1;
}

// The ordinary files of one folder, in name order, looked up without regard to letter
// case. Temporary files a stopped write left are removed as the folder is listed.
class FolderListing {
public:
    explicit FolderListing(const QString &folder) : folder_(folder)
    {
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            if (isLeftoverTemporary(name)) {
                QFile::remove(Paths::join(folder, name));
                continue;
            }
            add(name);
        }
    }
    const QStringList &names() const { return names_; }
    bool has(const QString &name) const { return byUpper_.contains(name.toUpper()); }
    // The stored spelling of a name, "" when absent.
    QString actual(const QString &name) const { return byUpper_.value(name.toUpper()); }
    QString pathOf(const QString &name) const
    {
        return Paths::join(folder_, has(name) ? actual(name) : name);
    }
    void add(const QString &name)
    {
        if (!has(name))
            names_ << name;
        byUpper_.insert(name.toUpper(), name);
    }
    void remove(const QString &name)
    {
        names_.removeAll(actual(name));
        byUpper_.remove(name.toUpper());
    }

private:
    QString folder_;
    QStringList names_;
    QHash<QString, QString> byUpper_;
};

void removeOrphans(FolderListing &files, FolderListing &reports, FolderListing *waves)
{
    static const QStringList eventExtensions = {QStringLiteral(".VXZ"), QStringLiteral(".VXC"),
                                                QStringLiteral(".VXH")};
    for (const QString &report : QStringList(reports.names())) {
        if (report.right(4).toUpper() != QLatin1String(".PDF"))
            continue;
        const QString base = report.left(report.size() - 4).toUpper();
        if (std::any_of(eventExtensions.begin(), eventExtensions.end(),
                        [&](const QString &ext) { return files.has(base + ext); }))
            continue;
        QFile::remove(reports.pathOf(report));
        reports.remove(report);
        const QString csv = base + QStringLiteral(".CSV");
        if (waves && waves->has(csv)) {
            QFile::remove(waves->pathOf(csv));
            waves->remove(csv);
        }
    }
}

// The customer of a location: its addresses as typed, its name and units.
struct LocationCustomer {
    QStringList addresses{QString(), QString(), QString()};
    QString name;
};

// A report staged in the pass's files: what follows once it is in place.
struct StagedReport {
    QString eventFile, path, name;
    Listed listed;
    bool alarmDue = false;
    EventKey key;
    EventState state;
};

const QString CsvFailureText = QStringLiteral("Waveform CSV not written");
const QString SummaryFailureText = QStringLiteral("Summary not written");

// The sweep of one location folder.
class LocationPass {
public:
    LocationPass(const File_Location &location, const QString &folder, SweepState &state,
                 ServiceView &view, reports::ReportModule &module, WebRun *web)
        : location_(location), folder_(folder), state_(state), view_(view), module_(module),
          web_(web), wwwFolder_(Paths::join(folder, QStringLiteral("WWW"))),
          waveFolder_(Paths::join(folder, QStringLiteral("Waveform"))),
          waveforms_(waveformExportOn())
    {}

    void run();
    // The reports made by this pass, upper-cased.
    const QStringList &madeReports() const { return made_; }

private:
    // What follows a staged file once the pass's files are committed: "" when
    // it is in place, else why it is not.
    using Settle = std::function<void(const QString &whyNotPlaced)>;
    void afterCommit(const QString &path, Settle settle);
    void commitFiles();
    void reportSettled(const StagedReport &report, const QString &whyNotPlaced);
    void sendDueAlarms();
    bool makeFolders();
    bool lookUpCustomer();
    // The events' steps and the summary; false when the sweep was stopped.
    bool sweepEvents(const QStringList &events);
    void sweepEvent(const QString &name, int &rowMode);
    bool readEvent(const Listed &listed);
    bool readWhole(common::vx300::Wholeness whole, const Listed &listed);
    bool changedAfterReport(const QString &name, const QString &reportKey, const Listed &listed);
    void newEvent(const QString &name, const QString &reportName, const Listed &listed,
                  bool remade);
    bool makeReport(const QString &reportName);
    void stageSummary();
    bool writeWaveformCsv(const QString &name);
    void decideAlarm(const EventKey &key, EventState &st, const QString &reportKey, bool remade);
    void sendAlarm(const EventKey &key, EventState &st);
    void writeTextMessageFile(const EventKey &key, EventState &st);
    EventKey keyOfEventInMemory() const;
    void record(const EventKey &key, const EventState &st);

    const File_Location &location_;
    QString folder_;
    SweepState &state_;
    ServiceView &view_;
    reports::ReportModule &module_;
    WebRun *web_; // null unless this is a published web location
    QString wwwFolder_, waveFolder_;
    bool waveforms_;
    LocationCustomer customer_;
    std::unique_ptr<FolderListing> files_, reports_, waves_;
    QStringList made_;
    // The files of the pass (waveform CSVs, reports, the summary), staged under
    // temporary names as they are written and put in place together at the
    // pass's end: one sync of their bytes, the renames, one flush of each folder.
    // A stop before that leaves only temporary names, removed at the next start.
    platform::fs::FileBatch staged_;
    std::vector<std::pair<QString, Settle>> settles_;
    // The reports in place whose alarm is due: sent once every file is in place.
    std::vector<StagedReport> dueAlarms_;
};

bool LocationPass::makeFolders()
{
    QDir dir;
    const QString failure = QStringLiteral("Location folder not usable, skipped");
    if (!dir.mkpath(wwwFolder_) || (waveforms_ && !dir.mkpath(waveFolder_))) {
        failedLasting(failure, folder_);
        return false;
    }
    clearedLasting(failure, folder_);
    return true;
}

bool LocationPass::lookUpCustomer()
{
    const calldb::CustomerLookup found =
        calldb::readCustomer(location_.CustCode, callDatabasePath());
    if (!found.result.ok) {
        serviceLog(QStringLiteral("Customer not read, location skipped"),
                   folder_ + QStringLiteral(" (") + found.result.error + QLatin1Char(')'));
        return false;
    }
    // A location without its customer takes the main program's units and has no addresses.
    Units = Settings_Cache.Units;
    customer_ = {};
    if (found.found) {
        const calldb::Customer &c = found.customer;
        // As typed: the part before "@" may tell letter case apart.
        customer_.addresses = {c.CustEmail, c.CustEmail2, c.CustEmail3};
        customer_.name = c.CustName;
        Units = c.CustINMM.toUpper() == QLatin1String("IN") ? QStringLiteral("IN")
                                                            : QStringLiteral("MM");
    }
    Vel_Factor = Units == QLatin1String("IN") ? 1 : 25.4;
    return true;
}

void LocationPass::run()
{
    if (!makeFolders())
        return;
    if (web_) {
        Make_Location_On_Server(web_->script, location_.CustCode, location_.GraphFolder,
                                web_->sitesDrive);
        web_->script.writeChangeFolder(ftpPathOf(location_.CustCode, location_.GraphFolder));
    }
    files_ = std::make_unique<FolderListing>(folder_);
    reports_ = std::make_unique<FolderListing>(wwwFolder_);
    if (QFileInfo(waveFolder_).isDir())
        waves_ = std::make_unique<FolderListing>(waveFolder_);
    const QStringList events = eventFilesOf(files_->names());
    bool swept = true;
    if (events.isEmpty()) {
        QFile::remove(SummaryCsv::pathFor(folder_));
        reports_->remove(QStringLiteral("QLNSummary.CSV"));
    } else {
        swept = lookUpCustomer() && sweepEvents(events);
    }
    commitFiles();
    sendDueAlarms();
    if (swept)
        removeOrphans(*files_, *reports_, waveforms_ ? waves_.get() : nullptr);
}

void LocationPass::afterCommit(const QString &path, Settle settle)
{
    settles_.emplace_back(path, std::move(settle));
}

void LocationPass::commitFiles()
{
    QHash<QString, QString> notPlaced;
    for (const platform::fs::FileBatch::Failure &f : staged_.commitFailures())
        notPlaced.insert(f.path, f.outcome.description());
    for (const auto &[path, settle] : std::exchange(settles_, {}))
        settle(notPlaced.value(path));
}

bool LocationPass::sweepEvents(const QStringList &events)
{
    Summary_Csv.open(folder_);
    int rowMode = 1;
    for (const QString &name : events) {
        if (StopRequested) {
            Summary_Csv.abandon(); // the previous summary stays until a whole pass
            return false;
        }
        sweepEvent(name, rowMode);
        QCoreApplication::processEvents();
    }
    stageSummary();
    if (web_)
        web_->script.writeSend(storedPathOf(location_, QStringLiteral("WWW\\QLNSummary.CSV")));
    return true;
}

void LocationPass::stageSummary()
{
    Summary_Csv.close();
    const QString path = SummaryCsv::pathFor(folder_);
    if (!Summary_Csv.commit(&staged_)) {
        failedLasting(SummaryFailureText, path);
        return;
    }
    afterCommit(path, [path](const QString &whyNotPlaced) {
        if (whyNotPlaced.isEmpty())
            clearedLasting(SummaryFailureText, path);
        else
            failedLasting(SummaryFailureText, path, whyNotPlaced);
    });
}

EventKey LocationPass::keyOfEventInMemory() const
{
    const BackgroundEvent &e = Event_Record;
    return {folder_, e.Serial_Text, int(e.Event_Number.toNumber()),
            e.Event_Date + QLatin1Char(' ') + e.Event_Time};
}

void LocationPass::sweepEvent(const QString &name, int &rowMode)
{
    Current_File = Paths::join(folder_, name);
    const QString reportName = reportNameOf(name);
    const QString reportKey = reportName.toUpper();
    Stored_File = storedPathOf(location_, name);
    Stored_PDFName = storedPathOf(location_, QStringLiteral("WWW\\") + reportName);
    const bool reported = reports_->has(reportName);
    setPdfName(view_, reports_->pathOf(reportName));
    const QFileInfo file(Current_File);
    if (!file.exists())
        return;
    const Listed listed{file.size(), file.lastModified()};
    const bool noReport =
        !reported && state_.isUnreportable(folder_, name, listed.size, listed.modified);
    Summary_Only = reported || noReport ? QStringLiteral("Yes") : QStringLiteral("No");
    if (noReport) {
        Clear_Event_Data(); // recorded as getting no report: neither read again nor stamped
    } else {
        if (!readEvent(listed))
            return;
        ++Figures.events;
        if (reported && changedAfterReport(name, reportKey, listed)) {
            Summary_Only = QStringLiteral("No");
            if (!readEvent(listed))
                return;
            newEvent(name, reportName, listed, /*remade=*/true);
        } else if (reported) {
            if (state_.hasUnsentAlarm(folder_, reportKey)) {
                const EventKey key = keyOfEventInMemory();
                EventState st = state_.event(key);
                if (st.alarm && st.state != AlarmState::Sent && st.report == reportKey)
                    sendAlarm(key, st);
            }
        } else {
            newEvent(name, reportName, listed, /*remade=*/false);
        }
    }
    Write_Summary_Line(rowMode);
    rowMode = 2;
}

bool LocationPass::readEvent(const Listed &listed)
{
    return readWhole(Read_VX300_Event(progressOf(view_)), listed);
}

// Whether the event just read came from a whole file that did not change between the
// listing and the end of the read. One that is not yet whole is left, neither reported
// nor recorded, for a later sweep, and logged once; one that is no event file at all
// reads as a file not read.
bool LocationPass::readWhole(common::vx300::Wholeness whole, const Listed &listed)
{
    const QFileInfo now(Current_File);
    const bool unchanged =
        now.exists() && now.size() == listed.size && now.lastModified() == listed.modified;
    if (whole == common::vx300::Wholeness::NotYetWhole || !unchanged) {
        Clear_Event_Data();
        failedLasting(NotWholeText, Current_File);
        return false;
    }
    clearedLasting(NotWholeText, Current_File);
    if (whole == common::vx300::Wholeness::NotAnEvent)
        Clear_Event_Data();
    return true;
}

// Whether the whole event file under a reported name is no longer the one its report was
// made from (another event copied over it): its size or time differ from the recorded
// ones and so do its bytes. A report without a record is taken as made from the file as
// it is now, and a file that only got a new time keeps its report; both are recorded.
bool LocationPass::changedAfterReport(const QString &name, const QString &reportKey,
                                      const Listed &listed)
{
    const std::optional<ReportSource> recorded = state_.reportSource(folder_, reportKey);
    if (recorded && recorded->size == listed.size && recorded->modified == listed.modified)
        return false;
    const std::optional<ReportSource> now = sourceOf(Current_File, listed);
    if (!now)
        return false; // changing now: the next sweep looks again
    if (!recorded || recorded->crc == now->crc) {
        state_.saveReportSource(folder_, reportKey, *now);
        return false;
    }
    if (state_.isUnreportable(folder_, name, listed.size, listed.modified))
        return false;
    Lasting.failed(subjectOf(ChangedText, Current_File), common::crcText(now->crc),
                   ChangedText + QStringLiteral(": ") + Current_File, toServiceLog);
    return true;
}

// A new event, or one copied over the file of a report (remade): report, CSV, stamp and
// alarm as for a new event; the report's source recorded once it is made.
void LocationPass::newEvent(const QString &name, const QString &reportName, const Listed &listed,
                            bool remade)
{
    if (pageKindFor(Event_Record.Event_Type, Settings_Cache.Print_Mode) == PageKind::None) {
        serviceLog(Event_Record.Event_Type.isEmpty()
                       ? QStringLiteral("Event file not read, no report")
                       : QStringLiteral("Event type without a report page, no report"),
                   Current_File);
        state_.markUnreportable(folder_, name, listed.size, listed.modified);
        return;
    }
    // Read, decide and record the alarm before anything else is written.
    const QString reportKey = reportName.toUpper();
    const EventKey key = keyOfEventInMemory();
    EventState st = state_.event(key);
    decideAlarm(key, st, reportKey, remade);

    const calldb::WriteResult stamp =
        calldb::stampLastMod(location_.GraphFolder, platform::clock::Now(), callDatabasePath());
    if (stamp.write == calldb::Write::Failed)
        serviceLog(QStringLiteral("Location not stamped"),
                   location_.GraphFolder + QStringLiteral(" (") + stamp.error + QLatin1Char(')'));
    // The CSV staged before the report, so it is renamed into place first: the report
    // marks the event done, and a stop between the two renames, or a CSV the disk had no
    // room for, must not leave a reported event without its CSV. The event stays new
    // until both are made.
    if (!writeWaveformCsv(name) || !makeReport(reportName))
        return;
    const bool alarmDue = st.alarm && st.state != AlarmState::Sent && st.report == reportKey;
    afterCommit(PDFName, [this, report = StagedReport{Current_File, PDFName, reportName, listed,
                                                      alarmDue, key, st}](const QString &why) {
        reportSettled(report, why);
    });
}

// A staged report in place: its source recorded, its alarm due. One not in place leaves
// the event new.
void LocationPass::reportSettled(const StagedReport &report, const QString &whyNotPlaced)
{
    const QString subject = reportSubject(report.eventFile);
    if (!whyNotPlaced.isEmpty()) {
        reports_->remove(report.name);
        Lasting.failed(subject, whyNotPlaced,
                       subject + QStringLiteral(" not written: ") + whyNotPlaced, toServiceLog);
        return;
    }
    Lasting.cleared(subject, toServiceLog);
    made_ << report.name.toUpper();
    if (web_)
        state_.markUnpublished(folder_, report.name.toUpper());
    if (const std::optional<ReportSource> source = sourceOf(report.eventFile, report.listed))
        state_.saveReportSource(folder_, report.name.toUpper(), *source);
    Lasting.forget(subjectOf(ChangedText, report.eventFile));
    if (report.alarmDue)
        dueAlarms_.push_back(report);
}

// The alarms of the reports just put in place, each with its event read again (the
// alarm's texts are made from the event in memory). A stop leaves them pending in the
// state file for the next sweep; without a state file they are sent all the same.
void LocationPass::sendDueAlarms()
{
    for (const StagedReport &report : std::exchange(dueAlarms_, {})) {
        if (StopRequested && state_.isOpen())
            return;
        Current_File = report.eventFile;
        setPdfName(view_, report.path);
        Summary_Only = QStringLiteral("Yes");
        if (!readEvent(report.listed))
            continue; // changed since: the next sweep finds its alarm pending
        EventState st = report.state;
        sendAlarm(report.key, st);
    }
}

void LocationPass::decideAlarm(const EventKey &key, EventState &st, const QString &reportKey,
                               bool remade)
{
    // The same event stored again under another name, or rewritten under its own (its
    // details edited), gets its report but no new alarm.
    if (st.known && (remade || st.report != reportKey) && !st.report.isEmpty())
        return;
    // An alarm not yet sent (the program stopped, or its attempts failed) keeps going.
    if (st.known && st.alarm && st.state != AlarmState::Sent)
        return;
    // New, or its report was deleted by hand: decided again; a new alarm of a sent one
    // carries a new Message-ID.
    const bool wasKnown = st.known;
    if (st.known && st.alarm)
        ++st.generation;
    st.known = true;
    st.report = reportKey;
    st.alarm = alarmDecided(alarmLevelsOf(location_, customer_.addresses));
    st.state = st.alarm ? AlarmState::Pending : AlarmState::None;
    st.smsFile.clear();
    st.smsWritten = false;
    // An event never alarmed that gets no alarm now has nothing to keep: no record (and
    // no commit) for it, as for every event the state file does not know.
    if (st.alarm || wasKnown)
        record(key, st);
}

bool LocationPass::makeReport(const QString &reportName)
{
    ++Figures.newEvents;
    const platform::clock::Stopwatch watch;
    const ReportResult result = Print_This_VX300(module_, true, true, 0, servicePages(), &staged_);
    Figures.reportSeconds += watch.seconds();
    if (result.outcome != ReportOutcome::Finished) {
        // The event stays new (an older report, if any, stays as it was).
        const QString subject = reportSubject(Current_File);
        const QString why = result.error.isEmpty() ? QStringLiteral("no file made") : result.error;
        Lasting.failed(subject, why, subject + QStringLiteral(" not written: ") + why,
                       toServiceLog);
        return false;
    }
    reports_->add(reportName);
    return true;
}

// Whether the event's CSV is in place (or none is asked for).
bool LocationPass::writeWaveformCsv(const QString &name)
{
    if (!waveforms_)
        return true;
    if (!waves_)
        waves_ = std::make_unique<FolderListing>(waveFolder_);
    const QString csvName = eventCsvName(name);
    const QString path = Paths::join(waveFolder_, csvName);
    const QString &type = Event_Record.Event_Type;
    bool written = false;
    if (type == QLatin1String("0A") || type == QLatin1String("0D"))
        written = Write_Waveform_CSV(path, &staged_);
    else if (type == QLatin1String("0B"))
        written = Write_Bar_CSV(path, &staged_);
    else
        return true; // no CSV for this kind of event
    if (!written) {
        failedLasting(CsvFailureText, path);
        return false;
    }
    waves_->add(csvName);
    afterCommit(path, [this, path, csvName](const QString &whyNotPlaced) {
        if (whyNotPlaced.isEmpty()) {
            clearedLasting(CsvFailureText, path);
            return;
        }
        waves_->remove(csvName);
        failedLasting(CsvFailureText, path, whyNotPlaced);
    });
    return true;
}

void LocationPass::record(const EventKey &key, const EventState &st)
{
    if (!state_.save(key, st) && state_.isOpen())
        serviceLog(QStringLiteral("State file not written"), Current_File);
}

// The text-message file is written once, at the alarm's first attempt: its name is
// recorded before it is written, so after a stop the file found under that name holding
// this event's text is taken as written, and a name another file took meanwhile gives
// way to a free one.
void LocationPass::writeTextMessageFile(const EventKey &key, EventState &st)
{
    if (st.smsFile.isEmpty()) {
        st.smsFile = freeSmsFileName(SMSPath);
        record(key, st);
    } else if (QFileInfo::exists(st.smsFile) && !smsFileHolds(st.smsFile)) {
        st.smsFile = freeSmsFileName(SMSPath);
    }
    if (st.smsFile.isEmpty() || (!QFileInfo::exists(st.smsFile) && !writeSmsFileAt(st.smsFile)))
        serviceLog(QStringLiteral("Text-message file not written"),
                   st.smsFile.isEmpty() ? SMSPath : st.smsFile);
    st.smsWritten = true;
    record(key, st);
}

void LocationPass::sendAlarm(const EventKey &key, EventState &st)
{
    const QString kind = alarmKind(location_.Notifications);
    if (kind == QLatin1String("S") && !st.smsWritten && !SMSPath.trimmed().isEmpty())
        writeTextMessageFile(key, st);
    if (MailUnanswered) {
        // Pending with its report: the next sweep sends it, once.
        serviceLog(QStringLiteral("Alarm left for the next sweep, the mail server did not answer"),
                   Current_File);
        ++Figures.alarmsWaiting;
        return;
    }
    st.state = AlarmState::Sending;
    record(key, st);

    const AlarmOutcome outcome =
        SMTP_Server_EA({kind, customer_.addresses, customer_.name, PDFName, Stored_PDFName,
                        alarmMessageId(key, st.generation)},
                       view_);
    MailUnanswered = MailUnanswered || outcome.unanswered;
    if (!outcome.sent) {
        ++Figures.alarmsWaiting;
        reports_->remove(reportNameOf(QFileInfo(Current_File).fileName()));
        serviceLog(QStringLiteral("Alarm not sent, report deleted"), Current_File);
    }
    st.state = outcome.sent ? AlarmState::Sent : AlarmState::Pending;
    record(key, st);
}

// Whether a location is published: web mode, "W" first in its Notifications (upper
// case only) and a customer code that can name a server folder (else logged).
bool isWebLocation(const File_Location &location, const WebRun *web)
{
    if (!web || !location.Notifications.startsWith(QLatin1Char('W')))
        return false;
    if (publishableCustCode(location.CustCode))
        return true;
    serviceLog(
        QStringLiteral("Location not published, its customer code cannot name a server folder"),
        location.GraphFolder);
    return false;
}

void sweepLocations(ServiceView &view, SweepState &state, WebRun *web)
{
    ServiceReports reports(
        view, [] { QCoreApplication::processEvents(); }, {}, toServiceLog);
    reports.module().inputs().lastingNotes = &Lasting;
    const int count = Location_Count();
    const std::vector<File_Location> locations = File_Locations;
    for (int i = 0; i < count && !StopRequested; ++i) {
        const File_Location &location = locations[size_t(i)];
        const QString folder = Paths::resolveFolder(location.GraphFolder, /*create=*/false);
        const bool published = isWebLocation(location, web);
        if (published)
            web->script.writeCustomerFolder(location.CustCode);
        if (!folder.isEmpty()) {
            SyncHints hints;
            hints.waitsForAlarm = [&](const QString &report) {
                return state.hasUnsentAlarm(folder, report);
            };
            try {
                LocationPass pass(location, folder, state, view, reports.module(),
                                  published ? web : nullptr);
                pass.run();
                hints.madeThisSweep = pass.madeReports() + state.unpublished(folder);
            } catch (const std::exception &e) {
                Summary_Csv.abandon();
                serviceLog(QStringLiteral("Location folder not swept: %1")
                               .arg(QString::fromUtf8(e.what())),
                           folder);
            }
            if (published)
                Sync_ThisLocation_WithMaster(web->script, storedLocationFolder(location),
                                             ftpPathOf(location.CustCode, location.GraphFolder),
                                             web->sitesDrive, hints);
        }
        if (web)
            web->script.writeRootFolder();
        view.showStatus(QStringLiteral("Folders remaining = %1").arg(count - (i + 1)),
                        ServiceColour::Red);
    }
}

} // namespace

QStringList eventFilesOf(const QStringList &listing)
{
    QStringList events;
    for (const QString &name : listing) {
        const QString ext = name.right(4).toUpper();
        if (ext == QLatin1String(".VXH") || ext == QLatin1String(".VXC") ||
            ext == QLatin1String(".VXZ"))
            events << name;
    }
    return events;
}

QString reportNameOf(const QString &eventFileName)
{
    return eventFileName.left(eventFileName.size() - 4).toUpper() + QStringLiteral(".pdf");
}

bool isLeftoverTemporary(const QString &name)
{
    // A CSV's or a summary's temporary name ("X.CSV.part0"), a report's hidden one
    // (".X.pdf.part0"), or the name its writer used on the way (".X.pdf.part0.Ab3dE9").
    static const QRegularExpression temporary(
        QStringLiteral("\\.(pdf|csv)\\.(part\\d+|[A-Za-z0-9]{6})$|^\\..*\\.pdf\\.part\\d+(\\.[A-Za-"
                       "z0-9]{6})?$"),
        QRegularExpression::CaseInsensitiveOption);
    return temporary.match(name).hasMatch();
}

QString ftpPathOf(const QString &custCode, const QString &graphFolder)
{
    QString path = graphFolder;
    path.remove(graphFolder.left(2));
    return custCode + path;
}

void Remove_Orphaned_PDF(const QString &folder)
{
    FolderListing files(folder);
    FolderListing reports(Paths::join(folder, QStringLiteral("WWW")));
    const QString waveFolder = Paths::join(folder, QStringLiteral("Waveform"));
    std::unique_ptr<FolderListing> waves;
    if (waveformExportOn() && QFileInfo(waveFolder).isDir())
        waves = std::make_unique<FolderListing>(waveFolder);
    removeOrphans(files, reports, waves.get());
}

bool sweepRunning()
{
    return Running;
}

SweepFigures lastSweepFigures()
{
    return Figures;
}

void requestSweepStop()
{
    StopRequested = true;
}

bool lastSweepUnfinished()
{
    SweepState state;
    return state.open() && !state.lastSweepFinished();
}

void Serve_Files(ServiceView &view)
{
    if (Running)
        return;
    Running = true;
    StopRequested = false;
    MailUnanswered = false;
    Figures = {};
    const platform::clock::Stopwatch watch;
    view.showProgressBar(true);
    std::unique_ptr<WebRun> web;
    if (!Site_Code.isEmpty()) {
        web = std::make_unique<WebRun>();
        if (int(Web_Services.toDouble()) == 6)
            MWFunctions::Map_Sites_Drive(web->sitesDrive);
    }
    view.enableCountdown(false);
    view.enableSweepControls(false);

    SweepState state;
    if (!state.open())
        serviceLog(QStringLiteral("State file not usable, alarms follow the reports alone"),
                   state.error());
    state.setSweepFinished(false);
    Read_Autocall_Database();
    view.showStatus(QStringLiteral("Servicing Dunmere Folders = %1").arg(Location_Count()),
                    ServiceColour::Red);
    if (web)
        web->script.writeHead();
    try {
        sweepLocations(view, state, web.get());
    } catch (const std::exception &e) {
        serviceLog(QStringLiteral("Sweep ended early: %1").arg(QString::fromUtf8(e.what())));
        StopRequested = true;
    }
    if (web && !StopRequested) {
        web->script.writeTail();
        if (web->script.save() && FTP_PDF(view))
            state.clearUnpublished();
    }
    if (!StopRequested)
        state.setSweepFinished(true);

    view.enableSweepControls(true);
    view.showProgressBar(false);
    if (web)
        MWFunctions::Unmap_Sites_Drive(web->sitesDrive);
    Figures.seconds = watch.seconds();
    Running = false;
}

} // namespace marrowby

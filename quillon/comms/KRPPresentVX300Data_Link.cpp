// The download window's dialogues with the instrument: unlock and summary,
// event download, log, monitoring start and halt, clock.

#include "quillon/comms/KRPPresentVX300Data.h"

#include "link/VxFrames.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/DownloadRun.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/UnlockRuns.h"
#include "quillon/comms/ui/EventMarks.h"
#include "quillon/printing/KRPExportSL.h"
#include "texts/Texts.h"

#include "common/DownloadLog.h"
#include "common/Downloads.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"

#include <QFile>
#include <QFontMetrics>

#include <algorithm>
#include <optional>

using common::Abort_Flag;
using common::Receive_Buffer;
using texts::LoadResString;

namespace {

// Least widths (twips) of the number, date and time columns of the grid.
constexpr int leastColumnWidth[] = {0, 300, 700, 1100, 1000};

// Any flag but "No" stops the download.
bool abortNotCleared()
{
    // An empty flag therefore counts as aborted here, while Form_Activate acts on "Yes" alone.
    // This is why downloadRows and DLLog_Click set "No" before their run.
    return Abort_Flag != QLatin1String("No");
}

QString replyMode()
{
    // The browser's box wins while it exists; otherwise the current link's own mode is used. It is
    // read at each call, so a change applies from the next request on.
    auto &box = Forms::KRPPresentVX300().BinCompText;
    return box ? box->text() : comms::ProgramLink::current().link().replyMode();
}

// The download run's view of the window: the grid's marks (column 0) and
// event numbers (column 2), "INC" in its date column for an incomplete
// event, the dialogue box's status line and the destination controls.
class WindowDownloadView : public comms::DownloadView {
public:
    // The grid is held as a QPointer so that listGone can tell when it was destroyed during a run.
    // The methods that read, mark or show a row use it untested, so listGone has to be asked
    // first; unmark makes the test itself.
    explicit WindowDownloadView(KRPPresentVX300Data &w) : w_(w), grid_(w.KRPDataDetail) {}

    int eventCount() const override { return comms::Instrument_Event_Count; }
    bool listGone() const override { return !grid_; }
    QString eventNumber(int row) const override { return grid_->TextMatrix(row, 2); }
    bool incomplete(int row) const override
    {
        return grid_->TextMatrix(row, 3) == QLatin1String("INC");
    }
    bool marked(int row) const override { return comms::isMarked(*grid_, row); }
    void mark(int row) override { comms::mark(*grid_, row); }
    void unmark(int row) override
    {
        if (grid_)
            comms::unmarkStored(*grid_, row);
    }
    void showRow(int row) override { grid_->setRow(row); }
    void showProgress(const QString &text) override
    {
        // Progress is dropped when KRPDialog is no longer loaded, so a closed box does not end the
        // run or come back.
        if (auto *d = ui::formIfLoaded<KRPDialog>())
            d->setStatus(text);
    }
    void logSkipped(const QString &eventNo, const QString &why) override
    {
        // The reason goes first here, the reverse of this method's own order. Both are strings, so
        // a swap would still compile.
        common::appendDownloadSkipped(why, eventNo);
    }
    common::DownloadTarget target(const QString &eventNo) const override
    {
        // Read from the controls at each call and not kept from the start of the run, so each
        // target carries the folder, file code and boxes as they stand at that moment.
        common::DownloadTarget t;
        t.fileCode = w_.Text1->text();
        t.useFileCodes = w_.Check2->isChecked();
        t.folder = w_.OutFolders->Path();
        t.useHeaders = w_.Check1->isChecked();
        t.gridEventNumber = eventNo;
        return t;
    }
    // The leading :: picks the free function; without it the method would call itself.
    QString replyMode() const override { return ::replyMode(); }
    bool aborted() const override { return abortNotCleared(); }

private:
    KRPPresentVX300Data &w_;
    QPointer<ui::FlexGrid> grid_;
};

} // namespace

// Sets the width to that one cell's text even if the column was wider before; showHeadings applies
// the least width afterwards.
void KRPPresentVX300Data::MakeColumnWidthFitText(long col, long row)
{
    KRPDataDetail->setColWidth(int(col), textWidth(int(row), int(col)));
}

// Twips the text of one cell takes in the grid's own font, with a small
// margin either side.
int KRPPresentVX300Data::textWidth(int row, int col) const
{
    const QFontMetrics fm(KRPDataDetail->font());
    // The 6 is in pixels and is added before the conversion: at 15 twips to the pixel, a text of
    // 60 pixels gives 66 pixels, or 990 twips.
    return ui::toTwipsX(fm.horizontalAdvance(KRPDataDetail->TextMatrix(row, col)) + 6);
}

// Dates carry the month name of the user's language ("02-März-21"), and the
// type letters' width follows the font: the column takes the widest of its
// header and every row, never less than the least width.
void KRPPresentVX300Data::fitColumnToWidestText(int col, int least)
{
    // Row 0 is included, so the heading counts too. With a least width of 700, a heading of 650
    // and a widest number of 810, the column becomes 810. The rows must be filled before this is
    // called.
    int widest = least;
    for (int r = 0; r < KRPDataDetail->Rows(); ++r)
        widest = std::max(widest, textWidth(r, col));
    KRPDataDetail->setColWidth(col, widest);
}

// The unlock and summary's view of the window: the event grid, the clock and
// the window's status box.
class KRPPresentVX300Data::SummaryWindowView : public comms::LinkWindowUnlock<comms::SummaryView> {
public:
    // Being nested in the window's class, the view can reach its private showSummary. It holds
    // only a reference, so it must not outlive the window; UnlockandSummary keeps it on its own
    // stack.
    explicit SummaryWindowView(KRPPresentVX300Data &w) : w_(w) {}

    bool aborted() const override { return abortNotCleared(); }
    void showSummary(const vxlink::Summary &summary) override { w_.showSummary(summary); }
    void showClockTry(int tries) override
    {
        // Shown in the clock's place while the clock is being read, for example "CRC count = 2".
        w_.Text2->setText(QStringLiteral("CRC count = ") + QString::number(tries));
    }
    void showClock(const QString &text) override { w_.Text2->setText(text); }
    void showClockUnread() override
    {
        w_.Text2->setText(QStringLiteral("Date/Time CRC"));
        ui::setBackColor(w_.Text2, ui::vbRed);
    }
    void showClockNotShown() override { w_.Text2->setText(clockNotShown()); }
    void showNotConnected() override
    {
        // Red makes linkReady refuse the download and log commands on a serial or modem
        // connection.
        ui::setBackColor(w_.text5, ui::vbRed);
        w_.text5->clear();
    }

private:
    KRPPresentVX300Data &w_;
};

// The guard lasts for the whole call, so clicks and activations that arrive meanwhile turn back at
// isBusy. Results come back through the view: the list, the clock or the sign that there is no
// connection.
void KRPPresentVX300Data::UnlockandSummary()
{
    comms::Dialogue guard(*this);
    setCaptions();
    SummaryWindowView view(*this);
    comms::unlockAndSummary(Forms::KRPDialog().link(), view);
}

// The grid's headings, each column at least as wide as its heading.
void KRPPresentVX300Data::showHeadings()
{
    const char *const heads[] = {"XX", "T"};
    for (int c = 0; c < 5; ++c) {
        KRPDataDetail->setColAlignment(c, ui::flexAlignCenterCenter);
        if (c < 2) {
            KRPDataDetail->setColWidth(c, c == 0 ? 500 : 300);
            KRPDataDetail->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
            continue;
        }
        // Columns 2 to 4 take texts 1042 to 1044. The column is first fitted to its heading and
        // then raised to its least width: a heading of 600 twips in column 3 ends at 1100. Entry 0
        // of the widths is not read; it keeps the index equal to the column.
        KRPDataDetail->setTextMatrix(0, c, LoadResString(1040 + c));
        MakeColumnWidthFitText(c, 0);
        if (KRPDataDetail->ColWidth(c) < leastColumnWidth[c])
            KRPDataDetail->setColWidth(c, leastColumnWidth[c]);
    }
}

// A new summary replaces the list: marks and colours of the last one go.
void KRPPresentVX300Data::showSummary(const vxlink::Summary &summary)
{
    // Each summary sets the destination back to the browser's folder, replacing one chosen in this
    // window before.
    OutFolders->setPath(Forms::KRPPresentVX300().lstfolders->Path());
    checkDestination();
    // The current row goes back to the heading before the number of rows changes, as it may lie
    // beyond the new last row.
    KRPDataDetail->setRow(0);
    showHeadings();
    const int n = int(summary.rows.size());
    // One more than the events, for the heading: 12 events give 13 rows, and row 1 shows rows[0].
    // An empty summary leaves the heading alone, with a count of 0, and still turns the box green.
    KRPDataDetail->setRows(n + 1);
    for (int r = 1; r <= n; ++r)
        showSummaryRow(r, summary.rows[size_t(r - 1)]);
    for (int c = 1; c <= 4; ++c)
        fitColumnToWidestText(c, leastColumnWidth[c]);
    VXText->setText(summary.model);
    // The marking handlers and the download take their last row from this count, so it has to
    // match the rows just filled.
    comms::Instrument_Event_Count = n;
    text5->setText(LoadResString(1616) + QStringLiteral(" = ") + QString::number(n));
    ui::setBackColor(text5, ui::vbGreen);
    // Text 1107 is the state in which cmdSS_Click halts monitoring, and in which a finished
    // download may close the window.
    cmdSS->setText(LoadResString(1107));
}

void KRPPresentVX300Data::showSummaryRow(int r, const vxlink::SummaryRow &row)
{
    KRPDataDetail->setTextMatrix(r, 0, QString());
    if (!row.type.isEmpty())
        KRPDataDetail->setTextMatrix(r, 1, row.type);
    KRPDataDetail->setTextMatrix(r, 2, row.number);
    KRPDataDetail->setTextMatrix(r, 3, row.date);
    KRPDataDetail->setTextMatrix(r, 4, row.time);
    for (int c = 3; c <= 4; ++c) {
        // The cell colour applies to the current cell, so row and column are set first. Complete
        // events are painted too, or a red left by the last list would remain. The marking and
        // download code goes by "INC" in column 3 and not by this colour.
        KRPDataDetail->setRow(r);
        KRPDataDetail->setCol(c);
        KRPDataDetail->setCellBackColor(row.incomplete ? ui::vbRed : ui::vbWindowBackground);
    }
}

// A green box is enough. Otherwise serial asks the user to reconnect and modem hands over to the
// address book, both refusing the command; any other connection type goes ahead.
bool KRPPresentVX300Data::linkReady()
{
    if (ui::backColor(text5) == ui::vbGreen)
        return true;
    const QString type = common::Settings_Cache.comType;
    if (type == QLatin1String("Serial")) {
        platform::dialogs::MsgBox(
            QStringLiteral(
                "Your graph is not connected. Click OK then turn it on or re-connect it."),
            platform::dialogs::vbOKOnly, LoadResString(1071));
        return false;
    }
    if (type == QLatin1String("Modem")) {
        KRPDialog &dlg = Forms::KRPDialog();
        // Closed before the handover, because the address book makes the call itself and needs the
        // port free.
        if (dlg.VXInstrument->portOpen())
            dlg.VXInstrument->setPortOpen(false);
        comms::handToAddressBook(QStringLiteral("DL")); // it dials and reads the summary again
        return false;
    }
    return true;
}

// Tested at the click, since the red colours only warn. DLLog_Click does not ask this, as it shows
// its text in a window and writes nothing to the folder.
bool KRPPresentVX300Data::destinationAllowed()
{
    if (!platform::fs::Paths::isSystemDriveRoot(OutFolders->Path()))
        return true;
    platform::dialogs::MsgBox(
        QStringLiteral("You cannot save event files to the root system drive."),
        platform::dialogs::vbOKOnly, LoadResString(1262));
    return false;
}

void KRPPresentVX300Data::DLAll_Click()
{
    downloadRows(true);
}

void KRPPresentVX300Data::DLSelected_Click()
{
    downloadRows(false);
}

void KRPPresentVX300Data::downloadRows(bool all)
{
    // The order matters: isBusy comes first, so a click during a dialogue raises no message and
    // does not start the address book.
    if (isBusy() || !linkReady() || !destinationAllowed())
        return;
    // Held in an optional so that the guard can be ended before the function returns, ahead of the
    // Unload below.
    std::optional<comms::Dialogue> guard(std::in_place, *this);
    Abort_Flag = QStringLiteral("No");
    // The last run's log goes first, so that the log shown at the end holds this run's entries
    // only.
    QFile::remove(common::downloadLogPath());
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.setStatus(LoadResString(1356) + QStringLiteral("....."));
    dlg.Show();
    WindowDownloadView view(*this);
    const comms::DownloadTally tally = comms::downloadEvents(dlg.link(), view, all);
    if (auto *d = ui::formIfLoaded<KRPDialog>())
        d->Hide();
    QString shown = QStringLiteral("N");
    comms::Show_Download_Log(shown);
    // The message appears only when no log was shown and nothing was requested, so the user does
    // not get both.
    if (shown == QLatin1String("N") && tally.requested == 0)
        platform::dialogs::MsgBox(QStringLiteral("No event was downloaded."),
                                  platform::dialogs::vbOKOnly, LoadResString(1378));
    guard.reset(); // the run is over: this unload closes the window, it aborts nothing
    // The window closes itself only if no log was shown and the caption still is text 1107. After
    // a halt through cmdSS the caption is text 1106 and the window stays open. The button is
    // tested first because it may be gone by now.
    if (shown == QLatin1String("N") && cmdSS && cmdSS->text() == LoadResString(1107))
        Unload();
}

// Takes no guard, makes no link check and passes no result back, so a caller has to see to these
// itself.
void KRPPresentVX300Data::Download_VX300_Event(const QString &EventNumber)
{
    Forms::KRPDialog().link().requestEvent(EventNumber, replyMode());
}

void KRPPresentVX300Data::DLLog_Click()
{
    if (isBusy() || !linkReady())
        return;
    comms::Dialogue guard(*this);
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.setStatus(QStringLiteral("Attempting retrieval of log ....."));
    dlg.Show();
    // A try whose reply passed its check is marked on the status line.
    const auto tried = [](const vxlink::TryReport &t) {
        if (!t.crcPassed)
            return;
        if (auto *d = ui::formIfLoaded<KRPDialog>())
            d->setStatus(d->vxmessages->text() + QLatin1Char('X'));
    };
    Abort_Flag = QStringLiteral("No");
    // The box is looked up again after Show; if it has gone, no request is sent and an empty
    // outcome takes the reply's place.
    const vxlink::Outcome reply = ui::formIfLoaded<KRPDialog>()
                                      ? dlg.link().requestLog(replyMode(), tried)
                                      : vxlink::Outcome{};
    const bool passed = reply.status == vxlink::Status::Ok;
    // An abort ends quietly; only a failure with the flag still at "No" brings the message.
    if (!passed && !abortNotCleared())
        platform::dialogs::MsgBox(
            QStringLiteral("Three (3) successive failures - LOG not received"),
            platform::dialogs::vbOKOnly, LoadResString(1396));
    // A reply that passed is dropped as well if the flag changed while it was coming in.
    if (!passed || abortNotCleared()) {
        if (auto *d = ui::formIfLoaded<KRPDialog>())
            d->Hide();
        return;
    }
    const QString &hex = reply.reply;
    vxlink::LogOptions o;
    o.inches = common::Settings_Cache.Units == QLatin1String("IN");
    o.psiMb = platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                             QStringLiteral("psimb"),
                                             QStringLiteral("0")) == QLatin1String("1");
    o.instrumentCode = common::Instrument_Code;
    o.texts.start = LoadResString(1106);
    o.texts.end = LoadResString(1222);
    o.texts.eventNo = LoadResString(1042);
    o.texts.seismicTrigger = LoadResString(1051);
    o.texts.airTrigger = LoadResString(1052);
    o.texts.sensorType = LoadResString(1115);
    // Taken once, so date and time belong together; two readings around midnight could pair the
    // old date with the new time.
    const QDateTime now = platform::clock::Now();
    KRPExportSL &sl = Forms::KRPExportSL();
    sl.setMode(QStringLiteral("L"));
    sl.SLText->setPlainText(QStringLiteral("** ") + LoadResString(1458) + QStringLiteral(" ** ") +
                            now.date().toString(QStringLiteral("MM/dd/yyyy")) +
                            QStringLiteral(" @ ") +
                            now.time().toString(QStringLiteral("hh:mm:ss")) +
                            QStringLiteral("\r\n\r\n") + vxlink::formatLogEntries(hex, o) +
                            QStringLiteral("** ") + LoadResString(1230) + QStringLiteral(" **"));
    sl.Show();
    if (auto *d = ui::formIfLoaded<KRPDialog>())
        d->Hide();
}

// The caption decides the action: text 1107 halts and text 1106 starts. The double caption shown
// before the first summary matches neither, so the button does nothing until the state is known.
void KRPPresentVX300Data::cmdSS_Click()
{
    if (isBusy())
        return;
    comms::Dialogue guard(*this);
    KRPDialog &dlg = Forms::KRPDialog();
    const QString caption = cmdSS->text();
    if (caption == LoadResString(1107)) {
        cmdSS->setText(QStringLiteral(" .........."));
        Abort_Flag = QStringLiteral("No");
        const bool confirmed =
            ui::formIfLoaded<KRPDialog>() && dlg.link().haltMonitoring(replyMode());
        // A halt that was not confirmed puts text 1107 back, so the next click tries the halt
        // again. The button may have been destroyed during the dialogue, hence the test.
        if (cmdSS)
            cmdSS->setText(confirmed ? LoadResString(1106) : LoadResString(1107));
        if (!confirmed && !abortNotCleared())
            platform::dialogs::MsgBox(LoadResString(1263), platform::dialogs::vbOKOnly,
                                      LoadResString(1262));
    } else if (caption == LoadResString(1106)) {
        // The dots match neither caption, so the button names no state while the request runs.
        cmdSS->setText(QStringLiteral(" .........."));
        if (dlg.link().startMonitoring(replyMode())) {
            cmdSS->setText(LoadResString(1107));
        } else {
            // A start that was not confirmed leaves the button able to try again.
            cmdSS->setText(LoadResString(1106));
            platform::dialogs::MsgBox(LoadResString(1263), platform::dialogs::vbOKOnly,
                                      LoadResString(1262));
        }
    }
}

/*
 * Runs two instrument dialogues, one for the event summary and one for the configuration records,
 * both opened by the same unlock step. The link exchanges the data and the view shows it, while
 * the view's abort flag carries a stop from one step to the next, so the runs ask it again between
 * steps. Both hide the link window last, whatever the result.
 */
#include "quillon/comms/UnlockRuns.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "quillon/comms/WorkbenchLink.h"
#include "texts/Texts.h"

#include <optional>

namespace comms {

using texts::LoadResString;

bool unlockOrStop(WorkbenchLink &link, UnlockView &view)
{
    view.setAborted(false);
    // An unlock that failed because of an abort shows no box. An abort that came while the unlock
    // succeeded still makes the result false.
    if (link.unlock() != UnlockResult::Unlocked && !view.aborted()) {
        view.showFailure(LoadResString(1171) + QStringLiteral(": ") + LoadResString(1211),
                         LoadResString(1302));
        view.setAborted(true);
    }
    return !view.aborted();
}

namespace {

void showClock(WorkbenchLink &link, SummaryView &view)
{
    const std::optional<QString> clock =
        link.readClock([&view](int tries) { view.showClockTry(tries); });
    if (clock)
        view.showClock(*clock);
    else
        view.showClockUnread();
}

} // namespace

bool unlockAndSummary(WorkbenchLink &link, SummaryView &view)
{
    if (unlockOrStop(link, view))
        link.requestSummary();
    std::optional<vxlink::Summary> summary;
    // The parser takes its text from the shared receive buffer, so nothing may write to that
    // buffer between the request and this step.
    if (!view.aborted())
        summary =
            vxlink::parseSummary(common::Receive_Buffer, LoadResString(1354), LoadResString(1355));
    const bool shown = !view.aborted() && summary;
    if (shown) {
        view.showSummary(*summary);
        if (common::Settings_Cache.DisplayTime)
            showClock(link, view);
        else
            view.showClockNotShown();
    } else {
        if (!view.aborted())
            view.setAborted(true);
        view.showNotConnected();
    }
    view.hideLinkWindow();
    return shown;
}

namespace {

// One record read over the link: true when it was accepted.
bool readPart(WorkbenchLink &link, ConfigReadView &view, ConfigPart part)
{
    const instrument::ReadOutcome outcome =
        link.readRecord(recordKind(part), view.readHooks(part)).outcome;
    // The view hears of each outcome, also a failed one, before the result is reduced to accepted
    // or not.
    view.showRecordRead(part, outcome);
    return outcome == instrument::ReadOutcome::Accepted;
}

// The modem and flash records after the main one, while each is accepted.
bool readFollowingRecords(WorkbenchLink &link, ConfigReadView &view)
{
    for (ConfigPart part : {ConfigPart::Modem, ConfigPart::Flash}) {
        if (!readPart(link, view, part))
            return false;
        view.showRecord(part);
    }
    return true;
}

} // namespace

instrument::RecordKind recordKind(ConfigPart part)
{
    switch (part) {
    case ConfigPart::Modem:
        return instrument::RecordKind::Modem;
    case ConfigPart::Flash:
        return instrument::RecordKind::Flash;
    case ConfigPart::Main:
        break;
    }
    return instrument::RecordKind::Main;
}

ReadEnd unlockAndConfig(WorkbenchLink &link, ConfigReadView &view)
{
    bool read = false;
    if (unlockOrStop(link, view))
        read = readPart(link, view, ConfigPart::Main);
    if (!view.aborted()) {
        if (read)
            view.showRecord(ConfigPart::Main);
        // Asked only after the main record is shown, since showing it is what makes the firmware
        // known. With unknown firmware, read stays true and the run ends as Read with the main
        // record alone.
        if (view.firmwareKnown() && read)
            read = readFollowingRecords(link, view);
    }
    view.releaseCommands(!view.aborted());
    // The return value keeps to the flag as it is here; an abort raised during showReadEnd still
    // brings showAborted below.
    const bool aborted = view.aborted();
    if (!aborted)
        view.showReadEnd(read);
    if (view.aborted())
        view.showAborted();
    view.hideLinkWindow();
    if (aborted)
        return ReadEnd::Aborted;
    return read ? ReadEnd::Read : ReadEnd::Failed;
}

} // namespace comms

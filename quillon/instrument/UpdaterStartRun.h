#pragma once
// The updater's start on a switched-off VX300 as a run over a small view:
// the image check, the two questions, the search of the ports for the boot
// loader, the menu choice and the wait for its file prompt, then the
// transfer. The run drives the boot loader's dialogue (FirmwareUpload); the
// updater window implements the view on its status boxes, its states and
// its link port; the logic tests use a recording view over simulated ports.

#include "quillon/instrument/FirmwareUpload.h"

#include <QString>

namespace serial {
class CommPort;
}

namespace instrument::upload {

class Vx300StartView {
public:
    virtual ~Vx300StartView() = default;

    // The type of the image the check accepted; empty after a refusal.
    virtual QString imageType() const = 0;
    // The user or the time-out stopped the update; the window went away.
    virtual bool aborted() const = 0;
    virtual void clearAbort() = 0;
    virtual bool windowGone() const = 0;
    // Window events are handled (the search's pause on each port).
    virtual void pump() = 0;

    // A question answered OK (true) or Cancel.
    virtual bool confirm(const QString &text, const QString &title) = 0;
    virtual void showIncompatibleFile() = 0;
    virtual void showStatus(const QString &text) = 0;
    // The status box turns yellow and shows the text.
    virtual void showBusyStatus(const QString &text) = 0;
    // The dialogue starts: the communications frame goes, the status box turns yellow.
    virtual void beginSearch() = 0;
    // The instrument box shows the rate searched at, red: nothing found yet.
    virtual void showSearchRate(const QString &rate) = 0;
    // The window's state by its key ("FirmConf", "NoGraph", "Awake").
    virtual void showState(const QString &key) = 0;

    // The link port closed and opened again as `number` with `settings`
    // and DTR off: null when it does not open.
    virtual serial::CommPort *reopen(int number, const QString &settings) = 0;
    virtual void closePort() = 0;
    // The steps' link, time-out and progress.
    virtual Session session() = 0;
    virtual void startTimeout() = 0;
    virtual void stopTimeout() = 0;
    // A step that did not reach its mark ends the update (its box, the port
    // closed, "FirmConf").
    virtual void endUpdate(Step step) = 0;
    // The boot loader asked for the file: the image goes.
    virtual void sendImage() = 0;
};

// The language table's texts the updater's roads share.
namespace updatertext {
inline constexpr int ReadyToSearch = 1375, PowerOnQuestion = 1376, Searching = 1377,
                     Important = 1378, ReadyQuestion = 1379, PointOfNoReturn = 1380,
                     SendingCommand = 1383, Uploading = 1384;
}

// The status while a port is searched: "Searching COM 3".
QString searchingText(int port);

// The ports the search tries in each of its rounds, and the rounds.
inline constexpr int SearchPorts = 16, SearchRounds = 3;

// Finds the VX300's boot loader on a port (each port that opens is probed
// once a round; a VX400's banner ends the search as the wrong image), asks
// it for the image's upload and sends the image once it prompts for the file.
void startVx300Upload(Vx300StartView &view);

} // namespace instrument::upload

/*
 * Looks for a boot loader by opening and probing one COM port after another, then asks it for an
 * upload and leaves the image itself to the view. The port that answered stays open from the
 * search to the transfer, as the later steps talk over it. Early exits tell the user through a
 * view state or a box, except when the window is gone.
 */
#include "quillon/instrument/UpdaterStartRun.h"

#include "texts/Texts.h"

namespace instrument::upload {

namespace {

using texts::LoadResString;
using namespace updatertext;

constexpr double AfterPromptSeconds = 5;
const QString SearchSettings = QStringLiteral("38400,N,8,1");
const QString BootRate = QStringLiteral("38400");

enum class Search { Found, NotFound, WrongModel };

// One probe of one port: the port stays open only for the boot loader's menu.
Search probePort(Vx300StartView &view, int number)
{
    view.showStatus(searchingText(number));
    view.showSearchRate(BootRate);
    serial::CommPort *port = view.reopen(number, SearchSettings);
    if (!port)
        return Search::NotFound;
    const Probe probe = probeVx300(*port);
    if (probe == Probe::Menu)
        return Search::Found;
    // Closed for each outcome but the menu, so only a found boot loader keeps its port.
    view.closePort();
    return probe == Probe::Vx400Banner ? Search::WrongModel : Search::NotFound;
}

Search searchPorts(Vx300StartView &view)
{
    for (int round = 0; round < SearchRounds && !view.aborted(); ++round)
        for (int n = 1; n <= SearchPorts && !view.aborted(); ++n) {
            view.pump();
            // Handling window events can bring in a stop or close the window; without this second
            // look one more port would be opened.
            if (view.aborted() || view.windowGone())
                break;
            const Search s = probePort(view, n);
            if (s != Search::NotFound)
                return s;
        }
    return Search::NotFound;
}

// The menu choice of the image's type, answered by the file prompt.
void chooseAndSend(Vx300StartView &view, const QString &type)
{
    view.showStatus(LoadResString(SendingCommand));
    view.clearAbort();
    view.startTimeout();
    const Session session = view.session();
    const Step step =
        sendAndAwait(session, vx300MenuChoice(type), filePromptMark(), session.timeoutSeconds);
    // Stopped before the step is judged, so the time-out ends on a failure as well.
    view.stopTimeout();
    if (step != Step::Done)
        return view.endUpdate(step);
    busyWait(AfterPromptSeconds);
    view.showBusyStatus(LoadResString(Uploading));
    view.sendImage();
}

} // namespace

QString searchingText(int port)
{
    return LoadResString(Searching) + QStringLiteral(" COM ") + QString::number(port);
}

void startVx300Upload(Vx300StartView &view)
{
    view.clearAbort();
    const QString type = view.imageType();
    if (!isVx300Image(type))
        return view.showIncompatibleFile();
    view.showStatus(LoadResString(ReadyToSearch));
    if (!view.confirm(LoadResString(PowerOnQuestion), LoadResString(Important)))
        return view.showState(QStringLiteral("FirmConf"));
    view.beginSearch();
    const Search found = searchPorts(view);
    if (found == Search::WrongModel) {
        view.showIncompatibleFile();
        return view.showState(QStringLiteral("FirmConf"));
    }
    if (view.windowGone())
        return;
    if (found == Search::NotFound) {
        view.closePort();
        // An abort leads back to the accepted file's state, while three full rounds, up to 48
        // probes, report that nothing was found.
        return view.showState(view.aborted() ? QStringLiteral("FirmConf")
                                             : QStringLiteral("NoGraph"));
    }
    view.showState(QStringLiteral("Awake"));
    if (!view.confirm(LoadResString(ReadyQuestion), LoadResString(PointOfNoReturn)))
        return view.showState(QStringLiteral("FirmConf")); // the port stays open
    chooseAndSend(view, type);
}

} // namespace instrument::upload

/*
 * Decides what a toolbar button or View menu entry does and returns a CommandOutcome, which names
 * an action or carries a message for the caller to show. The shown flag and the event type come in
 * as arguments, so the event has to be loaded before the decision is asked for. The
 * combined-recording and manual messages are likewise only composed here. Making a new folder is
 * different: that function opens its dialogs itself and changes the disk.
 */
#include "quillon/browse/ToolbarCommands.h"

#include "quillon/browse/FileCommands.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellOpen.h"
#include "texts/Texts.h"

#include <QDir>

namespace browse {

namespace {

using texts::LoadResString;

// The event type codes are compared exactly, letter case included.
const QString Waveform = QStringLiteral("0A");
const QString BarGraph = QStringLiteral("0B");
const QString LineBreak = QStringLiteral("\r\n");

CommandOutcome act(CommandAction action)
{
    return {action, {}};
}

CommandOutcome say(const QString &text, const QString &title,
                   int style = platform::dialogs::vbOKOnly)
{
    return {CommandAction::ShowMessage, {text, title, style}};
}

// The toolbar's two refusals of a non-waveform event.
CommandOutcome noValidEvent()
{
    // Text 1285 is the title here but the message body in invalidFile() and makeNamedFolder(), so
    // a new wording has to suit each use.
    return say(texts::InvalidEventShowing, LoadResString(1285));
}
CommandOutcome invalidFile()
{
    return say(LoadResString(1285), LoadResString(1340));
}

// The refusal is passed as a function, so its texts are loaded only when the event is turned down.
CommandOutcome onWaveform(bool isWaveform, CommandAction action, CommandOutcome (*refusal)())
{
    return isWaveform ? act(action) : refusal();
}

} // namespace

bool toolbarUsesShownEvent(int button)
{
    return button >= 1 && button <= 5;
}

bool toolbarActsWithoutEvent(int button)
{
    return button == 9 || button == 10 || button == 13;
}

// The listing check comes before the rules of the single buttons. After a listing, button 1 gives
// the re-select message even with eventShown true, while button 9 goes on to Sensitivity. A number
// outside 1 to 15 gives Nothing, or the re-select message after a listing.
CommandOutcome toolbarCommand(int button, bool summaryOnly, bool eventShown,
                              const QString &eventType)
{
    // After a listing (a folder read, a file command) the event in memory is
    // no event to act on; the sensitivity, contact and configuration
    // commands use none and work all the same.
    if (summaryOnly && !toolbarActsWithoutEvent(button))
        return say(texts::LoadResString(1564), texts::LoadResString(1563),
                   platform::dialogs::vbInformation);
    // The type counts only while an event is shown; "0A" alone does not open a chart.
    const bool waveform = eventShown && eventType == Waveform;
    switch (button) {
    case 1:
        return act(eventShown ? CommandAction::Analyze : CommandAction::Nothing);
    case 2:
        return onWaveform(waveform, CommandAction::FrequencyChartInside, noValidEvent);
    case 3:
        return onWaveform(waveform, CommandAction::Spectrum, noValidEvent);
    case 4:
        return onWaveform(waveform, CommandAction::Filter, invalidFile);
    case 5:
        return act(eventShown ? CommandAction::EventInfo : CommandAction::Nothing);
    case 6:
    case 7:
    case 8:
        // The outcome does not say which of the three buttons was pressed, so the caller has to
        // tell preview, PDF and print apart by the number it passed in.
        return act(CommandAction::Print);
    case 9:
        return act(CommandAction::Sensitivity);
    case 10:
        return act(CommandAction::Contact);
    case 11:
        return act(CommandAction::ExcelExport);
    case 12:
        return act(CommandAction::Summary);
    case 13:
        return act(CommandAction::Configuration);
    case 14:
        return act(CommandAction::ComboMessage);
    case 15:
        return act(CommandAction::RegressionGrid);
    default:
        return act(CommandAction::Nothing);
    }
}

CommandOutcome viewMenuCommand(ViewEntry entry, bool eventShown, const QString &eventType)
{
    struct Rule {
        CommandAction action;
        bool needsWaveform;
        int titleText;
    };
    // The lambda is called on the spot, so each entry's action, waveform need and refusal title
    // are chosen together and stay constant. The return after the switch covers a value outside
    // the enum.
    const auto rule = [entry]() -> Rule {
        switch (entry) {
        case ViewEntry::Analysis:
            return {CommandAction::Analyze, false, 1340};
        case ViewEntry::FrequencyPlot:
            return {CommandAction::StandardsChartWindow, true, 1285};
        case ViewEntry::Fft:
            return {CommandAction::Spectrum, true, 1285};
        case ViewEntry::Filtering:
            return {CommandAction::Filter, true, 1285};
        case ViewEntry::Details:
            return {CommandAction::EventInfo, false, 1349};
        case ViewEntry::Displacement:
            return {CommandAction::DisplacementGraph, true, 1340};
        case ViewEntry::Acceleration:
            return {CommandAction::AccelerationGraph, true, 1340};
        }
        return {CommandAction::Nothing, false, 0};
    }();
    // Analysis and Details accept any shown event; the other entries also need "0A". A shown "0B"
    // event on Fft fails here and gets text 1339 under title 1285.
    if (eventShown && (!rule.needsWaveform || eventType == Waveform))
        return act(rule.action);
    // Filtering words its refusal as the toolbar does; the others say no event is showing.
    const QString text =
        entry == ViewEntry::Filtering ? texts::InvalidEventShowing : LoadResString(1339);
    return say(text, LoadResString(rule.titleText));
}

// comboFirst has two meanings: the bar event for a waveform, the first wave event for a bar graph.
// The count and the last number are used only for a bar graph, and the count is shown as given,
// not worked out: first 3, last 9 and count 7 put 7 in the title.
std::optional<CommandMessage> comboMessage(const QString &eventType, const QString &eventNumber,
                                           int comboCount, int comboFirst, int comboLast)
{
    const QString first = QString::number(comboFirst);
    if (eventType == Waveform)
        return CommandMessage{QStringLiteral("Wave Event #: ") + eventNumber + LineBreak +
                                  LineBreak + QStringLiteral("Associated Bar Event #: ") + first,
                              QStringLiteral("Wave ---> Bar"), platform::dialogs::vbOKOnly};
    if (eventType == BarGraph)
        return CommandMessage{QStringLiteral("Bar Event #: ") + eventNumber + LineBreak +
                                  LineBreak + QStringLiteral("Starting Wave Event #: ") + first +
                                  LineBreak + QStringLiteral("Ending Wave Event #: ") +
                                  QString::number(comboLast),
                              QStringLiteral("Bar ---> Wave Count: ") + QString::number(comboCount),
                              platform::dialogs::vbOKOnly};
    return std::nullopt;
}

QString newFolderPath(const QString &browsedFolder, const QString &name)
{
    return platform::fs::Paths::join(browsedFolder, name);
}

// Each step runs only if the one before it succeeded. An empty name or an answer other than Yes
// ends quietly; a rejected name or a failed creation is reported before nothing is returned.
std::optional<QString> makeNamedFolder(const QString &parent)
{
    const QString name = platform::dialogs::InputBox(LoadResString(1341));
    if (name.isEmpty())
        return std::nullopt;
    // Tested before the path is built, so that the new folder is a direct child of the parent.
    if (!isSingleNameComponent(name)) {
        platform::dialogs::MsgBox(LoadResString(1285), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        return std::nullopt;
    }
    // This path serves the question, the failure text and the result, while the folder itself is
    // made from parent and name. Both have to lead to the same place.
    const QString path = newFolderPath(parent, name);
    if (platform::dialogs::MsgBox(LoadResString(1342) + QLatin1Char(' ') + path + QLatin1Char('?'),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes)
        return std::nullopt;
    // mkdir refuses a name that exists already.
    if (!QDir(parent).mkdir(name)) {
        platform::dialogs::MsgBox(LoadResString(1513) + QLatin1Char(' ') + path,
                                  platform::dialogs::vbOKOnly, LoadResString(1263));
        return std::nullopt;
    }
    return path;
}

QString manualPath(const QString &programFolder)
{
    return platform::fs::Paths::join(programFolder, QStringLiteral("VANTAMAN.pdf"));
}

// Only these two opener results have a message. Any other value gives nothing, so a further result
// needs its own branch to be reported.
std::optional<CommandMessage> manualMessage(int shellResult, const QString &manualFile)
{
    if (shellResult == platform::shell::ShellFileNotFound)
        return CommandMessage{LoadResString(1352) + QStringLiteral(": ") + manualFile,
                              LoadResString(1353), platform::dialogs::vbOKOnly};
    if (shellResult == platform::shell::ShellNoAssociation)
        return CommandMessage{LoadResString(1350), LoadResString(1351),
                              platform::dialogs::vbOKOnly};
    return std::nullopt;
}

} // namespace browse

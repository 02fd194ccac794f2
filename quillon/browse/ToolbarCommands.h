#pragma once
// The toolbar's and the View menu's rules that need no window: which
// button does what on which event, and the messages they give; the
// combined-recording message, the new folder's path and the manual's
// messages. The name rule and the Change Event File menu's selection mode
// are the file commands' (FileCommands.h).

#include <QString>

#include <optional>

namespace browse {

// What a command does once its checks are made.
enum class CommandAction {
    Nothing,
    ShowMessage,          // the outcome's message, nothing else
    Analyze,              // the analysis window
    FrequencyChartInside, // the standards chart inside the browser (Show_ALT_Screen "BOM")
    StandardsChartWindow, // the standards chart window KRPBOMVX300
    Spectrum,             // KRPFFT
    Filter,               // KRPFilter
    EventInfo,            // the details of the event in memory
    Print,                // buttons 6 (preview), 7 (PDF) and 8 (print)
    Sensitivity,          // as the Sensitivity menu entry
    Contact,              // the download window
    ExcelExport,          // as Options, Excel Data Export
    Summary,              // as Options, Create Summary
    Configuration,        // the chart area, the regression grid and the settings window
    ComboMessage,         // the combined-recording message (comboMessage)
    RegressionGrid,       // Show_ALT_Screen "RGRID"
    DisplacementGraph,    // TestGraphics in "Displacement"
    AccelerationGraph,    // TestGraphics in "Acceleration"
};

struct CommandMessage {
    QString text;
    QString title;
    int style = 0; // platform::dialogs::MsgBox style
    bool operator==(const CommandMessage &) const = default;
};

struct CommandOutcome {
    CommandAction action = CommandAction::Nothing;
    CommandMessage message; // for ShowMessage
};

// The toolbar's buttons 1 to 5 work on the event on show: the window loads
// it (and learns whether one is shown) before asking toolbarCommand.
bool toolbarUsesShownEvent(int button);
// The buttons that act on no event (sensitivity, contact, configuration):
// they work after a listing too.
bool toolbarActsWithoutEvent(int button);

// A toolbar button, 1 to 15. With summaryOnly (the last reads served a
// listing) every button only asks to re-select the event. Otherwise buttons
// 1 and 5 act when an event is shown and do nothing else; 2, 3 and 4 need a
// shown "0A" event (eventType is the event in memory after the load).
CommandOutcome toolbarCommand(int button, bool summaryOnly, bool eventShown,
                              const QString &eventType);

// The View menu's entries, in menu order.
enum class ViewEntry {
    Analysis,
    FrequencyPlot,
    Fft,
    Filtering,
    Details,
    Displacement,
    Acceleration
};

// A View menu entry: each needs a shown event (the window loads it first),
// the charts, spectrum, filter and graphs a "0A" one; otherwise the entry's
// own message.
CommandOutcome viewMenuCommand(ViewEntry entry, bool eventShown, const QString &eventType);

// The combined-recording message of button 14 for the event in memory: a
// waveform ("0A") names its bar-graph event, a bar graph ("0B") its first and
// last waveform events; nothing for another type.
std::optional<CommandMessage> comboMessage(const QString &eventType, const QString &eventNumber,
                                           int comboCount, int comboFirst, int comboLast);

// The new folder's full path: the browsed folder and the name with one
// separator, also at the root.
QString newFolderPath(const QString &browsedFolder, const QString &name);

// A new folder in `parent`, named by the user: asks for the name (text
// 1341), refuses anything but one name component (1285 titled 1263), asks
// "Create <path>?" (1342, Yes/No, titled 1224) and makes the folder; a name
// that is taken or a folder that cannot be made is reported (1513 with the
// path). The new folder's path, or nothing when no folder was made.
std::optional<QString> makeNamedFolder(const QString &parent);

// The manual: its file in the program folder, and the message for the
// opener's result (none when it was handed over).
QString manualPath(const QString &programFolder);
std::optional<CommandMessage> manualMessage(int shellResult, const QString &manualFile);

} // namespace browse

#pragma once
// The terminal's rules that need no window: its settings, the numbers it
// reads from texts, the bytes it sends, what each of its five states sets,
// the port list from a scan, and the receive box's text with its display.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace portwick {

// The settings: application "VexalDR", section "Settings"; its ports map
// through section "Ports" of the same store.
inline constexpr const char *SettingsApp = "VexalDR";
inline constexpr const char *SettingsSection = "Settings";
inline constexpr const char *CommPortKey = "CommPort";
inline constexpr const char *IpKey = "IP";

// The line settings of every call.
inline constexpr const char *LineSettings = "38400,N,8,1";
// The ports the start-up scan tries.
inline constexpr int FirstPort = 1;
inline constexpr int LastPort = 255;
// How long each wait lasts.
inline constexpr double WaitSeconds = 30;

// What the waits look for in the receive box (exact, case-sensitive).
inline constexpr const char *ConnectAnswer = "CONNECT";
inline constexpr const char *MenuPrompt = "Select Option";

// The numeric value of a text: the number its beginning spells, blanks
// skipped; 0 when it begins with no number ("12" 12, "COM3" 0).
double numericValue(const QString &text);
// The text "CommPort" is stored as: the numeric value as a decimal number.
QString storedPortText(const QString &listText);
// The port number a list text selects: its numeric value rounded to a whole
// number, halves to even ("2.5" 2, "3.5" 4).
double portNumber(const QString &listText);
// The number as the receive box names it ("3", "0", "300").
QString portNumberText(double port);
bool isPortNumber(double port); // 1 to 255

// Bytes on the line. Each character goes out as its one-byte (Latin-1)
// code; a character that has none as "?".
QByteArray oneByteCodes(const QString &text);
// The call: the call string and CR LF.
QByteArray callBytes(const QString &callString);
// The menu request: three Ctrl-W bytes.
QByteArray menuRequestBytes();
// A command line: one character alone, without CR; otherwise the
// characters and CR (an empty line is a lone CR).
QByteArray commandLineBytes(const QString &line);
// Received bytes as the receive box holds them.
QString receivedText(const QByteArray &bytes);

// A message appended to the receive box: on a line of its own.
QString messageLine(const QString &message);
QString cannotOpenMessage(double port); // "<-- PORT n CANNOT BE OPENED -->"
inline constexpr const char *NoCarrierMessage = "<-- NO CARRIER -->";
inline constexpr const char *LostCarrierMessage = "<-- LOST CARRIER -->";
inline constexpr const char *CallCancelledMessage = "<-- CALL CANCELLED, PORT CLOSED -->";
inline constexpr const char *MenuFailedMessage = "<-- MENU FAILED, try again or disconnect -->";
// The whole text of the receive box when the carrier comes up.
inline constexpr const char *ConnectedText = "Connected!\r\n";

// What UserUpdate sets in one state.
struct ControlSettings {
    QString command2Caption;            // Connect, Abort or Disconnect
    bool menuEnabled = false;           // Command1
    bool commandLineEnabled = false;    // Text2, Label3, Command3
    bool portListEnabled = false;       // Combo1, Label1
    std::optional<QString> receiveText; // the receive box's new whole text; none: left alone
    bool focusCommandLine = false;
    bool operator==(const ControlSettings &) const = default;
};
// The settings of "offline", "connecting", "gotcarrier", "findmenu" or
// "gotmenu"; none for any other text.
std::optional<ControlSettings> stateSettings(const QString &state);

// The start-up scan: element n tells whether port n opened (0 unused).
using PortScan = std::array<bool, LastPort + 1>;
// The port numbers that opened, ascending, as decimal text.
QStringList portList(const PortScan &scan);

// The receive box's text exactly as received and appended, with the text
// the box displays: CR, LF and CR LF (also when split between two appends)
// are each one line break, and other control characters are not shown.
class ReceiveText {
public:
    // Replaces the whole text; returns what the box displays.
    QString set(const QString &text);
    // Appends; returns what the box displays at its end.
    QString append(const QString &piece);
    const QString &text() const { return text_; }
    bool contains(const char *needle) const;

private:
    QString display(QStringView piece);

    QString text_;
    bool afterCr_ = false;
};

} // namespace portwick

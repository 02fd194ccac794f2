// The terminal's rules without a window: numbers from texts, the bytes on
// the line, the five states, the port list and the receive box's display.

#include "portwick/TerminalLogic.h"

#include <gtest/gtest.h>

namespace {

using namespace portwick;

// A text counts as the number it starts with, after any blanks, and as 0 if there is none. The
// stored text keeps a fraction, while the port number is rounded with halves to even: "2.5" is
// stored as "2.5" but means port 2, and "3.5" means port 4.
TEST(TerminalNumbers, NumericValueStoredTextAndPortNumber)
{
    struct Case {
        const char *text;
        double value;
        const char *stored;
        double port;
    };
    const Case cases[] = {
        {"12", 12, "12", 12},   {" 7", 7, "7", 7},      {"COM3", 0, "0", 0},
        {"3COM", 3, "3", 3},    {"2.5", 2.5, "2.5", 2}, // halves to even
        {"3.5", 3.5, "3.5", 4}, {"", 0, "0", 0},        {"300", 300, "300", 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(numericValue(text), c.value);
        EXPECT_EQ(storedPortText(text), QString::fromLatin1(c.stored));
        EXPECT_EQ(portNumber(text), c.port);
    }
    // Both ends of the range are tested with their neighbours: 1 and 255 are ports, 0 and 256 are
    // not. A text without a number gives 0 and so never names a port.
    EXPECT_FALSE(isPortNumber(0));
    EXPECT_TRUE(isPortNumber(1));
    EXPECT_TRUE(isPortNumber(255));
    EXPECT_FALSE(isPortNumber(256));
    EXPECT_EQ(cannotOpenMessage(portNumber(QStringLiteral("COM3"))),
              QStringLiteral("<-- PORT 0 CANNOT BE OPENED -->"));
}

// One character goes out alone, as a key for the device; any other line, the empty one included,
// ends in CR. Characters are counted, not UTF-16 units: U+1F600 takes two units, yet it is sent as
// a single "?" without CR.
TEST(TerminalBytes, CommandLinesCallAndMenuRequest)
{
    struct Case {
        QString line;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QString(), "\r"},          // an empty line: a lone CR
        {QStringLiteral("1"), "1"}, // one character: no CR
        {QStringLiteral("ab"), "ab\r"},
        {QStringLiteral("hello"), "hello\r"},
        {QString::fromUtf8("r\u00e9gl\u20ac"),
         "r\xe9gl?\r"},                         // Latin-1 as is; no one-byte code: "?"
        {QString::fromUtf8("\u20ac"), "?"},     // still one character
        {QString::fromUtf8("\U0001F600"), "?"}, // one character, two UTF-16 units
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(commandLineBytes(c.line), c.bytes);
    }
    EXPECT_EQ(callBytes(QStringLiteral("192.0.2.10")), QByteArray("192.0.2.10\r\n"));
    EXPECT_EQ(callBytes(QStringLiteral("x")), QByteArray("x\r\n"))
        << "the call keeps CR LF whatever its length";
    EXPECT_EQ(menuRequestBytes(), QByteArray("\x17\x17\x17"));
    // The length is given so that exactly these four bytes are taken. Each byte becomes the
    // character of the same code, control characters included; they are left out only when the
    // text is displayed.
    EXPECT_EQ(receivedText(QByteArray("\xe9\x17\r\n", 4)), QString::fromUtf8("\u00e9\x17\r\n"));
}

TEST(TerminalStates, EachStateSetsItsControls)
{
    const QString none;
    struct Row {
        const char *state;
        const char *caption;
        bool menu, commandLine, portList, focus;
        const char *text; // null: the receive box is left alone
    };
    const Row rows[] = {
        {"offline", "Connect", false, false, true, false, nullptr},
        {"connecting", "Abort", false, false, false, false, "\r\n30 seconds to connect ....."},
        {"gotcarrier", "Disconnect", true, false, false, false, nullptr},
        {"findmenu", "Disconnect", false, false, false, false,
         "\r\n30 seconds to detect menu ....."},
        {"gotmenu", "Disconnect", true, true, false, true, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.state);
        const auto s = stateSettings(QString::fromLatin1(r.state));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->command2Caption, QString::fromLatin1(r.caption));
        EXPECT_EQ(s->menuEnabled, r.menu);
        EXPECT_EQ(s->commandLineEnabled, r.commandLine);
        EXPECT_EQ(s->portListEnabled, r.portList);
        EXPECT_EQ(s->focusCommandLine, r.focus);
        // Compares optionals, so "leave the box alone" (no value) is not mistaken for "make it
        // empty" (an empty string).
        EXPECT_EQ(s->receiveText,
                  r.text ? std::optional(QString::fromLatin1(r.text)) : std::nullopt);
    }
    // A name has to match exactly: other capitals, a trailing blank or an unknown word give no
    // settings at all.
    for (const char *other : {"", "Offline", "connected", "gotmenu "})
        EXPECT_FALSE(stateSettings(QString::fromLatin1(other))) << other;
}

TEST(TerminalPorts, ListHoldsTheOpenedPortsAscending)
{
    const auto scanOf = [](std::initializer_list<int> opened) {
        // The braces set every element to false. The index is the port number itself, so element 0
        // exists but stands for no port.
        PortScan scan{};
        for (int p : opened)
            scan[std::size_t(p)] = true;
        return scan;
    };
    EXPECT_EQ(portList(scanOf({})), QStringList());
    EXPECT_EQ(portList(scanOf({12, 3})), (QStringList{"3", "12"})) << "by number, not by text";
    EXPECT_EQ(portList(scanOf({255, 1, 100})), (QStringList{"1", "100", "255"}));
    PortScan onlyZero{};
    onlyZero[0] = true;
    EXPECT_EQ(portList(onlyZero), QStringList()) << "element 0 is no port";
}

// set() and append() return only what the display has to add, while text() keeps every character
// as it came. A CR at the end of one append is remembered, so that an LF opening the next one adds
// no second break.
TEST(TerminalReceiveText, KeepsTheTextAndShowsOneBreakPerLineEnd)
{
    ReceiveText r;
    EXPECT_EQ(r.set(QStringLiteral("Connected!\r\n")), QStringLiteral("Connected!\n"));
    // CR LF split between two appends is still one break.
    EXPECT_EQ(r.append(QStringLiteral("CONNECT\r")), QStringLiteral("CONNECT\n"));
    EXPECT_EQ(r.append(QStringLiteral("\nSelect Op")), QStringLiteral("Select Op"));
    // LF followed by CR is no pair, so it shows two breaks. The control character 0x17 is dropped
    // from the display, but the tab stays.
    EXPECT_EQ(r.append(QStringLiteral("tion\n\rx\x17\ty")), QStringLiteral("tion\n\nx\ty"));
    EXPECT_EQ(r.text(), QStringLiteral("Connected!\r\nCONNECT\r\nSelect Option\n\rx\x17\ty"));
    EXPECT_TRUE(r.contains("Select Option")) << "found across appends";
    EXPECT_TRUE(r.contains("CONNECT"));
    EXPECT_FALSE(r.contains("select option")) << "case-sensitive";
    // A new whole text forgets a CR that ended the old one.
    r.append(QStringLiteral("\r"));
    // Had the CR still been remembered, the LF would have been taken for its second half and only
    // "A" shown.
    EXPECT_EQ(r.set(QStringLiteral("\nA")), QStringLiteral("\nA"));
}

} // namespace

// The updater's state keys against their table, in English and German, and
// the progress box's text and bar.

#include "quillon/instrument/UpdaterStates.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

namespace {

using namespace instrument;
using C = UpdaterControl;
using A = UpdaterAction;
namespace colour = updater_colour;

// Looks up one state with the optional texts it may quote. An unknown key records a failure naming
// it and yields an empty list: EXPECT_TRUE lets the test run on, and value_or avoids reading an
// empty optional.
std::vector<UpdaterSetting> settingsOf(const char *key, const QString &type = {},
                                       const QString &record = {})
{
    const auto s = displaySettings(QString::fromLatin1(key), type, record);
    EXPECT_TRUE(s.has_value()) << key;
    return s.value_or(std::vector<UpdaterSetting>{});
}

// The settings as one line each: "control action value".
QStringList lines(const std::vector<UpdaterSetting> &settings)
{
    // Indexed by the enumerator's integer value with no bounds check, so the names must stand in
    // the order of UpdaterControl. A control added or moved there needs the same change here.
    static const char *controls[] = {"VFUAbort",     "txtStatus",     "txtFirmware", "txtGraph",
                                     "txtConnected", "FrameFirmware", "FrameComms",  "lstdrives",
                                     "lstfolders",   "lstfiles",      "OptLocal",    "OptRemote",
                                     "optOff",       "optRun",        "optDial",     "picProgress"};
    // Indexed by UpdaterAction in the same way; BackColor prints as "colour".
    static const char *actions[] = {"enable", "disable", "show",  "hide",
                                    "colour", "text",    "clear", "grey"};
    QStringList out;
    for (const UpdaterSetting &s : settings) {
        QString line = QLatin1String(controls[int(s.control)]) + QLatin1Char(' ') +
                       QLatin1String(actions[int(s.action)]);
        // Only a colour or a text adds a third part, the colour as a decimal number, as in
        // "txtStatus colour 255". The other actions end after the action name.
        if (s.action == A::BackColor)
            line += QLatin1Char(' ') + QString::number(s.colour);
        if (s.action == A::Text)
            line += QLatin1Char(' ') + s.text;
        out << line;
    }
    return out;
}

TEST(UpdaterStates, EveryKeyInItsOrder)
{
    // The expected texts below are English literals, so the table language has to be set before
    // any lookup.
    texts::setTableLanguage(texts::Language::English);
    const QString w = QString::number(colour::White), y = QString::number(colour::Yellow),
                  r = QString::number(colour::Red), g = QString::number(colour::Green);
    // The road-choice lines shared by FirmConf and NoGraph. They sit in the middle of both lists,
    // so they are joined in at that place.
    const QStringList offer = {"optOff hide",    "optRun hide",     "optDial hide",
                               "OptLocal clear", "OptRemote clear", "OptLocal show",
                               "OptRemote show"};
    // The lists are compared element by element, so a setting that is missing, added or out of
    // order fails its case.
    const struct {
        const char *key;
        QStringList expected;
    } cases[] = {
        {"Start",
         {"VFUAbort disable", "txtStatus colour " + w, "txtStatus text Select Upload File",
          "FrameFirmware show", "lstdrives enable", "lstfolders enable", "lstfiles enable",
          "lstdrives colour " + w, "lstfolders colour " + w, "lstfiles colour " + w,
          "FrameComms hide", "txtFirmware colour " + y, "txtConnected colour " + r,
          "txtGraph colour " + y, "picProgress grey"}},
        {"CheckIntegrity",
         {"lstfiles disable", "lstfolders disable", "lstdrives disable", "txtStatus colour " + y,
          "txtStatus text Performing integrity check ....."}},
        {"InvalidHexFile",
         {"VFUAbort disable", "txtStatus colour " + r, "txtStatus text Record # 12 non-HEX",
          "lstfiles enable", "lstfolders enable", "lstdrives enable", "picProgress grey"}},
        {"InvalidCRCFile",
         {"VFUAbort disable", "txtStatus colour " + r,
          "txtStatus text Record # 12 failed CRC check.", "lstfiles enable", "lstfolders enable",
          "lstdrives enable", "picProgress grey"}},
        {"FirmConf",
         QStringList{"VFUAbort enable", "txtStatus colour " + w, "txtFirmware colour " + g,
                     "txtStatus text Detected a MCORE file - Select Graph location",
                     "txtGraph text Tremlog", "txtGraph colour " + r, "txtConnected colour " + r,
                     "FrameFirmware hide", "FrameComms show"} +
             offer + QStringList{"picProgress grey"}},
        {"NoGraph", QStringList{"txtStatus colour " + r,
                                "txtStatus text Graph not found - select again or ABORT"} +
                        offer + QStringList{"txtGraph text Tremlog"}},
        {"Awake",
         {"txtStatus colour " + w, "txtStatus text Graph found - proceed", "txtGraph colour " + g,
          "txtConnected colour " + g}},
        {"GraphUnlocked",
         {"txtStatus colour " + w, "txtStatus text Graph is unlocked", "txtConnected colour " + g,
          "txtGraph colour " + g}},
    };
    // Each key gets the same type and record, though only some texts use them: FirmConf quotes
    // "MCORE", the two Invalid keys quote "12", and the rest show neither.
    for (const auto &c : cases)
        EXPECT_EQ(lines(settingsOf(c.key, QStringLiteral("MCORE"), QStringLiteral("12"))),
                  c.expected)
            << c.key;
}

TEST(UpdaterStates, KeysAreExactAndTheEndingsStayEnglish)
{
    // Lookup is case-sensitive: "Start" and "FirmConf" exist, these spellings do not. InvalidImage
    // is no key either; a refused image gets its settings from invalidImageSettings below.
    for (const char *key : {"start", "FIRMCONF", "", "InvalidImage"})
        EXPECT_FALSE(displaySettings(QString::fromLatin1(key), {}, {}).has_value()) << key;
    EXPECT_EQ(unknownKeyMessage(QStringLiteral("start")), QStringLiteral("Did not specify: start"));

    texts::setTableLanguage(texts::Language::German);
    const QStringList hex = lines(settingsOf("InvalidHexFile", {}, QStringLiteral("3")));
    // Index 2 is the status text, after the abort button and the status colour. Only the leading
    // words come from the language table.
    EXPECT_EQ(hex[2], QStringLiteral("txtStatus text ") + texts::LoadResString(1394) +
                          QStringLiteral(" 3 non-HEX"));
    // Both sides above read the same table, so they would also agree in English. This shows that
    // the German entry was really in use.
    EXPECT_NE(texts::LoadResString(1394), QStringLiteral("Record #"));
    const QStringList conf = lines(settingsOf("FirmConf", QStringLiteral("VX400B")));
    EXPECT_EQ(conf[3], QStringLiteral("txtStatus text Detected a VX400B file - ") +
                           texts::LoadResString(1397));
    texts::setTableLanguage(texts::Language::English);

    // Same steps as InvalidHexFile, but the text joins file name and reason, and FrameComms is
    // hidden at the end.
    const QStringList refused = lines(
        invalidImageSettings(QStringLiteral("fw.bin"), QStringLiteral("image CRC does not match")));
    EXPECT_EQ(refused, (QStringList{"VFUAbort disable", "txtStatus colour 255",
                                    "txtStatus text fw.bin - image CRC does not match",
                                    "lstfiles enable", "lstfolders enable", "lstdrives enable",
                                    "picProgress grey", "FrameComms hide"}));
}

TEST(UpdaterStates, ProgressTextAndBar)
{
    // The text rounds to a whole percent while the bar keeps its fraction: on a box 100 wide,
    // 0.996 reads "100%" with a bar of 99.6, and 0.004 reads "0%" with a bar of 0.4.
    const struct {
        double f;
        const char *text;
        double barWidth;
    } cases[] = {
        {0, "0%", 0}, {0.5, "50%", 50}, {0.996, "100%", 99.6}, {1, "100%", 100}, {0.004, "0%", 0.4},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(progressText(c.f), QLatin1String(c.text)) << c.f;
        const auto bar = progressBar(100, 20, c.f);
        EXPECT_EQ(bar.has_value(), c.barWidth > 0) << c.f;
        // The expectation above does not stop the test, so the bar is read only if there is one.
        if (bar) {
            EXPECT_EQ(*bar, QRectF(0, 0, c.barWidth, 20)) << c.f;
        }
    }
}

TEST(UpdaterStates, ProgressRedrawnOnlyWhenItChanges)
{
    // The object remembers what was last drawn, so the calls below depend on their order.
    ProgressShown shown;
    EXPECT_TRUE(shown.changes(100, 0)) << "the first draw";
    EXPECT_FALSE(shown.changes(100, 0.001)) << "same text, no bar";
    EXPECT_TRUE(shown.changes(100, 0.011)) << "a pixel of bar";
    // 1.5 rounds up to "2%", while the bar still covers one whole pixel as it did at 1.1.
    EXPECT_TRUE(shown.changes(100, 0.015)) << "2% with the same bar";
    // The next call repeats the last fraction, so only the forgetting can make it true.
    shown.forget();
    EXPECT_TRUE(shown.changes(100, 0.015)) << "a cleared box is drawn again";

    // 8000 lines on a box 100 wide: a few hundred redraws, the last at 100%.
    ProgressShown lines;
    int redraws = 0;
    bool lastDrawn = false;
    // Each true result adds one to the count, and lastDrawn ends up holding the answer for k =
    // 8000, a fraction of exactly 1.
    for (int k = 1; k <= 8000; ++k)
        redraws += (lastDrawn = lines.changes(100, k / 8000.0));
    // About 200 are due: the text changes 100 times, at each half percent, and the bar gains 100
    // whole pixels. The limits leave room on both sides.
    EXPECT_LE(redraws, 250);
    EXPECT_GE(redraws, 100);
    EXPECT_TRUE(lastDrawn);
}

} // namespace

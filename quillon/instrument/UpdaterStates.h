#pragma once
// UpdaterStates: what each state key of the firmware updater sets, in order,
// as data the window applies to its controls; and the progress box's text
// and bar.
//
// Keys are compared exactly: "start" is no key. The texts with numbers come
// from the language table; " non-HEX", " failed CRC check.", "Detected a "
// and " file - " stay English in every language.

#include "platform/draw/ColorNumbers.h"

#include <QRectF>
#include <QString>

namespace draw {
class Surface;
}

#include <cstdint>
#include <optional>
#include <vector>

namespace instrument {

// The controls a key sets.
enum class UpdaterControl {
    VFUAbort,
    txtStatus,
    txtFirmware,
    txtGraph,
    txtConnected,
    FrameFirmware,
    FrameComms,
    lstdrives,
    lstfolders,
    lstfiles,
    OptLocal,
    OptRemote,
    optOff,
    optRun,
    optDial,
    picProgress,
};

enum class UpdaterAction {
    Enable,
    Disable,
    Show,
    Hide,
    BackColor,     // colour: a colour number (&HBBGGRR)
    Text,          // text
    Deselect,      // an option button cleared
    ClearProgress, // cleared on its grey background
};

struct UpdaterSetting {
    UpdaterControl control;
    UpdaterAction action;
    std::uint32_t colour = 0;
    QString text;
};

// The colours of the indicators and the status line (platform/draw/Color.h).
namespace updater_colour {
inline constexpr std::uint32_t White = draw::vbWhite, Yellow = draw::vbYellow, Red = draw::vbRed,
                               Green = draw::vbGreen, Grey = draw::LightGrey, Navy = draw::Navy;
}

// The settings of `key`, in order, with the image type (RECType) and the
// failing record (RecordNumber) filled in; empty for a key not in the table.
std::optional<std::vector<UpdaterSetting>>
displaySettings(const QString &key, const QString &recType, const QString &recordNumber);

// The key for a refused image outside the two record checks: the status
// line red with the file name, " - " and the reason.
inline constexpr const char *InvalidImageKey = "InvalidImage";
std::vector<UpdaterSetting> invalidImageSettings(const QString &fileName, const QString &reason);

// "Did not specify: " + key, for a key not in the table.
QString unknownKeyMessage(const QString &key);

// The progress box: the whole part of f x 100 + 0.5 and "%"; the bar from
// (0, 0) to (width x f, height), none for f <= 0.
QString progressText(double fraction);
std::optional<QRectF> progressBar(double width, double height, double fraction);

// Whether the progress box must be drawn again: only when its text or the
// bar's width in whole pixels changes, so an image of 8000 lines costs a few
// hundred redraws and the user sees the same.
class ProgressShown {
public:
    // True (and remembered as shown) when a box pixelWidth pixels wide
    // would look different.
    bool changes(int pixelWidth, double fraction);
    void forget() { text_.clear(), barWidth_ = Unknown; }

private:
    static constexpr int Unknown = -2;
    QString text_;
    int barWidth_ = Unknown;
};

// Draws the progress box: cleared on white, the text centred in navy on a
// white patch, then the bar in the not-XOR pen, so the bar is navy and the
// text it covers turns white.
void drawProgress(draw::Surface &box, double fraction);

} // namespace instrument

/*
 * Turns a state key of the updater into an ordered list of control settings and works out how its
 * progress box looks. The lists are plain data for the caller to apply in order; a control that a
 * list does not name keeps what an earlier state gave it. For progress, ProgressShown and
 * drawProgress share progressText and progressBar, which keeps the redraw test in step with the
 * drawing.
 */
#include "quillon/instrument/UpdaterStates.h"

#include "platform/draw/Surface.h"
#include "texts/Texts.h"

#include <cmath>

namespace instrument {

namespace {

using C = UpdaterControl;
using A = UpdaterAction;
namespace colour = updater_colour;

constexpr int SelectUploadFile = 1391, PerformingCheck = 1393, RecordLabel = 1394,
              SelectGraphLocation = 1397, GraphNotFound = 1398, GraphFound = 1399,
              GraphUnlocked = 1400;

UpdaterSetting set(C c, A a)
{
    return {c, a, 0, {}};
}
UpdaterSetting colourOf(C c, std::uint32_t value)
{
    return {c, A::BackColor, value, {}};
}
UpdaterSetting textOf(C c, const QString &text)
{
    return {c, A::Text, 0, text};
}
QString table(int n)
{
    return texts::LoadResString(n);
}

// Undoes the locking by "CheckIntegrity", so another file can be picked. The ending brings its own
// leading blank: record "12" with " non-HEX" reads "12 non-HEX" after the label.
std::vector<UpdaterSetting> refusedRecord(const QString &recordNumber, const char *ending)
{
    return {set(C::VFUAbort, A::Disable),
            colourOf(C::txtStatus, colour::Red),
            textOf(C::txtStatus,
                   table(RecordLabel) + QLatin1Char(' ') + recordNumber + QLatin1String(ending)),
            set(C::lstfiles, A::Enable),
            set(C::lstfolders, A::Enable),
            set(C::lstdrives, A::Enable),
            set(C::picProgress, A::ClearProgress)};
}

// The options offered after an image is accepted or no instrument answered.
void offerLocalOrRemote(std::vector<UpdaterSetting> &s)
{
    for (C c : {C::optOff, C::optRun, C::optDial})
        s.push_back(set(c, A::Hide));
    // Cleared before they are shown, so neither option appears with an earlier choice still
    // marked.
    for (C c : {C::OptLocal, C::OptRemote})
        s.push_back(set(c, A::Deselect));
    for (C c : {C::OptLocal, C::OptRemote})
        s.push_back(set(c, A::Show));
}

std::vector<UpdaterSetting> start()
{
    std::vector<UpdaterSetting> s{
        set(C::VFUAbort, A::Disable), colourOf(C::txtStatus, colour::White),
        textOf(C::txtStatus, table(SelectUploadFile)), set(C::FrameFirmware, A::Show)};
    for (C c : {C::lstdrives, C::lstfolders, C::lstfiles})
        s.push_back(set(c, A::Enable));
    for (C c : {C::lstdrives, C::lstfolders, C::lstfiles})
        s.push_back(colourOf(c, colour::White));
    s.insert(s.end(),
             {set(C::FrameComms, A::Hide), colourOf(C::txtFirmware, colour::Yellow),
              colourOf(C::txtConnected, colour::Red), colourOf(C::txtGraph, colour::Yellow),
              set(C::picProgress, A::ClearProgress)});
    return s;
}

// startVx300Upload also returns to this state after a cancelled question, an abort or a wrong
// model, so it resets the indicators, the options and the progress box.
std::vector<UpdaterSetting> firmConf(const QString &recType)
{
    std::vector<UpdaterSetting> s{set(C::VFUAbort, A::Enable),
                                  colourOf(C::txtStatus, colour::White),
                                  colourOf(C::txtFirmware, colour::Green),
                                  textOf(C::txtStatus, QStringLiteral("Detected a ") + recType +
                                                           QStringLiteral(" file - ") +
                                                           table(SelectGraphLocation)),
                                  textOf(C::txtGraph, QStringLiteral("Tremlog")),
                                  colourOf(C::txtGraph, colour::Red),
                                  colourOf(C::txtConnected, colour::Red),
                                  set(C::FrameFirmware, A::Hide),
                                  set(C::FrameComms, A::Show)};
    offerLocalOrRemote(s);
    s.push_back(set(C::picProgress, A::ClearProgress));
    return s;
}

// Leaves the abort button, both frames and the progress box alone; offering the options again lets
// the user start another attempt.
std::vector<UpdaterSetting> noGraph()
{
    std::vector<UpdaterSetting> s{colourOf(C::txtStatus, colour::Red),
                                  textOf(C::txtStatus, table(GraphNotFound))};
    offerLocalOrRemote(s);
    s.push_back(textOf(C::txtGraph, QStringLiteral("Tremlog")));
    return s;
}

} // namespace

std::optional<std::vector<UpdaterSetting>>
displaySettings(const QString &key, const QString &recType, const QString &recordNumber)
{
    if (key == QLatin1String("Start"))
        return start();
    // Locks the lists while the image is checked. "Start" and the refusals enable them again;
    // "FirmConf" does not, it hides FrameFirmware.
    if (key == QLatin1String("CheckIntegrity"))
        return std::vector<UpdaterSetting>{
            set(C::lstfiles, A::Disable), set(C::lstfolders, A::Disable),
            set(C::lstdrives, A::Disable), colourOf(C::txtStatus, colour::Yellow),
            textOf(C::txtStatus, table(PerformingCheck))};
    if (key == QLatin1String("InvalidHexFile"))
        return refusedRecord(recordNumber, " non-HEX");
    if (key == QLatin1String("InvalidCRCFile"))
        return refusedRecord(recordNumber, " failed CRC check.");
    if (key == QLatin1String("FirmConf"))
        return firmConf(recType);
    if (key == QLatin1String("NoGraph"))
        return noGraph();
    if (key == QLatin1String("Awake"))
        return std::vector<UpdaterSetting>{
            colourOf(C::txtStatus, colour::White), textOf(C::txtStatus, table(GraphFound)),
            colourOf(C::txtGraph, colour::Green), colourOf(C::txtConnected, colour::Green)};
    if (key == QLatin1String("GraphUnlocked"))
        return std::vector<UpdaterSetting>{
            colourOf(C::txtStatus, colour::White), textOf(C::txtStatus, table(GraphUnlocked)),
            colourOf(C::txtConnected, colour::Green), colourOf(C::txtGraph, colour::Green)};
    // No value rather than an empty list, which marks the key as unknown. InvalidImageKey ends
    // here too: its settings need a file name and come from invalidImageSettings.
    return {};
}

std::vector<UpdaterSetting> invalidImageSettings(const QString &fileName, const QString &reason)
{
    return {set(C::VFUAbort, A::Disable),
            colourOf(C::txtStatus, colour::Red),
            textOf(C::txtStatus, fileName + QStringLiteral(" - ") + reason),
            set(C::lstfiles, A::Enable),
            set(C::lstfolders, A::Enable),
            set(C::lstdrives, A::Enable),
            set(C::picProgress, A::ClearProgress),
            set(C::FrameComms, A::Hide)};
}

QString unknownKeyMessage(const QString &key)
{
    return QStringLiteral("Did not specify: ") + key;
}

QString progressText(double fraction)
{
    // Rounds half up: 0.125 gives 12.5 + 0.5 = 13, so "13%". Nothing caps it: 1.2 gives "120%".
    return QString::number(static_cast<long long>(std::floor(fraction * 100 + 0.5))) +
           QLatin1Char('%');
}

std::optional<QRectF> progressBar(double width, double height, double fraction)
{
    // The negated test also catches NaN, which a plain fraction <= 0 would let through.
    if (!(fraction > 0))
        return {};
    return QRectF(0, 0, width * fraction, height);
}

bool ProgressShown::changes(int pixelWidth, double fraction)
{
    const QString text = progressText(fraction);
    // Only the width matters, so the height of 1 is a filler. In a box 200 pixels wide, 0.503 and
    // 0.504 both give "50%" and 100 pixels, so the second is no change; 0.506 gives "51%" and 101.
    const auto bar = progressBar(pixelWidth, 1, fraction);
    const int barWidth = bar ? int(bar->width()) : 0; // under a pixel: none shows
    // After forget() the stored width is -2, which no bar width equals, so the next call reports a
    // change.
    if (text == text_ && barWidth == barWidth_)
        return false;
    text_ = text, barWidth_ = barWidth;
    return true;
}

void drawProgress(draw::Surface &box, double fraction)
{
    box.setForeColor(colour::Navy);
    box.setBackColor(colour::White);
    box.setDrawMode(draw::vbCopyPen);
    box.Cls();
    const QString text = progressText(fraction);
    const double w = std::round(box.TextWidth(text)), h = std::round(box.TextHeight(text));
    const double x = std::round(box.ScaleWidth() / 2 - w / 2),
                 y = std::round(box.ScaleHeight() / 2 - h / 2);
    // Patch and text must come before the bar, in copy mode; a patch drawn later would wipe out
    // the bar behind the text.
    box.Box(x, y, x + w, y + h, colour::White, true);
    box.setCurrentX(x);
    box.setCurrentY(y);
    box.Print(text);
    // This pen gives NOT (pen XOR ground): navy on white stays navy, navy on navy turns white. A
    // white pen leaves the ground as it is, so the box drawn when there is no bar changes nothing.
    box.setDrawMode(draw::vbNotXorPen);
    if (const auto bar = progressBar(box.ScaleWidth(), box.ScaleHeight(), fraction))
        box.Box(bar->left(), bar->top(), bar->right(), bar->bottom(), colour::Navy, true);
    else
        box.Box(0, 0, box.ScaleWidth(), box.ScaleHeight(), colour::White, true);
    box.setDrawMode(draw::vbCopyPen);
}

} // namespace instrument

/*
 * Moves a WindowPlacement to and from the settings store as decimal text, one key per field.
 * Reading validates each value separately, so one bad entry costs only its own field its default.
 */
#include "quillon/startup/WindowPlacement.h"

#include "quillon/startup/GetDefaults.h"

#include "platform/vb/Convert.h"

#include <cmath>

namespace startup {
namespace {

QString read(const char *key, int defaultValue)
{
    return startupSetting(key, QString::number(defaultValue));
}

bool save(const char *key, int value)
{
    return saveStartupSetting(key, QString::number(value));
}

// A stored number of twips; the default when the text is no number or out
// of the range a window can take.
int twips(const char *key, int defaultValue)
{
    // The range test comes before lround, so the result always fits an int. Text such as "2e9"
    // falls back to the default.
    const auto value = vb::tryCDbl(read(key, defaultValue));
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 1.0e7)
        return defaultValue;
    return static_cast<int>(std::lround(*value));
}

} // namespace

WindowPlacement readWindowPlacement()
{
    WindowPlacement p;
    const auto state = vb::tryCInt(read("WindowState", p.state));
    p.state = state ? *state : p.state;
    p.height = twips("WindowHeight", p.height);
    p.width = twips("WindowWidth", p.width);
    p.top = twips("WindowTop", p.top);
    p.left = twips("WindowLeft", p.left);
    return p;
}

bool saveWindowPlacement(const WindowPlacement &p)
{
    bool ok = save("WindowState", p.state);
    // The save call stands left of && so that it still runs after an earlier key has failed.
    ok = save("WindowHeight", p.height) && ok;
    ok = save("WindowWidth", p.width) && ok;
    ok = save("WindowTop", p.top) && ok;
    ok = save("WindowLeft", p.left) && ok;
    return ok;
}

} // namespace startup

#include "quillon/browse/BrowserLayout.h"

namespace browse {

BrowserLayout browserLayout(double, double, double, bool) { return {}; }

} // namespace browse

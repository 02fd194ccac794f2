#include "quillon/browse/BrowserCaptions.h"

namespace browse {

std::vector<CaptionAssignment> browserCaptions(const TextLookup&) { return {}; }
std::vector<CaptionAssignment> browserCaptions() { return {}; }

} // namespace browse

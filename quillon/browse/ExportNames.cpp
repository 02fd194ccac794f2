#include "quillon/browse/ExportNames.h"

namespace browse {

}  // namespace browse

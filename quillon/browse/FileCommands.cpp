#include "quillon/browse/FileCommands.h"

namespace browse {

}  // namespace browse

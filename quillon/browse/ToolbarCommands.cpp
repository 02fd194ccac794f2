#include "quillon/browse/ToolbarCommands.h"

namespace browse {

}  // namespace browse

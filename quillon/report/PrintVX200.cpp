#include "quillon/report/PrintVX200.h"

namespace report {

RunResult Print_This_VX200() { return {}; }

}  // namespace report

#pragma once
// The program's link for a window test's cases, built as the program's run
// builds it (comms::ProgramLink): before the fixture's windows, and gone after
// them. A fixture whose windows reach the link window takes it as its first
// base.

#include "quillon/comms/KRPDialog.h"

namespace testsupport {

class WithProgramLink {
protected:
    comms::ProgramLink programLink;
};

} // namespace testsupport

#include "platform/shell/ShellOpen.h"

namespace platform::shell {

int ShellOpen(const QString&) { return ShellNoAssociation; }

}  // namespace platform::shell

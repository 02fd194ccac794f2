#include "platform/shell/MailComposer.h"

namespace platform::shell {

bool composeMail(const MailMessage&) { return false; }

}  // namespace platform::shell

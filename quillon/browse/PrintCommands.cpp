#include "quillon/browse/PrintCommands.h"

namespace browse {

bool printOrderCompleted(bool runSucceeded, const QString& abortCaption, const QString& abortText)
{
    return abortCaption == abortText && runSucceeded;
}

}  // namespace browse

// Reading the instrument's configuration: the unlock, then the records.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/link/KRPDialog.h"

#include "common/LinkBuffers.h"

void KRPQNConfig::UnlockandConfig()
{
    common::Abort_Flag = QStringLiteral("No");
    if (Forms::KRPDialog().Unlock_VX300() != UnlockResult::Unlocked)
        common::Abort_Flag = QStringLiteral("Yes");
}

#include "marrowby/Sweep.h"

#include "marrowby/ServiceLog.h"
#include "marrowby/ServiceView.h"

namespace marrowby {

void Serve_Files(ServiceView &view)
{
    (void)view;
    static bool logged = false;
    if (!logged)
        serviceLog(QStringLiteral("The file sweep is not built yet: nothing swept"));
    logged = true;
}

} // namespace marrowby

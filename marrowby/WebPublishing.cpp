#include "marrowby/WebPublishing.h"

#include "marrowby/ServiceLog.h"

namespace marrowby {

QString Get_Site_Code(const QString &drive, const QStringList &folders)
{
    (void)folders;
    static bool logged = false;
    if (!logged)
        serviceLog(QStringLiteral("Web publishing is not built yet: no site code, e-mail mode"), drive);
    logged = true;
    return {};
}

} // namespace marrowby

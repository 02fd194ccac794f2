#pragma once
// Web publishing to the server of the share "SITES". Until it is built, the site code
// entry answers "no site code", so a computer that says it runs web services stays in
// e-mail mode (logged once per run).

#include <QString>
#include <QStringList>

namespace marrowby {

// The site code of this computer, picked from the share's top folders (drive "M:",
// folders) and stored under SiteCode; "" for none.
QString Get_Site_Code(const QString &drive, const QStringList &folders);

} // namespace marrowby

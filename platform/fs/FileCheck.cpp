/*
 * Answers whether a path can be written by opening it rather than by reading its mode bits, so
 * whatever else the system refuses shows up too.
 */
#include "platform/fs/FileCheck.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"

#include <QFile>

namespace platform::fs {

bool Can_Open_File(const QString &path)
{
    const QString p = Paths::fromWindows(path);
    auto tryOpen = [&p] {
        QFile f(p);
        const bool ok = f.open(QIODevice::Append);
        f.close();
        return ok;
    };
    if (tryOpen())
        return true;
    // The owner's bits are added to those already set, so other permissions survive; the outcome
    // goes unchecked because the second open decides.
    QFile::setPermissions(p,
                          QFile::permissions(p) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (tryOpen())
        return true;
    platform::dialogs::MsgBox(QStringLiteral("The file ---> ") + path +
                                  QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."),
                              platform::dialogs::vbOKOnly, QString());
    return false;
}

void Can_Open_File(const QString &path, bool &result)
{
    result = Can_Open_File(path);
}

} // namespace platform::fs

#pragma once
// The serial devices a machine has, in the order port numbers map onto them:
// the names under <root>/serial/by-id (sorted), then <root>/ttyUSB*,
// <root>/ttyACM* and <root>/ttyS* (each by its number). A by-id name is a
// link to one of the tty devices; that device is listed once, under its
// stable by-id name.

#include <QString>
#include <QStringList>

namespace serial {

// Device paths under the device folder `root` (normally "/dev").
QStringList listSerialDevices(const QString &root);

} // namespace serial

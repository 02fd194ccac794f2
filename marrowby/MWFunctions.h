#pragma once
// The service's procedure module: the share on a drive letter, the unique file name
// and the Base64 coding of the stored mail logon, under the names their callers use.

#include "platform/codec/Base64.h"

#include <QString>

namespace marrowby::MWFunctions {

using platform::codec::Base64Decode;
using platform::codec::Base64Encode;

// The setting (Marrowby/Startup) naming the folder where the administrator has
// mounted the publishing server's share "SITES".
inline const QString SitesShareKey = QStringLiteral("SitesShare");

// Maps the share "SITES" (the folder of SitesShare) onto the first free letter M to Z
// and gives the drive ("M:") in drive; "" when the setting is empty, the folder is
// missing or cannot be listed, or no letter is free. Reports nothing.
void Map_Sites_Drive(QString &drive);
// Releases the drive again; an empty or unmapped drive changes nothing.
void Unmap_Sites_Drive(const QString &drive);

// Turns a full path whose file exists (letter case ignored) into the first free
// numbered variant: "SMSFILE.TXT", "SMSFILE(1).TXT", "SMSFILE(2).TXT" ...
void Unique_File_Name(QString &path);

} // namespace marrowby::MWFunctions

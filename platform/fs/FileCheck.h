#pragma once
// Whether a file can be written: opened for appending and closed again, its
// content never changed (a missing file is created empty). A file that
// cannot be is reported to the user in an OK box (platform/dialogs).

#include <QString>

namespace platform::fs {

// Opens the file for appending and closes it again; on failure makes it
// writable and tries once more, then reports "The file ---> <path> is
// locked out. PLEASE CONTACT SERVICE." The path may be in drive-letter form.
bool Can_Open_File(const QString &path);
// The same with the answer in a flag, as the browsers call it.
void Can_Open_File(const QString &path, bool &result);

} // namespace platform::fs

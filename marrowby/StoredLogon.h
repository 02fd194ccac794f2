#pragma once
// The stored mail logon of the service (settings application "Marrowby",
// section "Startup"). The server and account name are scrambled into the
// value "XConfig": a 1024-byte buffer of random bytes, written as 2048
// upper-case hexadecimal digits, over which the record L1, server, L2, user,
// L3, password is spread by a walk from a fixed start position; every byte
// is combined with a fixed mask. The scramble has no key, so it hides
// nothing: "XConfig" keeps an empty password slot and the password is kept
// under "Mail Password" in the same owner-only settings file. It is never
// shown, logged or put into an error text.
//
// All three strings are the Base64 forms of what the user typed; this file
// stores and returns them unchanged.

#include <QString>

#include <array>
#include <cstdint>

namespace marrowby {

inline constexpr int LogonBufferSize = 1024;
inline constexpr int LogonStartPosition = 389; // 1 to 1024
inline constexpr std::uint8_t LogonByteMask = 0x5A;
inline constexpr int LogonStringLimit = 255; // one length byte
inline constexpr int LogonTypedLimit = 189;  // typed characters whose Base64 form fits

inline const QString XConfigKey = QStringLiteral("XConfig");
inline const QString MailPasswordKey = QStringLiteral("Mail Password");

using LogonBuffer = std::array<std::uint8_t, LogonBufferSize>;

struct LogonStrings {
    QString server, user, password;
};

// The six values the senders and the mail account window read.
struct EmailLogon {
    QString companyName, mailName, mailReply; // "Company Name", "Mail Name", "Mail Reply"
    QString server, user, password;           // Base64 forms
};

// The "XConfig" text of the three strings over a fresh random fill; each
// string is cut to 255 characters.
QString scrambledLogon(const LogonStrings &logon);
// The strings of an "XConfig" text: missing or non-hexadecimal digits count
// as 0, so a malformed value yields whatever its walk gives.
LogonStrings unscrambledLogon(const QString &xconfig);
// The walk over a buffer whose mask is already removed.
LogonStrings dedecrypt(const LogonBuffer &buffer);

// Stores the logon: "XConfig" with the server and account name, the password
// under "Mail Password". False when the settings file cannot be written.
bool Scramble_Logon(const QString &server, const QString &user, const QString &password);

// The account settings and the stored logon; a missing "XConfig" gives
// empty strings.
EmailLogon Get_User_EmailLogon();

} // namespace marrowby

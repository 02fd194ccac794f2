#pragma once
// Configuration profiles in the program folder's "RC-Profiles": the list
// the profile page shows, and a profile's three records read, checked and
// decoded into a staging value, so that a damaged profile changes nothing.
//
// A profile N is N.QNP (listed only), N.UCM and N.UMM (one line: the
// record header as plain characters, then the rest of the frame as hex
// text) and N.GFS (one line: the whole flash frame as hex text). The list
// shows N upper-cased; each entry keeps its file's real stem, so the three
// records are opened in the spelling they were saved in.

#include "quillon/instrument/ConfigRecord.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace instrument {

struct ProfileEntry {
    QString shown; // upper-cased, up to the first ".QNP"
    QString stem;  // the file's own name before its last ".QNP"
};

QString profileFolder();

// Entries for the file names of a folder, in their order.
std::vector<ProfileEntry> profileEntries(const QStringList &fileNames);
// The folder's profiles; the folder is created when missing.
std::vector<ProfileEntry> listProfiles(const QString &folder = profileFolder());

enum class ProfileResult { Loaded, CrcFailed, FilesMissing };

inline const QString ProfileCrcMessage = QStringLiteral("This profile does not pass CRC!");
inline const QString ProfileMissingMessage =
    QStringLiteral("This profile has files missing. Reverting to previous entry.");

// A profile read whole. After Loaded, the texts are the records as the
// decoders take them (under the reply headers) and the records decoded.
struct StagedProfile {
    ProfileResult result = ProfileResult::FilesMissing;
    QString mainText, modemText, flashText;
    std::optional<MainRecord> main;
    std::optional<ModemRecord> modem;
    std::optional<FlashRecord> flash;
};

// Reads, checks (vxlink::checkReply, through common::Receive_Buffer)
// and decodes the profile with `stem`; the main record by `model`.
StagedProfile readProfile(const QString &folder, const QString &stem, Model model);

// One stored record checked: the line with its plain header, or the flash
// frame, as the decoder's text; nothing when the CRC does not pass.
std::optional<QString> checkedMainText(const QString &line);
std::optional<QString> checkedModemText(const QString &line);
std::optional<QString> checkedFlashText(const QString &line);

// --- saving -----------------------------------------------------------------

// A profile name as typed, trimmed; nothing when it is no plain stem:
// letters, digits, blanks, "-" and "_", at most 64 characters.
inline constexpr qsizetype ProfileNameMost = 64;
std::optional<QString> profileName(const QString &typed);
// The stem of the folder's profile whose name equals `name` regardless of
// letter case.
std::optional<QString> existingProfile(const QString &folder, const QString &name);

// The three record texts of a profile, each as its builder left it.
struct ProfileRecords {
    QString main, modem, flash;
};
// The N.QNP text: the full paths of N.UCM and N.UMM, one a line.
QString profileIndexText(const QString &folder, const QString &name);
// Writes the profile's four files, each under a temporary name and renamed
// into place, readable by their owner only (the modem record holds the
// modem unlock code); N.QNP comes last, so a listed profile always has its
// records. A profile saved before under another spelling (`oldStem`) is
// removed once the new files are in place. False when a write failed.
bool saveProfile(const QString &folder, const QString &name, const ProfileRecords &records,
                 const std::optional<QString> &oldStem = std::nullopt);

// The whole save of the shown configuration as a profile: the typed name
// checked, the overwrite question (asked only for an existing profile, in
// any letter case), all three records built before anything is written.
struct ConfigFields;
struct Refusal;
enum class ProfileSaveEnd { Saved, NoName, Declined, Refused, InvalidName, WriteFailed };
struct ProfileSaveResult {
    ProfileSaveEnd end = ProfileSaveEnd::NoName;
    QString name;    // the trimmed name saved
    QString message; // for Refused, InvalidName and WriteFailed
    QString title;
    int tab = 0; // the refused field's tab
};
inline const QString ProfileNotSaved = QStringLiteral("Profile not saved.");
ProfileSaveResult saveShownProfile(const QString &folder, const QString &typed,
                                   const ConfigFields &fields,
                                   const std::function<bool()> &overwrite);

} // namespace instrument

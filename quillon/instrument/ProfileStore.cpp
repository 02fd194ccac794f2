/*
 * Keeps instrument configurations on disk as named profiles and brings them back as decoded
 * records. Reading takes the first line of each record file through a CRC check to its decoder and
 * collects everything in one staged value, whose result tells whether it may be used. Saving
 * validates the typed name, builds the records from the shown fields and writes them before the
 * index. The CRC checks share the global common::Receive_Buffer, so checking a line of hex text
 * overwrites what the buffer held.
 */
#include "quillon/instrument/ProfileStore.h"

#include "quillon/instrument/ConfigBuild.h"

#include "common/Crc.h"
#include "common/LinkBuffers.h"
#include "link/ReplyFrame.h"
#include "link/VxFrames.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include <QFile>

namespace instrument {

namespace {

const QString ProfileExtension = QStringLiteral(".QNP");

// A stored record: its plain header, the header the check finds it by and
// the reply header the decoder takes.
struct StoredRecord {
    const char *plainHeader;
    const char *mnemonic;
    const char *replyHeader;
};
constexpr StoredRecord StoredMain{"UCMx000000044400", "UCM", "DCMx0100000444FF"};
constexpr StoredRecord StoredModem{"UMMx000000014000", "UMM", "DMMx0100000140FF"};

bool allHex(const QString &text)
{
    for (QChar c : text)
        if (platform::bytes::hexDigit(c.unicode()) < 0)
            return false;
    return true;
}

bool crcPasses(const QString &hex, const char *mnemonic)
{
    // Refused before the assignment below, so a line that is not pure hex leaves Receive_Buffer as
    // it was.
    if (!allHex(hex))
        return false;
    common::Receive_Buffer = hex;
    return vxlink::checkReply(common::Receive_Buffer, QLatin1String(mnemonic)).passed;
}

std::optional<QString> checkedStored(const QString &line, const StoredRecord &r)
{
    const QString plain = QLatin1String(r.plainHeader);
    // Without its own header the record is not the one it claims to be.
    if (!line.startsWith(plain))
        return std::nullopt;
    QString rest = line;
    rest.remove(plain);
    // The check covers the header as it was saved, turned into hex digits first because crcPasses
    // refuses letters such as the U and x in "UCMx". The reply header goes in only afterwards;
    // swapping it earlier would change the text under the CRC.
    if (!crcPasses(vxlink::hexOfText(plain) + rest, r.mnemonic))
        return std::nullopt;
    QString text = line;
    return text.replace(plain, vxlink::hexOfText(QLatin1String(r.replyHeader)));
}

// The first line of a file; nothing when it is missing or empty.
std::optional<QString> firstLine(const QString &path)
{
    QFile f;
    if (!platform::fs::openForReading(f, path))
        return std::nullopt;
    const QByteArray line = f.readLine();
    QString text = QString::fromLatin1(line);
    // "AB\r\n" and "AB\n" both give "AB"; a line that holds only a line end counts as empty.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString profileFolder()
{
    return platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                     QStringLiteral("RC-Profiles"));
}

std::vector<ProfileEntry> profileEntries(const QStringList &fileNames)
{
    std::vector<ProfileEntry> out;
    for (const QString &name : fileNames) {
        if (!name.toUpper().endsWith(ProfileExtension))
            continue;
        const QString upper = name.toUpper();
        // "Site.qnp.QNP" is shown as "SITE", cut at the first extension, while its stem is
        // "Site.qnp", cut at the last one.
        out.push_back({upper.left(upper.indexOf(ProfileExtension)),
                       name.left(name.size() - ProfileExtension.size())});
    }
    return out;
}

std::vector<ProfileEntry> listProfiles(const QString &folder)
{
    platform::fs::createFolder(folder);
    return profileEntries(platform::fs::listFiles(folder));
}

std::optional<QString> checkedMainText(const QString &line)
{
    return checkedStored(line, StoredMain);
}
std::optional<QString> checkedModemText(const QString &line)
{
    return checkedStored(line, StoredModem);
}

std::optional<QString> checkedFlashText(const QString &line)
{
    // The flash line is hex from its first character, so it is checked whole and returned without
    // a header swap.
    if (!crcPasses(line, "GFS"))
        return std::nullopt;
    return line;
}

StagedProfile readProfile(const QString &folder, const QString &stem, Model model)
{
    using platform::fs::Paths;
    // The result starts as FilesMissing and changes only on a CRC failure or at the very end, so
    // the other early returns need not set it.
    StagedProfile p;
    const QString base = Paths::join(folder, stem);
    const auto mainLine = firstLine(base + QStringLiteral(".UCM"));
    const auto modemLine = firstLine(base + QStringLiteral(".UMM"));
    const auto flashLine = firstLine(base + QStringLiteral(".GFS"));
    if (!mainLine || !modemLine || !flashLine)
        return p;

    const auto mainText = checkedMainText(*mainLine);
    const auto modemText = checkedModemText(*modemLine);
    const auto flashText = checkedFlashText(*flashLine);
    if (!mainText || !modemText || !flashText) {
        p.result = ProfileResult::CrcFailed;
        return p;
    }
    p.main = decodeMain(*mainText, model);
    p.modem = decodeModem(*modemText);
    p.flash = decodeFlash(*flashText);
    // A record that passes its CRC but does not decode also ends as FilesMissing. Some optionals
    // may be filled by then, so callers must go by the result, not by a single record.
    if (!p.main || !p.modem || !p.flash)
        return p;
    p.mainText = *mainText;
    p.modemText = *modemText;
    p.flashText = *flashText;
    p.result = ProfileResult::Loaded;
    return p;
}

std::optional<QString> profileName(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.size() > ProfileNameMost)
        return std::nullopt;
    // Refusing dots and path separators keeps the name a single stem inside the folder. Letters
    // are judged by their Unicode class, not only A to Z.
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            return std::nullopt;
    return name;
}

// Gives back the spelling on disk, not the one asked for: "site" finds "Site.QNP" and yields
// "Site". Unlike listProfiles, it does not create a missing folder.
std::optional<QString> existingProfile(const QString &folder, const QString &name)
{
    if (!platform::fs::folderExists(folder))
        return std::nullopt;
    for (const ProfileEntry &e : profileEntries(platform::fs::listFiles(folder)))
        if (e.stem.compare(name, Qt::CaseInsensitive) == 0)
            return e.stem;
    return std::nullopt;
}

QString profileIndexText(const QString &folder, const QString &name)
{
    const QString base = platform::fs::Paths::join(folder, name);
    return base + QStringLiteral(".UCM\r\n") + base + QStringLiteral(".UMM\r\n");
}

namespace {

// The order must match the texts array in saveProfile, which pairs the two by index: main, modem,
// flash.
const char *const RecordExtensions[] = {".UCM", ".UMM", ".GFS"};

} // namespace

bool saveProfile(const QString &folder, const QString &name, const ProfileRecords &records,
                 const std::optional<QString> &oldStem)
{
    using platform::fs::Paths;
    const QString base = Paths::join(folder, name);
    const QString *texts[] = {&records.main, &records.modem, &records.flash};
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = (*texts[i] + QStringLiteral("\r\n")).toLatin1();
        // A failed write returns at once: the index is not written and no old profile is removed,
        // but record files already written stay.
        if (!platform::fs::writeFileOwnerOnly(base + QLatin1String(RecordExtensions[i]), bytes))
            return false;
    }
    if (!platform::fs::writeFileOwnerOnly(base + ProfileExtension,
                                          profileIndexText(folder, name).toLatin1()))
        return false;
    if (oldStem && *oldStem != name) {
        const QString old = Paths::join(folder, *oldStem);
        platform::fs::deleteFile(old + ProfileExtension);
        for (const char *ext : RecordExtensions)
            platform::fs::deleteFile(old + QLatin1String(ext));
    }
    return true;
}

ProfileSaveResult saveShownProfile(const QString &folder, const QString &typed,
                                   const ConfigFields &fields,
                                   const std::function<bool()> &overwrite)
{
    constexpr int InvalidFileText = 1285, ErrorTitle = 1263;
    ProfileSaveResult out;
    if (typed.trimmed().isEmpty())
        return out;
    const std::optional<QString> name = profileName(typed);
    auto invalid = [&](ProfileSaveEnd end) {
        out.end = end;
        out.message = texts::LoadResString(InvalidFileText);
        out.title = texts::LoadResString(ErrorTitle);
        return out;
    };
    if (!name)
        return invalid(ProfileSaveEnd::InvalidName);
    out.name = *name;
    const std::optional<QString> existing = existingProfile(folder, *name);
    // An empty overwrite function counts as a no, so an existing profile is not replaced without
    // an answer.
    if (existing && !(overwrite && overwrite())) {
        out.end = ProfileSaveEnd::Declined;
        return out;
    }
    const BuildResult main = buildMainRecord(fields);
    // Built only after the main record succeeded, so the first refusal is the one reported. The
    // empty BuildResult used otherwise is not asked for its refusal.
    const BuildResult modem = main.ok ? buildModemRecord(fields) : BuildResult{};
    if (!main.ok || !modem.ok) {
        // The refusal is dereferenced unchecked, so a builder must fill it whenever ok is false.
        const Refusal &r = main.ok ? *modem.refusal : *main.refusal;
        out.end = ProfileSaveEnd::Refused;
        out.message = r.message;
        out.title = r.title;
        out.tab = r.tab;
        return out;
    }
    const BuildResult flash = buildFlashRecord(fields);
    if (!saveProfile(folder, *name, {main.recordText, modem.recordText, flash.recordText},
                     existing))
        return invalid(ProfileSaveEnd::WriteFailed);
    out.end = ProfileSaveEnd::Saved;
    return out;
}

} // namespace instrument

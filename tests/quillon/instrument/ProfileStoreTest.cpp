// Profiles: the list's names and stems, and a profile read, checked and
// decoded whole (or not at all) from files a small writer here lays out.

#include "quillon/instrument/ProfileStore.h"

#include "RecordWriter.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace instrument;
using recordtest::Frame;

// The stored forms: the main and modem records under their plain write
// headers, the flash record as its whole hex frame.
struct ProfileFiles {
    QString ucm, umm, gfs;
};

// The golden frames carry the header of a record read from the instrument, while a profile stores
// the write header. The data bytes are therefore copied under the new header and hex() computes
// the CRC over that frame. The first 32 hex digits, which are the 16 header bytes, are then
// replaced by the header as plain text.
ProfileFiles storedProfile()
{
    Frame main("UCMx000000044400", 444);
    const Frame golden = recordtest::goldenVx300();
    // The copy leaves out the 16 header bytes and the last four, since hex() fills those four with
    // the new CRC.
    std::copy(golden.bytes.begin() + 16, golden.bytes.end() - 4, main.bytes.begin() + 16);
    Frame modem("UMMx000000014000", 140);
    const Frame goldenModem = recordtest::goldenModem();
    std::copy(goldenModem.bytes.begin() + 16, goldenModem.bytes.end() - 4,
              modem.bytes.begin() + 16);
    return {QStringLiteral("UCMx000000044400") + main.hex().mid(32),
            QStringLiteral("UMMx000000014000") + modem.hex().mid(32),
            recordtest::goldenFlash().hex()};
}

// Each file is one line ended by CR LF, so the reader has to cope with the line end before it
// checks the length or the CRC.
void write(const QString &folder, const QString &name, const QString &line)
{
    ASSERT_TRUE(platform::fs::writeFileAtomic(folder + u'/' + name,
                                              (line + QStringLiteral("\r\n")).toLatin1()));
}

// The four files share one stem. The .QNP file is what the list finds, and it holds the path of
// the main record.
void writeProfile(const QString &folder, const QString &stem, const ProfileFiles &p)
{
    write(folder, stem + QStringLiteral(".QNP"), folder + u'/' + stem + QStringLiteral(".UCM"));
    write(folder, stem + QStringLiteral(".UCM"), p.ucm);
    write(folder, stem + QStringLiteral(".UMM"), p.umm);
    write(folder, stem + QStringLiteral(".GFS"), p.gfs);
}

TEST(ProfileList, UpperCasedNamesKeepTheirStems)
{
    // Seven names give five entries in the order they came: c.txt and the bare QNP are dropped.
    // X.QNP.QNP is shown as X, but its stem loses just the last extension. site1 and Site1 look
    // the same in the list and both stay, since their stems differ.
    const auto entries =
        profileEntries({QStringLiteral("a.qnp"), QStringLiteral("B.QNP"), QStringLiteral("c.txt"),
                        QStringLiteral("X.QNP.QNP"), QStringLiteral("site1.QNP"),
                        QStringLiteral("Site1.QNP"), QStringLiteral("QNP")});
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::pair<const char *, const char *>> expected{
        {"A", "a"}, {"B", "B"}, {"X", "X.QNP"}, {"SITE1", "site1"}, {"SITE1", "Site1"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].shown, QLatin1String(expected[i].first)) << i;
        EXPECT_EQ(entries[i].stem, QLatin1String(expected[i].second)) << i;
    }
}

TEST(ProfileList, AMissingFolderIsCreated)
{
    QTemporaryDir dir;
    // The folder does not exist yet. Listing it must return an empty list and leave the folder
    // behind.
    const QString folder = dir.path() + QStringLiteral("/RC-Profiles");
    EXPECT_TRUE(listProfiles(folder).empty());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(profileFolder().endsWith(QStringLiteral("/RC-Profiles")));
}

TEST(ProfileRead, AGoodProfileDecodesAllThreeRecords)
{
    QTemporaryDir dir;
    writeProfile(dir.path(), QStringLiteral("site1"), storedProfile());
    const auto listed = listProfiles(dir.path());
    ASSERT_EQ(listed.size(), 1u);
    // The stem comes from the listing, so this also checks that what listProfiles returns is what
    // readProfile needs.
    const StagedProfile p = readProfile(dir.path(), listed[0].stem, Model::Vx300);
    ASSERT_EQ(p.result, ProfileResult::Loaded);
    // These digits spell the read header DCMx0100000444FF, although the file holds the UCMx write
    // header. The loaded text thus has the form of a record read from the instrument.
    EXPECT_TRUE(p.mainText.startsWith(QStringLiteral("44434D78303130303030303434344646")));
    EXPECT_TRUE(p.modemText.startsWith(QStringLiteral("444D4D78303130303030303134304646")));
    EXPECT_EQ(p.main->company, QStringLiteral("Quarry Works Ltd"));
    EXPECT_EQ(p.main->firmwareMinor, 64);
    EXPECT_EQ(p.modem->init, QStringLiteral("AT&F&C1&D2"));
    EXPECT_EQ(p.flash->bytesUsed, 15000000u);
}

TEST(ProfileRead, DamagedProfilesGiveTheirResultAndNoRecord)
{
    // A record that is absent or empty counts as FilesMissing. One that has content but the wrong
    // length, digits, header or checksum counts as CrcFailed.
    struct Case {
        const char *what;
        std::function<void(ProfileFiles &)> damage;
        const char *missing; // a file left out
        ProfileResult result;
    };
    const std::vector<Case> cases = {
        {"one digit changed in the modem record",
         [](ProfileFiles &p) { p.umm[60] = p.umm[60] == u'0' ? u'1' : u'0'; }, nullptr,
         ProfileResult::CrcFailed},
        {"a short main record", [](ProfileFiles &p) { p.ucm.chop(10); }, nullptr,
         ProfileResult::CrcFailed},
        {"a non-hex digit", [](ProfileFiles &p) { p.gfs[40] = u'x'; }, nullptr,
         ProfileResult::CrcFailed},
        {"no header", [](ProfileFiles &p) { p.ucm.remove(0, 16); }, nullptr,
         ProfileResult::CrcFailed},
        {"an empty main record", [](ProfileFiles &p) { p.ucm.clear(); }, nullptr,
         ProfileResult::FilesMissing},
        {"the flash record missing", [](ProfileFiles &) {}, ".GFS", ProfileResult::FilesMissing},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ProfileFiles files = storedProfile();
        c.damage(files);
        writeProfile(dir.path(), QStringLiteral("P"), files);
        if (c.missing)
            QFile::remove(dir.path() + QStringLiteral("/P") + QLatin1String(c.missing));
        const StagedProfile p = readProfile(dir.path(), QStringLiteral("P"), Model::Vx300);
        EXPECT_EQ(p.result, c.result) << c.what;
        // The main record must be absent even when the damage is in the modem or flash file,
        // because a profile is taken whole or not at all.
        EXPECT_FALSE(p.main) << c.what;
        EXPECT_TRUE(p.mainText.isEmpty()) << c.what;
    }
}

TEST(ProfileRead, RecordsAreOpenedInTheSpellingTheyWereSaved)
{
    QTemporaryDir dir;
    writeProfile(dir.path(), QStringLiteral("site1"), storedProfile());
    EXPECT_EQ(readProfile(dir.path(), QStringLiteral("site1"), Model::Vx300).result,
              ProfileResult::Loaded);
    // The upper-cased name is for display. Opening the records by it finds nothing, which is why
    // an entry carries its stem as well.
    EXPECT_EQ(readProfile(dir.path(), QStringLiteral("SITE1"), Model::Vx300).result,
              ProfileResult::FilesMissing);
}

} // namespace

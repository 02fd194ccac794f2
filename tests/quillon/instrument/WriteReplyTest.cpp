// The write answer decoded, its verdict and its message in two languages,
// and the profile writer: names, the case-blind lookup, the four files and
// their permissions, read back by the profile loader.

#include "quillon/instrument/WriteReply.h"
#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigWrite.h"
#include "quillon/instrument/ProfileStore.h"

#include "FieldsOfRecord.h"

#include "link/VxFrames.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "sim/Instrument.h"
#include "support/CaseSandbox.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace instrument;

// Makes the hex text of a simulated answer with no payload. The status is two characters behind
// "UCMx", so "01" decodes to a text that begins "UCMx01".
QString answerHex(const char *status)
{
    return QString::fromStdString(vxsim::hexText(vxsim::frame(std::string("UCMx") + status, {})));
}

TEST(WriteAnswer, DecodesEveryForm)
{
    // One good answer serves both checks below, first with line ends around it and then with a
    // line end in the middle. The cut after nine characters splits a hex pair, so pairs read
    // before the line end is removed would come out wrong.
    const QString hex = answerHex("01");
    EXPECT_TRUE(decodeWriteAnswer(QStringLiteral("\r\n") + hex + QStringLiteral("\r\n"))
                    .startsWith(QStringLiteral("UCMx0100000020FF")));
    // CR LF inside the text are dropped before the pairs are read.
    EXPECT_TRUE(decodeWriteAnswer(hex.left(9) + QStringLiteral("\r\n") + hex.mid(9))
                    .startsWith(QStringLiteral("UCMx01")));
    // "000330" is read as "3033": one character shorter there.
    EXPECT_EQ(decodeWriteAnswer(QStringLiteral("55434D78000330")), QStringLiteral("UCMx03"));
    // A last odd digit is decoded alone.
    EXPECT_EQ(decodeWriteAnswer(QStringLiteral("55434D7841")).size(), 5);
    // "55" gives U, and the single 4 gives the character with code 4, not the digit "4".
    EXPECT_EQ(decodeWriteAnswer(QStringLiteral("554")), QStringLiteral("U") + QChar(4));
    // Raw bytes of a binary unlock are taken as they are.
    EXPECT_EQ(decodeWriteAnswer(QStringLiteral("\r\nUCMx0100000020FF\r\n")).left(6),
              QStringLiteral("UCMx01"));

    // The code is the number at the start of the status: "1A" gives 1 and counts as accepted,
    // while "AB" and a missing status give 0. Of these codes, 1 alone is a success.
    struct Verdict {
        const char *decoded;
        int code;
        bool accepted;
    } verdicts[] = {{"UCMx01", 1, true}, {"UCMx02", 2, false}, {"UCMxAB", 0, false},
                    {"UCMx1A", 1, true}, {"UCMx", 0, false},   {"UCMx43", 43, false}};
    for (const Verdict &v : verdicts) {
        EXPECT_EQ(writeStatusCode(QString::fromLatin1(v.decoded)), v.code) << v.decoded;
        EXPECT_EQ(writeAccepted(QString::fromLatin1(v.decoded)), v.accepted) << v.decoded;
    }
}

TEST(WriteAnswer, MessagesOfTheStatusTable)
{
    // The expected messages below are English, and numbered texts follow the language set in the
    // table.
    texts::setTableLanguage(texts::Language::English);
    // The status picks both message and title, and what follows it is ignored, as the long first
    // row shows. The prefix may be UCMx or UMMx. Codes without an entry of their own, such as 04
    // to 06 and 53, and unreadable or missing ones, share one fallback text.
    struct Row {
        const char *decoded;
        const char *message;
        const char *title;
    } rows[] = {
        {"UCMx0100000020FF", "Write Configuration Successful!", "Completed"},
        {"UCMx02", "Incorrect data length", "Error! Please report this!"},
        {"UCMx03", "Writing a new configuration cannot be done in sampling mode.",
         "Stop the graph from sampling!"},
        {"UCMx07", "Sensitivity", "Stop the graph from sampling!"},
        {"UCMx08", "Bar Scaling", "Stop the graph from sampling!"},
        {"UCMx13", "Seismic Trigger", "Error!"},
        {"UMMx44", "Modem", "Error!"},
        {"UCMx27", "First Alarm", "Error!"},
        {"UCMx37", "Timer Mode", "Error!"},
        {"UCMx42", "Flash wrapping (Error #42)", "Error!"},
        {"UCMx52", "Reached the END", "Error!"},
        {"UCMx04", "No information available", "Error!"},
        {"UCMx05", "No information available", "Error!"},
        {"UCMx06", "No information available", "Error!"},
        {"UCMx53", "No information available", "Error!"},
        {"UCMxAB", "No information available", "Error!"},
        {"UCMx", "No information available", "Error!"},
    };
    for (const Row &r : rows) {
        const WriteMessage m = writeMessage(QString::fromLatin1(r.decoded));
        EXPECT_EQ(m.message, QString::fromLatin1(r.message)) << r.decoded;
        EXPECT_EQ(m.title, QString::fromLatin1(r.title)) << r.decoded;
    }
    // Status 00 is a verdict of its own, with the decoded text itself as title. It is told apart
    // from "UCMxAB", whose code is also 0 but which gets the fallback message above.
    const WriteMessage request = writeMessage(QStringLiteral("UCMx0000000020FF"));
    EXPECT_EQ(request.verdict, WriteVerdict::Request);
    EXPECT_EQ(request.message, texts::LoadResString(1286));
    EXPECT_EQ(request.title, QStringLiteral("UCMx0000000020FF"));
    EXPECT_EQ(writeMessage(QStringLiteral("UCMx01")).verdict, WriteVerdict::Success);

    // A second language: numbered texts follow it, the fixed ones stay English.
    texts::setTableLanguage(texts::Language::French);
    EXPECT_EQ(writeMessage(QStringLiteral("UCMx02")).message, texts::LoadResString(1288));
    // Guards the line before it: if the French table still held the English text, that comparison
    // would pass without showing that the message follows the language.
    EXPECT_NE(texts::LoadResString(1288), QStringLiteral("Incorrect data length"));
    EXPECT_EQ(writeMessage(QStringLiteral("UCMx07")).message, QStringLiteral("Sensitivity"));
    // One message can mix both kinds: for 07 the word "Sensitivity" is fixed, while its title is a
    // numbered text and is translated.
    EXPECT_EQ(writeMessage(QStringLiteral("UCMx07")).title, texts::LoadResString(1291));
    texts::setTableLanguage(texts::Language::English);
}

TEST(WriteAnswer, TheClockAfterAWrite)
{
    // The month comes as a three-letter name and goes out as a number, without leading zeros: MAR,
    // 5, 2006 gives "3-5-2006".
    const auto c =
        clockAfterWrite(QStringLiteral("MAR"), QStringLiteral("5"), QStringLiteral("2006"),
                        QStringLiteral("10"), QStringLiteral("30"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->dateSet, QStringLiteral("3-5-2006"));
    // The shown form is checked in parts, for the separator and the year, so this test does not
    // fix its exact layout.
    EXPECT_TRUE(c->shown.contains(QStringLiteral(" @ ")));
    EXPECT_TRUE(c->shown.contains(QStringLiteral("2006")));
    // A day that is not a number gives no clock at all rather than a partly filled one.
    EXPECT_FALSE(clockAfterWrite(QStringLiteral("MAR"), QStringLiteral("x"), QStringLiteral("2006"),
                                 QStringLiteral("10"), QStringLiteral("30")));
}

TEST(WriteProgress, StarsEveryTenCharactersAndBackAfterTen)
{
    const QString saved = QStringLiteral("Writing");
    QString caption = saved;
    // The caption is fed back into the call, so the stars add up. They come at 10, 20 and so on to
    // 90, which makes nine at 95; the counts between leave the caption as it was.
    for (qsizetype i = 1; i <= 95; ++i)
        caption = progressCaption(caption, saved, i);
    EXPECT_EQ(caption, saved + QStringLiteral("*********"));
    // At 100 the tenth star would be due, and the caption falls back to the saved text instead.
    caption = progressCaption(caption, saved, 100);
    EXPECT_EQ(caption, saved);
    // The two commands differ in their last hex digit, and the mode name chooses between them.
    EXPECT_EQ(startCommand(QStringLiteral("Combo")), QStringLiteral("\r\nGMNx0000000018FF0C\r\n"));
    EXPECT_EQ(startCommand(QStringLiteral("other")), QStringLiteral("\r\nGMNx0000000018FF0A\r\n"));
    // The acknowledgement is searched for inside the received text, so characters before and after
    // it do no harm.
    EXPECT_TRUE(
        acknowledged(QStringLiteral("xx\r\n") + StartAckHex + QStringLiteral("1234"), StartAckHex));
    // The same answer is also found as plain characters. The "z" after \x01 is no hex digit, so it
    // ends the escape there.
    EXPECT_TRUE(acknowledged(QStringLiteral("\x01zzGMNx0100000020FF"), StartAckHex)) << "raw bytes";
    // An answer to the halt command must not pass for an answer to the start command.
    EXPECT_FALSE(acknowledged(HaltAckHex, StartAckHex));
}

TEST(WriteRules, BarGraphRateAndTheChangeMarks)
{
    // A value means that the rate must be replaced, and no value means that it stays. Of the cases
    // here, 512 in bar graph mode on a VX3 is raised to 1024; a rate already at 1024, waveform
    // mode and a VX4 are left alone.
    EXPECT_EQ(
        barGraphRate(QStringLiteral("VX3"), QStringLiteral("BarGraph"), QStringLiteral("512")),
        QStringLiteral("1024"));
    EXPECT_FALSE(
        barGraphRate(QStringLiteral("VX3"), QStringLiteral("BarGraph"), QStringLiteral("1024")));
    EXPECT_FALSE(
        barGraphRate(QStringLiteral("VX3"), QStringLiteral("Waveform"), QStringLiteral("512")));
    EXPECT_FALSE(
        barGraphRate(QStringLiteral("VX4"), QStringLiteral("BarGraph"), QStringLiteral("2048")));
    // In these cases the first flag has to be set, and once the second is set the third must be
    // set too. So true, true, false fails although the first flag is there.
    EXPECT_TRUE(writeTookEdits(true, false, false));
    EXPECT_TRUE(writeTookEdits(true, true, true));
    EXPECT_FALSE(writeTookEdits(true, true, false));
    EXPECT_FALSE(writeTookEdits(false, false, false));
}

// --- profiles -------------------------------------------------------------------

class ProfileSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to come first, because the next line takes the profile folder from the
        // QUILLON_ROOT variable. Reading it earlier could give a folder outside this case.
        settingstest::useCaseRoot(QStringLiteral("save-"));
        folder = QDir(qEnvironmentVariable("QUILLON_ROOT")).filePath(QStringLiteral("RC-Profiles"));
        // Emptied and made again, so that the tests can count files and profiles from zero.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The fields are decoded from frames of the simulated instrument rather than typed in, so
        // the records built from them have the form of a real read.
        vxsim::Instrument in;
        const QString main = QString::fromStdString(vxsim::hexText(in.dcmFrame()));
        testsupport::ReadContext c;
        c.replyCopy = main;
        ConfigFields f = testsupport::fieldsOf(
            *decodeMain(main, Model::Vx300),
            *decodeModem(QString::fromStdString(vxsim::hexText(in.dmmFrame()))), c);
        // These captions are set by hand, as the two decoded frames do not supply them. The first
        // two return after a save and load as 1000 bytes used and 99 percent free.
        f.flashCaptions = {QStringLiteral("1,000 = 1%"), QStringLiteral("99,000 = 99%"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
        fields = f;
        // Built once from the fields above. A test that changes the fields later does not change
        // these records and has to build or save anew.
        records.main = buildMainRecord(f).recordText;
        records.modem = buildModemRecord(f).recordText;
        records.flash = buildFlashRecord(f).recordText;
    }
    QString folder;
    ConfigFields fields;
    ProfileRecords records;
};

TEST_F(ProfileSave, TheWorkFilesAreTheOwnersOnly)
{
    const BuildResult modem = buildModemRecord(fields);
    ASSERT_TRUE(writeWorkFile(ModemWorkFile, modem.workText));
    const QString path =
        platform::fs::Paths::join(platform::fs::Paths::workFolder(), ModemWorkFile);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask keeps the nine permission bits and drops the file type. 0600 means that the owner
    // may read and write and nobody else has access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The function is given the work text, yet the file is compared with the record text plus a
    // line end, which ties the two results of the build together.
    EXPECT_EQ(QString::fromLatin1(f.readAll()), modem.recordText + QStringLiteral("\r\n"));
}

TEST_F(ProfileSave, NamesArePlainStems)
{
    // Blanks at the ends are cut and a blank inside stays. Separators, dots and tabs are refused
    // rather than removed, so a typed name can neither leave the profile folder nor bring its own
    // ending.
    struct Name {
        const char *typed;
        const char *name; // empty: refused
    } names[] = {{"North Quarry", "North Quarry"},
                 {"  pit_2-b ", "pit_2-b"},
                 {"a/b", ""},
                 {"..", ""},
                 {"", ""},
                 {"   ", ""},
                 {"a\tb", ""},
                 {"x.QNP", ""}};
    for (const Name &n : names) {
        const auto got = profileName(QString::fromLatin1(n.typed));
        if (!*n.name)
            EXPECT_FALSE(got.has_value()) << n.typed;
        else
            EXPECT_EQ(got.value_or(QString()), QString::fromLatin1(n.name)) << n.typed;
    }
    // The two sides of the length limit: 64 characters are still a name, 65 are not.
    EXPECT_FALSE(profileName(QString(65, u'a')).has_value());
    EXPECT_TRUE(profileName(QString(64, u'a')).has_value());
}

TEST_F(ProfileSave, WritesFourOwnerOnlyFilesTheLoaderReads)
{
    // No former spelling is passed here, as the folder is empty and there is nothing to replace.
    ASSERT_TRUE(saveProfile(folder, QStringLiteral("Quarry"), records));
    for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/Quarry") + QLatin1String(ext))
                             .constData(),
                         &st),
                  0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << ext;
    }
    QFile qnp(folder + QStringLiteral("/Quarry.QNP"));
    ASSERT_TRUE(qnp.open(QIODevice::ReadOnly));
    // The QNP file is an index with the full paths of the UCM and UMM files, a line for each. The
    // GFS file is not named in it, although it is written beside them.
    EXPECT_EQ(QString::fromLatin1(qnp.readAll()), folder + QStringLiteral("/Quarry.UCM\r\n") +
                                                      folder + QStringLiteral("/Quarry.UMM\r\n"));
    QFile ucm(folder + QStringLiteral("/Quarry.UCM"));
    ASSERT_TRUE(ucm.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(ucm.readAll()), records.main + QStringLiteral("\r\n"));

    const StagedProfile p = readProfile(folder, QStringLiteral("Quarry"), Model::Vx300);
    EXPECT_EQ(p.result, ProfileResult::Loaded);
    // Four files make one entry in the list, which shows the name in capitals whatever the
    // spelling on disk.
    ASSERT_EQ(listProfiles(folder).size(), 1u);
    EXPECT_EQ(listProfiles(folder)[0].shown, QStringLiteral("QUARRY"));
}

TEST_F(ProfileSave, ALoadedProfileBuildsTheSameRecords)
{
    // The blank in the name also tests that the paths are written and read back whole.
    ASSERT_TRUE(saveProfile(folder, QStringLiteral("Pit 3"), records));
    const StagedProfile p = readProfile(folder, QStringLiteral("Pit 3"), Model::Vx300);
    ASSERT_EQ(p.result, ProfileResult::Loaded);
    testsupport::ReadContext c;
    c.replyCopy = fields.replyCopy; // the window keeps the transducer table of its last read
    ConfigFields loaded = testsupport::fieldsOf(*p.main, *p.modem, c);
    // The main and modem parts do not carry the flash captions, so they are copied over; the flash
    // part is checked by its own numbers below.
    loaded.flashCaptions = fields.flashCaptions;
    EXPECT_EQ(buildMainRecord(loaded).recordText, records.main);
    EXPECT_EQ(buildModemRecord(loaded).recordText, records.modem);
    EXPECT_EQ(p.flash->bytesUsed, 1000u);
    EXPECT_EQ(p.flash->freePercent, 99);
}

TEST_F(ProfileSave, ASaveIsWholeOrNothing)
{
    // The last argument stands for the user's answer to the overwrite question. The typed name has
    // blanks around it, and the result reports the trimmed one.
    const auto saved =
        saveShownProfile(folder, QStringLiteral(" Pit 3 "), fields, [] { return true; });
    ASSERT_EQ(saved.end, ProfileSaveEnd::Saved);
    EXPECT_EQ(saved.name, QStringLiteral("Pit 3"));
    // Joins the four files in a fixed order. A file that cannot be opened adds nothing, so a lost
    // file shows up as a difference just as changed content does.
    auto bytesOf = [this] {
        QByteArray all;
        for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"}) {
            QFile f(folder + QStringLiteral("/Pit 3") + QLatin1String(ext));
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    };
    const QByteArray before = bytesOf();

    // A refused build writes nothing and leaves the profile as it was.
    ConfigFields broken = fields;
    // The two edits work together: the first alarm is set to "Both" while a seismic entry says
    // "N", and the build of the main record refuses that with a message about alarm 1.
    broken.combo[instrument::cfg::field::FirstAlarmMode] = QStringLiteral("Both");
    broken.seismic[2] = QStringLiteral("N");
    auto r = saveShownProfile(folder, QStringLiteral("pit 3"), broken, [] { return true; });
    EXPECT_EQ(r.end, ProfileSaveEnd::Refused);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Alarm #1")));
    broken = fields;
    // Here the main fields are the good ones and the modem unlock code is wrong. The records must
    // all be built before the first file is written, or a new UCM file would stand beside an old
    // UMM file.
    broken.modemUnlock = QStringLiteral("12");
    EXPECT_EQ(saveShownProfile(folder, QStringLiteral("Pit 3"), broken, [] { return true; }).end,
              ProfileSaveEnd::Refused);
    // Covers both refusals above, with the overwrite question answered yes, so the refusal itself
    // is what kept the files.
    EXPECT_EQ(bytesOf(), before);

    // Overwrite answered No; a name that is no plain stem; an empty name.
    fields.company = QStringLiteral("Other");
    EXPECT_EQ(saveShownProfile(folder, QStringLiteral("PIT 3"), fields, [] { return false; }).end,
              ProfileSaveEnd::Declined);
    // The company was changed just before, so a save that went on in spite of the No would show up
    // in these bytes.
    EXPECT_EQ(bytesOf(), before);
    // The name is rejected before it can become part of a path, and the user gets a message and
    // title from the text table.
    r = saveShownProfile(folder, QStringLiteral("../evil"), fields, [] { return true; });
    EXPECT_EQ(r.end, ProfileSaveEnd::InvalidName);
    EXPECT_EQ(r.message, texts::LoadResString(1285));
    EXPECT_EQ(r.title, texts::LoadResString(1263));
    // A blank name has its own result, apart from an invalid one. No answer function is supplied,
    // as this case ends before the overwrite question.
    EXPECT_EQ(saveShownProfile(folder, QStringLiteral("  "), fields, {}).end,
              ProfileSaveEnd::NoName);
    // Still the four files of the first save: the failed attempts left no temporary files and no
    // second set under another spelling.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST_F(ProfileSave, AnotherSpellingReplacesTheProfile)
{
    ASSERT_TRUE(saveProfile(folder, QStringLiteral("quarry"), records));
    // The lookup ignores case but returns the spelling found on disk, which the save needs to find
    // the old files.
    EXPECT_EQ(existingProfile(folder, QStringLiteral("QUARRY")).value_or(QString()),
              QStringLiteral("quarry"));
    EXPECT_FALSE(existingProfile(folder, QStringLiteral("pit")).has_value());
    // Passing the old spelling lets the save remove it. On a file system that tells case apart,
    // "quarry" and "Quarry" would otherwise stand side by side as two profiles.
    ASSERT_TRUE(saveProfile(folder, QStringLiteral("Quarry"), records,
                            existingProfile(folder, QStringLiteral("Quarry"))));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The list is sorted by name, so the order is fixed, and comparing the whole list also shows
    // that no file with the old spelling is left.
    EXPECT_EQ(files, (QStringList{"Quarry.GFS", "Quarry.QNP", "Quarry.UCM", "Quarry.UMM"}));
}

} // namespace

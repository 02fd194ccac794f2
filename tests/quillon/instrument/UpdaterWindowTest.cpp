// The firmware updater window: opening on the stored folder, the image check
// of a clicked file and the states it leads to, the abort button, the
// connection options, the progress box, English and German.

#include "UpdaterFixture.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/UpdaterStates.h"

#include "common/LinkBuffers.h"
#include "platform/ui/VbColor.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/FirmwareImages.h"

namespace {

using platform::fs::Paths;
using updatertest::bytes;
using updatertest::text;
namespace colour = instrument::updater_colour;

// Reads one value straight from the stored settings rather than from the window, so a test sees
// what the next opening will find.
QString vfu(const char *key)
{
    return platform::settings::GetSetting(QStringLiteral("VFU"), QStringLiteral("Startup"),
                                          QString::fromLatin1(key));
}

class UpdaterWindow : public updatertest::UpdaterTest {
protected:
    void SetUp() override
    {
        // The base SetUp can skip the test, but a skip there returns from that function alone. The
        // check that follows keeps this override from storing settings for a test that will not
        // run.
        UpdaterTest::SetUp();
        if (IsSkipped())
            return;
        // Fixes the starting drive, so the later check that Drive still reads "c:" has a known
        // value to compare with.
        platform::settings::SaveSetting(QStringLiteral("VFU"), QStringLiteral("Startup"),
                                        QStringLiteral("Drive"), QStringLiteral("c:"));
    }
    // GoogleTest calls this after a skip or a failed ASSERT too, so a window left open by a test
    // that stopped early does not reach the next one.
    void TearDown() override { ui::unload<KRPUpdater>(); }
};

TEST_F(UpdaterWindow, OpensOnTheStoredFolderInStateStart)
{
    KRPUpdater &w = open();
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(folder_));
    EXPECT_EQ(w.lstfiles->Path(), QDir::cleanPath(folder_));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Select Upload File"));
    EXPECT_FALSE(w.FrameFirmware->isHidden());
    EXPECT_TRUE(w.FrameComms->isHidden());
    EXPECT_EQ(ui::backColor(w.txtFirmware), colour::Yellow);
    EXPECT_FALSE(w.VFUAbort->isEnabled());
    // Before a connection the field holds a row of 25 underscores as its placeholder.
    EXPECT_EQ(w.txtConnected->text().count(QLatin1Char('_')), 25);
    EXPECT_TRUE(w.RECType->isHidden());
    // Opening the window must not start waiting for an answer on the shared link, as nothing has
    // been sent yet.
    EXPECT_FALSE(comms::ProgramLink::current().link().replyDeadlineRunning());
    const QImage shot = w.grab().toImage();
    EXPECT_NE(shot.pixel(5, 5), shot.pixel(shot.width() / 2, shot.height() / 2)); // not blank

    // a deleted stored folder: no message, and the next opening starts in the work folder
    ui::unload<KRPUpdater>();
    // Checked before the setting is overwritten below: it shows that the folder survives the
    // unload.
    EXPECT_EQ(vfu("Folder"), QDir::cleanPath(folder_));
    // "gone" is never created under the test folder, so the stored path is well formed but leads
    // nowhere.
    platform::settings::SaveSetting(QStringLiteral("VFU"), QStringLiteral("Startup"),
                                    QStringLiteral("Folder"),
                                    Paths::join(folder_, QStringLiteral("gone")));
    open();
    EXPECT_TRUE(testsupport::messages().empty());
    // The fallback is written back to the settings as well, so the dead path is not tried again.
    // The drive keeps its value.
    EXPECT_EQ(vfu("Folder"), QStringLiteral("c:\\Quillon.TMP"));
    EXPECT_EQ(vfu("Drive"), QStringLiteral("c:"));
}

// A drive whose folder cannot be reached asks Retry or Cancel: Retry tries
// again, Cancel leaves the lists where they were. A folder chosen in the
// folder list brings the file list along.
TEST_F(UpdaterWindow, TitleTitleLineAndStateOptionsInTheUsersLanguage)
{
    // The expected texts are UTF-8 because the German ones have umlauts; reading them as Latin-1
    // would break the comparison.
    struct Case {
        texts::Language language;
        const char *title, *off, *running;
    } cases[] = {
        {texts::Language::English, "Tremlog Firmware Updater", "Graph is OFF", "Graph is RUNNING"},
        {texts::Language::German, "Tremlog-Firmware-Aktualisierung", "Gerät ist AUS",
         "Gerät LÄUFT"},
    };
    for (const Case &c : cases) {
        // The language is set before the window opens, and the window is unloaded at the end of
        // the pass, so the texts are compared on a window opened in that language.
        texts::setTableLanguage(c.language);
        KRPUpdater &w = open();
        EXPECT_EQ(w.Caption(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.Text1->text(), QString::fromUtf8(c.title) + QStringLiteral(" 3.0"));
        EXPECT_EQ(w.optOff->text(), QString::fromUtf8(c.off));
        EXPECT_EQ(w.optRun->text(), QString::fromUtf8(c.running));
        w.Unload();
    }
    // The table language is shared by the whole process. The loop uses EXPECT and not ASSERT, so a
    // failed text still reaches this reset.
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(UpdaterWindow, DriveThatCannotBeReachedAsksRetryOrCancel)
{
    KRPUpdater &w = open();
    // Both answers are queued before the drive changes, because the question is asked while
    // setDrive runs. Retry leads to a second question and Cancel ends it, which makes the two
    // messages counted below.
    testsupport::answerButton(platform::dialogs::vbRetry);
    testsupport::answerButton(platform::dialogs::vbCancel);
    w.lstdrives->setDrive(QStringLiteral("q:")); // no folder q under the root
    ASSERT_EQ(testsupport::messages().size(), 2u) << "asked again after Retry";
    for (const platform::dialogs::DialogRecord &m : testsupport::messages()) {
        EXPECT_EQ(m.text, QStringLiteral("q: ") + texts::LoadResString(1331) + QLatin1Char(' '));
        // The low four bits of a message box style hold the set of buttons; the mask drops the
        // icon and other flags.
        EXPECT_EQ(m.style & 0xF, platform::dialogs::vbRetryCancel);
    }
    EXPECT_EQ(w.lstfolders->Path(), QDir::cleanPath(folder_)) << "the folder list stays";

    const QString sub = Paths::join(folder_, QStringLiteral("old"));
    QDir().mkpath(sub);
    // This file lies in the parent folder and the new one is empty, so a file list that failed to
    // follow would count one file and not zero.
    put("fw.bin", QByteArray());
    ASSERT_TRUE(w.lstfolders->setPath(sub));
    // The test calls the change handler itself after setting the path; the handler is what brings
    // the file list along.
    w.lstfolders_Change();
    EXPECT_EQ(w.lstfiles->Path(), QDir::cleanPath(sub));
    EXPECT_EQ(w.lstfiles->count(), 0) << "the files of the new folder";
}

TEST_F(UpdaterWindow, AnAcceptedImageOffersTheConnectionAndKeepsItsCheckedBytes)
{
    const QByteArray image = text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 300));
    put("FIRMWARE.s", image);
    KRPUpdater &w = open();
    click(w, "FIRMWARE.s");
    EXPECT_EQ(w.RECType->text(), QStringLiteral("MCORE"));
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Detected a MCORE file - Select Graph location"));
    EXPECT_EQ(ui::backColor(w.txtFirmware), colour::Green);
    EXPECT_TRUE(w.FrameFirmware->isHidden());
    EXPECT_FALSE(w.FrameComms->isHidden());
    EXPECT_TRUE(w.optOff->isHidden() && w.optRun->isHidden() && w.optDial->isHidden());
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("No"));
    // The file is replaced after the check. The window must go on using the bytes it checked, or
    // what is sent could differ from what was accepted.
    put("FIRMWARE.s", QByteArray("changed on disk"));
    EXPECT_EQ(w.checkedImage().bytes, image);
    EXPECT_EQ(w.checkedImage().lines.size(), 1 + 10 + 1);

    // the options by image type
    w.OptLocal_Click();
    EXPECT_FALSE(w.optOff->isHidden());
    EXPECT_TRUE(w.optDial->isHidden());
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Choose Graph status"));
    // Switching from local to remote must also take away the options that the local choice showed,
    // since they belong to the other road.
    w.OptRemote_Click();
    EXPECT_TRUE(w.optOff->isHidden() && w.optRun->isHidden());
    EXPECT_FALSE(w.optDial->isHidden());
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Choose connection method"));

    // abort while the connection is chosen: back to choosing an image
    w.VFUAbort_Click();
    EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes"));
    EXPECT_FALSE(w.FrameFirmware->isHidden());
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Select Upload File"));
}

TEST_F(UpdaterWindow, RefusedImagesLeaveTheListsUsable)
{
    std::vector<std::string> lines = fwfixture::sRecordLines(fwfixture::Model::Vx400, 96);
    // Swaps the digit for another valid one. The record stays readable as hex and fails on its
    // checksum; index 2 is reported as record 3 because the message counts from one.
    lines[2][14] = lines[2][14] == '0' ? '1' : '0';
    std::string damaged;
    for (const auto &l : lines)
        damaged += l + "\r\n";
    put("bad.S", text(damaged));
    std::vector<std::uint8_t> bin = fwfixture::binaryImage(100);
    // One flipped bit leaves the length as it was, so the CRC is what refuses this image.
    bin[10] ^= 1;
    put("bad.bin", bytes(bin));
    // The content is a sound image of the kind accepted elsewhere under ".s"; its file ending
    // alone leads to the refusal.
    put("fw.s19", text(fwfixture::sRecordImage(fwfixture::Model::Mcore, 32)));
    put("good.AUTO", bytes(fwfixture::binaryImage(100)));
    KRPUpdater &w = open();

    const struct {
        const char *file;
        const char *status;
    } cases[] = {
        {"bad.S", "Record # 3 failed CRC check."},
        {"bad.bin", "bad.bin - image CRC does not match"},
        {"fw.s19", "fw.s19 - unknown file type"},
    };
    // The cases share one window, so a later click also shows that the refusal before it left the
    // list working.
    for (const auto &c : cases) {
        click(w, c.file);
        EXPECT_EQ(w.txtStatus->text(), QLatin1String(c.status)) << c.file;
        EXPECT_EQ(ui::backColor(w.txtStatus), colour::Red) << c.file;
        EXPECT_TRUE(w.lstfiles->isEnabled()) << c.file;
        EXPECT_FALSE(w.VFUAbort->isEnabled()) << c.file;
        EXPECT_TRUE(w.FrameComms->isHidden()) << c.file;
        EXPECT_EQ(common::Abort_Flag, QStringLiteral("Yes")) << c.file;
        EXPECT_TRUE(w.checkedImage().lines.isEmpty());
    }
    EXPECT_TRUE(w.RECType->text().isEmpty()); // an unknown ending keeps no type

    click(w, "good.AUTO");
    EXPECT_EQ(w.RECType->text(), QStringLiteral("VX400B"));
    EXPECT_FALSE(w.FrameComms->isHidden());
    // a VX400 image takes no remote road
    testsupport::answerButton(platform::dialogs::vbOK);
    w.OptRemote_Click();
    EXPECT_EQ(testsupport::messages().back().text,
              QStringLiteral("Remote Upgrade is not a feature of the VX400."));
    EXPECT_EQ(testsupport::messages().back().title, QStringLiteral("Try again! Click ABORT"));
    EXPECT_TRUE(w.optDial->isHidden());
}

TEST_F(UpdaterWindow, UnknownKeysAbortDuringASearchAndGerman)
{
    KRPUpdater &w = open();
    testsupport::answerButton(platform::dialogs::vbOK);
    w.Display_Functions(QStringLiteral("start"));
    EXPECT_EQ(testsupport::messages().back().text, QStringLiteral("Did not specify: start"));

    // both frames hidden (a search): abort goes back to choosing the connection
    w.Display_Functions(QStringLiteral("FirmConf"));
    // Hidden by hand to reach the state of a running search, in which neither frame is visible.
    w.FrameComms->hide();
    w.Display_Functions(QStringLiteral("NoGraph"));
    w.VFUAbort_Click();
    EXPECT_FALSE(w.FrameComms->isHidden());
    // The earlier choice is cleared, so the user has to pick the location anew.
    EXPECT_FALSE(w.OptLocal->isChecked());
    EXPECT_TRUE(w.FrameFirmware->isHidden());

    texts::setTableLanguage(texts::Language::German);
    // The message takes its record number from this control, so it is filled before the state is
    // shown. The words "non-HEX" stay the same in German.
    w.RecordNumber->setText(QStringLiteral("7"));
    w.Display_Functions(QStringLiteral("InvalidHexFile"));
    EXPECT_EQ(w.txtStatus->text(), texts::LoadResString(1394) + QStringLiteral(" 7 non-HEX"));
    w.Display_Functions(QStringLiteral("Awake"));
    EXPECT_EQ(w.txtStatus->text(), texts::LoadResString(1399));
    EXPECT_EQ(ui::backColor(w.txtGraph), colour::Green);
}

TEST_F(UpdaterWindow, ProgressBoxShowsTheShareAndTheBar)
{
    KRPUpdater &w = open();
    w.resize(600, 400);
    // At 200 wide, a share of 0.5 puts the edge of the bar near the middle, well away from the two
    // sampled columns at 5 from either side.
    w.picProgress->resize(200, 24);
    w.UpdateStatus(*w.picProgress, 0.5f);
    const QImage half = w.picProgress->image();
    const int y = half.height() - 2;
    // The mask removes the alpha byte of the pixel and leaves red, green and blue to compare.
    EXPECT_EQ(half.pixel(5, y) & 0xFFFFFF, 0x000080u);                // the bar, navy
    EXPECT_EQ(half.pixel(half.width() - 5, y) & 0xFFFFFF, 0xFFFFFFu); // the rest, white
    // Drawn on the same box after the half bar: the old bar has to be erased, not just left
    // without a new one.
    w.UpdateStatus(*w.picProgress, 0);
    EXPECT_EQ(w.picProgress->image().pixel(5, y) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace

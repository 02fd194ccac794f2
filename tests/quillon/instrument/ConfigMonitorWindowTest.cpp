// The configuration window offscreen, without an instrument: the design
// state of its controls, the activation's hold on the downloads button, the
// mode cycle, the alarm rows of a mode no list holds, the profile prompts
// and the closing without a link.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/InstrumentFields.h"
#include "quillon/instrument/ProfileStore.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/ui/VbColor.h"
#include "support/CaseSandbox.h"
#include "support/QtTestSupport.h"
#include "tests/quillon/instrument/ConfigOffscreen.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using texts::LoadResString;

// Adds nothing to the base but a suite name of its own; ProfilePrompt builds on it.
class ConfigDesign : public configwin::ConfigOffscreen {};

bool hiddenInDesign(QWidget *w)
{
    // isHidden is used because the window here is loaded but not shown, and isVisible would then
    // be false for all its children. A null pointer counts as not hidden, so an expected hidden
    // control that is missing fails.
    return w && w->isHidden();
}

TEST_F(ConfigDesign, TheCreatedWindowShowsOnlyTheControlsOfItsDesign)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    // Steps by one for nine fields; every other step button hidden.
    const std::vector<int> stepped{2, 3, 4, 15, 16, 25, 26, 27, 35};
    for (int f : stepped) {
        EXPECT_FALSE(hiddenInDesign(w.sub1[f])) << f;
        EXPECT_FALSE(hiddenInDesign(w.add1[f])) << f;
        EXPECT_TRUE(hiddenInDesign(w.sub10[f])) << f;
        EXPECT_TRUE(hiddenInDesign(w.add10[f])) << f;
    }
    // The loop above goes from the nine fields to their buttons; this one goes the other way, so a
    // single-step button belonging to any other field is caught.
    for (const auto *array : {&w.sub1, &w.add1})
        for (const auto &[f, b] : *array)
            EXPECT_NE(std::find(stepped.begin(), stepped.end(), f), stepped.end())
                << "a step button of field " << f;
    for (int f : {21, 22}) {
        EXPECT_TRUE(hiddenInDesign(w.subhr[f])) << f;
        EXPECT_TRUE(hiddenInDesign(w.addhr[f])) << f;
    }
    // The hidden fields and labels.
    for (int f : {0, 1, 7, 8, 9, 10, 11, 12, 13, 14}) {
        // The key is asserted before it is indexed, so a missing field is reported by its number.
        ASSERT_TRUE(w.cmbFields.count(f)) << f;
        EXPECT_TRUE(hiddenInDesign(w.cmbFields[f])) << f;
    }
    // The labels are found by their text, so a loop that matched nothing would pass in silence.
    // The count of four prevents that.
    int minLabels = 0;
    for (const auto &[i, l] : w.Label3)
        if (l->text().startsWith("Seismic Min") || l->text().startsWith("Air Min")) {
            ++minLabels;
            EXPECT_TRUE(hiddenInDesign(l)) << l->text().toStdString();
        }
    EXPECT_EQ(minLabels, 4);
    QStringList airList;
    for (int i = 0; i < w.cmbFields[1]->count(); ++i)
        airList << w.cmbFields[1]->itemText(i);
    // N plus the whole numbers from 92 to 148 makes 1 + 57 = 58 entries.
    ASSERT_EQ(airList.size(), 58);
    EXPECT_EQ(airList.front(), "N");
    EXPECT_EQ(airList[1], "92");
    EXPECT_EQ(airList.back(), "148");
    // The air scale, the pre-trigger box and the air unit.
    EXPECT_TRUE(hiddenInDesign(w.optawayt[0]));
    // The first scale option is both hidden and disabled; the second is the one the user sees.
    EXPECT_FALSE(w.optawayt[0]->isEnabled());
    EXPECT_FALSE(hiddenInDesign(w.optawayt[1]));
    EXPECT_TRUE(hiddenInDesign(w.sys[6]));
    for (QWidget *unit : std::initializer_list<QWidget *>{w.optdBL, w.optmb})
        EXPECT_TRUE(hiddenInDesign(unit));
    // The state boxes' first values; no port command before a read.
    EXPECT_EQ(w.FormDex->text(), "No");
    EXPECT_EQ(w.txtChangeDT->text(), "No");
    EXPECT_TRUE(w.txtChanges->text().isEmpty());
    for (QPushButton *b : {w.cmdSS.data(), w.cmdCM.data(), w.Command1.data(), w.Command2.data(),
                           w.Command3.data(), w.cmdLoadConfig.data(), w.cmdSaveProfile.data()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ConfigDesign, TheOldFirmwareTriggersFollowTheTriggerBoxes)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    // Fields 0 and 1 are hidden in the design, so the user can't set them. They have to take their
    // values from the visible trigger boxes.
    w.txtEST[1]->setText(QStringLiteral(".050"));
    w.txtEAT[1]->setText(QStringLiteral("N"));
    EXPECT_EQ(w.cmbFields[0]->currentText(), ".050");
    EXPECT_EQ(w.cmbFields[1]->currentText(), "N");
    // A second change, from N to a number, shows that the list follows each edit and not just the
    // first.
    w.txtEAT[1]->setText(QStringLiteral("120"));
    EXPECT_EQ(w.cmbFields[1]->currentText(), "120");
}

TEST_F(ConfigDesign, TheDownloadsButtonWaitsOutTheActivationsPause)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    // The flag begins as true, so the test fails if the pause never lets the timer run. The timer
    // is queued before Show and fires while Show is still processing events.
    bool enabledDuringPause = true;
    QTimer::singleShot(0, &w, [&] { enabledDuringPause = w.Command4->isEnabled(); });
    w.Show();
    EXPECT_FALSE(enabledDuringPause);
    EXPECT_TRUE(w.Command4->isEnabled());
}

TEST_F(ConfigDesign, TheModeCycleRunsThroughTheThreeModesAndGreysTheOthersFields)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    // The cycle goes by the text in this box, so the walk begins from a known mode, with the
    // greying brought into line with it.
    w.sys[0]->setText(QStringLiteral("Waveform"));
    w.GreyFor_Wave_Mode();
    struct Step {
        const char *mode;
        bool waveform, barGraph;
    };
    // Waveform enables the trigger fields, BarGraph the bar interval, and Combo both. The last
    // step returns to the mode the walk began with.
    const Step steps[] = {
        {"BarGraph", false, true}, {"Combo", true, true}, {"Waveform", true, false}};
    for (const Step &s : steps) {
        // The rate list is emptied first, so any entries found after the click were put there by
        // it.
        w.cmbFields[26]->clear();
        w.cmdCM_Click();
        EXPECT_GT(w.cmbFields[26]->count(), 0) << "the rate list is filled for " << s.mode;
        EXPECT_EQ(w.sys[0]->text(), s.mode);
        EXPECT_EQ(w.txtEST[1]->isEnabled(), s.waveform) << s.mode;
        EXPECT_EQ(w.cmbFields[2]->isEnabled(), s.waveform) << s.mode;
        EXPECT_EQ(w.cmbFields[3]->isEnabled(), s.barGraph) << s.mode;
        EXPECT_EQ(w.sub1[35]->isEnabled(), s.barGraph) << s.mode;
    }
    // A text that is no mode stays, and nothing is greyed.
    w.sys[0]->setText(QStringLiteral("WaveForm"));
    // The capital F alone makes this no mode, so the names are compared with regard to case. The
    // state is noted before the click because the expectation is that nothing changes.
    const bool barBefore = w.cmbFields[3]->isEnabled();
    w.cmdCM_Click();
    EXPECT_EQ(w.sys[0]->text(), "WaveForm");
    EXPECT_EQ(w.cmbFields[3]->isEnabled(), barBefore);
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(ConfigDesign, AnAlarmModeNoListHoldsShowsNoRow)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    // The window is shown and the third tab selected because isVisible is true only when all
    // parents are visible too.
    w.Show();
    w.TabStrip1->show();
    w.TabStrip1->setCurrentIndex(2);
    w.cmbFields[5]->setCurrentIndex(w.cmbFields[5]->findText("Both"));
    // The row must be visible with Both first; otherwise its being invisible afterwards would
    // prove nothing.
    ASSERT_TRUE(w.cmbFields[15]->isVisible());
    // Typed text picks no entry of the list, so the click handler is called by hand with the
    // field's number.
    w.cmbFields[5]->setEditText(QStringLiteral("Sometimes"));
    w.cmbFields_Click(5);
    for (QWidget *row :
         std::initializer_list<QWidget *>{w.txtEST[2], w.txtEAT[2], w.cmbFields[15], w.sub1[15]})
        EXPECT_FALSE(row->isVisible()) << row->objectName().toStdString();
}

// --- the profile prompts ------------------------------------------------------

class ProfilePrompt : public ConfigDesign {
protected:
    void SetUp() override
    {
        ConfigDesign::SetUp();
        settingstest::useCaseRoot(QStringLiteral("prompt-"));
        // useCaseRoot must come first: the removal below it deletes whatever the root is at that
        // moment. Emptying it and making the folder again lets a case expect no files at the
        // start.
        QDir(platform::fs::Paths::root()).removeRecursively();
        QDir().mkpath(instrument::profileFolder());
    }
    QStringList files() const { return QDir(instrument::profileFolder()).entryList(QDir::Files); }
};

TEST_F(ProfilePrompt, AnEmptyOrCancelledNameStopsAndABadNameWritesNothing)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    testsupport::answerCancel();
    w.cmdSaveProfile_Click();
    testsupport::answerText(QStringLiteral("   "));
    w.cmdSaveProfile_Click();
    // One prompt for the cancel and one for the blank name, with no further message: both end
    // quietly, unlike the bad names below.
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[0].text, "Please key in new Profile name");
    EXPECT_EQ(testsupport::messages()[0].title, LoadResString(1041) + "?");
    // A path separator, the parent folder, a control character, a colon and a name of 65
    // characters, one kind of bad name each.
    for (const char *bad : {"a/b", "..", "tab\there", "x:y",
                            "0123456789012345678901234567890123456789012345678901234567890123X"}) {
        SCOPED_TRACE(bad);
        testsupport::clearMessages();
        testsupport::answerText(QString::fromLatin1(bad));
        testsupport::answerButton(platform::dialogs::vbOK);
        w.cmdSaveProfile_Click();
        // The prompt is message 0 and the refusal message 1, which the queued OK closes.
        ASSERT_EQ(testsupport::messages().size(), 2u);
        EXPECT_EQ(testsupport::messages()[1].text, LoadResString(1285));
        EXPECT_EQ(testsupport::messages()[1].title, LoadResString(1263));
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ProfilePrompt, AnExistingNameInAnyCaseAsksAndNoKeepsItsFiles)
{
    const QString folder = instrument::profileFolder();
    for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"}) {
        QFile f(platform::fs::Paths::join(folder, QStringLiteral("Quarry") + QLatin1String(ext)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content names its own file, such as kept.QNP, so a file that was overwritten or
        // exchanged with another is noticed.
        f.write(QByteArray("kept") + ext);
    }
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Load();
    // Where file names are case-sensitive, QUARRY and Quarry are different files, so the match has
    // to come from comparing the names, not from trying to open one.
    testsupport::answerText(QStringLiteral("QUARRY"));
    testsupport::answerButton(platform::dialogs::vbNo);
    w.cmdSaveProfile_Click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages()[1].text, "Overwrite existing profile?");
    EXPECT_EQ(testsupport::messages()[1].title, "Profile already exists!");
    QStringList names = files();
    names.sort();
    // The names are sorted first so that the listing's order does not matter. Four entries in the
    // old spelling also mean that no QUARRY set was written.
    EXPECT_EQ(names, QStringList({"Quarry.GFS", "Quarry.QNP", "Quarry.UCM", "Quarry.UMM"}));
    for (const char *ext : {".QNP", ".UCM", ".UMM", ".GFS"}) {
        QFile f(platform::fs::Paths::join(folder, QStringLiteral("Quarry") + QLatin1String(ext)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("kept") + ext);
    }
}

// --- closing without a link ---------------------------------------------------

TEST_F(ConfigDesign, ClosingWithoutAGreenLinkAsksNothing)
{
    for (const ui::ColorNumber colour : {ui::vbRed, ui::vbGreen}) {
        KRPQNConfig &w = Forms::KRPQNConfig();
        w.Show();
        ui::setBackColor(w.text5, colour); // green, but no port open
        w.txtChanges->setText(QStringLiteral("CHANGED"));
        // Marked edits and the idle state are both set, the two things a close asks about on a
        // live link. With no port open neither counts, whichever colour the box has.
        w.sys[2]->setText(LoadResString(1255));
        w.Unload();
        // The window has to be gone at the end of the pass, so that the next colour is tried on a
        // newly loaded one.
        EXPECT_FALSE(w.isLoaded());
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

} // namespace

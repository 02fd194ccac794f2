// The stored configuration profiles: the list and loading one. A profile is
// read, checked and decoded whole before any field changes, so a damaged
// one leaves the window as it was.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigRecord.h"
#include "quillon/instrument/ProfileStore.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Files.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/VbColor.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

using namespace instrument;

namespace {

// Keeps the list of stored profiles in step with their folder, loads the clicked one into the
// fields and saves the fields as a new or replaced profile. FillProfiles rebuilds List1;
// List1_Click reads the chosen entry and shows its main, modem and flash records in turn;
// cmdSaveProfile_Click builds the same three records, stores them and refills the list.
// Profile_Row remembers the entry last loaded or saved, and Profile_List_Busy keeps selection
// changes made by the code from being taken for a user's click.
constexpr ui::ColorNumber ListLoading = draw::LightRed;
constexpr ui::ColorNumber ListLoaded = draw::LightBlue;
// The item's text is the name shown; the stem that readProfile needs travels with the item under
// this role.
constexpr int ProfileStemRole = Qt::UserRole + 1;

// The connected instrument's identity over a profile's record: the profile
// brings only its settings.
MainRecord withIdentity(MainRecord profile, const MainRecord &instrument)
{
    profile.model = instrument.model;
    profile.firmwareMajor = instrument.firmwareMajor;
    profile.firmwareMinor = instrument.firmwareMinor;
    profile.buildLetter = instrument.buildLetter;
    profile.sensorCode = instrument.sensorCode;
    profile.channels = instrument.channels;
    profile.channelTable = instrument.channelTable;
    return profile;
}

} // namespace

void KRPQNConfig::FillProfiles()
{
    const QString folder = profileFolder();
    platform::fs::createFolder(folder);
    // The old value is put back at the end, not false, because cmdSaveProfile_Click calls this
    // with the flag already set and still needs it afterwards.
    const bool busy = Profile_List_Busy;
    Profile_List_Busy = true; // refilling selects nothing to load
    const QListWidgetItem *loaded = Profile_Row >= 0 ? List1->item(Profile_Row) : nullptr;
    // Copied before clear(), which deletes the items and leaves the pointer dangling.
    const QString loadedName = loaded ? loaded->text() : QString();
    List1->clear();
    File1->setPath(folder);
    File1->Refresh();
    QStringList names;
    for (int i = 0; i < File1->ListCount(); ++i)
        names << File1->List(i);
    for (const ProfileEntry &e : profileEntries(names)) {
        // Constructing the item with List1 as parent also adds it to the list, which then owns it.
        auto *item = new QListWidgetItem(e.shown, List1);
        item->setData(ProfileStemRole, e.stem);
    }
    // The profile showing keeps its place for a failed load to return to.
    const QList<QListWidgetItem *> showing = List1->findItems(loadedName, Qt::MatchExactly);
    // The row is looked up again by name, since a refill can shift it: a profile at row 2 moves to
    // 3 when one more entry lands ahead of it. No name or no match gives -1.
    Profile_Row = showing.isEmpty() || loadedName.isEmpty() ? -1 : List1->row(showing.first());
    Profile_List_Busy = busy;
}

void KRPQNConfig::List1_Click()
{
    if (Profile_List_Busy)
        return;
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    ui::setBackColor(List1, ListLoading);
    List1->repaint();

    // Before an instrument record is held, the model comes from the current instrument code
    // instead.
    const Model model = instrument_ ? instrument_->model : modelOf(common::Instrument_Code);
    const StagedProfile p =
        readProfile(profileFolder(), item->data(ProfileStemRole).toString(), model);
    if (p.result == ProfileResult::Loaded) {
        MainRecord main = *p.main;
        if (instrument_)
            main = withIdentity(main, *instrument_);
        // Stays set across the three show calls and is cleared after them; a return added in
        // between would leave it set.
        showingProfile_ = true;
        // Each show call is preceded by its own record's text in Receive_Buffer, so keep the pairs
        // together and in order.
        common::Receive_Buffer = p.mainText;
        showMain(main);
        // A VX300's resolution is the instrument's: the levels read at the
        // profile's resolution are re-expressed at it, so they show the same.
        if (instrument_ && instrument_->model == Model::Vx300 && lastVx300Bits_ > 0 &&
            sys[7]->text() != QString::number(lastVx300Bits_)) {
            cmbBits->setCurrentIndex(cmbBits->findText(QString::number(lastVx300Bits_)));
            cmbBits_Click();
        }
        common::Receive_Buffer = p.modemText;
        showModem(*p.modem);
        common::Receive_Buffer = p.flashText;
        showFlash(*p.flash);
        showingProfile_ = false;
        txtActive->setText(item->text());
        ui::setBackColor(List1, ListLoaded);
        List1->repaint();
        // Written after the fields are filled, so the mark ends as unedited whatever the filling
        // did to it.
        txtChanges->setText(QStringLiteral("NONE"));
        // Moved only on success, which is what lets the failure branch find the previous entry.
        Profile_Row = List1->row(item);
        cmdSaveProfile->setEnabled(true);
    } else {
        platform::dialogs::MsgBox(p.result == ProfileResult::CrcFailed ? ProfileCrcMessage
                                                                       : ProfileMissingMessage,
                                  platform::dialogs::vbOKOnly, texts::LoadResString(1263));
        // Back to the entry that was showing; the fields and marks stay.
        const bool busy = Profile_List_Busy;
        // Moving the selection back must not start another load, so the guard is up while the row
        // changes. Row -1 leaves no current entry.
        Profile_List_Busy = true;
        if (Profile_Row >= 0 && Profile_Row < List1->count())
            List1->setCurrentRow(Profile_Row);
        else
            List1->setCurrentRow(-1);
        Profile_List_Busy = busy;
    }
    // Reached after success and failure alike, so the instrument's own configuration can be read
    // again through cmdLoadConfig_Click.
    cmdLoadConfig->setText(texts::LoadResString(1110));
    cmdLoadConfig->setEnabled(true);
}

void KRPQNConfig::cmdLoadConfig_Click()
{
    cmdLoadConfig->setEnabled(false);
    UnlockandConfig();
    if (common::Abort_Flag == QLatin1String("Yes"))
        return;
    txtActive->setText(QStringLiteral("Last Downloaded"));
    ui::setBackColor(List1, ListLoaded);
    List1->repaint();
}

bool KRPQNConfig::buildProfileRecords(ProfileRecords &records)
{
    // All three first: a refused build leaves every file as it was.
    if (!Build_UCM_Output())
        return false;
    // Record_Text is shared by the three builds and overwritten by the next one, so each text is
    // copied out before going on.
    records.main = Record_Text;
    if (!Build_UMM_Output())
        return false;
    records.modem = Record_Text;
    if (!Build_GFS_Output())
        return false;
    records.flash = Record_Text;
    return true;
}

void KRPQNConfig::cmdSaveProfile_Click()
{
    const auto fail = [](const QString &message) {
        platform::dialogs::MsgBox(message, platform::dialogs::vbOKOnly, texts::LoadResString(1263));
    };
    const QString typed =
        platform::dialogs::InputBox(QStringLiteral("Please key in new Profile name"),
                                    texts::LoadResString(1041) + QStringLiteral("?"));
    // A blank name ends quietly, whereas one that profileName turns down gets a message.
    if (typed.trimmed().isEmpty())
        return;
    const std::optional<QString> name = profileName(typed);
    if (!name)
        return fail(texts::LoadResString(1285));
    const QString folder = profileFolder();
    const std::optional<QString> existing = existingProfile(folder, *name);
    if (existing && platform::dialogs::MsgBox(
                        QStringLiteral("Overwrite existing profile?"), platform::dialogs::vbYesNo,
                        QStringLiteral("Profile already exists!")) != platform::dialogs::vbYes)
        return;
    ProfileRecords records;
    // A refused build has already shown its own tab and message through applyBuild; this adds that
    // the profile was not saved.
    if (!buildProfileRecords(records))
        return fail(ProfileNotSaved);
    for (int t = 0; t < TabStrip1->count(); ++t)
        if (TabStrip1->tabData(t).toInt() == tab::Profiles - 1)
            TabStrip1->setCurrentIndex(t);
    if (!saveProfile(folder, *name, records, existing))
        return fail(texts::LoadResString(1285));
    const bool busy = Profile_List_Busy;
    // FillProfiles saves and restores this as true, so the guard still holds when setCurrentItem
    // runs below.
    Profile_List_Busy = true; // marking the new entry loads nothing
    FillProfiles();
    // The match is exact, hence the upper-case name, as txtActive shows it too. Without a match
    // Profile_Row stays as FillProfiles left it.
    const QList<QListWidgetItem *> saved = List1->findItems(name->toUpper(), Qt::MatchExactly);
    if (!saved.isEmpty()) {
        List1->setCurrentItem(saved.first());
        Profile_Row = List1->row(saved.first());
    }
    Profile_List_Busy = busy;
    txtActive->setText(name->toUpper());
}

// DNMain: the call record editor, its field boxes left and entered, the record shown,
// the notification choices, records added and removed.
#include "dunmere/ui/DNMain.h"

#include "common/calldb/CallDb.h"
#include "dunmere/CallEditor.h"
#include "dunmere/CallerSettings.h"
#include "dunmere/CustomerEntry.h"
#include "dunmere/Schedule.h"
#include "dunmere/ui/DNMain_Parts.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DataControl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using dunmere::None;
// Data1_Reposition compares the flag texts with this exactly, so any other text, an empty one
// included, shows as unticked.
const QString Yes = QStringLiteral("Yes");

} // namespace

// The tick is carried into txtHangYN as text; Data1_Reposition makes the reverse trip when a
// record is shown.
void DNMain::cmdHangYN_Click()
{
    txtHangYN->setText(cmdHangYN->isChecked() ? Yes : QStringLiteral("No"));
}

void DNMain::CheckFirmware_Click()
{
    txtFirmware->setText(CheckFirmware->isChecked() ? Yes : QStringLiteral("No"));
}

void DNMain::Command3_Click()
{
    const QString answer =
        platform::dialogs::InputBox(QStringLiteral("Path for SMS files?"),
                                    QStringLiteral("SMS File Creator"), dunmere::readSmsPath());
    // storeSmsPath has already done the work by this point; the outcome decides nothing here but
    // the message shown.
    switch (dunmere::storeSmsPath(answer)) {
    case dunmere::SmsPathOutcome::Cancelled:
        platform::dialogs::MsgBox(QStringLiteral("No action taken."), platform::dialogs::vbOKOnly,
                                  QStringLiteral("Cancelled"));
        break;
    case dunmere::SmsPathOutcome::Saved:
        platform::dialogs::MsgBox(QStringLiteral("Path saved."), platform::dialogs::vbOKOnly,
                                  QStringLiteral("Success"));
        break;
    case dunmere::SmsPathOutcome::Created:
        platform::dialogs::MsgBox(QStringLiteral("Folder created and path saved."),
                                  platform::dialogs::vbOKOnly, QStringLiteral("Success"));
        break;
    case dunmere::SmsPathOutcome::Failed:
        platform::dialogs::MsgBox(
            QStringLiteral("Could not create a folder with that path format. Please try again."),
            platform::dialogs::vbOKOnly, QStringLiteral("Path error!"));
        break;
    }
}

// An event filter runs before the box itself gets the event, so the handlers below still see the
// box as the user left it. The event then goes on to Form. Once Form_Unload has set closing_,
// focus changes run no handler, so a window going down starts no lookups, stores or message boxes.
bool DNMain::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    // Compared as plain objects: a box's destructor still sends events, and a
    // QPointer<QLineEdit> would cast an object that is no longer one.
    if ((in || out) && !closing_) {
        if (watched == modemInitBox_ && out)
            ModemInInit_LostFocus();
        for (int i = 0; i < int(fieldBoxes_.size()); ++i) {
            if (watched != fieldBoxes_[i])
                continue;
            if (in)
                Text1_GotFocus(i);
            else
                Text1_LostFocus(i);
        }
    }
    return Form::eventFilter(watched, event);
}

// Keeps the text a box had on entry, which the lost-focus handlers need to tell a change from a
// mere visit and to go back after a refusal. Data1 stays disabled until Text1_LostFocus has
// finished with the box.
void DNMain::Text1_GotFocus(int index)
{
    Data1->setEnabled(false);
    if (index == 0)
        txtPrevSerial->setText(Text1[0]->text());
    if (index == 1)
        txtPrevLoc->setText(Text1[1]->text());
    // After a pick, txtPCCheck holds "Y" and txtPrevCust already holds the code from before the
    // pick. If ACME was shown and TREMLOG is picked, the focus set by applyCustomerPick must not
    // overwrite ACME with TREMLOG.
    if (index == 4 && txtPCCheck->text().isEmpty())
        txtPrevCust->setText(Text1[4]->text());
    // The mark counts for one focus entry; left standing, it would block the next real visit to
    // the customer box from recording its starting code.
    txtPCCheck->clear();
}

// Upper-casing comes first because the handlers read the box again and compare or store what they
// find. Boxes without a case of their own get nothing but the upper-casing.
void DNMain::Text1_LostFocus(int index)
{
    Text1[index]->setText(Text1[index]->text().toUpper());
    switch (index) {
    case 0:
        serialLostFocus();
        break;
    case 1:
        folderLostFocus();
        break;
    case 4:
        customerLostFocus();
        break;
    case 5:
        titleLostFocus();
        break;
    default:
        break;
    }
    Data1->setEnabled(true);
}

void DNMain::serialLostFocus()
{
    const QString serial = Text1[0]->text();
    // An unchanged serial has to pass before the lookup, since the record being shown would be
    // found as its own duplicate.
    if (serial == txtPrevSerial->text() || !calldb::Find_Graph_Serial(serial).found)
        return;
    platform::dialogs::MsgBox(
        QStringLiteral("Click to key another serial number, or accept a newly calculated one."),
        platform::dialogs::vbOKOnly, QStringLiteral("Duplicate serial number!"));
    // The message offers nothing but OK, so the replacement is put in regardless; another serial
    // can then be typed over it.
    Text1[0]->setText(dunmere::firstFreePlaceholderSerial());
}

// Links the call's folder to a customer. A folder without a location gets one under the current
// customer; a folder whose location belongs to someone else is refused and the earlier folder
// comes back.
void DNMain::folderLostFocus()
{
    const QString folder = dunmere::correctFolder(Text1[1]->text());
    Text1[1]->setText(folder);
    dunmere::MakeNewUserFolder(folder);
    const std::optional<dunmere::Location> location = dunmere::findLocation(folder);
    if (!location) {
        // The new location takes its customer from this box, so an empty box is filled with None
        // first and the location is not stored with an empty code.
        if (Text1[4]->text().isEmpty())
            Text1[4]->setText(None);
        dunmere::addLocation(folder, dunmere::NoLocationTitle, Text1[4]->text());
        return;
    }
    // Case is ignored, and a record whose customer is None may use any location. With ACME in the
    // box and a location held by TREMLOG, the link is refused.
    if (location->custCode.toUpper() != Text1[4]->text().toUpper() && Text1[4]->text() != None) {
        platform::dialogs::MsgBox(
            QStringLiteral("This location is already assigned to customer: ") + location->custCode,
            platform::dialogs::vbOKOnly, QStringLiteral("Linking error!"));
        // txtPrevLoc was filled by Text1_GotFocus when the box was entered.
        Text1[1]->setText(txtPrevLoc->text());
    }
}

// Runs when the box is left and also straight from applyCustomerPick, which therefore has to fill
// txtPrevCust beforehand.
void DNMain::customerLostFocus()
{
    // Another customer shows its own units, so entering it keeps them as stored.
    if (Text1[4]->text() != txtPrevCust->text())
        showCustomerUnits(Text1[4]->text());
    // The units choice is read here, after showCustomerUnits. Going from an IN customer to an MM
    // one, Option2[0] is already off, so the old customer's units are not handed over with the new
    // code.
    const dunmere::CustomerEntered entered =
        dunmere::enterCustomer({Text1[4]->text(), txtPrevCust->text(), Text1[0]->text(),
                                Text1[1]->text(), Option2[0]->isChecked()});
    // This refusal ends the entry: the customer group and Check1 stay as they were.
    if (entered.refusal == dunmere::CustomerRefusal::NotOneWord) {
        Text1[4]->setText(entered.code);
        platform::dialogs::MsgBox(QStringLiteral("Customer/User names must be one word without "
                                                 "spaces (i.e. 'TREMLOG' not 'TREM LOG'."),
                                  platform::dialogs::vbOKOnly, QStringLiteral("Error!"));
        return;
    }
    // Unlike the refusal above, this one carries on: the box takes entered.code, the customer
    // named as holding the location, and the group below is set to match it.
    if (entered.refusal == dunmere::CustomerRefusal::FolderTaken)
        platform::dialogs::MsgBox(
            QStringLiteral("Customer ") + entered.refusedCode +
                QStringLiteral(
                    " cannot be assigned - this location stores additional graphs for customer: ") +
                entered.code,
            platform::dialogs::vbOKOnly, QStringLiteral("Linking error!"));
    Text1[4]->setText(entered.code);
    setCustomerGroupEnabled(entered.customerSet);
    if (entered.customerSet) {
        if (!Site_Code.isEmpty())
            Check1->setVisible(true);
    } else {
        Text1[5]->clear();
        Check1->setVisible(false);
    }
}

// The title belongs to the folder's location, not to the call record, so it is stored as soon as
// the box is left, and calls that share the folder share the title. An empty title becomes
// NoLocationTitle before it is stored.
void DNMain::titleLostFocus()
{
    if (Text1[5]->text().isEmpty())
        Text1[5]->setText(dunmere::NoLocationTitle);
    const QString folder = Text1[1]->text();
    if (dunmere::findLocation(folder))
        dunmere::setLocationTitle(folder, Text1[5]->text());
    else
        dunmere::addLocation(folder.toUpper(), Text1[5]->text().toUpper(),
                             Text1[4]->text().toUpper());
}

// Texts and ticks are left alone, so callers clear the title themselves. Check1 and Command3 are
// not in the group, because they also depend on the site code and the notification choices.
void DNMain::setCustomerGroupEnabled(bool on)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Text1[5], Label1[10], Check2[0], Check2[1], Option2[0],
                                          Option2[1], Label5[0], Label5[1], Text2[0], Text2[1]})
        w->setEnabled(on);
}

// Brings the unbound controls into line with the record shown. It reads the text boxes, so they
// must already hold the new record's fields when it runs.
void DNMain::Data1_Reposition()
{
    if (Data1->hasCurrentRow()) {
        Data1->setCaption(QStringLiteral("Graph: ") + Text1[0]->text());
        CheckFirmware->setChecked(txtFirmware->text() == Yes);
        cmdHangYN->setChecked(txtHangYN->text() == Yes);
        Check2[0]->setChecked(false);
        Check2[1]->setChecked(false);
        const dunmere::NotificationView v =
            dunmere::viewNotifications(txtPostings->text(), Text1[4]->text());
        // The view may come back with a different code than the one stored; an equal one is not
        // written again, so looking at such a record leaves txtPostings untouched.
        if (v.code != txtPostings->text())
            txtPostings->setText(v.code);
        Check1->setChecked(v.webPosting);
        Check2[0]->setChecked(v.sms);
        Check2[1]->setChecked(v.email);
        Command3->setEnabled(v.pathEnabled);
    }
    if (Text1[1]->text().isEmpty())
        Text1[1]->setText(dunmere::EmptyFolderText);
    // Without a customer there is no title or units to look up, so the group is switched off and
    // the location is not read.
    const QString customer = Text1[4]->text();
    if (customer.isEmpty() || customer == None) {
        setCustomerGroupEnabled(false);
        Text1[5]->clear();
        Check1->setEnabled(false);
        return;
    }
    if (const std::optional<dunmere::Location> location = dunmere::findLocation(Text1[1]->text())) {
        Text1[5]->setText(location->title);
        showCustomerUnits(customer);
    } else {
        Text1[5]->setText(dunmere::NoLocationTitle);
    }
    if (!Site_Code.isEmpty()) {
        setCustomerGroupEnabled(true);
        Check1->setEnabled(true);
    }
}

// Any units text other than exactly "IN" selects the second button. A customer that is not found
// changes neither button.
void DNMain::showCustomerUnits(const QString &code)
{
    if (const std::optional<QString> units = dunmere::customerUnits(code)) {
        Option2[0]->setChecked(*units == QLatin1String("IN"));
        Option2[1]->setChecked(*units != QLatin1String("IN"));
    }
}

// Taking the focus to Command1 makes a field box that had it lose it, so its lost-focus handler
// runs.
void DNMain::Data1_MouseDown()
{
    if (Command1->isEnabled())
        Command1->setFocus();
}

void DNMain::Check1_Click()
{
    txtPostings->setText(dunmere::withWebPosting(txtPostings->text(), Check1->isChecked()));
}

// Both boxes are set again from the outcome, because a click on one can change what the pair may
// show; the boxes, Command3 and the stored code then agree.
void DNMain::Check2_MouseUp(int index)
{
    const dunmere::PairOutcome o = dunmere::afterPairClick(
        txtPostings->text(), index, Check2[0]->isChecked(), Check2[1]->isChecked());
    Check2[0]->setChecked(o.sms);
    Check2[1]->setChecked(o.email);
    Command3->setEnabled(o.pathEnabled);
    txtPostings->setText(o.code);
}

// Units are kept with the customer and stored at the click, so the change reaches each graph of
// that customer without the call record being saved.
void DNMain::Option2_MouseUp(int index)
{
    const QString code = Text1[4]->text();
    if (dunmere::customerUnits(code))
        dunmere::setCustomerUnits(code, index == 0 ? QStringLiteral("IN") : QStringLiteral("MM"));
}

void DNMain::cmdAdd_Click()
{
    // Every field gets its default; the serial is the first free placeholder.
    QVariantMap values = calldb::newCallRecordValues();
    // Inserting under an existing key replaces the default, so these two must come after
    // newCallRecordValues.
    values.insert(QStringLiteral("GraphSerial"), dunmere::firstFreePlaceholderSerial());
    values.insert(QStringLiteral("GraphFolder"), dunmere::NewRecordFolder);
    if (!Data1->AddNew(values) || !Data1->MoveLast())
        return;
    CheckFirmware->setChecked(true);
    cmdHangYN->setChecked(true);
    // "Next Call:" shows the stored default; the calendar opens on today for picking one.
    Calendar1->setSelectedDate(platform::clock::Now().date());
}

void DNMain::cmdRemove_Click()
{
    // The last remaining record is kept, so the editor is not emptied from here.
    if (Data1->RecordCount() <= 1 || !Data1->hasCurrentRow())
        return;
    // Read before the deletion, as the box shows another record afterwards. The location is tested
    // at the end, when the deleted call is no longer in the table.
    const QString folder = Text1[1]->text();
    if (!Data1->Delete())
        return;
    // Removing the first record shows the new first one.
    if (!Data1->MovePrevious() || !Data1->hasCurrentRow())
        Data1->MoveFirst();
    dunmere::freeLocationIfUnused(folder);
}

void DNMain::Calendar1_Click()
{
    Calendar1->setVisible(false);
    Text1[2]->setText(dunmere::callDateText(Calendar1->selectedDate()));
}

void DNMain::Command2_Click()
{
    const QString before = Text1[1]->text();
    const QString chosen = platform::dialogs::BrowseFolder(QStringLiteral("Select a Folder"),
                                                           platform::fs::Paths::root());
    Text1[1]->setText(chosen.isEmpty() ? before : platform::fs::Paths::toWindows(chosen));
    // Setting the text alone runs no checks; with the focus in the box, leaving it sends the
    // chosen folder through folderLostFocus.
    if (!chosen.isEmpty())
        Text1[1]->setFocus();
}

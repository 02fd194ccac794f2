// DNMain: the customer and instrument picker opened from the editor and the status
// window, and the picks applied to the editor.
#include "dunmere/CallEditor.h"
#include "dunmere/ui/DNMain.h"

#include "platform/ui/DataControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

StatusFrame DNMain::statusFrame() const
{
    return {Height(),           Picture1->geometry(), Label2->text(), Label4->text(),
            Label2->geometry(), Label4->geometry(),   Frame1->y()};
}

void DNMain::openPullCustomer(const QString &mode, PullCustomer::Pick onPick)
{
    PullCustomer::open(mode, std::move(onPick), statusFrame());
}

void DNMain::applyCustomerPick(const QString &code)
{
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Z0-9]+$"));
    if (!lettersAndDigits.match(code).hasMatch()) {
        Text1[4]->setText(dunmere::None);
        return;
    }
    txtPrevCust->setText(Text1[4]->text().toUpper());
    Text1[4]->setText(code);
    txtPCCheck->setText(QStringLiteral("Y"));
    // Entered at once as a typed code is when its box is left: the record, the location
    // and the customer group follow the pick without a visit to the box.
    customerLostFocus();
    Text1[4]->setFocus();
}

void DNMain::showPickedGraph(const QString &serial)
{
    // The grid read the table as it is now: so does the navigator before it looks.
    if (!Data1->Refresh())
        return;
    int found = -1;
    for (int i = 0; i < Data1->RecordCount() && found < 0; ++i)
        if (Data1->fieldText(i, QStringLiteral("GraphSerial")).toUpper() == serial)
            found = i;
    // The move shows the record's own fields through the bound boxes, and the record
    // view sets the flags and notification boxes from them.
    Data1->setAbsolutePosition(found);
}

void DNMain::Command1_Click()
{
    openPullCustomer(QStringLiteral("CustomerDB"),
                     [this](const QString &code) { applyCustomerPick(code); });
}
void DNMain::Command4_Click()
{
    openPullCustomer(QStringLiteral("BrowseGraphs"),
                     [this](const QString &serial) { showPickedGraph(serial); });
}
void DNMain::cmdStatus_Click()
{
    openPullCustomer(QStringLiteral("BrowseStatus"), {});
}

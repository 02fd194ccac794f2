#pragma once
// KRPAddressBook: the address book, which dials modem calls. This class holds
// what the download window and the link window hand over to it: the hidden
// purpose box DLorRCorFU ("DL" download, "RC" configuration, "FU" firmware),
// its status box and the radio-network mark. Its list, dialling and redial
// are not here.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>

class KRPAddressBook : public ui::Form {
    Q_OBJECT
public:
    KRPAddressBook() : Form(QStringLiteral("KRPAddressBook")) {}

    QPointer<QLineEdit> text5;
    QPointer<QLineEdit> DLorRCorFU;  // hidden: the purpose of the next call

    // The dial entry just called is a radio-network gateway.
    bool Network_Entry = false;

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPAddressBook& KRPAddressBook() { return ui::form<::KRPAddressBook>(); }
} // namespace Forms

namespace vxlink {
// Hands a modem call for `purpose` to the address book and shows it.
void handToAddressBook(const QString& purpose);
} // namespace vxlink

#include "quillon/link/KRPAddressBook.h"

#include <QVBoxLayout>

void KRPAddressBook::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    DLorRCorFU = ui::makeControl<QLineEdit>(this, QStringLiteral("DLorRCorFU"));
    DLorRCorFU->hide();
    layout->addWidget(text5);
    layout->addWidget(DLorRCorFU);
}

namespace vxlink {

void handToAddressBook(const QString& purpose)
{
    KRPAddressBook& book = Forms::KRPAddressBook();
    book.DLorRCorFU->setText(purpose);
    book.Show();
}

} // namespace vxlink

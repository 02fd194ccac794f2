/*
 * Builds the address book's controls, keeps a record id and an unlock code for each grid row, and
 * lets other windows hand over a modem call. Row data goes in through setRowData and is read back
 * by row number through rowidOf and unlockCodeOf. buildControls wires the button and grid signals
 * to the window's handler methods.
 */
#include "quillon/link/KRPAddressBook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vxlink {
QString Selected_Phone;
int Grid_Row_Count = 0;
} // namespace vxlink

void KRPAddressBook::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Image1 = ui::makeControl<QLabel>(this, QStringLiteral("Image1"));
    Text1 = ui::makeControl<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    top->addWidget(Image1);
    top->addWidget(Text1, 1);
    top->addWidget(text5);
    layout->addLayout(top);

    KRPVXData = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPVXData"));
    layout->addWidget(KRPVXData, 1);

    auto* buttons = new QHBoxLayout;
    // The index is captured by value, so each button still reports its own number once the loop
    // has ended.
    for (int i = 0; i < int(Command2.size()); ++i) {
        Command2[i] = ui::makeControl<QPushButton>(this, QStringLiteral("Command2_%1").arg(i));
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        buttons->addWidget(Command2[i]);
    }
    layout->addLayout(buttons);

    // The hidden boxes.
    for (auto [box, name] : {std::pair{&GridSortUD, "GridSortUD"}, std::pair{&DLorRCorFU, "DLorRCorFU"},
                             std::pair{&txtChanges, "txtChanges"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        (*box)->hide();
    }

    // The grid reports positions as int while the handlers take float, hence the casts here and
    // below.
    connect(KRPVXData, &ui::FlexGrid::MouseUp, this,
            [this](int b, int s, int x, int y) { KRPVXData_MouseUp(b, s, float(x), float(y)); });
    connect(KRPVXData, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { KRPVXData_MouseMove(b, s, float(x), float(y)); });
    connect(KRPVXData, &ui::FlexGrid::DblClick, this, [this] { KRPVXData_DblClick(); });
}

void KRPAddressBook::setRowData(int row, qint64 rowid, const QString& unlock)
{
    // A negative row is ignored. A row past the end grows the list first: row 5 on an empty list
    // makes six entries, the first five holding default values.
    if (row < 0) return;
    if (std::size_t(row) >= rowData_.size()) rowData_.resize(std::size_t(row) + 1);
    rowData_[std::size_t(row)] = RowData{rowid, unlock};
}

qint64 KRPAddressBook::rowidOf(int row) const
{
    // The sign is tested before the cast, because -1 as std::size_t would be a huge number. A row
    // without data gives 0.
    return row >= 0 && std::size_t(row) < rowData_.size() ? rowData_[std::size_t(row)].rowid : 0;
}

QString KRPAddressBook::unlockCodeOf(int row) const
{
    return row >= 0 && std::size_t(row) < rowData_.size() ? rowData_[std::size_t(row)].unlock : QString();
}

void KRPAddressBook::Form_Load() {}
void KRPAddressBook::Form_Unload(int&) {}
void KRPAddressBook::Start_Session() {}
void KRPAddressBook::BuildGrid() {}
void KRPAddressBook::BuildNetGrid() {}
void KRPAddressBook::Command2_Click(int) {}

namespace vxlink {

void handToAddressBook(const QString& purpose)
{
    KRPAddressBook& book = Forms::KRPAddressBook();
    // The purpose is set before the window is shown, so it is in place when the user can act.
    book.DLorRCorFU->setText(purpose);
    book.Show();
}

} // namespace vxlink

/*
 * Joins number and device only while a row is being styled, so code that reads an item's text
 * still gets the bare number.
 */
#include "quillon/startup/PortChoice.h"

namespace startup {

QString PortDeviceDelegate::shownText(const QModelIndex &index)
{
    const QString number = index.data(Qt::DisplayRole).toString();
    const QString device = index.data(DeviceRole).toString();
    return device.isEmpty() ? number : number + QStringLiteral("   ") + device;
}

void PortDeviceDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

void addPortChoice(QComboBox *list, int port, const QString &device)
{
    list->addItem(QString::number(port));
    // addItem appends, so the last index is the new item's; an empty device leaves the number
    // shown alone.
    list->setItemData(list->count() - 1, device, PortDeviceDelegate::DeviceRole);
}

} // namespace startup

#pragma once
// The settings window's port list: each item's text is the port number (what
// the settings store keeps); the list shows beside it the device the number
// maps to, held in the item's DeviceRole.

#include <QComboBox>
#include <QStyledItemDelegate>

namespace startup {

class PortDeviceDelegate : public QStyledItemDelegate {
public:
    static constexpr int DeviceRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // What a row of the list shows: "3   /dev/ttyUSB0", or the number alone.
    static QString shownText(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Adds port number `port` with its device to `list`.
void addPortChoice(QComboBox *list, int port, const QString &device);

} // namespace startup

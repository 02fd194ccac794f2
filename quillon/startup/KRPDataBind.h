#pragma once
// KRPDataBind: the points of one limit line of a standard, in a grid bound to
// the standards database. The standards editor sets the caption and the line,
// refreshes and shows it; the user edits frequencies and amplitudes in place,
// each stored as typed, in full (a text that is no number is refused).
// It closes when it loses activation.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

namespace ui {
class DataGrid;
}

class KRPDataBind : public ui::Form {
    Q_OBJECT
public:
    KRPDataBind() : Form(QStringLiteral("KRPDataBind")) {}

    // DBGrid1 is the grid and its data control BOMData1 in one: the database
    // is the program folder's KRPBOMI.mdb, the record source one line.
    QPointer<ui::DataGrid> DBGrid1;

    // The record source: FRQ and AMP of the line table for the rows of one
    // standard, ordered by FRQ. Only a table named "BOMSET " and a number is
    // accepted; the index is bound as a value. False for any other table.
    bool setLineSource(const QString &lineTable, double index);
    // Reads the record source again; false with a message when it cannot.
    bool BOMData1_Refresh();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    void Form_Unload(int &cancel) override;
};

namespace Forms {
inline KRPDataBind &KRPDataBind()
{
    return ui::form<::KRPDataBind>();
}
} // namespace Forms

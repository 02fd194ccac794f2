/*
 * Shows the frequency and amplitude points of one line in a grid that does the database work
 * itself. Loading sets the database and a default line; a caller can then switch lines with
 * setLineSource and read the rows with BOMData1_Refresh. Unloading closes the grid.
 */
#include "quillon/startup/KRPDataBind.h"

#include "chart/StandardsDb.h"
#include "texts/Texts.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/DataGrid.h"

#include <QVBoxLayout>

void KRPDataBind::buildControls()
{
    setCaption(QStringLiteral("Modify Line Data"));
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setNumericColumns(texts::LoadResString(1557));
    layout->addWidget(DBGrid1);
}

void KRPDataBind::Form_Load()
{
    QString error;
    // A failure is only reported here; loading goes on and still sets the path and the line.
    if (!chart::ensureStandardsDb(&error))
        platform::dialogs::MsgBox(error, platform::dialogs::vbExclamation,
                                  texts::LoadResString(1263));
    DBGrid1->setDatabaseName(chart::standardsDbPath());
    setLineSource(chart::lineTableName(1), 0);
}

bool KRPDataBind::setLineSource(const QString &lineTable, double index)
{
    // A table name cannot be bound like the index, so it is checked before it reaches the query; a
    // refused name leaves the earlier source in place.
    if (!chart::isLineTableName(lineTable))
        return false;
    DBGrid1->setRecordSource(lineTable, {QStringLiteral("FRQ"), QStringLiteral("AMP")},
                             QStringLiteral("`Index` = ?"), {index},
                             QStringLiteral("`FRQ`, rowid"));
    return true;
}

bool KRPDataBind::BOMData1_Refresh()
{
    if (DBGrid1->Refresh())
        return true;
    platform::dialogs::MsgBox(DBGrid1->lastError(), platform::dialogs::vbExclamation,
                              texts::LoadResString(1263));
    return false;
}

void KRPDataBind::Form_Deactivate()
{
    UnloadWhenInactive();
}

void KRPDataBind::Form_Unload(int &cancel)
{
    (void)cancel;
    if (DBGrid1)
        DBGrid1->Close();
}

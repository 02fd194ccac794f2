#pragma once
// KRPExportSL: the summary listing window; in mode "L" it lists the
// instrument's log, which the caller puts into SLText before showing it.

#include "platform/ui/Form.h"

#include <QPlainTextEdit>
#include <QPointer>

class KRPExportSL : public ui::Form {
    Q_OBJECT
public:
    KRPExportSL() : Form(QStringLiteral("KRPExportSL")) {}

    QString PassVar;                 // "S" summary, "L" log listing
    QPointer<QPlainTextEdit> SLText;

protected:
    void buildControls() override;
    void Form_Load() override;
};

namespace Forms {
inline KRPExportSL& KRPExportSL() { return ui::form<::KRPExportSL>(); }
} // namespace Forms

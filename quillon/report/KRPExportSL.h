#pragma once
// KRPExportSL: the summary listing window. In mode "S" it lists the marked
// events' summary, with the header boxes Text1 (company), Text2 (location)
// and Text3 (notes); in mode "L" the instrument's log. The caller fills
// SLText (and the header boxes) before showing it.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class KRPExportSL : public ui::Form {
    Q_OBJECT
public:
    KRPExportSL() : Form(QStringLiteral("KRPExportSL")) {}

    QString PassVar;                 // "S" summary, "L" log listing
    // Sets the mode and the window's caption by it: "S" "Display Summary
    // List", "L" "Log/Journal"; any other mode keeps the design caption.
    void setMode(const QString& mode);
    void ChangeLanguage(const QString& mode);
    QPointer<QPlainTextEdit> SLText;
    QPointer<QLineEdit> Text1, Text2, Text3;

protected:
    void buildControls() override;
    void Form_Load() override;
};

namespace Forms {
inline KRPExportSL& KRPExportSL() { return ui::form<::KRPExportSL>(); }
} // namespace Forms

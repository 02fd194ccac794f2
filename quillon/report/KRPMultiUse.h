#pragma once
// KRPMultiUse: the multi-use window. The download window shows it in mode
// "HeadersDL" to choose the details written into downloaded event files.

#include "platform/ui/Form.h"

#include <QString>

class KRPMultiUse : public ui::Form {
    Q_OBJECT
public:
    KRPMultiUse() : Form(QStringLiteral("KRPMultiUse")) {}

    QString PassVar;  // "FileMaint", "Transcribe", "SelectReport", "HeadersDL", ...

protected:
    void buildControls() override {}
};

namespace Forms {
inline KRPMultiUse& KRPMultiUse() { return ui::form<::KRPMultiUse>(); }
} // namespace Forms

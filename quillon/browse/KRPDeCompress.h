#pragma once
// KRPDeCompress: the conversion of VX200 packed event files into event text files.

#include "platform/ui/Form.h"

class KRPDeCompress : public ui::Form {
    Q_OBJECT
public:
    KRPDeCompress() : Form(QStringLiteral("KRPDeCompress")) {}

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPDeCompress &KRPDeCompress() { return ui::form<::KRPDeCompress>(); }
} // namespace Forms

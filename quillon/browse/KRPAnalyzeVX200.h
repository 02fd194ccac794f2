#pragma once
// KRPAnalyzeVX200: the analysis window of VX200 events.

#include "platform/ui/Form.h"

class KRPAnalyzeVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPAnalyzeVX200() : Form(QStringLiteral("KRPAnalyzeVX200")) {}

    // Filters the seismic channels by Filter_Settings; an Advanced filter of
    // order 0 is the ideal cut, so advanced comes back 0 then.
    void FilterWave(int &advanced);
    void Graph_Ponderation();
    void Graph_AWeighting2();

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPAnalyzeVX200 &KRPAnalyzeVX200() { return ui::form<::KRPAnalyzeVX200>(); }
} // namespace Forms

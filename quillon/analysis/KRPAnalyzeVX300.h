#pragma once
// KRPAnalyzeVX300: the analysis window of VX300/VX400 waveform events.

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

class KRPAnalyzeVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPAnalyzeVX300() : Form(QStringLiteral("KRPAnalyzeVX300")) {}

    QPointer<QCheckBox> ZoomPrint;  // "Print Zoom"
    QPointer<QPushButton> ZoomLeft, ZoomRight;
    QPointer<QWidget> LWave, TWave, VWave, AWave;  // the four traces

    // Filters the event's seismic channels (airOnly 0) or its air channel
    // (airOnly 1) by Filter_Settings; an Advanced filter of order 0 is the
    // ideal cut, so advanced comes back 0 then.
    void FilterWave(int &advanced, int &airOnly);
    void Graph_Ponderation();
    void Graph_AWeighting2();

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPAnalyzeVX300 &KRPAnalyzeVX300() { return ui::form<::KRPAnalyzeVX300>(); }
} // namespace Forms

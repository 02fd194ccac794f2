#pragma once
// KRPAnalyzeVX300: the analysis window of VX300/VX400 waveform events.

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class KRPAnalyzeVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPAnalyzeVX300() : Form(QStringLiteral("KRPAnalyzeVX300")) {}

    QPointer<QCheckBox> ZoomPrint;  // "Print Zoom"
    QPointer<QPushButton> ZoomLeft, ZoomRight;
    QPointer<QWidget> LWave, TWave, VWave, AWave;  // the four traces

    // What the report pages read. FilterMode is shown while the traces are
    // filtered or weighted (hidden at load); LFText, TFText and VFText hold
    // the filtered peaks ("0.0###" and the unit), AFText the air value;
    // ZoomLPrint and ZoomRPrint the first and last sample (or interval) of
    // the zoom to print when ZoomPrint is ticked.
    QPointer<QLabel> FilterMode;
    QPointer<QLineEdit> LFText, TFText, VFText, AFText;
    QPointer<QLineEdit> ZoomLPrint, ZoomRPrint;
    // The filter shown was applied to the air channel alone. A window-level
    // value: it survives an unload.
    bool Air_Only_Flag = false;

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

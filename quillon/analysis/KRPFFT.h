#pragma once
// KRPFFT: the spectrum window of the event in memory, shown
// modeless; the spectrum comes with the spectrum window.

#include "platform/fft/FFTX.h"
#include "platform/ui/Form.h"


class KRPFFT : public ui::Form {
    Q_OBJECT
public:
    KRPFFT() : Form(QStringLiteral("KRPFFT")) {}

    // The program's one FFT component; other windows reach it through the
    // spectrum window's instance without showing the window.
    fft::FFTX FFTX1;


protected:
    void buildControls() override;
};

namespace Forms {
inline KRPFFT& KRPFFT() { return ui::form<::KRPFFT>(); }
}  // namespace Forms

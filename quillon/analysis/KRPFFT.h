#pragma once
// KRPFFT: the spectrum window of the event in memory, shown modeless. Four
// plots (R, T, V, A) of the amplitude spectrum over the band the two sliders
// choose, the Hanning switch, and the export, preview and print buttons. It
// unloads whenever another window than the progress window becomes active.
//
// The computation is analysis_core's (analysiscore/FourierCore.h), the drawing
// FourierPlot's; the window reads its controls and the analysis window's
// state, and writes the results back.

#include "analysiscore/FourierCore.h"
#include "platform/fft/FFTX.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Slider.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <array>

class KRPFFT : public ui::Form {
    Q_OBJECT
public:
    KRPFFT() : Form(QStringLiteral("KRPFFT")) {}

    // The program's one FFT component; other windows reach it through the
    // spectrum window's instance without showing the window. A member object:
    // unloading the window keeps it.
    fft::FFTX FFTX1;

    QPointer<QPushButton> Command1; // the Hanning switch
    QPointer<QToolButton> FFTExcel, FFTPreview, FFTPrint;
    QPointer<QLabel> FilterMode;
    std::array<QPointer<ui::PictureBox>, 4> FFTPlot;
    std::array<QPointer<QLabel>, 5> PlotChan;   // 1..4
    std::array<QPointer<QLabel>, 16> PlotValue; // 0, 1..4, 10..15
    QPointer<ui::Slider> SliderLF, SliderHF;
    QPointer<QLabel> LabelL, LabelH;

    // Computes and draws the four spectra (draw true); draw false exports
    // them instead.
    void FFTRoutine(bool draw);
    // The spectrum export of the spectrum last computed: the result CSV
    // beside Current_File and FFT1.csv to FFT3.csv in the work folder, with
    // the progress window and the closing message.
    void FFTExcelOutput();
    // The grid and axis labels of plot box channel 1..4.
    void Draw_Lines(int channel);

    void Command1_Click();
    void FFTExcel_Click();
    void FFTPrint_Click();
    void FFTPreview_Click();
    void SliderLF_Changed(); // the key-up and mouse-up handlers of SliderLF
    void SliderHF_Changed();

    // The spectrum last drawn.
    const analysiscore::Spectrum &lastSpectrum() const { return spectrum_; }

protected:
    void buildControls() override;
    void Form_Activate() override;
    void Form_Deactivate() override;

private:
    analysiscore::Spectrum spectrum_;
    void fourierPage(bool preview);
    void writeBandLabels();
};

namespace Forms {
inline KRPFFT &KRPFFT()
{
    return ui::form<::KRPFFT>();
}
} // namespace Forms

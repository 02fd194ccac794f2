// KRPFFT: controls, activation, the sliders, the Hanning switch and the
// print and preview commands.
#include "quillon/analysis/KRPFFT.h"

#include "quillon/analysis/FourierPlot.h"
#include "quillon/browse/ExportNames.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"
#include "reports/Pages.h"
#include "reports/scaled/Vx200Pages.h"

#include "analysiscore/FourierCsv.h"
#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLook.h"
#include "texts/TextNumbers.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

using texts::LoadResString;
using ui::design::control;

namespace {

// In twips, turned into pixels by buildControls: at 15 twips to the pixel the window is 597 by 616
// pixels.
constexpr double SpectrumClientWidth = 8955, SpectrumClientHeight = 9240;
// The Hanning switch's captions, which also tell its state.
QString hanningOn()
{
    return LoadResString(1684);
}
QString hanningOff()
{
    return LoadResString(1683);
}
using texts::TextReplaceSpectrumCsv;
using texts::TextSpectrumCsvFailed;
using texts::TextTooFewSamples;

// The button's picture: a small drawing of its own (a table, a page, a
// printer), so the program needs no picture files.
QIcon fftButtonPicture(int kind)
{
    // Drawn at 24 by 24 pixels whatever the screen; buildControls sets the size the icon is shown
    // at. The kind is the button's position in the row, and a value other than 0 or 1 gives the
    // printer.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    switch (kind) {
    case 0: // a table
        p.fillRect(3, 3, 18, 18, Qt::white);
        p.drawRect(3, 3, 18, 18);
        // Row lines at y = 8, 13 and 18, inside the frame from 3 to 21.
        for (int y = 8; y < 21; y += 5)
            p.drawLine(3, y, 21, y);
        p.drawLine(10, 3, 10, 21);
        p.setPen(QColor(0, 128, 0));
        p.drawText(QRect(11, 9, 10, 12), Qt::AlignCenter, QStringLiteral("x"));
        break;
    case 1: // a page under a lens
        p.fillRect(4, 2, 13, 18, Qt::white);
        p.drawRect(4, 2, 13, 18);
        p.drawEllipse(11, 11, 8, 8);
        p.drawLine(18, 18, 22, 22);
        break;
    default: // a printer
        p.fillRect(7, 2, 10, 8, Qt::white);
        p.drawRect(7, 2, 10, 8);
        p.fillRect(3, 10, 18, 8, Qt::lightGray);
        p.drawRect(3, 10, 18, 8);
        p.fillRect(7, 15, 10, 7, Qt::white);
        p.drawRect(7, 15, 10, 7);
        break;
    }
    return QIcon(pixmap);
}

// The analysis window's state as the spectrum reads it (reading a control
// loads that window hidden).
analysiscore::AnalysisSelection analysisSelection()
{
    const printing::AnalysisWindowView view;
    return {common::Analysis_Zoomed, view.filterModeShown(), view.zoomPrint(), view.zoomLPrint(),
            view.zoomRPrint()};
}

// Gathers what computeSpectrum needs from the event. The channels are given as pointers into
// common::Channel_Data, so the result is meant for use at once and not for keeping while another
// event is read.
analysiscore::SpectrumEvent eventInMemory()
{
    const auto &h = common::Event_Header;
    const auto &d = common::Channel_Data;
    analysiscore::SpectrumEvent e;
    e.vx200 = common::vxTypeIs("VX200");
    e.sampleRate = h.Sample_Rate;
    e.recordTime = h.Record_Time;
    e.validSamples = common::recordSamples();
    // The order R, T, V, A is the one the plots, captions and channel numbers of this window
    // follow.
    e.channels = {d.Channel_R.data(), d.Channel_T.data(), d.Channel_V.data(), d.Channel_A.data()};
    return e;
}

// The event in memory as the export's header reads it.
analysiscore::SpectrumCsvEvent csvEventInMemory()
{
    return {common::Event_Header, common::Event_Peaks, common::Event_Details,
            common::Unit_Factors.Vel_Factor};
}

// The result file beside the event file, named by the browsers' CSV rule.
QString spectrumCsvPath(const QString &eventFile)
{
    // The name alone goes through csvNameOf; the folder is taken from the event file, so the
    // result lands beside it wherever that is.
    const QFileInfo info(eventFile);
    return info.dir().filePath(browse::csvNameOf(info.fileName()));
}

// The state text of the analysis window: " (Filtered)" and/or " (CUT)".
QString analysisStateText()
{
    const printing::AnalysisWindowView view;
    QString text;
    if (view.filterModeShown())
        text = QStringLiteral(" (") + LoadResString(1467) + QStringLiteral(")");
    if (view.zoomPrintTicked())
        text += QStringLiteral(" (CUT)");
    return text;
}

} // namespace

void KRPFFT::buildControls()
{
    setCaption(QStringLiteral("KRPFFT"));
    // The size is fixed because every control below is placed at fixed coordinates and nothing
    // here lays them out again.
    setFixedSize(ui::toPixelsX(SpectrumClientWidth), ui::toPixelsY(SpectrumClientHeight));
    setFont(ui::designFont(QStringLiteral("Liberation Serif"), 9));

    Command1 = control<QPushButton>(this, "Command1", {1320, 240, 1455, 375});
    // The button's text is the only record of the weighting: FFTRoutine compares it with
    // hanningOn(), so it must be one of the two captions exactly. It starts as off, which means
    // Rectangular.
    Command1->setText(hanningOff());
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Each entry pairs the member to fill with the object name; the index also picks the picture
    // and the place, with lefts of 3720, 4200 and 4680 twips.
    const std::array<std::pair<QPointer<QToolButton> *, const char *>, 3> buttons{
        {{&FFTExcel, "FFTExcel"}, {&FFTPreview, "FFTPreview"}, {&FFTPrint, "FFTPrint"}}};
    for (int i = 0; i < 3; ++i) {
        auto *b = control<QToolButton>(this, buttons[std::size_t(i)].second,
                                       {3720.0 + 480 * i, 120, 495, 495});
        b->setIcon(fftButtonPicture(i));
        b->setIconSize(QSize(ui::toPixelsX(400), ui::toPixelsY(400)));
        *buttons[std::size_t(i)].first = b;
    }
    connect(FFTExcel, &QToolButton::clicked, this, [this] { FFTExcel_Click(); });
    connect(FFTPreview, &QToolButton::clicked, this, [this] { FFTPreview_Click(); });
    connect(FFTPrint, &QToolButton::clicked, this, [this] { FFTPrint_Click(); });

    FilterMode = control<QLabel>(this, "FilterMode", {6240, 360, 2535, 255});
    FilterMode->setStyleSheet(QStringLiteral("color: red"));
    // Stays hidden until Form_Activate finds a filtered or cut state to report.
    FilterMode->setVisible(false);

    static const char *const captions[4] = {"- R -", "- T -", "- V -", "- A -"};
    for (int c = 0; c < 4; ++c) {
        // Tops at 840, 2640, 4440 and 6240 twips. Each plot is 1695 high, which leaves a gap of
        // 105 before the next.
        const double top = 840 + 1800.0 * c;
        FFTPlot[std::size_t(c)] = control<ui::PictureBox>(this, "FFTPlot", {960, top, 6855, 1695});
        FFTPlot[std::size_t(c)]->setProperty("Index", c);
        FFTPlot[std::size_t(c)]->setBackColor(draw::vbWhite);
        // PlotChan counts from 1 and FFTPlot from 0, so plot c belongs to caption c + 1;
        // Draw_Lines relies on the same shift.
        PlotChan[std::size_t(c) + 1] =
            control<QLabel>(this, "PlotChan", {7920, top + 600, 855, 495});
        PlotChan[std::size_t(c) + 1]->setProperty("Index", c + 1);
        PlotChan[std::size_t(c) + 1]->setText(QString::fromLatin1(captions[c]));
        // "100%" at the top of plot c: PlotValue 4 stands by the lowest.
        PlotValue[std::size_t(4 - c)] = control<QLabel>(this, "PlotValue", {120, top, 735, 255});
    }
    // The zero label ends at 7680 + 255 = 7935, level with the foot of the lowest plot at 6240 +
    // 1695.
    PlotValue[0] = control<QLabel>(this, "PlotValue", {120, 7680, 735, 255});
    const double lefts[6] = {720, 2040, 3360, 4800, 6120, 7440};
    // Slots 10 to 15 hold the frequency labels under the plots, the ones writeBandLabels fills.
    for (int j = 0; j < 6; ++j)
        PlotValue[std::size_t(10 + j)] =
            control<QLabel>(this, "PlotValue", {lefts[j], 8040, 615, 255});
    // Slots 5 to 9 are given no label above, hence the test for null before the index is set.
    for (std::size_t i = 0; i < PlotValue.size(); ++i)
        if (PlotValue[i])
            PlotValue[i]->setProperty("Index", int(i));

    // Builds one slider and ties its handler to the release of a key or of the mouse, not to each
    // change of value, so dragging does not compute a spectrum at every step.
    auto slider = [this](const char *name, const ui::design::Twips &t, int min, int max, int value,
                         int large, int tick, void (KRPFFT::*handler)()) {
        auto *s = control<ui::Slider>(this, name, t);
        s->setMin(min);
        s->setMax(max);
        s->setValue(value);
        s->setSmallChange(1);
        s->setLargeChange(large);
        s->setTickFrequency(tick);
        connect(s, &ui::Slider::KeyUp, this, [this, handler] { (this->*handler)(); });
        connect(s, &ui::Slider::MouseUp, this, [this, handler] { (this->*handler)(); });
        return s;
    };
    // The low slider runs from 1 to 25 and the high one from 50 to 256, so the two ends of the
    // band cannot meet or cross. They start at 1 and 256, the widest band.
    SliderLF =
        slider("SliderLF", {120, 8400, 2535, 375}, 1, 25, 1, 5, 1, &KRPFFT::SliderLF_Changed);
    SliderHF =
        slider("SliderHF", {6120, 8400, 2655, 375}, 50, 256, 256, 10, 5, &KRPFFT::SliderHF_Changed);
    LabelL = control<QLabel>(this, "LabelL", {120, 8880, 3015, 255});
    LabelH = control<QLabel>(this, "LabelH", {5640, 8880, 3135, 255});
}

// Runs at each activation and computes the spectrum afresh, so the window follows the event,
// filter and zoom as they are now.
void KRPFFT::Form_Activate()
{
    const auto &h = common::Event_Header;
    setCaption(LoadResString(1215) + u' ' + LoadResString(1042) + u' ' + h.Event_Number +
               QStringLiteral(" / ") + h.Serial_Text);
    // A first text, replaced below when there is a state to show.
    FilterMode->setText(LoadResString(1467));
    const QString band =
        LoadResString(1199) + QStringLiteral(" (") + LoadResString(1178) + QStringLiteral(")");
    LabelL->setText(band);
    LabelH->setText(band);
    // The state text is asked for in the other branch alone, so for a VX200 event the analysis
    // window is not consulted for the label.
    if (common::vxTypeIs("VX200")) {
        FFTPrint->setVisible(false);
        FFTPreview->setVisible(false);
    } else if (const QString state = analysisStateText(); !state.isEmpty()) {
        FilterMode->setText(state);
        FilterMode->setVisible(true);
    }
    FFTRoutine(true);
}

// The export shows KRPProgressBar, which takes the activation from this window. Without the early
// return the window would go to UnloadWhenInactive in the middle of its own export. With no active
// form at all it does go there.
void KRPFFT::Form_Deactivate()
{
    const ui::Form *now = ui::Forms::ActiveForm();
    if (now && now->objectName() == QLatin1String("KRPProgressBar"))
        return;
    UnloadWhenInactive();
}

// The one path for drawing and for export. The spectrum is computed anew either way, so the file
// matches the sliders and the weighting as they stand at that moment, not the last drawing.
void KRPFFT::FFTRoutine(bool draw)
{
    // A caption other than hanningOn() counts as Rectangular.
    const auto weighting = Command1->text() == hanningOn() ? analysiscore::Weighting::Hann
                                                           : analysiscore::Weighting::Rectangular;
    spectrum_ = analysiscore::computeSpectrum(FFTX1, eventInMemory(), analysisSelection(),
                                              {SliderLF->Value(), SliderHF->Value()}, weighting);
    // The export works from spectrum_, just computed, and leaves the plots alone.
    if (!draw) {
        FFTExcelOutput();
        return;
    }
    for (int c = 0; c < 4; ++c) {
        PlotChan[std::size_t(c) + 1]->setText(analysis::channelCaption(c, spectrum_));
        // The grid goes down before the trace, which would otherwise be drawn over. With an
        // invalid spectrum the grid and labels still appear, without a trace.
        Draw_Lines(c + 1);
        if (spectrum_.valid())
            analysis::drawSpectrumTrace(*FFTPlot[std::size_t(c)],
                                        spectrum_.channels[std::size_t(c)]);
    }
}

// Writes spectrum_ as it stands, so FFTRoutine must have filled it first. Too few samples, or any
// answer but Yes to replacing an existing file, ends it before anything is written.
void KRPFFT::FFTExcelOutput()
{
    if (!spectrum_.valid()) {
        platform::dialogs::MsgBox(LoadResString(TextTooFewSamples),
                                  platform::dialogs::vbInformation);
        return;
    }
    const QString file = common::Current_File;
    const QString result = spectrumCsvPath(file);
    if (QFileInfo::exists(result) &&
        platform::dialogs::MsgBox(LoadResString(TextReplaceSpectrumCsv).arg(result),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) != platform::dialogs::vbYes)
        return;
    auto &progress = Forms::KRPProgressBar();
    progress.setProgress(file, 0);
    progress.Show();
    // Lets the progress window paint before the writing starts; the call inside the callback does
    // the same after each new percentage.
    ui::DoEvents();
    const auto outcome = analysiscore::writeSpectrumCsv(
        result, platform::fs::Paths::workFolder(),
        analysiscore::spectrumCsvHeader(csvEventInMemory()), spectrum_, [&](int percent) {
            progress.setProgress(file, percent);
            ui::DoEvents();
        });
    // Hidden before the outcome is told, so the closing message does not share the screen with a
    // finished progress window.
    progress.Hide();
    // The failure message names the path the writer reports, which need not be the result file.
    if (!outcome.written)
        platform::dialogs::MsgBox(LoadResString(TextSpectrumCsvFailed).arg(outcome.failedPath),
                                  platform::dialogs::vbExclamation);
    else
        platform::dialogs::MsgBox(LoadResString(1233) + QStringLiteral(": ") + result,
                                  platform::dialogs::vbOKOnly, LoadResString(1232));
}

void KRPFFT::Draw_Lines(int channel)
{
    // Channels count from 1 here; another number would index outside FFTPlot, which is read at
    // channel - 1.
    if (channel < 1 || channel > 4)
        return;
    analysis::drawSpectrumGrid(*FFTPlot[std::size_t(channel) - 1]);
    // The percentage labels are common to the four plots, so FFTRoutine's four calls write the
    // same texts again.
    PlotValue[0]->setText(QStringLiteral("0 %"));
    for (std::size_t i = 1; i <= 4; ++i)
        PlotValue[i]->setText(QStringLiteral("100%"));
    writeBandLabels();
}

void KRPFFT::writeBandLabels()
{
    // Takes both the spectrum and the sliders, so it belongs after computeSpectrum; earlier, the
    // labels would describe the previous result.
    const auto labels = analysis::frequencyLabels(spectrum_, SliderLF->Value(), SliderHF->Value());
    for (std::size_t j = 0; j < 6; ++j)
        PlotValue[10 + j]->setText(labels[j]);
}

void KRPFFT::Command1_Click()
{
    // A caption that is not the off text switches to off, so the button always ends on one of the
    // two known captions.
    Command1->setText(Command1->text() == hanningOff() ? hanningOn() : hanningOff());
    FFTRoutine(true);
}

void KRPFFT::SliderLF_Changed()
{
    // Holds the value inside the slider's own range before the spectrum reads it: 26 becomes 25.
    if (SliderLF->Value() >= 26)
        SliderLF->setValue(25);
    FFTRoutine(true);
}

void KRPFFT::SliderHF_Changed()
{
    // The lower end of the high slider is kept the same way: 49 becomes 50.
    if (SliderHF->Value() < 50)
        SliderHF->setValue(50);
    FFTRoutine(true);
}

void KRPFFT::FFTExcel_Click()
{
    // The first of two questions: this one asks about exporting at all, and FFTExcelOutput asks
    // again if the result file exists.
    if (platform::dialogs::MsgBox(analysiscore::exportQuestion(LoadResString(1602)),
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1224)) == platform::dialogs::vbYes)
        FFTRoutine(false);
}

void KRPFFT::FFTPrint_Click()
{
    // Checked for paper alone; the preview goes to fourierPage without asking for a printer.
    if (printing::Check_Printer() != QLatin1String("On"))
        return;
    fourierPage(false);
}

void KRPFFT::FFTPreview_Click()
{
    fourierPage(true);
}

// The Fourier page of a VX300 event in the orientation of Print Mode
// (portrait only for exactly "Portrait"), finished by the print driver; a
// VX200 event takes the spectrum-window variant of its page (the buttons are
// hidden for VX200, so only a test comes here). The closing message follows
// a printed page only.
void KRPFFT::fourierPage(bool preview)
{
    reports::ReportModule &module = printing::Report_Module();
    module.inputs().progress->resetAbort();
    const bool portrait = common::Settings_Cache.Print_Mode == QLatin1String("Portrait");
    reports::RunResult result;
    // The VX200 page functions return the outcome themselves and leave the progress window to be
    // hidden here. The other pages return nothing used here; their outcome comes from the driver.
    if (common::vxTypeIs("VX200")) {
        result = portrait ? reports::Print_FFTWindow_Portrait_VX200(module)
                          : reports::Print_FFTWindow_Landscape_VX200(module);
        module.inputs().progress->hide();
    } else {
        printing::PrintDriver &driver = printing::Print_Driver();
        // The order matters: the old document is dropped and the run begun before a page is laid
        // down, and Finish_Printout closes what beginRun opened.
        module.dropDocument();
        driver.beginRun();
        if (portrait)
            reports::Print_FFT_Portrait(module, preview, true);
        else
            reports::Print_FFT_Landscape(module, preview, true);
        result = driver.Finish_Printout(preview);
    }
    // Besides a successful print, the progress window's button must carry text 1214; with another
    // caption the message is left out.
    if (!preview && result.succeeded() &&
        Forms::KRPProgressBar().Command1->text() == LoadResString(1214))
        platform::dialogs::MsgBox(LoadResString(1317), platform::dialogs::vbOKOnly,
                                  LoadResString(1347));
}

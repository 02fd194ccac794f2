#pragma once
// The controls of the screen standards charts, placed in twips: the chart
// pictures (white, in the chart's user scale, which they keep when resized),
// the label strips (twips), the frames and labels. The browser's chart
// screen, the two chart windows and the settings window's standards page
// build theirs with these.
//
// StandardsChartWindow is the window of the VX300 and VX200 chart windows:
// Label1, Label2, three frames each holding its chart, the strips and
// Label3 at the places of its design. It draws everything while it loads and
// unloads itself when it loses activation.

#include "chart/StandardsChart.h"

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include <array>

namespace browse {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
};

void placeInTwips(QWidget *w, const TwipsRect &r);

// A chart: white, persistent image, user scale chart::ChartScaleWidth x scaleHeight.
ui::PictureBox *makeChartPicture(QWidget *parent, const QString &name, const TwipsRect &r,
                                 double scaleHeight);
// A label strip in twips.
ui::PictureBox *makeStripPicture(QWidget *parent, const QString &name, const TwipsRect &r);
QGroupBox *makeFrame(QWidget *parent, const QString &name, const TwipsRect &r);
QLabel *makeLabel(QWidget *parent, const QString &name, const TwipsRect &r, const QString &caption);

// The windows' fonts: the serif face of the design is Liberation Serif, its
// sans serif face Liberation Sans.
QFont serifFont(double points, bool bold = false);
QFont sansFont(double points, bool bold = false);

// The three charts in scan order (radial, transverse, vertical).
struct ScanCharts {
    ui::PictureBox *R, *T, *V;
    ui::PictureBox *of(chart::EventChannel c) const
    {
        return c == chart::EventChannel::R ? R : c == chart::EventChannel::T ? T : V;
    }
};

// Where a chart window's controls stand.
struct ChartWindowDesign {
    double clientWidth = 0, clientHeight = 0;
    TwipsRect label1, label2, label3;
    std::array<TwipsRect, 3> frames; // radial, vertical, transverse
    TwipsRect chartInFrame;
    std::array<TwipsRect, 3> stripsV, stripsH;
    double chartScaleHeight = chart::BrowserChartHeight;
};

class StandardsChartWindow : public ui::Form {
    Q_OBJECT
public:
    QPointer<QLabel> Label1, Label2, Label3;
    QPointer<QGroupBox> Frame1, Frame2, Frame3;
    QPointer<ui::PictureBox> RBOM, VBOM, TBOM;
    std::array<QPointer<ui::PictureBox>, 3> PictureV, PictureH;

    // The grid on RBOM, VBOM and TBOM.
    void DrawFRQAMP();

protected:
    StandardsChartWindow(const QString &name, const ChartWindowDesign &design);
    void buildControls() override;
    void Form_Deactivate() override;

    ScanCharts charts() const { return {RBOM, TBOM, VBOM}; }
    // Segments in red on the three charts.
    void drawOnCharts(const std::vector<chart::CurveSegment> &segments,
                      const chart::ValueScale &scale, draw::Color colour = chart::Red,
                      int style = draw::vbSolid);
    // The window's caption: "Frequency Plot Event # n / serial".
    void setEventCaption();

private:
    const ChartWindowDesign &design_;
};

// The label inputs of the event in memory: Units, its sample kind and velocity factor.
chart::LabelInputs eventLabelInputs();

} // namespace browse

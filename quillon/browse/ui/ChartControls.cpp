/*
 * Builds the controls of the chart windows from rectangles in twips and draws on the three charts
 * of a StandardsChartWindow. The make functions each create a named child, place it and set its
 * look; buildControls() combines them according to the design given to the constructor. The
 * drawing methods use the pictures stored there, so the controls have to be built first. The event
 * caption and the label inputs are read from the shared header and settings in common, and so
 * reflect what those hold at the time of the call.
 */
#include "quillon/browse/ui/ChartControls.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLook.h"
#include "texts/Texts.h"

namespace browse {

// The position counts from the parent's top left corner, so a control inside a frame takes
// coordinates within that frame.
void placeInTwips(QWidget *w, const TwipsRect &r)
{
    w->setGeometry(ui::toPixelsX(r.left), ui::toPixelsY(r.top), ui::toPixelsX(r.width),
                   ui::toPixelsY(r.height));
}

ui::PictureBox *makeChartPicture(QWidget *parent, const QString &name, const TwipsRect &r,
                                 double scaleHeight)
{
    ui::PictureBox *p = makeStripPicture(parent, name, r);
    p->setBackColor(0xFFFFFF);
    p->Cls();
    // The horizontal scale is the same for every picture made here; the vertical one comes from
    // the caller.
    p->setScaleWidth(chart::ChartScaleWidth);
    p->setScaleHeight(scaleHeight);
    return p;
}

ui::PictureBox *makeStripPicture(QWidget *parent, const QString &name, const TwipsRect &r)
{
    auto *p = ui::makeControl<ui::PictureBox>(parent, name);
    p->Move(r.left, r.top, r.width, r.height);
    p->setAutoRedraw(true);
    return p;
}

QGroupBox *makeFrame(QWidget *parent, const QString &name, const TwipsRect &r)
{
    auto *f = ui::makeControl<QGroupBox>(parent, name);
    placeInTwips(f, r);
    return f;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const TwipsRect &r, const QString &caption)
{
    auto *l = ui::makeControl<QLabel>(parent, name);
    placeInTwips(l, r);
    l->setText(caption);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

QFont serifFont(double points, bool bold)
{
    return ui::designFont(QStringLiteral("Liberation Serif"), points, bold);
}

QFont sansFont(double points, bool bold)
{
    return ui::designFont(QStringLiteral("Liberation Sans"), points, bold);
}

// The chart windows --------------------------------------------------------------

StandardsChartWindow::StandardsChartWindow(const QString &name, const ChartWindowDesign &design)
    : Form(name), design_(design)
{}

void StandardsChartWindow::buildControls()
{
    const ChartWindowDesign &d = design_;
    resize(ui::toPixelsX(d.clientWidth), ui::toPixelsY(d.clientHeight));
    // Child widgets without a font of their own inherit this one; the labels and frames below set
    // theirs.
    setFont(serifFont(8.25));
    Label1 = makeLabel(this, QStringLiteral("Label1"), d.label1, QString());
    Label2 = makeLabel(this, QStringLiteral("Label2"), d.label2, QString());
    for (QLabel *l : {Label1.data(), Label2.data()})
        l->setFont(serifFont(12, true));
    Label3 = makeLabel(this, QStringLiteral("Label3"), d.label3, QString());
    Label3->setFont(sansFont(9.75, true));
    // These arrays point at the members so that the loop can fill them by index. Their order pairs
    // Frame1 with RBOM, Frame2 with VBOM and Frame3 with TBOM, and chartNames has to keep the same
    // order.
    const std::array<QPointer<QGroupBox> *, 3> frames{&Frame1, &Frame2, &Frame3};
    const std::array<QPointer<ui::PictureBox> *, 3> charts{&RBOM, &VBOM, &TBOM};
    const char *chartNames[3] = {"RBOM", "VBOM", "TBOM"};
    // Each chart is a child of its frame, so one rectangle, chartInFrame, serves all three. The
    // strips are children of the window and have a rectangle for each index.
    for (std::size_t i = 0; i < 3; ++i) {
        *frames[i] = makeFrame(this, QStringLiteral("Frame%1").arg(i + 1), d.frames[i]);
        (*frames[i])->setFont(serifFont(9.75, true));
        *charts[i] = makeChartPicture(*frames[i], QString::fromLatin1(chartNames[i]),
                                      d.chartInFrame, d.chartScaleHeight);
        PictureV[i] = makeStripPicture(this, QStringLiteral("PictureV"), d.stripsV[i]);
        PictureH[i] = makeStripPicture(this, QStringLiteral("PictureH"), d.stripsH[i]);
        // Strips of one kind share an object name; the Index property, 0 to 2, tells them apart.
        PictureV[i]->setProperty("Index", int(i));
        PictureH[i]->setProperty("Index", int(i));
    }
}

void StandardsChartWindow::Form_Deactivate()
{
    UnloadWhenInactive();
}

void StandardsChartWindow::DrawFRQAMP()
{
    // The pointers are used without a null check, so the pictures must exist by now.
    for (ui::PictureBox *c : {RBOM.data(), VBOM.data(), TBOM.data()})
        chart::drawGrid(*c);
}

void StandardsChartWindow::drawOnCharts(const std::vector<chart::CurveSegment> &segments,
                                        const chart::ValueScale &scale, draw::Color colour,
                                        int style)
{
    // Every chart gets the same segments on the same value scale, so the curves can be compared
    // across the three.
    for (ui::PictureBox *c : {RBOM.data(), TBOM.data(), VBOM.data()})
        chart::drawSegments(*c, segments, scale, colour, style);
}

void StandardsChartWindow::setEventCaption()
{
    const common::EventHeader &h = common::Event_Header;
    setCaption(texts::LoadResString(1020) + QStringLiteral(" ") + texts::LoadResString(1042) +
               QStringLiteral(" ") + h.Event_Number + QStringLiteral(" / ") + h.Serial_Text);
}

chart::LabelInputs eventLabelInputs()
{
    // The last member is left at its default value.
    return {common::Settings_Cache.Units,
            common::Event_Header.Sample_Kind,
            common::Unit_Factors.Vel_Factor,
            {}};
}

} // namespace browse

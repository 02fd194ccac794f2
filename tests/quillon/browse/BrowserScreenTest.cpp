// The browser on screen: a grab of the whole window with an event shown,
// checked where the samples put the trace, the peak mark and the bars.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "platform/ui/VbColor.h"
#include "quillon/browse/EventGrid.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace browsetest;

class BrowserScreen : public BrowserTest {
protected:
    // The window at 1200 x 800 pixels with row 1 shown, grabbed after its paint.
    QImage grabShown(KRPPresentVX300 *&window)
    {
        KRPPresentVX300 &w = open(1200, 800);
        window = &w;
        QApplication::processEvents();
        QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (qEnvironmentVariableIsSet("QUILLON_KEEP_GRAB"))
            shot.save(qEnvironmentVariable("QUILLON_KEEP_GRAB"));
        return shot;
    }
    // A point of a picture, in twips of its scale, in pixels of the window.
    static QPoint onWindow(const KRPPresentVX300 &w, const ui::PictureBox &p, double x, double y)
    {
        return p.mapTo(&w, QPoint(ui::toPixelsX(x), ui::toPixelsY(y)));
    }
    static bool dark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }
    static bool red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
    static bool anyIn(const QImage &img, QPoint centre, int reach, bool (*test)(QRgb))
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                if (img.valid(p) && test(img.pixel(p)))
                    return true;
            }
        return false;
    }
};

TEST_F(BrowserScreen, WaveformTracePeakMarkAndLabelStrip)
{
    const fx::Event &e =
        put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 *window = nullptr;
    const QImage shot = grabShown(window);
    KRPPresentVX300 &w = *window;
    ASSERT_EQ(shot.size(), w.size());
    const ui::PictureBox &radial = *w.LWave;
    const double sw = radial.ScaleWidth(), sh = radial.ScaleHeight();
    const int extra = 256, samples = 1024 * 2 + extra;
    const double scale = common::Event_Header.Seismic_Plot_Scale, adc = 4096;
    auto xOf = [&](int i) { return i * sw / samples; };
    auto yOf = [&](double v) { return scale * sh * v / adc + sh / 2; };
    const std::vector<std::int32_t> &r = e.expected.r; // sample i is r[i - 1]

    // The radial peak: the first largest count after the trigger, ringed red.
    int peak = extra + 1;
    for (int i = extra + 1; i <= samples; ++i)
        if (std::abs(r[std::size_t(i - 1)]) > std::abs(r[std::size_t(peak - 1)]))
            peak = i;
    const QPoint mark = onWindow(w, radial, xOf(peak), yOf(r[std::size_t(peak - 1)]));
    EXPECT_TRUE(anyIn(shot, mark, 5, red)) << mark.x() << ", " << mark.y();

    // Around the peak the trace stays on its own side of the zero line, and
    // it crosses the line where the samples change sign.
    const int zero = onWindow(w, radial, 0, sh / 2).y();
    const int side = r[std::size_t(peak - 1)] > 0 ? 1 : -1; // positive counts are drawn below
    const QPoint top = onWindow(w, radial, xOf(peak), yOf(r[std::size_t(peak - 1)]));
    EXPECT_TRUE(anyIn(shot, top, 1, dark));
    for (int d = 3; d <= 10; ++d)
        EXPECT_FALSE(dark(shot.pixel(top.x(), zero - side * d))) << d;
    int crossing = peak;
    while (crossing < samples && (r[std::size_t(crossing - 1)] > 0) == (side > 0))
        ++crossing;
    ASSERT_LT(crossing, samples);
    // Within two pixels of the crossing the trace reaches both sides of the line.
    const int cx = onWindow(w, radial, xOf(crossing), 0).x();
    auto darkBetween = [&](int fromY, int toY) {
        for (int x = cx - 2; x <= cx + 2; ++x)
            for (int y = fromY; y <= toY; ++y)
                if (dark(shot.pixel(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(darkBetween(zero - 15, zero - 2));
    EXPECT_TRUE(darkBetween(zero + 2, zero + 15));
    EXPECT_FALSE(dark(shot.pixel(onWindow(w, radial, xOf(extra / 2), 0).x(),
                                 zero - 4))); // quiet before the burst

    // The strip left of the pictures is in the menu-bar colour.
    const QPoint strip = onWindow(w, *w.TWave, 0, w.TWave->ScaleHeight() * 0.75) -
                         QPoint(ui::toPixelsX(w.LWave->Left()) / 2, 0);
    EXPECT_EQ(QColor(shot.pixel(strip)), ui::toQColor(0x80000004))
        << strip.x() << ", " << strip.y();
}

TEST_F(BrowserScreen, BarGraphBarsStandAtTheirIntervals)
{
    fx::BarSpec spec;
    spec.eventNumber = 3;
    const fx::Event &e = put(QStringLiteral("00003.VXZ"), fx::makeBarGraph(spec));
    KRPPresentVX300 *window = nullptr;
    const QImage shot = grabShown(window);
    KRPPresentVX300 &w = *window;
    const ui::PictureBox &bars = *w.LWave;
    const double sw = bars.ScaleWidth(), sh = bars.ScaleHeight();
    const int count = int(e.expected.barSeismic.size());
    ASSERT_EQ(count, 17);
    EXPECT_EQ(w.AcousticTrigger->text(), QStringLiteral("17/17"));
    EXPECT_FALSE(w.VWave->isVisible());
    const int bottom = onWindow(w, bars, 0, sh).y() - 2;
    for (int j = 1; j <= count; ++j) {
        const double x = j * 0.99 * sw / count;
        const QPoint foot(onWindow(w, bars, x, 0).x() + 1, bottom);
        EXPECT_TRUE(anyIn(shot, foot, 1, dark)) << "bar " << j;
        if (j < count) {
            const QPoint between(onWindow(w, bars, x + 0.5 * sw / count, 0).x(), bottom);
            EXPECT_FALSE(dark(shot.pixel(between))) << "after bar " << j;
        }
    }
}

} // namespace

namespace {

// The calibration pulses a waveform brings, as the pictures beside the
// traces show them: each whole inside its picture, neither running along its
// top nor its bottom edge.
TEST_F(BrowserScreen, CalibrationPulsesShowWholeInTheirPictures)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 *window = nullptr;
    const QImage shot = grabShown(window);
    KRPPresentVX300 &w = *window;
    for (const ui::PictureBox *p : {w.LCal.data(), w.TCal.data(), w.VCal.data(), w.ACal.data()}) {
        SCOPED_TRACE(p->objectName().toStdString());
        const QRect r(p->mapTo(&w, QPoint()), p->size());
        ASSERT_TRUE(QRect(QPoint(), shot.size()).contains(r));
        auto darkRows = [&](int y) {
            int n = 0;
            for (int x = r.left(); x <= r.right(); ++x)
                n += dark(shot.pixel(x, y));
            return n;
        };
        int rows = 0;
        for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
            rows += darkRows(y) > 0;
        EXPECT_GT(rows, r.height() / 4); // a pulse of some height is drawn
        // Nothing runs along an edge: no more than a stroke's crossing there.
        EXPECT_LE(darkRows(r.top()) + darkRows(r.top() + 1), 2);
        EXPECT_LE(darkRows(r.bottom()) + darkRows(r.bottom() - 1), 2);
    }
}

// A calibration event's full-size pulse is larger than its picture: it runs
// along the top edge and along the bottom edge, each on the picture's own
// first and last pixel row, so both halves of its course show.
TEST_F(BrowserScreen, APulseHeldAtTheEdgesRunsAlongThePicturesFirstAndLastRow)
{
    fx::WaveformSpec pulse = waveform(1, {21, 3, 11, 14, 30, 5});
    pulse.eventType = 0x0D;
    put(QStringLiteral("00001.VXC"), fx::makeWaveform(pulse), fx::Kind::Vxc);
    KRPPresentVX300 *window = nullptr;
    grabShown(window);
    for (ui::PictureBox *p :
         {window->LCal.data(), window->TCal.data(), window->VCal.data(), window->ACal.data()}) {
        SCOPED_TRACE(p->objectName().toStdString());
        const QImage pixels = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto darkInRow = [&](int y) {
            int n = 0;
            for (int x = 0; x < pixels.width(); ++x)
                n += dark(pixels.pixel(x, y));
            return n;
        };
        EXPECT_GT(darkInRow(0), pixels.width() / 8); // the negative half along the top
        EXPECT_GT(darkInRow(pixels.height() - 1),
                  pixels.width() / 8); // the positive half along the bottom
    }
}

} // namespace

namespace {

// One blast recorded by a VX300 and by a VX400 (16 times the counts on every
// channel and pulse, the same summary): each trace and pulse picture of the
// one shows what the other's does.
TEST_F(BrowserScreen, AVx400EventDrawsItsTracesAndPulsesAsTheSameVx300Event)
{
    const fx::WaveformSpec motion = waveform(1, {21, 3, 10, 14, 30, 5});
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(motion));
    put(QStringLiteral("00002.VX4"),
        fx::makeWaveform(fx::recordedBy(waveform(2, {21, 3, 10, 14, 30, 5}), fx::Model::VX400)));
    KRPPresentVX300 *window = nullptr;
    grabShown(window);
    KRPPresentVX300 &w = *window;
    const std::array<ui::PictureBox *, 8> pictures{w.LWave, w.TWave, w.VWave, w.AWave,
                                                   w.LCal,  w.TCal,  w.VCal,  w.ACal};
    auto shown = [&](const QString &file) {
        std::vector<QImage> images;
        for (int row = 1; row <= common::Event_List_Count; ++row) {
            if (w.KRPDataDetail->TextMatrix(row, browse::ColFile) == file) {
                EXPECT_TRUE(click(w, row, browse::ColFile));
            }
        }
        EXPECT_TRUE(testsupport::waitFor("event " + file.toStdString() + " shown",
                                         [&file] { return common::Event_File.endsWith(file); }));
        QApplication::processEvents();
        for (ui::PictureBox *p : pictures)
            images.push_back(p->grab().toImage().convertToFormat(QImage::Format_RGB32));
        return images;
    };
    const std::vector<QImage> vx300 = shown(QStringLiteral("00001.VXZ")),
                              vx400 = shown(QStringLiteral("00002.VX4"));
    ASSERT_EQ(common::Instrument_Code, QLatin1String("VX4"));
    // The rows the black ink spans (the peak marks, drawn in colour, may take
    // another of equal peaks after rounding).
    auto inkRows = [](const QImage &image) {
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 128)
                    top = std::min(top, y), bottom = std::max(bottom, y);
            }
        return std::pair{top, bottom};
    };
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        SCOPED_TRACE(pictures[k]->objectName().toStdString());
        const auto [top300, bottom300] = inkRows(vx300[k]);
        const auto [top400, bottom400] = inkRows(vx400[k]);
        EXPECT_GT(bottom300 - top300, 4) << "the VX300 draws a trace of some height";
        EXPECT_NEAR(top400, top300, 1);
        EXPECT_NEAR(bottom400, bottom300, 1);
    }
}

// At the design width and at a maximised screen's the "dB" button covers no
// other control of the peaks' row.
TEST_F(BrowserScreen, TheDbButtonCoversNoOtherControlAtAnyWidth)
{
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    for (const int width : {1200, 1600, 2400}) {
        SCOPED_TRACE(width);
        KRPPresentVX300 &w = open(width, 900);
        QApplication::processEvents();
        const QRect db = w.Command1->geometry();
        for (QWidget *other : w.FDetail->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != w.Command1 && other->isVisibleTo(w.FDetail)) {
                EXPECT_FALSE(db.intersects(other->geometry())) << other->objectName().toStdString();
            }
        EXPECT_LE(db.right(), w.FDetail->width());
        ui::Forms::destroyAll();
    }
}

} // namespace

// Text with the font database: the font-name map, a missing family, the
// reference metrics, and text drawn where the metrics say.

#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/draw/TextMetrics.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(TextFonts, NamesMapOntoTheInstalledMetricCompatibleFamilies)
{
    const std::pair<const char *, const char *> cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Garamond", "Liberation Serif"},
        {"Liberation Sans Narrow", "Liberation Sans Narrow"},
    };
    for (const auto &[name, family] : cases) {
        EXPECT_EQ(draw::fontFamilyFor(name), family) << name;
        EXPECT_EQ(QFontInfo(draw::toQFont({name, 8.25})).family(), family)
            << name << " is installed";
        EXPECT_FALSE(draw::missingFontFamilies().contains(family));
    }
}

TEST(TextFonts, AMissingFamilyIsReported)
{
    draw::RecordingSurface s(3000, 1500);
    s.setFontName("No Such Family 1492");
    s.TextWidth("x");
    s.TextWidth("y");
    EXPECT_EQ(draw::missingFontFamilies(), QStringList{"No Such Family 1492"}); // once
}

TEST(TextMetrics, MeasuredAtTheReferenceResolution)
{
    ASSERT_TRUE(draw::referenceMetricsAvailable());
    const draw::Font font{"Arial", 10};
    // 10 pt is 200 twips; Liberation Sans's line is about 1.15 em.
    EXPECT_NEAR(draw::lineHeightTwips(font), 230, 10);
    EXPECT_NEAR(draw::textWidthTwips(font, "0"), 0.556 * 200, 3);
    EXPECT_DOUBLE_EQ(draw::textWidthTwips(font, "0000"), 4 * draw::textWidthTwips(font, "0"));

    // The same layout on every surface, whatever its pixels.
    draw::RecordingSurface record(3000, 1500);
    draw::ImageSurface screen(QSize(400, 200), 7.5, 7.5);
    for (draw::Surface *s :
         {static_cast<draw::Surface *>(&record), static_cast<draw::Surface *>(&screen)}) {
        s->setFontName("Arial");
        s->setFontSize(10);
        EXPECT_DOUBLE_EQ(s->TextWidth("12.5 s"), draw::textWidthTwips(font, "12.5 s"));
        EXPECT_DOUBLE_EQ(s->TextHeight(""), draw::lineHeightTwips(font));
    }
}

// A Latin-1 text on a Liberation family is measured from its characters'
// advances; the sum must be the laid-out width exactly, for every pair of
// such characters (a ligature or a kerning pair would show here), in every
// style. A text with other characters is laid out whole.
TEST(TextMetrics, CharacterAdvancesAddUpToTheLaidOutWidth)
{
    ASSERT_TRUE(draw::referenceMetricsAvailable());
    QString characters;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || (c >= 0xA0 && c != 0xAD))
            characters += QChar(c);
    const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(1440 / 0.0254));
        i.setDotsPerMeterY(qRound(1440 / 0.0254));
        return i;
    }();
    int differing = 0;
    for (const char *name : {"Times New Roman", "Arial", "Courier New"})
        for (int style = 0; style < 4; ++style) {
            const draw::Font font{name, style == 0 ? 8.0 : 10.0, bool(style & 1), bool(style & 2)};
            const QFontMetricsF laidOut(draw::toQFont(font), &device);
            for (const QChar a : characters)
                for (const QChar b : characters) {
                    const QString text = QString(a) + b + a;
                    if (draw::textWidthTwips(font, text) != laidOut.horizontalAdvance(text) &&
                        ++differing < 5)
                        ADD_FAILURE() << name << " " << style << " [" << text.toStdString() << "]";
                }
        }
    EXPECT_EQ(differing, 0);
    const draw::Font serif{"Times New Roman", 10};
    const QString other = QStringLiteral("\u0394t\t\u00ADx");
    EXPECT_DOUBLE_EQ(draw::textWidthTwips(serif, other),
                     QFontMetricsF(draw::toQFont(serif), &device).horizontalAdvance(other));
}

// The ink of drawn text lies in the box the metrics give, on the pixels of
// the screen, of a twice as fine image and of a preview's page at about two
// thirds of its size, where a font of whole pixels is a few per cent wider
// or narrower than the layout: a German air line that ran into its column
// border there, a heading that ended short.
TEST(TextDrawing, InkLiesWhereTheMetricsPlaceTheText)
{
    struct Case {
        double twipsPerPixel, size;
        bool bold;
        QString text;
    };
    const Case cases[] = {
        {15.0, 12, false, "Peak 0.123"},
        {7.5, 12, false, "Peak 0.123"},
        {23.4, 8, false, "Luft: 128 dBL @ 7Hz / .0068875psi"},
        {23.4, 10, true, "Ladung / Entfernung"},
        {23.4, 6, false, "Skalierte Entfernung: 40.6"},
        {20.0, 9, true, "Trigger >>> Spitze"},
    };
    for (const Case &c : cases) {
        const QString name =
            QString("%1 tw/px, %2 pt: %3").arg(c.twipsPerPixel).arg(c.size).arg(c.text);
        const QSize pixels(int(9000 / c.twipsPerPixel), int(1500 / c.twipsPerPixel));
        draw::ImageSurface s(pixels, c.twipsPerPixel, c.twipsPerPixel);
        s.Cls();
        s.setFontSize(c.size);
        s.setFontBold(c.bold);
        s.setForeColor(0x0000FF);
        s.setCurrentX(600);
        s.setCurrentY(300);
        s.Print(c.text);
        const QRect box = QRect(s.toDevice(600, 300),
                                s.toDevice(600 + s.TextWidth(c.text), 300 + s.TextHeight(c.text)))
                              .adjusted(-1, -1, 1, 1);
        QRect inked;
        int pixelsInked = 0;
        for (int y = 0; y < s.image().height(); ++y)
            for (int x = 0; x < s.image().width(); ++x)
                if ((s.image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    inked |= QRect(x, y, 1, 1);
                    ++pixelsInked;
                }
        EXPECT_GT(pixelsInked, 20) << name.toStdString();
        EXPECT_TRUE(box.contains(inked))
            << name.toStdString() << ": ink from " << inked.left() << " to " << inked.right()
            << ", box from " << box.left() << " to " << box.right();
        // Wide enough: the text reaches within three pixels of its box's end.
        EXPECT_GE(inked.right(), box.right() - 3) << name.toStdString();
    }
}

TEST(TextDrawing, ReplayedTextDrawsAsTheOriginal)
{
    auto scene = [](draw::Surface &s) {
        s.Cls();
        s.setFontSize(5);
        s.setCurrentX(100);
        s.setCurrentY(100);
        s.Print("Tran");
        s.PrintInline("Vert ");
        s.setFontBold(true);
        s.setForeColor(0x0000FF);
        s.Print("1.25 in/s");
    };
    draw::ImageSurface direct(QSize(300, 100)), replayed(QSize(300, 100));
    draw::RecordingSurface record(4500, 1500);
    scene(direct);
    scene(record);
    record.replay(replayed);
    EXPECT_EQ(replayed.image(), direct.image());
}

} // namespace

#include "platform/draw/TextMetrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace draw {

namespace {

constexpr double ReferenceDpi = 1440; // one twip per pixel
constexpr double FixedCharWidth = 0.6;
constexpr double FixedLineHeight = 1.2;
constexpr double TwipsPerPoint = 20;

struct FamilyMapping {
    const char *name;
    const char *family;
};
constexpr FamilyMapping FamilyMap[] = {
    {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Garamond", "Liberation Serif"},
};

QStringList &missingFamilies()
{
    static QStringList missing;
    return missing;
}

// Reports a family once if the font database lacks it.
void checkInstalled(const QString &family)
{
    static QHash<QString, bool> checked;
    if (checked.contains(family))
        return;
    const bool installed = QFontDatabase::hasFamily(family);
    checked.insert(family, installed);
    if (!installed) {
        missingFamilies().append(family);
        qWarning(
            "Font family \"%s\" is not installed; text is drawn and measured with a substitute",
            qPrintable(family));
    }
}

const QImage &referenceDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

// Kerning is off, so on the Liberation families a text of Latin-1 letters
// is exactly as wide as its characters' advances added up (checked pair by
// pair in tests/platform/draw/TextTest.cpp). Such texts are measured from a
// table of those advances, filled as characters are first met; any other
// text, or another family, is laid out by the font machinery.
bool tabledCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
}

bool tabledFamily(const QString &family)
{
    return family == QLatin1String("Liberation Serif") ||
           family == QLatin1String("Liberation Sans") || family == QLatin1String("Liberation Mono");
}

struct MeasuredFont {
    std::unique_ptr<QFontMetricsF> metrics;
    bool tabled = false;
    std::array<double, 256> advance{}; // < 0: not measured yet
};

// The metrics of each font measured so far. A page uses a handful of fonts,
// so a short list compared field by field beats building a text key for
// every measurement.
MeasuredFont &measuredFont(const Font &font)
{
    static std::vector<std::pair<Font, std::unique_ptr<MeasuredFont>>> cache;
    for (const auto &[known, measured] : cache)
        if (known == font)
            return *measured;
    auto measured = std::make_unique<MeasuredFont>();
    const QFont qfont = toQFont(font);
    measured->metrics = std::make_unique<QFontMetricsF>(qfont, &referenceDevice());
    measured->tabled = tabledFamily(qfont.family()) && QFontDatabase::hasFamily(qfont.family());
    measured->advance.fill(-1);
    cache.emplace_back(font, std::move(measured));
    return *cache.back().second;
}

const QFontMetricsF &referenceMetrics(const Font &font)
{
    return *measuredFont(font).metrics;
}

double measuredWidth(const Font &font, const QString &text)
{
    MeasuredFont &m = measuredFont(font);
    if (!m.tabled)
        return m.metrics->horizontalAdvance(text);
    for (const QChar c : text)
        if (!tabledCharacter(c.unicode()))
            return m.metrics->horizontalAdvance(text);
    double width = 0;
    for (const QChar c : text) {
        double &advance = m.advance[c.unicode()];
        if (advance < 0)
            advance = m.metrics->horizontalAdvance(c);
        width += advance;
    }
    return width;
}

} // namespace

QString fontFamilyFor(const QString &name)
{
    for (const auto &m : FamilyMap)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.family);
    return name;
}

QFont toQFont(const Font &font)
{
    const QString family = fontFamilyFor(font.name);
    if (referenceMetricsAvailable())
        checkInstalled(family);
    QFont f(family);
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setKerning(false); // widths add up character by character
    return f;
}

bool referenceMetricsAvailable()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

double textWidthTwips(const Font &font, const QString &text)
{
    if (!referenceMetricsAvailable())
        return text.size() * FixedCharWidth * font.size * TwipsPerPoint;
    return measuredWidth(font, text);
}

double lineHeightTwips(const Font &font)
{
    if (!referenceMetricsAvailable())
        return FixedLineHeight * font.size * TwipsPerPoint;
    return referenceMetrics(font).lineSpacing();
}

double ascentTwips(const Font &font)
{
    if (!referenceMetricsAvailable())
        return font.size * TwipsPerPoint;
    return referenceMetrics(font).ascent();
}

QStringList missingFontFamilies()
{
    return missingFamilies();
}

} // namespace draw

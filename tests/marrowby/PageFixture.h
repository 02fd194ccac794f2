#pragma once
// What the tests of the service's report pages share: the event record
// filled directly with a known event, the settings, a recording window, the
// service's report module with recorded documents, and checks of placed
// texts and strokes as fractions of the usable width W and height H.

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/ServiceReports.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "tests/marrowby/ServiceMonths.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace marrowby::pagetest {

constexpr draw::Color DarkBlue = 139 << 16, DarkRed = 139;
constexpr draw::Color Blue = 16711680, Red = 255, Green = 2263842;

// The window's progress bar as the pages set it.
class RecordingWindow : public ServiceView {
public:
    std::vector<int> bars;
    void showPdfName(const QString &) override {}
    void showProgress(int value) override { bars.push_back(value); }
};

// A line or rectangle as fractions of W and H, in drawing order.
struct Stroke {
    bool rectangle;
    double x1, y1, x2, y2;
};

class ServicePages : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        texts::setTableLanguage(texts::Language::English);
        Clear_Event_Data();
        BackgroundEvent &e = Event_Record;
        e.Event_Type = QStringLiteral("0A");
        e.Event_Number = 12.0;
        e.Event_Date = marrowbytest::withServiceMonthNames(
            QStringLiteral("10-Mar-21")); // as the reader writes it
        e.Event_Time = QStringLiteral("14:30:05");
        e.Cal_Date = marrowbytest::withServiceMonthNames(QStringLiteral("01Feb21"));
        e.Serial_Text = QStringLiteral("3456");
        e.Sample_Rate = 1024;
        e.Company = QStringLiteral("Tremlog Test Co");
        e.Location = QStringLiteral("North Quarry");
        e.Operator = QStringLiteral("J. Smith");
        e.Notes = QStringLiteral("Synthetic event");
        Settings_Cache = {};
        Settings_Cache.Customer_Phone = QStringLiteral("555-0100");
        Settings_Cache.Color = QStringLiteral("Y");
        Settings_Cache.FilePath = QStringLiteral("YN");
        Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        Vel_Factor = 1;
        Current_File = dir.path() + QStringLiteral("/EV000012.VXZ");
        Stored_File = Current_File; // the page's file line
        QDir(dir.path()).mkdir(QStringLiteral("WWW"));
        PDFName = dir.path() + QStringLiteral("/WWW/EV000012.pdf");
        saveStartupSetting(QStringLiteral("Company Name"), QString());
        service = std::make_unique<ServiceReports>(window, [this] { ++pumps; });
    }
    void TearDown() override
    {
        service.reset();
        Clear_Event_Data();
        Settings_Cache = {};
        texts::setTableLanguage(texts::Language::English);
    }

    reports::ReportModule &module() { return service->module(); }
    print::PrintPreview5 &doc()
    {
        auto *d = dynamic_cast<print::PrintPreview5 *>(module().Report_Doc());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    const draw::RecordingSurface &page(int index = 0) { return doc().page(index); }

    void startLandscape(bool first = true)
    {
        service->event().refresh();
        New_Landscape_Page(module(), W, H, true, first);
    }
    void startPortrait(bool first = true)
    {
        service->event().refresh();
        New_Portrait_Page(module(), W, H, true, first);
    }

    std::optional<draw::TextOp> findText(const QString &text, int pageIndex = 0)
    {
        const QString shown = marrowbytest::withServiceMonthNames(text);
        for (const auto &t : page(pageIndex).texts())
            if (t.text == shown)
                return t;
        return std::nullopt;
    }
    draw::TextOp expectText(const QString &text)
    {
        const auto t = findText(text);
        EXPECT_TRUE(t) << "no text " << text.toStdString();
        return t.value_or(draw::TextOp{});
    }
    std::vector<QString> textsInOrder()
    {
        std::vector<QString> out;
        for (const auto &t : page().texts())
            out.push_back(t.text);
        return out;
    }
    std::vector<Stroke> strokes()
    {
        std::vector<Stroke> out;
        for (const auto &op : page().ops()) {
            if (const auto *l = std::get_if<draw::LineOp>(&op))
                out.push_back({false, l->x1 / W, l->y1 / H, l->x2 / W, l->y2 / H});
            else if (const auto *p = std::get_if<draw::PolylineOp>(&op)) {
                QPointF from = p->from; // lines drawn end to end, recorded as one
                for (const QPointF &to : p->points) {
                    out.push_back({false, from.x() / W, from.y() / H, to.x() / W, to.y() / H});
                    from = to;
                }
            } else if (const auto *b = std::get_if<draw::BoxOp>(&op))
                out.push_back({true, b->x1 / W, b->y1 / H, b->x2 / W, b->y2 / H});
        }
        return out;
    }

    // Text sizes in Times New Roman, measured on the document after drawing.
    double width(const QString &s, double size, bool bold, bool italic)
    {
        auto &d = doc();
        d.setFontName(QStringLiteral("Times New Roman"));
        d.setFontSize(size);
        d.setFontBold(bold);
        d.setFontItalic(italic);
        return d.TextWidth(s);
    }
    double height(const QString &s, double size, bool bold, bool italic)
    {
        width(s, size, bold, italic);
        return doc().TextHeight(s);
    }
    static QString bracketed(const QString &s) { return QLatin1Char('(') + s + QLatin1Char(')'); }

    QTemporaryDir dir;
    RecordingWindow window;
    int pumps = 0;
    std::unique_ptr<ServiceReports> service;
    double W = 0, H = 0;
};

// How a text row is placed (the pages' position rules).
enum class Place {
    Fixed,        // (a W, b H)
    Cell,         // centred on (a, b)
    LeftCentred,  // x = a W, centred on y = b
    PageCentred,  // x = W / 2 - TW / 2, y = b H
    Right,        // x = W - 1.1 TW, y = b H
    RightAt,      // x = a W - TW, centred on y = b
    CentredXTop,  // centred on x = a, y = b H
    CentredXEnds, // centred on x = a, ending at b H: y = b H - TH
};

// What a row's width and height are measured on: the text in brackets, the
// text as it stands, or the bracketed width with the plain height.
enum class Measure { Bracketed, Plain, PlainHeight };

struct TextRow {
    QString text;
    double size;
    bool bold, italic;
    Place place;
    double a, b; // a / cx and b / cy
    draw::Color colour = 0;
    Measure measure = Measure::Bracketed;
};

// The position a row's rule gives, measured on the document in the row's font.
inline QPointF expectedPosition(ServicePages &t, const TextRow &r)
{
    const QString bracketed = ServicePages::bracketed(r.text);
    const QString mx = r.measure == Measure::Plain ? r.text : bracketed;
    const QString my = r.measure == Measure::Bracketed ? bracketed : r.text;
    const double tw = t.width(mx, r.size, r.bold, r.italic),
                 th = t.height(my, r.size, r.bold, r.italic);
    const double pw = t.doc().PageWidth(), ph = t.doc().PageHeight();
    const double cx = t.W * (r.a - tw / 2 / pw), cy = t.H * (r.b - th / 2 / ph);
    switch (r.place) {
    case Place::Fixed:
        return {r.a * t.W, r.b * t.H};
    case Place::Cell:
        return {cx, cy};
    case Place::LeftCentred:
        return {r.a * t.W, cy};
    case Place::PageCentred:
        return {t.W / 2 - tw / 2, r.b * t.H};
    case Place::Right:
        return {t.W - 1.1 * tw, r.b * t.H};
    case Place::RightAt:
        return {r.a * t.W - tw, cy};
    case Place::CentredXTop:
        return {cx, r.b * t.H};
    case Place::CentredXEnds:
        return {cx, r.b * t.H - th};
    }
    return {};
}

inline void expectPlaced(ServicePages &t, const draw::TextOp &op, const TextRow &row)
{
    TextRow r = row;
    r.text = marrowbytest::withServiceMonthNames(row.text);
    SCOPED_TRACE(r.text.toStdString());
    EXPECT_EQ(op.text, r.text);
    EXPECT_EQ(op.state.font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(op.state.font.size, r.size);
    EXPECT_EQ(op.state.font.bold, r.bold);
    EXPECT_EQ(op.state.font.italic, r.italic);
    EXPECT_EQ(op.state.text.value_or(op.state.fore), r.colour);
    const QPointF at = expectedPosition(t, r);
    EXPECT_NEAR(op.x, at.x(), 1e-6);
    EXPECT_NEAR(op.y, at.y(), 1e-6);
}

// Each row by its text (the first text of the page equal to it).
inline void expectRows(ServicePages &t, const std::vector<TextRow> &rows)
{
    for (const auto &r : rows)
        expectPlaced(t, t.expectText(r.text), r);
}

// The rows as the page's texts from index `first` on, in this order.
inline void expectRowsInOrder(ServicePages &t, const std::vector<TextRow> &rows, std::size_t first)
{
    const auto texts = t.page().texts();
    ASSERT_GE(texts.size(), first + rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        expectPlaced(t, texts[first + i], rows[i]);
}

inline void expectStrokes(const std::vector<Stroke> &got, const std::vector<Stroke> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(got[i].rectangle, want[i].rectangle);
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9);
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9);
        EXPECT_NEAR(got[i].x2, want[i].x2, 1e-9);
        EXPECT_NEAR(got[i].y2, want[i].y2, 1e-9);
    }
}

// A poppler tool's output for the file: pdfinfo, pdffonts, or pdftotext
// with its options ("-raw", "-bbox", "-layout") writing to standard output.
inline QString poppler(const QString &tool, const QString &path, const QStringList &options = {})
{
    QProcess p;
    const QStringList tail = tool == QLatin1String("pdftotext")
                                 ? QStringList{path, QStringLiteral("-")}
                                 : QStringList{path};
    p.start(tool, options + tail);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF is one page of `size` (pdfinfo's "612 x 792 pts") in Liberation
// fonts, every font embedded.
inline void expectOnePage(const QString &pdf, const QString &size)
{
    const QString info = poppler(QStringLiteral("pdfinfo"), pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(size)) << info.toStdString();
    const QString fonts = poppler(QStringLiteral("pdffonts"), pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
    for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() >= 5) {
            EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
        }
    }
}

// The first page of the PDF rendered at 72 dpi (one pixel a point), as a PNG in folder.
inline QImage renderAt72(const QString &pdf, const QString &folder)
{
    QProcess p;
    const QString png = folder + QStringLiteral("/page");
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, png});
    p.waitForFinished(30000);
    return QImage(png + QStringLiteral(".png"));
}

// Every text found in `raw`, each after the one before.
inline void expectInOrder(const QString &raw, const QStringList &texts)
{
    qsizetype at = 0;
    for (const QString &english : texts) {
        const QString text = marrowbytest::withServiceMonthNames(english);
        const qsizetype found = raw.indexOf(text, at);
        EXPECT_GE(found, 0) << text.toStdString() << " after position " << at << "\n"
                            << raw.toStdString();
        if (found >= 0)
            at = found + text.size();
    }
}

} // namespace marrowby::pagetest

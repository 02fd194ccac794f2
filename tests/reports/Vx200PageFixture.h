#pragma once
// The recorded printer of the portrait VX200 page tests: events of the VX200
// fixture builder (texts, and .ETC records of tests/support) read by the
// VX200 reader, printed through a printer that keeps each job's pages.
// Positions in page units: 100 x 100 over the printable area inside the
// 0.25 in margins of a Letter sheet.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "common/Vx200Reader.h"
#include "reports/ReportModule.h"
#include "reports/scaled/Vx200PortraitPage.h"
#include "tests/support/Vx200Files.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <vector>

namespace vx200pagetest {

using namespace reporttest;
namespace fx = vxfile::fixture;

constexpr double LetterW = 12240, LetterH = 15840, Margin = 360; // twips
constexpr double PrintW = LetterW - 2 * Margin, PrintH = LetterH - 2 * Margin;

inline double unitsX(double twips)
{
    return twips * 100 / PrintW;
}
inline double unitsY(double twips)
{
    return twips * 100 / PrintH;
}

// The printer: keeps every job's pages, or refuses with `refusal`.
class KeptJobs : public print::Destinations {
public:
    std::vector<print::Pages> jobs;
    QString refusal;
    print::Result print(const print::Pages &d) override
    {
        if (!refusal.isEmpty())
            return print::Result::failed(refusal);
        jobs.push_back(d);
        return print::Result::success();
    }
    print::Result preview(const print::Pages &) override
    {
        return print::Result::failed("no preview");
    }
};

struct Segment {
    double x1, y1, x2, y2; // page units
};

// Every straight segment of a page, lines and polylines alike, in page units.
inline std::vector<Segment> segments(const draw::RecordingSurface &page)
{
    std::vector<Segment> out;
    for (const auto &l : page.lines())
        out.push_back({unitsX(l.x1), unitsY(l.y1), unitsX(l.x2), unitsY(l.y2)});
    for (const auto &p : page.polylines()) {
        QPointF from = p.from;
        for (const QPointF &to : p.points) {
            out.push_back({unitsX(from.x()), unitsY(from.y()), unitsX(to.x()), unitsY(to.y())});
            from = to;
        }
    }
    return out;
}

// The lines drawn before the waveform band, whose pen is 2 steps (10 twips).
inline std::vector<draw::LineOp> linesBeforeTraces(const draw::RecordingSurface &page)
{
    std::vector<draw::LineOp> out;
    for (const auto &l : page.lines()) {
        if (l.state.penWidth == 10)
            break;
        out.push_back(l);
    }
    return out;
}

inline bool hasSegment(const std::vector<Segment> &all, Segment want)
{
    auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
    for (const Segment &s : all) {
        const bool same = near(s.x1, want.x1) && near(s.y1, want.y1) && near(s.x2, want.x2) &&
                          near(s.y2, want.y2);
        const bool reversed = near(s.x1, want.x2) && near(s.y1, want.y2) && near(s.x2, want.x1) &&
                              near(s.y2, want.y1);
        if (same || reversed)
            return true;
    }
    return false;
}

class Vx200Portrait : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        common::Settings_Cache.Color = QStringLiteral("N");
        module = std::make_unique<reports::ReportModule>(inputs(), [this] {
            auto doc = std::make_unique<print::PrintPreview5>(&printer);
            if (sidewaysPrinter)
                doc->setOrientation(print::OrientationLandscape);
            return doc;
        });
        ASSERT_EQ(loadVx200(fx::numberedVx200Event(12)), 0);
        dbPath = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        module->inputs().standardsDbPath = dbPath;
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        writeStandards(dbPath, {{1, "USBM RI 8507", "USBM Appendix B"}},
                       {{1, {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}}}});
    }

    int loadVx200(const fx::Vx200Event &event)
    {
        const QString path = dir.path() + QStringLiteral("/EVENT12.ETB");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        f.write(QByteArray::fromStdString(fx::vx200Text(event)));
        f.close();
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        return common::Read_VX200_Event();
    }

    int loadEtc(const vx200files::EtcEvent &event)
    {
        const QString path = dir.path() + QStringLiteral("/EVENT42.ETC");
        if (!vx200files::writeBytes(path, vx200files::etcRecord(event)))
            return -1;
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        return common::Read_VX200_Event();
    }

    // The page drawn on a document without destinations.
    const draw::RecordingSurface &drawn(reports::PageVariant variant = reports::PageVariant::Main)
    {
        sheet = std::make_unique<print::PrintPreview5>();
        const reports::RunResult r = reports::drawVx200Portrait(
            *sheet, *module,
            {reports::PageOrientation::Portrait, reports::PageDevice::Preview, variant});
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        return sheet->page(0);
    }
    // The texts of the drawn page that begin with `prefix`.
    std::vector<draw::TextOp> drawnTexts(const QString &prefix) const
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : sheet->page(0).texts())
            if (t.text.startsWith(prefix))
                out.push_back(t);
        return out;
    }
    // The one drawn text that begins with `prefix`.
    std::optional<draw::TextOp> drawnText(const QString &prefix) const
    {
        const auto all = drawnTexts(prefix);
        EXPECT_LE(all.size(), 1u) << prefix.toStdString();
        if (all.empty())
            return std::nullopt;
        return all.front();
    }

    // The one printed page.
    const draw::RecordingSurface &printed() const
    {
        EXPECT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs.back().pages.size(), 1u);
        return *printer.jobs.back().pages.front().recording;
    }
    std::optional<draw::TextOp> printedText(const QString &text) const
    {
        for (const auto &t : printed().texts())
            if (t.text == text)
                return t;
        return std::nullopt;
    }

    std::unique_ptr<print::PrintPreview5> sheet;
    KeptJobs printer;
    bool sidewaysPrinter = false;
    QTemporaryDir dir;
    QString dbPath;
};

} // namespace vx200pagetest

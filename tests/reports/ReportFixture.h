// The report tests' fixture: a known event in memory, the settings row and
// the per-user switches at defined values, an analysis view and a progress
// window that show nothing, texts in English, and a report module whose
// documents are recorded pages (print::PrintPreview5). Helpers find the
// recorded texts of a page by content and give positions as fractions of
// the usable width W and height H.
#pragma once

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PageGeometry.h"
#include "reports/ReportModule.h"
#include "tests/support/KnownEvent.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace reporttest {

namespace fx = vxfile::fixture;

// The trace colours of the pages.
constexpr draw::Color Blue = 16711680, Red = 255, Green = 2263842, LightGreen = 3329330;

// A straight piece of a recorded page: a line, or one segment of a polyline,
// in the page's recorded units, with its colour and state.
struct Piece {
    double x1, y1, x2, y2;
    draw::Color color;
    draw::State state;
};

// Every straight piece of a page in drawing order. A trace of the largest
// event is millions of pieces: the list is sized once and no record copied.
inline std::vector<Piece> piecesOf(const draw::RecordingSurface &page)
{
    std::size_t count = 0;
    for (const draw::Op &op : page.ops()) {
        count += std::holds_alternative<draw::LineOp>(op);
        if (const auto *p = std::get_if<draw::PolylineOp>(&op))
            count += p->points.size();
    }
    std::vector<Piece> out;
    out.reserve(count);
    for (const draw::Op &op : page.ops()) {
        if (const auto *l = std::get_if<draw::LineOp>(&op))
            out.push_back({l->x1, l->y1, l->x2, l->y2, l->color, l->state});
        if (const auto *p = std::get_if<draw::PolylineOp>(&op)) {
            QPointF from = p->from;
            for (const QPointF &to : p->points) {
                out.push_back({from.x(), from.y(), to.x(), to.y(), p->color, p->state});
                from = to;
            }
        }
    }
    return out;
}

// The known event (tests/support/KnownEvent.h) in the record, with the
// program's unit state of an inch event read on a VX300. Channel arrays are
// zero except where a test writes them.
inline void setKnownEvent()
{
    testevent::known().apply();
    common::Unit_Factors = common::UnitFactors{};
    common::Velocity_Unit.clear();
    common::Instrument_Code = QStringLiteral("VX3");
}

// The settings row of the tests.
inline void setDefaultSettings()
{
    common::SettingsCache s;
    s.Units = QStringLiteral("IN");
    s.Graphs = QStringLiteral("NNN");
    s.VXType = QStringLiteral("VX300");
    s.Customer_Name = QStringLiteral("Acme Blasting");
    s.Customer_Phone = QStringLiteral("555-0100");
    s.Print_Mode = QStringLiteral("Portrait");
    s.FreqPlot = QStringLiteral("USBM RI 8507");
    s.Color = QStringLiteral("Y");
    s.Print_VS = QStringLiteral("Y");
    s.FilePath = QStringLiteral("YN");
    common::Settings_Cache = s;
}

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSettings_ = common::Settings_Cache;
        savedFilter_ = common::Filter_Settings;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        setLanguage(texts::Language::English);
        setDefaultSettings();
        common::Filter_Settings = common::FilterSettingsRecord{};
        resetZoom();
        setKnownEvent();
        common::Current_File = QStringLiteral("/data/events/EV000012.VXZ");
        common::Summary_Only = QStringLiteral("No");
        user.clear();
        module = std::make_unique<reports::ReportModule>(inputs());
    }
    void TearDown() override
    {
        module.reset();
        common::Clear_Event_Data();
        common::Settings_Cache = savedSettings_;
        common::Filter_Settings = savedFilter_;
        resetZoom();
        vb::resetShownNumberLocale();
        QLocale::setDefault(QLocale::system());
    }

    // The inputs the module is made with: a map for the per-user switches
    // (default "0"), the view and progress below, the texts of `language`.
    reports::PageInputs inputs()
    {
        reports::PageInputs in;
        in.userSetting = [this](const QString &key) {
            return user.value(key, QStringLiteral("0"));
        };
        in.analysis = &analysis;
        in.progress = &progress;
        in.text = [this](int number) { return texts::tableText(language, number); };
        // As the print driver: a standard that cannot be read shows text 1327.
        in.standardUnreadable = [](const reports::PageInputs &i, const chart::StandardLookup &) {
            platform::dialogs::MsgBox(i.caption(1327), platform::dialogs::vbOKOnly);
        };
        in.browsedFolder = QStringLiteral("/data/events");
        in.program.versionLine = QStringLiteral("Version 3.2.1 test build");
        in.program.fileDescription = QStringLiteral("Quillon event reports");
        in.program.makerLine = QStringLiteral("Vexal Dizudivizede, Inc.");
        return in;
    }
    void setLanguage(texts::Language l) { language = l; }

    static void resetZoom()
    {
        for (auto &row : common::Zoom_Table)
            std::fill(std::begin(row), std::end(row), 0.0);
        common::Zoom_Level = 0;
        common::Analysis_Zoomed = false;
    }

    // Reads an event of the fixture builder into the record, as the print
    // driver does (a compressed event file in a folder of the test's own).
    // Returns the reader's result.
    int loadEvent(const fx::Event &event, const QString &name = QStringLiteral("EV000012.VXZ"))
    {
        qputenv("QUILLON_ROOT", eventDir_.path().toLocal8Bit());
        QDir().mkpath(eventDir_.path() + QStringLiteral("/QUILLON.TMP"));
        const QString path = eventDir_.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(fx::writeFile(path.toStdString(), fx::encode(event, fx::Kind::Vxz)));
        module->inputs().browsedFolder = eventDir_.path();
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        return common::Read_VX300_Event();
    }

    // A document with one empty page (portrait unless asked), as the page
    // start makes it, without the header: blocks can be drawn alone. Sets W
    // and H.
    print::PrintPreview5 &openBlankPage(int orientation = print::OrientationPortrait)
    {
        auto &d = module->newDocument();
        const QString cm = QStringLiteral("1 cm");
        d.AddFirstPage(cm, cm, cm, cm);
        d.setPageSize(1);
        d.setPaperSize(print::PaperLetter);
        d.setOrientation(orientation);
        const auto size = orientation == print::OrientationLandscape ? reports::usableLandscape(d)
                                                                     : reports::usablePortrait(d);
        W = size.Usable_Width;
        H = size.Usable_Height;
        return doc();
    }

    print::PrintPreview5 &doc() const
    {
        auto *d = dynamic_cast<print::PrintPreview5 *>(module->Report_Doc());
        EXPECT_NE(d, nullptr) << "no recorded document";
        return *d;
    }
    const draw::RecordingSurface &page(int index = 0) const { return doc().page(index); }

    std::vector<draw::TextOp> texts(int pageIndex = 0) const { return page(pageIndex).texts(); }

    // The first recorded text equal to `text` / starting with `prefix`.
    std::optional<draw::TextOp> findText(const QString &text, int pageIndex = 0) const
    {
        for (const auto &t : texts(pageIndex))
            if (t.text == text)
                return t;
        return std::nullopt;
    }
    std::optional<draw::TextOp> findPrefix(const QString &prefix, int pageIndex = 0) const
    {
        for (const auto &t : texts(pageIndex))
            if (t.text.startsWith(prefix))
                return t;
        return std::nullopt;
    }
    std::vector<draw::TextOp> allWithPrefix(const QString &prefix, int pageIndex = 0) const
    {
        std::vector<draw::TextOp> out;
        for (const auto &t : texts(pageIndex))
            if (t.text.startsWith(prefix))
                out.push_back(t);
        return out;
    }
    // The colour a recorded text was written in (ForeColor).
    static draw::Color textColour(const draw::TextOp &t)
    {
        return t.state.text.value_or(t.state.fore);
    }

    // The text of the caption `number` in the fixture's language.
    QString caption(int number) const { return texts::tableText(language, number); }

    // Where a chart's value label starts, as a fraction of W: `offset` left
    // of its box, or further left, ending LineClearance before the box's edge.
    double valueLabelX(const draw::TextOp &t, double boxLeft, double offset) const
    {
        doc().setFontSize(t.state.font.size);
        doc().setFontBold(t.state.font.bold);
        doc().setFontItalic(t.state.font.italic);
        return std::min(boxLeft - offset,
                        boxLeft - reports::LineClearance - doc().TextWidth(t.text) / W);
    }

    // Positions as fractions of W and H.
    double fracX(double x) const { return x / W; }
    double fracY(double y) const { return y / H; }
    double fracX(const draw::TextOp &t) const { return t.x / W; }
    double fracY(const draw::TextOp &t) const { return t.y / H; }

    reports::StoredAnalysisView analysis;
    reports::SilentProgress progress;
    QMap<QString, QString> user; // psimb, ReportCD, ReportDA
    texts::Language language = texts::Language::English;
    std::unique_ptr<reports::ReportModule> module;
    double W = 0, H = 0;

private:
    common::SettingsCache savedSettings_;
    common::FilterSettingsRecord savedFilter_;
    QTemporaryDir eventDir_;
};

} // namespace reporttest

// The VX200 browser and the analysis window on a real display under a window
// manager: the VX200 browser's panel and grid in the window font of every
// other window, with no control over another, and the analysis window whole
// at the smallest size it takes.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/browse/KRPPresentVX200.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "common/LinkBuffers.h"
#include "tests/support/FramedWindow.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

using namespace browsetest;

// The outer size the start-up gives a browser when no size is stored.
constexpr int DefaultWidthPx = 11900 / 15, DefaultHeightPx = 6800 / 15;

class WindowFit : public BrowserWithoutCommandLine {};

// "name: family points bold" of a control whose font is not the window font.
std::string fontText(const QWidget &w)
{
    const QFont f = w.font();
    return w.objectName().toStdString() + ": " + f.family().toStdString() + " " +
           std::to_string(f.pointSizeF()) + (f.bold() ? " bold" : "");
}

bool inWindowFont(const QWidget &w)
{
    const QFont window = QApplication::font(), f = w.font();
    return f.family() == window.family() && f.pointSizeF() == window.pointSizeF() &&
           f.weight() == window.weight() && f.italic() == window.italic();
}

TEST_F(WindowFit, TheVx200BrowsersPanelAndGridAreInTheWindowFontAndApart)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const std::string event = fx::vx200Text(fx::numberedVx200Event(3));
    fx::writeFile(path(QStringLiteral("EVENT0003")).toStdString(),
                  fx::Bytes(event.begin(), event.end()));
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Move(0, 0, ui::toTwipsX(DefaultWidthPx), ui::toTwipsY(DefaultHeightPx));
    w.Show();
    ASSERT_TRUE(testsupport::waitForFramed(w));
    ASSERT_TRUE(testsupport::waitFor("the event's peaks in the panel",
                                     [&w] { return !w.VText->text().isEmpty(); }));

    std::vector<QWidget *> panel;
    for (QWidget *c : w.FDetail->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && (qobject_cast<QLabel *>(c) || qobject_cast<QLineEdit *>(c) ||
                               qobject_cast<QPushButton *>(c)))
            panel.push_back(c);
    ASSERT_GE(panel.size(), 17u);
    std::vector<std::string> otherFonts;
    for (QWidget *c : panel)
        if (!inWindowFont(*c))
            otherFonts.push_back(fontText(*c));
    for (QWidget *c : {static_cast<QWidget *>(w.FDetail), static_cast<QWidget *>(w.KRPDataDetail)})
        if (!inWindowFont(*c))
            otherFonts.push_back(fontText(*c));
    EXPECT_TRUE(otherFonts.empty())
        << ::testing::PrintToString(otherFonts) << " (window font " << fontText(w) << ")";

    std::vector<std::string> crossed;
    for (std::size_t i = 0; i < panel.size(); ++i)
        for (std::size_t j = i + 1; j < panel.size(); ++j)
            if (panel[i]->geometry().intersects(panel[j]->geometry()))
                crossed.push_back(panel[i]->objectName().toStdString() + " " +
                                  testsupport::geometryText(panel[i]->geometry()) + " over " +
                                  panel[j]->objectName().toStdString() + " " +
                                  testsupport::geometryText(panel[j]->geometry()));
    EXPECT_TRUE(crossed.empty()) << ::testing::PrintToString(crossed);
    const auto cuts = testsupport::textCuts(*w.FDetail);
    EXPECT_TRUE(cuts.empty()) << testsupport::describe(cuts).toStdString();
}

} // namespace

// The configuration window on a real display with a window manager, against
// the simulated instrument: the window keeps the size it opened with while a
// read shows its tab strip and fills its fields, and on every tab after.

#include "tests/quillon/instrument/ConfigWindowSim.h"

#include <QWindow>
#include <QtTest/QTest>

namespace {

class ConfigWm : public configsim::ConfigWindowSim {};

// The window mapped by the window manager and exposed.
bool onScreen(QWidget &w)
{
    return QTest::qWaitFor(
        [&w] { return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed(); }, 5000);
}

std::string sizeText(QSize s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

TEST_F(ConfigWm, AReadAndEveryTabKeepTheWindowsSize)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    for (common::Language language : {common::Language::English, common::Language::German}) {
        SCOPED_TRACE(common::displayLanguageName(language).toStdString());
        common::setTableLanguage(language);
        start(vxsim::Model::VX400, vxsim::Form::Binary);
        // The size on screen while the read runs, before its end shows the tabs.
        QSize opened;
        sim->during([this] { return requestsOf("DCM") == 1; },
                    [&opened] { opened = Forms::KRPQNConfig().size(); });
        KRPQNConfig &w = open();
        ASSERT_TRUE(onScreen(w));
        ASSERT_TRUE(w.TabStrip1->isVisible()) << "the read ended";
        ASSERT_TRUE(opened.isValid());
        QTest::qWait(200); // the window manager's answer to a resize request
        EXPECT_EQ(sizeText(w.size()), sizeText(opened));
        for (int tab = 0; tab < w.TabStrip1->count(); ++tab) {
            w.TabStrip1->setCurrentIndex(tab);
            QTest::qWait(100);
            EXPECT_EQ(sizeText(w.size()), sizeText(opened)) << "tab " << tab;
        }
        TearDown();
    }
}

} // namespace

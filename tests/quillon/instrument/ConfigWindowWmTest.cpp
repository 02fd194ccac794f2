// The configuration window on a real display with a window manager, against
// the simulated instrument: the window keeps the size it opened with while a
// read shows its tab strip and fills its fields, and on every tab after.

#include "tests/quillon/instrument/ConfigWindowSim.h"

#include "support/FramedWindow.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QEvent>

#include <string>
#include <utility>

namespace {

using testsupport::geometryText;

class ConfigWm : public configsim::ConfigWindowSim {};

// Counts the layout requests the program's widgets handle: each lays out a
// widget's children anew, and a window's layout resizes the window when its
// controls ask for more room than it has.
class LayoutRequests : public QObject {
public:
    LayoutRequests() { qApp->installEventFilter(this); }
    ~LayoutRequests() override { qApp->removeEventFilter(this); }

    // The layouts have followed every change so far: a turn of the event
    // loop has passed that handled no layout request. (A window that keeps
    // its size shows no event of its own to wait for.)
    bool settled()
    {
        int seen = -1;
        return testsupport::waitFor(
            "the layouts settled, a turn of the event loop without a layout request",
            [this, &seen] { return std::exchange(seen, handled_) == handled_; });
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        handled_ += e->type() == QEvent::LayoutRequest;
        return false;
    }

private:
    int handled_ = 0;
};

TEST_F(ConfigWm, AReadAndEveryTabKeepTheWindowsSize)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    LayoutRequests layouts;
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(texts::displayLanguageName(language).toStdString());
        texts::setTableLanguage(language);
        start(vxsim::Model::VX400, vxsim::Form::Binary);
        // The size on screen while the read runs, before its end shows the tabs.
        QSize opened;
        sim->during([this] { return requestsOf("DCM") == 1; },
                    [&opened] { opened = Forms::KRPQNConfig().size(); });
        KRPQNConfig &w = open();
        ASSERT_TRUE(testsupport::waitForFramed(w));
        ASSERT_TRUE(w.TabStrip1->isVisible()) << "the read ended";
        ASSERT_TRUE(opened.isValid());
        // A window that grows for its layout has its new size at once; the
        // window manager only frames and places it.
        ASSERT_TRUE(layouts.settled());
        EXPECT_EQ(geometryText(w.size()), geometryText(opened));
        for (int tab = 0; tab < w.TabStrip1->count(); ++tab) {
            w.TabStrip1->setCurrentIndex(tab);
            ASSERT_TRUE(layouts.settled()) << "tab " << tab;
            EXPECT_EQ(geometryText(w.size()), geometryText(opened)) << "tab " << tab;
        }
        TearDown();
    }
}

// In the user's language (the locale runs), after a read every tab shows each
// of its texts whole, the clock's caption under the tabs too ("Heure système
// du PC :" read "Heure système du P(").
class ConfigWmInUserLanguage : public ConfigWm {};

TEST_F(ConfigWmInUserLanguage, EveryTabShowsItsTextsWhole)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    LayoutRequests layouts;
    texts::setTableLanguage(texts::userLanguage());
    start(vxsim::Model::VX400, vxsim::Form::Binary);
    KRPQNConfig &w = open();
    ASSERT_TRUE(testsupport::waitForFramed(w));
    ASSERT_TRUE(w.TabStrip1->isVisible()) << "the read ended";
    EXPECT_EQ(w.par[2]->text(), texts::LoadResString(1112));
    for (int tab = 0; tab < w.TabStrip1->count(); ++tab) {
        w.TabStrip1->setCurrentIndex(tab);
        ASSERT_TRUE(layouts.settled()) << "tab " << tab;
        const auto cuts = testsupport::textCuts(w);
        EXPECT_TRUE(cuts.empty()) << "tab " << tab << ":\n"
                                  << testsupport::describe(cuts).toStdString();
    }
    texts::setTableLanguage(texts::Language::English);
}

} // namespace

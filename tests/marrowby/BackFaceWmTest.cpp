// The sweep period typed into the service's window with real keys on a real display
// under a window manager: the minutes typed are the minutes shown, stored and counted
// down, whether Tab or Enter ends them.
#include "marrowby/ui/BackFace.h"

#include "BackFaceStartUp.h"
#include "CallDatabase.h"
#include "tests/support/QtTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class BackFacePeriodTyped : public BackFaceStartUp,
                            public ::testing::WithParamInterface<const char *> {
protected:
    // The window started on a 15-minute period, its first tick counted, the
    // focus in the minutes box.
    BackFace &startedWithFocusInMinutes()
    {
        storePeriod("0", "15");
        marrowby::test::writeCallDatabase({});
        BackFace &w = started();
        EXPECT_TRUE(testsupport::activate(w));
        pass(1);
        EXPECT_EQ(captions.last(), "Run File Sweep (15m)");
        w.cmbMinutes->setFocus();
        EXPECT_TRUE(testsupport::waitFor("the focus in the minutes box",
                                         [&w] { return w.cmbMinutes->lineEdit()->hasFocus(); }));
        return w;
    }
};

// "1" begins the listed "10" and "15": one minute is what the box shows, what the
// settings hold (the period after a restart) and what the countdown runs.
TEST_P(BackFacePeriodTyped, OneMinuteTypedIsShownStoredAndCountedDown)
{
    const char *key = GetParam();
    BackFace &w = startedWithFocusInMinutes();
    ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", "1"}));
    ASSERT_TRUE(testsupport::waitFor(
        "the minutes box to show 1", [&w] { return w.cmbMinutes->currentText() == "1"; },
        testsupport::windowSystemDeadlineMs,
        [&w] { return w.cmbMinutes->currentText().toStdString(); }));
    ASSERT_TRUE(testsupport::xdotool({"key", key}));
    EXPECT_TRUE(testsupport::waitFor(std::string("the typing ended by ") + key, [&w] {
        return !w.cmbMinutes->completer()->popup()->isVisible();
    }));

    EXPECT_EQ(w.cmbMinutes->currentText(), "1");
    EXPECT_EQ(marrowby::startupSetting(marrowby::MinutesIntervalKey), "1");
    pass(1); // a tick at once when Enter picked the period
    passMinutes(1);
    EXPECT_EQ(sweeps, 1) << "a period of one minute ran out";
    pass(1);
    EXPECT_EQ(captions.last(), "Run File Sweep (1m)") << "and counts again from the sweep";
    EXPECT_EQ(w.cmbMinutes->currentText(), "1");
}

INSTANTIATE_TEST_SUITE_P(EndedBy, BackFacePeriodTyped, ::testing::Values("Tab", "Return"));

} // namespace

// The shared progress window: the Abort caption rule that jobs poll.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/startup/KRPProgressBar.h"

#include "common/LinkBuffers.h"

#include "tests/support/QtTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A form without controls, there only to take the activation away from the progress window and
// give it back.
class Other : public ui::Form {
public:
    Other() : Form(QStringLiteral("Other")) {}

protected:
    void buildControls() override {}
};

class KRPProgressBarTest : public startuptest::StartupTest {};

TEST_F(KRPProgressBarTest, AbortChangesOnlyTheCaptionAndTheLabel)
{
    KRPProgressBar &w = Forms::KRPProgressBar();
    w.Show();
    EXPECT_EQ(w.Command1->text(), "Abort");
    EXPECT_FALSE(w.abortRequested());
    w.setProgress(QStringLiteral("Printing event 3"), 40);
    EXPECT_EQ(w.pb->value(), 40);

    // Set to a known value before the click, so that the check after it can show that the button
    // left it alone.
    common::Abort_Flag = QStringLiteral("No");
    w.Command1->click();
    EXPECT_EQ(w.Command1->text(), "Aborting......");
    EXPECT_EQ(w.PGText->text(), "Aborted. Finishing last command.");
    EXPECT_TRUE(w.abortRequested());
    EXPECT_EQ(w.pb->value(), 40);
    EXPECT_TRUE(w.isVisible());          // the job hides it, not the button
    EXPECT_EQ(common::Abort_Flag, "No"); // the link's flag is not the window's

    w.Command1->click(); // a second click while the stop is pending
    EXPECT_EQ(w.Command1->text(), "Aborting......");
    EXPECT_EQ(w.PGText->text(), "Aborted. Finishing last command.");
}

TEST_F(KRPProgressBarTest, StopRequestSurvivesSwitchingWindowsUntilTheJobShowsItAnew)
{
    KRPProgressBar &w = Forms::KRPProgressBar();
    w.Show();
    w.Command1->click();
    // Activation moves to another window and back without the progress window being hidden. That
    // must not reset the caption, since the caption is what records the request to stop.
    ui::Forms::activate(&ui::form<Other>());
    ui::Forms::activate(&w);
    EXPECT_TRUE(w.abortRequested());

    // Hiding and showing is how a job starts anew, so this does clear the request left from the
    // previous run.
    w.Hide();
    w.Show();
    EXPECT_EQ(w.Command1->text(), "Abort");
    EXPECT_FALSE(w.abortRequested());
}

TEST_F(KRPProgressBarTest, JobEndsAtItsNextTestAfterThePress)
{
    KRPProgressBar &w = Forms::KRPProgressBar();
    w.Show();
    int stepsDone = 0;
    for (int step = 1; step <= 10; ++step) {
        // A real job handles waiting events first and only then tests for the stop, so that a
        // press made during the last step is seen before the next one begins.
        ui::DoEvents();
        if (w.abortRequested())
            break;
        w.setProgress(QStringLiteral("Step %1").arg(step), step * 10);
        ++stepsDone;
        // The press comes after step 4 has set its label and been counted. The test at the start
        // of step 5 then ends the loop before setProgress runs again, so four steps are done and
        // the abort text is still in the label.
        if (step == 4)
            w.Command1->click(); // the user presses during step 4
    }
    w.Hide();
    EXPECT_EQ(stepsDone, 4);
    EXPECT_EQ(w.PGText->text(), "Aborted. Finishing last command.");
}

} // namespace

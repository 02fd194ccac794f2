// The program's run as main() starts it: the exit code once the start-up
// window has counted down, for a model with a main window and for models
// without one.

#include "tests/quillon/startup/StartupFixture.h"

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/startup/RunQuillon.h"

#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace startuptest;

namespace {

class RunQuillonTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        quitOnLastWindowClosed_ = QApplication::quitOnLastWindowClosed();
    }
    void TearDown() override { QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_); }

    // Runs the program; once its event loop runs, the countdown runs out and
    // then afterCountdown runs. (Showing the start-up window pumps events
    // before that loop starts, and an exit asked for then would be lost.) A
    // run that never ends is stopped with -1.
    int run(std::function<void()> afterCountdown = {})
    {
        QTimer inLoop;
        QObject::connect(&inLoop, &QTimer::timeout, [&inLoop, afterCountdown] {
            if (QThread::currentThread()->loopLevel() == 0)
                return;
            inLoop.stop();
            testsupport::advanceTimers(5100);
            if (afterCountdown)
                afterCountdown();
        });
        inLoop.start(0);
        QTimer hung;
        hung.setSingleShot(true);
        QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        hung.start(20000);
        return startup::runQuillon(*qApp);
    }

private:
    bool quitOnLastWindowClosed_ = true;
};

TEST_F(RunQuillonTest, ModelWithoutAMainWindowEndsWithCode1AfterSayingWhy)
{
    const struct {
        const char *sqlValue, *shown;
    } models[] = {
        {"'VX120'", "VXType is \"VX120\""},
        {"''", "VXType is \"\""},
        {"NULL", "VXType holds no value"},
    };
    for (const auto &m : models) {
        SCOPED_TRACE(m.sqlValue);
        configured("VX300");
        sql(QStringLiteral("UPDATE Configuration SET VXType = %1")
                .arg(QString::fromUtf8(m.sqlValue)));
        testsupport::answerButton(platform::dialogs::vbOK);
        EXPECT_EQ(run(), 1);
        ASSERT_EQ(testsupport::messages().size(), 1u);
        const QString text = testsupport::messages().front().text;
        EXPECT_TRUE(text.startsWith("Quillon cannot start.")) << text.toStdString();
        EXPECT_TRUE(text.contains(startup::configDatabasePath())) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(m.shown))) << text.toStdString();
        testsupport::clearMessages();
    }
}

TEST_F(RunQuillonTest, ClosingTheMainWindowEndsWithCode0)
{
    configured("VX300");
    bool mainWindowShown = false;
    EXPECT_EQ(run([&mainWindowShown] {
                  KRPPresentVX300 *browser = ui::formIfLoaded<KRPPresentVX300>();
                  mainWindowShown = browser && browser->isVisible();
                  if (browser)
                      browser->close();
              }),
              0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_TRUE(testsupport::messages().empty());
}

} // namespace

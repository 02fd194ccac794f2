// main() of every window test: a QApplication on the offscreen platform, the
// scripted dialogs, timers in manual time, and after each test a clean slate.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbTimer.h"
#include "tests/support/QtTestSupport.h"

namespace testsupport {

namespace {

ui::ScriptedDialogs* scripted = nullptr;
bool unexpectedAllowed = false;

QString describe(const ui::DialogRecord& r) {
    static const char* kinds[] = {"message box", "input box", "open-file chooser",
                                  "save-file chooser", "folder chooser"};
    return QStringLiteral("%1 \"%2\": \"%3\" (style %4)")
        .arg(QString::fromLatin1(kinds[int(r.kind)]), r.title, r.text)
        .arg(r.style);
}

// Checks the end of every test (before the result is printed, which the
// wrapped printer does) and clears all program-wide window state.
class EndOfTestCheck : public ::testing::EmptyTestEventListener {
public:
    explicit EndOfTestCheck(::testing::TestEventListener* printer) : printer_(printer) {}
    ~EndOfTestCheck() override { delete printer_; }

    void OnTestProgramStart(const ::testing::UnitTest& u) override { printer_->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override {
        printer_->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override {
        printer_->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override {
        printer_->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override { printer_->OnTestStart(t); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override { printer_->OnTestPartResult(r); }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        // Unload every window while the test is still the current one, so a
        // message raised by an unload hook is charged to this test.
        ui::Forms::destroyAll();
        if (scripted && scripted->pendingAnswers() > 0)
            ADD_FAILURE() << scripted->pendingAnswers()
                          << " queued dialog answer(s) were never taken: an expected message did "
                             "not appear (or came with other buttons)";
        if (scripted)
            scripted->clear();
        unexpectedAllowed = false;
        ui::VbTimer::setManualTime(true);
        ui::Forms::setFollowSystemActivation(false);
        printer_->OnTestEnd(t);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override {
        printer_->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override {
        printer_->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override {
        printer_->OnTestIterationEnd(u, i);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

private:
    ::testing::TestEventListener* printer_;
};

}  // namespace

ui::ScriptedDialogs& dialogs() { return *scripted; }

void clearMessages() { scripted->clear(); }

void expectUnexpected(bool on) { unexpectedAllowed = on; }

void advanceTimers(int ms) { ui::VbTimer::advanceAll(ms); }

}  // namespace testsupport

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ::testing::InitGoogleTest(&argc, argv);

    auto scripted = std::make_unique<ui::ScriptedDialogs>();
    testsupport::scripted = scripted.get();
    scripted->setUnexpectedHandler([](const ui::DialogRecord& r) {
        if (!testsupport::unexpectedAllowed)
            ADD_FAILURE() << "unexpected " << testsupport::describe(r).toStdString()
                          << " answered " << r.answer.toStdString() << " by default";
    });
    ui::setDialogs(std::move(scripted));
    ui::VbTimer::setManualTime(true);
    ui::Forms::setFollowSystemActivation(false);

    // Our end-of-test check runs before the result line is printed.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (!printer)
        printer = new ::testing::EmptyTestEventListener;
    listeners.Append(new testsupport::EndOfTestCheck(printer));

    const int rc = RUN_ALL_TESTS();
    ui::Forms::destroyAll();
    ui::setDialogs(nullptr);
    testsupport::scripted = nullptr;
    return rc;
}

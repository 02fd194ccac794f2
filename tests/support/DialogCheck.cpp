/*
 * Puts scripted dialogs in place of real ones and makes each test answer for them. A dialog nobody
 * queued an answer for fails the test at once through the handler, while leftover answers are
 * counted when the test ends. Both paths share two file-level variables, the pointer to the
 * installed dialogs and the flag that tolerates unexpected ones. installDialogCheck has to run
 * before the accessors are used, and removeDialogCheck ends their use.
 */
#include "tests/support/DialogCheck.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Not owned: setDialogs receives the object, and this pointer is null before installation and
// after removal.
platform::dialogs::ScriptedDialogs *scripted = nullptr;
bool unexpectedAllowed = false;

QString describe(const platform::dialogs::DialogRecord &r)
{
    // Indexed by the record's kind, so the order here must match that enum's.
    static const char *kinds[] = {"message box", "input box", "open-file chooser",
                                  "save-file chooser", "folder chooser"};
    return QStringLiteral("%1 \"%2\": \"%3\" (style %4)")
        .arg(QString::fromLatin1(kinds[int(r.kind)]), r.title, r.text)
        .arg(r.style);
}

// Checks the end of every test before the result is printed (it wraps the
// printer) and clears the records.
class EndOfTestCheck : public ::testing::EmptyTestEventListener {
public:
    // Takes ownership of the printer, which must not be null because events are forwarded
    // unchecked.
    EndOfTestCheck(::testing::TestEventListener *printer, std::function<void()> before,
                   std::function<void()> after)
        : printer_(printer), before_(std::move(before)), after_(std::move(after))
    {}
    ~EndOfTestCheck() override { delete printer_; }

    void OnTestProgramStart(const ::testing::UnitTest &u) override
    {
        printer_->OnTestProgramStart(u);
    }
    void OnTestIterationStart(const ::testing::UnitTest &u, int i) override
    {
        printer_->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest &u) override
    {
        printer_->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &u) override
    {
        printer_->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite &s) override { printer_->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo &t) override { printer_->OnTestStart(t); }
    void OnTestPartResult(const ::testing::TestPartResult &r) override
    {
        printer_->OnTestPartResult(r);
    }
    void OnTestEnd(const ::testing::TestInfo &t) override
    {
        // Runs before the count below, since a dialog shown here may still take a queued answer or
        // fail this test.
        if (before_)
            before_();
        if (scripted && scripted->pendingAnswers() > 0)
            ADD_FAILURE() << scripted->pendingAnswers()
                          << " queued dialog answer(s) were never taken: an expected message did "
                             "not appear (or came with other buttons)";
        if (scripted)
            scripted->clear();
        // A test's permission ends with it, so the next one is strict again.
        unexpectedAllowed = false;
        if (after_)
            after_();
        // Comes last so that the printed result includes failures added above.
        printer_->OnTestEnd(t);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite &s) override { printer_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest &u) override
    {
        printer_->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest &u) override
    {
        printer_->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest &u, int i) override
    {
        printer_->OnTestIterationEnd(u, i);
    }
    void OnTestProgramEnd(const ::testing::UnitTest &u) override { printer_->OnTestProgramEnd(u); }

private:
    ::testing::TestEventListener *printer_;
    std::function<void()> before_, after_;
};

} // namespace

platform::dialogs::ScriptedDialogs &dialogs()
{
    // Dereferenced unchecked, so it is valid only between installation and removal.
    return *scripted;
}

void clearMessages()
{
    scripted->clear();
}

void expectUnexpected(bool on)
{
    unexpectedAllowed = on;
}

void installDialogCheck(std::function<void()> beforeCheck, std::function<void()> afterCheck)
{
    auto installed = std::make_unique<platform::dialogs::ScriptedDialogs>();
    scripted = installed.get();
    // The flag is read when a dialog appears, so expectUnexpected takes effect immediately, even
    // in mid-test.
    scripted->setUnexpectedHandler([](const platform::dialogs::DialogRecord &r) {
        if (!unexpectedAllowed)
            ADD_FAILURE() << "unexpected " << describe(r).toStdString() << " answered "
                          << r.answer.toStdString() << " by default";
    });
    platform::dialogs::setDialogs(std::move(installed));

    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener *printer = listeners.Release(listeners.default_result_printer());
    // Without a default printer, an empty listener stands in to keep forwarding valid.
    if (!printer)
        printer = new ::testing::EmptyTestEventListener;
    listeners.Append(new EndOfTestCheck(printer, std::move(beforeCheck), std::move(afterCheck)));
}

void removeDialogCheck()
{
    // The listener stays registered; its null checks on the pointer cover any later event.
    platform::dialogs::setDialogs(nullptr);
    scripted = nullptr;
}

} // namespace testsupport

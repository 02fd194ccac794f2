/*
 * Checks the dialog layer without a person at the screen. The style arithmetic and the filter
 * conversion are plain functions compared with tables. The box calls instead take answers that a
 * test queues beforehand through testsupport, and each call leaves a record that the test reads
 * back. Calls that find no fitting answer must raise a test failure, which gtest-spi catches so
 * that it can be asserted on. The last test starts a separate program, because a failing run with
 * its exit code and printed output can only be judged from outside.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProcess>

#include "platform/dialogs/Dialogs.h"
#include "tests/support/QtTestSupport.h"

using namespace ui;

TEST(Dialogs, StyleButtonsDefaultsAndEscape)
{
    struct Case {
        int style;
        std::vector<int> buttons;
        int def;
        int esc;
    };
    // A style is a sum of a button set, an icon, a default-button choice and a modality. For
    // vbYesNoCancel + vbDefaultButton2 the buttons are Yes, No, Cancel; the second, No, is the
    // default, and Escape gives Cancel. A set without Cancel still needs an Escape result: No for
    // Yes/No, Ignore for Abort/Retry/Ignore.
    const Case cases[] = {
        {platform::dialogs::vbOKOnly,
         {platform::dialogs::vbOK},
         platform::dialogs::vbOK,
         platform::dialogs::vbOK},
        {platform::dialogs::vbOKCancel + platform::dialogs::vbExclamation,
         {platform::dialogs::vbOK, platform::dialogs::vbCancel},
         platform::dialogs::vbOK,
         platform::dialogs::vbCancel},
        {platform::dialogs::vbAbortRetryIgnore + platform::dialogs::vbDefaultButton3,
         {platform::dialogs::vbAbort, platform::dialogs::vbRetry, platform::dialogs::vbIgnore},
         platform::dialogs::vbIgnore,
         platform::dialogs::vbIgnore},
        {platform::dialogs::vbYesNoCancel + platform::dialogs::vbDefaultButton2,
         {platform::dialogs::vbYes, platform::dialogs::vbNo, platform::dialogs::vbCancel},
         platform::dialogs::vbNo,
         platform::dialogs::vbCancel},
        {platform::dialogs::vbYesNo + platform::dialogs::vbQuestion +
             platform::dialogs::vbDefaultButton2,
         {platform::dialogs::vbYes, platform::dialogs::vbNo},
         platform::dialogs::vbNo,
         platform::dialogs::vbNo},
        {platform::dialogs::vbRetryCancel + platform::dialogs::vbCritical +
             platform::dialogs::vbSystemModal,
         {platform::dialogs::vbRetry, platform::dialogs::vbCancel},
         platform::dialogs::vbRetry,
         platform::dialogs::vbCancel},
        {platform::dialogs::vbOKOnly + platform::dialogs::vbDefaultButton3,
         {platform::dialogs::vbOK},
         platform::dialogs::vbOK,
         platform::dialogs::vbOK}, // no third button: the only one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(platform::dialogs::buttonsOf(c.style), c.buttons);
        EXPECT_EQ(platform::dialogs::defaultResult(c.style), c.def);
        EXPECT_EQ(platform::dialogs::cancelResult(c.style), c.esc);
    }
    // The icon and the button set must come out of the sum alone, with the other parts masked
    // away.
    EXPECT_EQ(platform::dialogs::iconOf(platform::dialogs::vbYesNo + platform::dialogs::vbQuestion +
                                        platform::dialogs::vbDefaultButton2),
              platform::dialogs::vbQuestion);
    EXPECT_EQ(platform::dialogs::buttonSet(platform::dialogs::vbRetryCancel +
                                           platform::dialogs::vbCritical +
                                           platform::dialogs::vbSystemModal),
              platform::dialogs::vbRetryCancel);
}

TEST(Dialogs, ScriptedAnswersInOrderAndRecordsEveryMessage)
{
    // Answers are taken in the order queued, so these four lines must match the four calls below
    // in both order and kind.
    testsupport::answerButton(platform::dialogs::vbNo);
    testsupport::answerText("1234");
    testsupport::answerCancel();
    testsupport::answerPath("/data/1.vxz");
    EXPECT_EQ(platform::dialogs::MsgBox("Delete the file?",
                                        platform::dialogs::vbYesNo + platform::dialogs::vbQuestion,
                                        "Delete"),
              platform::dialogs::vbNo);
    EXPECT_EQ(platform::dialogs::InputBoxMasked("Unlock code", "Unlock", "0000"), "1234");
    // Takes the queued cancel, which an input box returns as empty text.
    EXPECT_EQ(platform::dialogs::InputBox("Name"), "");
    EXPECT_EQ(platform::dialogs::OpenFileName("Open", "Events (*.vxz)|*.vxz"), "/data/1.vxz");

    const auto &m = testsupport::messages();
    // Asserted, not just expected: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].kind, platform::dialogs::DialogRecord::Kind::MsgBox);
    EXPECT_EQ(m[0].title, "Delete");
    EXPECT_EQ(m[0].text, "Delete the file?");
    EXPECT_EQ(m[0].style, platform::dialogs::vbYesNo + platform::dialogs::vbQuestion);
    // The record keeps a button answer as the decimal text of its number.
    EXPECT_EQ(m[0].answer, QString::number(platform::dialogs::vbNo));
    EXPECT_TRUE(m[1].masked);
    EXPECT_EQ(m[1].defaultText, "0000");
    EXPECT_EQ(m[2].title, "Quillon"); // no title: the program's name
    EXPECT_FALSE(m[2].masked);
    EXPECT_EQ(m[3].kind, platform::dialogs::DialogRecord::Kind::OpenFile);
    EXPECT_EQ(m[3].filter, "Events (*.vxz)|*.vxz");
    for (const auto &r : m)
        EXPECT_FALSE(r.unexpected);
}

TEST(Dialogs, UnexpectedMessageFailsTheTestAndGetsTheDefaultButton)
{
    int result = 0;
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text. The call must still return, here with the second button, No, so that the code under
    // test can go on.
    EXPECT_NONFATAL_FAILURE(
        result = platform::dialogs::MsgBox(
            "Overwrite?", platform::dialogs::vbYesNo + platform::dialogs::vbDefaultButton2, "Save"),
        "unexpected message box \"Save\": \"Overwrite?\"");
    EXPECT_EQ(result, platform::dialogs::vbNo);
    // Counted before the two calls further down, which are unexpected as well.
    ASSERT_EQ(testsupport::dialogs().unexpected().size(), 1u);
    QString text;
    EXPECT_NONFATAL_FAILURE(text = platform::dialogs::InputBox("Code?"), "unexpected input box");
    EXPECT_EQ(text, "");
    EXPECT_NONFATAL_FAILURE(platform::dialogs::BrowseFolder("Folder"), "unexpected folder chooser");
}

TEST(Dialogs, AnswerOfTheWrongKindIsNotTaken)
{
    // A Retry queued for a Yes/No box means the box came with other buttons
    // than the test expected: unexpected, and the answer stays queued.
    testsupport::answerButton(platform::dialogs::vbRetry);
    EXPECT_NONFATAL_FAILURE(platform::dialogs::MsgBox("Again?", platform::dialogs::vbYesNo),
                            "unexpected message box");
    EXPECT_EQ(testsupport::dialogs().pendingAnswers(), 1u);
    // The Retry is still queued, and an answer left over at the end fails a test, so the state is
    // cleared before the second half and again after it.
    testsupport::clearMessages();
    testsupport::answerText("x");
    // Queued text answers an input box, so a message box must not take it.
    EXPECT_NONFATAL_FAILURE(platform::dialogs::MsgBox("Hello"), "unexpected message box");
    testsupport::clearMessages();
}

TEST(Dialogs, VbFiltersBecomeQtFilters)
{
    struct Case {
        const char *vb;
        const char *qt;
    };
    // The input alternates label and patterns, split by bars. "Text|*.txt;*.csv" becomes "Text
    // (*.txt *.csv)": the semicolon turns into a space and the patterns go in brackets. A label
    // already ending in its pattern does not get it twice, and text without a bar passes
    // unchanged.
    const Case cases[] = {
        {"Event files (*.vxz)|*.vxz|All files (*.*)|*.*", "Event files (*.vxz);;All files (*.*)"},
        {"Text|*.txt;*.csv", "Text (*.txt *.csv)"},
        {"", ""},
        {"*.pdf", "*.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::dialogs::qtFilterOf(c.vb), c.qt) << c.vb;
}

// The test main itself: a test that leaves a message unanswered or an answer
// unused fails, and so does an unexpected popup or an unused popup choice; a
// window waiting modally on a message does not hang.
TEST(Dialogs, TestMainFailsLeftoverMessagesAndAnswers)
{
    struct Case {
        const char *test;
        bool passes;
        const char *says;
    };
    const Case cases[] = {
        {"SelfCheck.UnexpectedMessage", false, "unexpected message box"},
        {"SelfCheck.AnswerNeverTaken", false, "never taken"},
        {"SelfCheck.ModalWindowAsksUnexpectedly", false, "Connect now?"},
        {"SelfCheck.UnexpectedPopup", false, "unexpected popup popmnu"},
        {"SelfCheck.PopupChoiceNeverTaken", false, "popup choice(s) were never taken"},
        {"SelfCheck.Clean", true, "[  PASSED  ] 1 test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.test);
        QProcess p;
        // Both output streams are joined, so readAll below finds the expected words whichever one
        // they were written to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The failing program's kept folders go inside this case's, and with it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLON_TEST_SANDBOX"),
                   qEnvironmentVariable("QUILLON_TEST_SANDBOX") +
                       QStringLiteral("/selfcheck/process"));
        // This replaces the child's whole environment, so env starts as a copy of the current one;
        // it must be set before start.
        p.setProcessEnvironment(env);
        p.start(SELFCHECK_PROGRAM, {QStringLiteral("--gtest_filter=%1").arg(c.test)});
        // A child that hangs fails here after 60 seconds; one that cannot start fails too.
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        // A crash must not pass for the expected failure, so the exit has to be a normal one even
        // where the code is non-zero.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode() == 0, c.passes) << out.toStdString();
        // For the clean case the text also proves that the filter matched one test, since a run of
        // no tests exits with 0 too.
        EXPECT_TRUE(out.contains(c.says)) << out.toStdString();
        if (!c.passes) {
            // Ties the failure to the chosen test by name, not just to a non-zero exit.
            EXPECT_TRUE(out.contains("[  FAILED  ] " + QString(c.test))) << out.toStdString();
        }
    }
}

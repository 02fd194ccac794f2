#pragma once
// The scripted dialogs of every test program, logic and window tests alike.
//
// The test mains install platform::dialogs::ScriptedDialogs before the first test; any
// message (or other dialog) nobody queued an answer for fails the running
// test, and so, at the end of a test, does any queued answer that no dialog
// took. After each test every record is forgotten.

#include "platform/dialogs/Dialogs.h"

#include <functional>

namespace testsupport {

platform::dialogs::ScriptedDialogs &dialogs(); // the installed scripted dialogs
inline void answerButton(int result)
{
    dialogs().answerButton(result);
}
inline void answerText(const QString &text)
{
    dialogs().answerText(text);
}
inline void answerCancel()
{
    dialogs().answerCancel();
}
inline void answerPath(const QString &path)
{
    dialogs().answerPath(path);
}
inline const std::vector<platform::dialogs::DialogRecord> &messages()
{
    return dialogs().records();
}
void clearMessages();           // records and queued answers
void expectUnexpected(bool on); // a test of a failure path: unexpected messages do not fail

// For a test main: installs the scripted dialogs and the end-of-test check.
// `beforeCheck` runs at the end of each test while it is still the current
// one (a window test main unloads its windows there, so their messages are
// charged to the test); `afterCheck` runs once the check is done.
void installDialogCheck(std::function<void()> beforeCheck = {},
                        std::function<void()> afterCheck = {});
// For a test main's end: removes the scripted dialogs again.
void removeDialogCheck();

} // namespace testsupport

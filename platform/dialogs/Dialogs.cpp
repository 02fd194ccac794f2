/*
 * Offers message, input, file and folder dialogs as free functions that forward to one installed
 * implementation. setDialogs has to run first, because asking for a dialog with none installed
 * ends the program. The style helpers split a message box's style number into its buttons, icon
 * and default result. ScriptedDialogs uses them to answer from a queue instead of showing windows,
 * and it records each dialog so that a test can check what was asked.
 */
#include "platform/dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>

namespace platform::dialogs {

namespace {

std::unique_ptr<DialogsImpl> &installed()
{
    // Created on first use, so installing dialogs does not depend on the order in which static
    // objects are set up. The reference lets setDialogs replace the content.
    static std::unique_ptr<DialogsImpl> impl;
    return impl;
}

QString effectiveTitle(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

// Style parts ----------------------------------------------------------------

int buttonSet(int style)
{
    // The low three bits name the button set and the mask below takes the icon bits: 292 is 256 +
    // 32 + 4, giving button set 4 and icon 32.
    return style & 7;
}
int iconOf(int style)
{
    return style & 0x70;
}

// The order matters: defaultResult picks by position, and cancelResult may take the last entry.
std::vector<int> buttonsOf(int style)
{
    switch (buttonSet(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    // Unknown sets are treated as a plain OK box, so the list is never empty; back() and size() -
    // 1 in the functions below rely on that.
    default:
        return {vbOK};
    }
}

int defaultResult(int style)
{
    const std::vector<int> buttons = buttonsOf(style);
    size_t index = 0;
    // Tested first, so a style carrying both flags gets the third button.
    if (style & vbDefaultButton3)
        index = 2;
    else if (style & vbDefaultButton2)
        index = 1;
    // Limits the index to the buttons present: a third-button default on a Yes/No box gives min(2,
    // 1) = 1, which is vbNo.
    return buttons[std::min(index, buttons.size() - 1)];
}

int cancelResult(int style)
{
    const std::vector<int> buttons = buttonsOf(style);
    // A Cancel button wins wherever it stands. Failing that, a box with OK alone can only be
    // closed as OK.
    if (std::find(buttons.begin(), buttons.end(), vbCancel) != buttons.end())
        return vbCancel;
    if (buttons.size() == 1)
        return vbOK;
    // Yes/No and Abort/Retry/Ignore boxes cannot be closed without a choice;
    // Escape then means the last button (No, Ignore).
    return buttons.back();
}

// Front functions --------------------------------------------------------------

std::unique_ptr<DialogsImpl> setDialogs(std::unique_ptr<DialogsImpl> impl)
{
    // The previous implementation is handed back, so a caller can reinstall it later; ignoring the
    // result destroys it. Passing null leaves nothing installed.
    std::unique_ptr<DialogsImpl> old = std::move(installed());
    installed() = std::move(impl);
    return old;
}

bool hasDialogs()
{
    return installed() != nullptr;
}

DialogsImpl &dialogs()
{
    // qFatal does not return, so the dereference below has an object to work on.
    if (!installed())
        qFatal("A dialog was asked for but no dialogs are installed (a program's main installs "
               "ui::QtDialogs, a test main platform::dialogs::ScriptedDialogs)");
    return *installed();
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    // Checked here ahead of dialogs() so that the fatal message carries the title and prompt that
    // would otherwise be lost.
    if (!hasDialogs())
        qFatal("Message box with no dialogs installed: \"%s\": \"%s\"", qUtf8Printable(title),
               qUtf8Printable(prompt));
    return dialogs().msgBox(prompt, style, effectiveTitle(title));
}

// Cancel comes back as an empty string, so a caller cannot tell it from an empty entry.
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 const DialogPosition &position)
{
    return dialogs()
        .inputBox(prompt, effectiveTitle(title), defaultText, false, position)
        .value_or(QString());
}

QString InputBoxMasked(const QString &prompt, const QString &title, const QString &defaultText)
{
    return dialogs()
        .inputBox(prompt, effectiveTitle(title), defaultText, true, {})
        .value_or(QString());
}

QString OpenFileName(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName)
{
    return dialogs().openFile(effectiveTitle(title), filter, initialDir, fileName);
}

QString SaveFileName(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName)
{
    return dialogs().saveFile(effectiveTitle(title), filter, initialDir, fileName);
}

QString BrowseFolder(const QString &title, const QString &initialDir)
{
    return dialogs().folder(effectiveTitle(title), initialDir);
}

// Turns pairs of description and patterns into Qt's filter form: "Text
// (*.txt)|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)".
QString qtFilterOf(const QString &vbFilter)
{
    if (vbFilter.isEmpty())
        return QString();
    const QStringList parts = vbFilter.split('|');
    QStringList out;
    // Steps through whole pairs; a description at the end without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        // Qt separates the patterns inside the parentheses with spaces, not semicolons.
        const QString joined = patterns.join(' ');
        // Descriptions often already show their patterns: "Text (*.txt)".
        if (desc.endsWith(')') && desc.contains('('))
            desc = desc.left(desc.lastIndexOf('(')).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, joined);
    }
    // An odd count with no pair found means there was exactly one part, which is passed on
    // unchanged.
    if (parts.size() % 2 == 1 && out.isEmpty())
        out << parts[0]; // a bare pattern list
    return out.join(QStringLiteral(";;"));
}

// Scripted dialogs -------------------------------------------------------------

void ScriptedDialogs::answerButton(int result)
{
    // Answers are used in the order queued. The button is not checked here but when a message box
    // comes up, against the buttons it offers.
    queue_.push_back({Answer::Kind::Button, result, {}});
}
void ScriptedDialogs::answerText(const QString &text)
{
    queue_.push_back({Answer::Kind::Text, 0, text});
}
void ScriptedDialogs::answerCancel()
{
    // Fits input boxes and the file and folder choosers. A message box takes only button answers,
    // so cancelling one needs answerButton(vbCancel).
    queue_.push_back({Answer::Kind::Cancel, 0, {}});
}
void ScriptedDialogs::answerPath(const QString &path)
{
    queue_.push_back({Answer::Kind::Path, 0, path});
}

std::vector<DialogRecord> ScriptedDialogs::unexpected() const
{
    std::vector<DialogRecord> out;
    for (const DialogRecord &r : records_)
        if (r.unexpected)
            out.push_back(r);
    return out;
}

void ScriptedDialogs::clear()
{
    // Drops both unused answers and past records but keeps the unexpected handler installed.
    queue_.clear();
    records_.clear();
}

void ScriptedDialogs::setUnexpectedHandler(std::function<void(const DialogRecord &)> handler)
{
    onUnexpected_ = std::move(handler);
}

// Looks only at the front of the queue, so answers cannot be used out of order. fits is a plain
// function pointer, so the lambdas passed in cannot capture; what they need reaches them through
// rec.
std::optional<ScriptedDialogs::Answer>
ScriptedDialogs::take(bool (*fits)(const Answer &, const DialogRecord &), DialogRecord &rec)
{
    // A misfitting answer stays queued: the dialog that should have taken it
    // is missing, and the end-of-test check reports it.
    if (queue_.empty() || !fits(queue_.front(), rec))
        return std::nullopt;
    // Copied before pop_front, which destroys the front element.
    Answer a = queue_.front();
    queue_.pop_front();
    return a;
}

void ScriptedDialogs::recordUnexpected(DialogRecord &rec)
{
    rec.unexpected = true;
    records_.push_back(rec);
    // Called after the record is stored, so unexpected() already includes it. The reference points
    // into records_ and holds only until that list changes.
    if (onUnexpected_)
        onUnexpected_(records_.back());
}

int ScriptedDialogs::msgBox(const QString &prompt, int style, const QString &title)
{
    // The values are positional and must follow the member order of DialogRecord, here and in the
    // other dialogs below.
    DialogRecord rec{
        DialogRecord::Kind::MsgBox, title, prompt, style, {}, {}, false, false, {}, {}};
    auto fits = [](const Answer &a, const DialogRecord &r) {
        if (a.kind != Answer::Kind::Button)
            return false;
        // A button the box does not offer is a misfit: a queued vbYes is not taken by an OK/Cancel
        // box, which then counts as unexpected.
        const std::vector<int> offered = buttonsOf(r.style);
        return std::find(offered.begin(), offered.end(), a.button) != offered.end();
    };
    std::optional<Answer> a = take(fits, rec);
    // Without a fitting answer the box acts as if its default button was pressed, so the calling
    // code can go on.
    const int result = a ? a->button : defaultResult(style);
    // Has to be filled in before the record is copied into records_ below.
    rec.answer = QString::number(result);
    if (!a)
        recordUnexpected(rec);
    else
        records_.push_back(rec);
    return result;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText, bool masked,
                                                 const DialogPosition &position)
{
    DialogRecord rec{DialogRecord::Kind::InputBox,
                     title,
                     prompt,
                     0,
                     defaultText,
                     {},
                     masked,
                     false,
                     {},
                     position};
    auto fits = [](const Answer &a, const DialogRecord &) {
        return a.kind == Answer::Kind::Text || a.kind == Answer::Kind::Cancel;
    };
    std::optional<Answer> a = take(fits, rec);
    // Stays empty both for a queued cancel and for no fitting answer; only the record's unexpected
    // flag tells the two apart.
    std::optional<QString> result;
    if (a && a->kind == Answer::Kind::Text)
        result = a->text;
    rec.answer = result.value_or(QString());
    if (!a)
        recordUnexpected(rec);
    else
        records_.push_back(rec);
    return result;
}

// Common path of the open, save and folder dialogs. An empty result means a cancel or no fitting
// answer. rec is taken by value because the answer is added to it before it is stored.
QString ScriptedDialogs::chooser(DialogRecord rec)
{
    auto fits = [](const Answer &a, const DialogRecord &) {
        return a.kind == Answer::Kind::Path || a.kind == Answer::Kind::Cancel;
    };
    std::optional<Answer> a = take(fits, rec);
    const QString result = (a && a->kind == Answer::Kind::Path) ? a->text : QString();
    rec.answer = result;
    if (!a)
        recordUnexpected(rec);
    else
        records_.push_back(rec);
    return result;
}

QString ScriptedDialogs::openFile(const QString &title, const QString &filter,
                                  const QString &initialDir, const QString &fileName)
{
    // The record has one slot for the starting value, so a given file name takes the place of the
    // initial directory. With "a.txt" and "/tmp" only "a.txt" is recorded.
    return chooser({DialogRecord::Kind::OpenFile,
                    title,
                    {},
                    0,
                    fileName.isEmpty() ? initialDir : fileName,
                    filter,
                    false,
                    false,
                    {},
                    {}});
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &filter,
                                  const QString &initialDir, const QString &fileName)
{
    return chooser({DialogRecord::Kind::SaveFile,
                    title,
                    {},
                    0,
                    fileName.isEmpty() ? initialDir : fileName,
                    filter,
                    false,
                    false,
                    {},
                    {}});
}

QString ScriptedDialogs::folder(const QString &title, const QString &initialDir)
{
    // Folder dialogs have no file name or filter, so the initial directory goes straight into the
    // starting-value slot.
    return chooser(
        {DialogRecord::Kind::Folder, title, {}, 0, initialDir, {}, false, false, {}, {}});
}

} // namespace platform::dialogs

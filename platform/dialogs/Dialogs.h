#pragma once
// Dialogs: message boxes, input boxes and file and folder choosers.
//
// Every message of the programs goes through these functions, from windows
// and logic alike; nothing here needs a widget. They call the installed
// implementation: every program's main installs the on-screen one (ui::QtDialogs,
// platform/ui/QtDialogs.h), every test main ScriptedDialogs (records every
// message and answers from a queue). A dialog asked for while none is
// installed ends the program with a fatal error naming it: a message is
// never dropped unseen.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::dialogs {

// Button sets.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Modality.
inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Style parts.
int buttonSet(int style);              // style & 7
int iconOf(int style);                 // style & 0x70
std::vector<int> buttonsOf(int style); // results offered, in screen order
int defaultResult(int style);          // result of the default button (Enter)
int cancelResult(int style);           // result of Escape / closing the box

// Shows a message; returns the result code of the button pressed.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

// Where an input box is placed, in twips from the screen's left and top
// edges; a coordinate left unset keeps the window system's placement.
struct DialogPosition {
    std::optional<double> left;
    std::optional<double> top;
};

// Asks for a text; "" when cancelled. InputBoxMasked hides the typed text.
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString(), const DialogPosition &position = {});
QString InputBoxMasked(const QString &prompt, const QString &title = QString(),
                       const QString &defaultText = QString());

// Filters are written "Event files (*.vxz)|*.vxz|All files (*.*)|*.*" (pairs of
// description and patterns, separated by |; several patterns by ;).
// Patterns match without regard to letter case. "" when cancelled.
QString OpenFileName(const QString &title, const QString &filter,
                     const QString &initialDir = QString(), const QString &fileName = QString());
QString SaveFileName(const QString &title, const QString &filter,
                     const QString &initialDir = QString(), const QString &fileName = QString());
QString BrowseFolder(const QString &title, const QString &initialDir = QString());

// Converts a "desc|pattern|desc|pattern" filter to Qt's "desc (patterns);;..." form.
QString qtFilterOf(const QString &vbFilter);

// One dialog as it was asked for.
struct DialogRecord {
    enum class Kind { MsgBox, InputBox, OpenFile, SaveFile, Folder };
    Kind kind = Kind::MsgBox;
    QString title;           // caption as shown (the program name when none was given)
    QString text;            // prompt
    int style = 0;           // MsgBox style
    QString defaultText;     // InputBox default, file name or initial folder
    QString filter;          // file filter as given
    bool masked = false;     // masked InputBox
    bool unexpected = false; // no fitting answer was queued
    QString answer;          // what was answered: result number or text
    DialogPosition position; // InputBox position as asked for
};

// The implementation interface.
class DialogsImpl {
public:
    virtual ~DialogsImpl() = default;
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText, bool masked,
                                            const DialogPosition &position) = 0;
    virtual QString openFile(const QString &title, const QString &filter, const QString &initialDir,
                             const QString &fileName) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &initialDir,
                             const QString &fileName) = 0;
    virtual QString folder(const QString &title, const QString &initialDir) = 0;
};

// Installs an implementation (null = none); returns the previous one.
std::unique_ptr<DialogsImpl> setDialogs(std::unique_ptr<DialogsImpl> impl);
bool hasDialogs();      // an implementation is installed
DialogsImpl &dialogs(); // the installed implementation; fatal error when none is

// For tests: records every dialog and answers from a queue. A dialog with no
// fitting answer queued (none left, wrong kind, or a button the box does not
// offer) is recorded as unexpected, answered by default (the default button,
// "" for texts and files) and reported to the unexpected handler.
class ScriptedDialogs : public DialogsImpl {
public:
    struct Answer {
        enum class Kind { Button, Text, Cancel, Path };
        Kind kind;
        int button = 0;
        QString text;
    };

    void answerButton(int result);        // next MsgBox answers this result
    void answerText(const QString &text); // next InputBox answers this text
    void answerCancel();                  // next InputBox or chooser is cancelled
    void answerPath(const QString &path); // next file or folder chooser picks this

    const std::vector<DialogRecord> &records() const { return records_; }
    std::vector<DialogRecord> unexpected() const;
    size_t pendingAnswers() const { return queue_.size(); }
    void clear(); // forgets records and queued answers

    // Called for every unexpected dialog (the test main fails the running test).
    void setUnexpectedHandler(std::function<void(const DialogRecord &)> handler);

    int msgBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool masked,
                                    const DialogPosition &position) override;
    QString openFile(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName) override;
    QString saveFile(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName) override;
    QString folder(const QString &title, const QString &initialDir) override;

private:
    std::optional<Answer> take(bool (*fits)(const Answer &, const DialogRecord &),
                               DialogRecord &rec);
    QString chooser(DialogRecord rec);
    void recordUnexpected(DialogRecord &rec);

    std::deque<Answer> queue_;
    std::vector<DialogRecord> records_;
    std::function<void(const DialogRecord &)> onUnexpected_;
};

} // namespace platform::dialogs

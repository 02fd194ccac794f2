#pragma once
// PrinterSetup: the printer choice of the program and the set-up dialog the
// browsers' "Setup Printer" commands open.
//
// The choice is the system's default printer, a printer by name, or "Print to
// File" with a folder (each job becomes Print-NNN.pdf there, PrinterSink.h).
// It is kept in the settings store of the running program (its application
// name: "Quillon"), section "Printer", keys "Destination" ("Default",
// "Printer" or "File"), "Name" and "Folder", so it survives a restart.
//
// The dialog is QPrintDialog. Its "Print to File (PDF)" destination stands
// for the file choice: the folder of the file named there is kept, the name
// itself is not. Tests install a ScriptedSetupDialog, so no real dialog opens.

#include <QString>

#include <deque>
#include <memory>
#include <optional>

class QWidget;

namespace print {

struct PrinterChoice {
    enum class Kind { SystemDefault, Named, File };
    Kind kind = Kind::SystemDefault;
    QString printer; // Named: the system's name of the printer
    QString folder;  // File: where the jobs are written
    bool operator==(const PrinterChoice &) const = default;

    static PrinterChoice systemDefault() { return {}; }
    static PrinterChoice named(const QString &name) { return {Kind::Named, name, {}}; }
    static PrinterChoice file(const QString &folder) { return {Kind::File, {}, folder}; }
};

// What the set-up dialog answers: the new choice, or nothing when cancelled.
class SetupDialog {
public:
    virtual ~SetupDialog() = default;
    virtual std::optional<PrinterChoice> ask(const PrinterChoice &current, QWidget *parent) = 0;
};

// For tests: answers from a queue. A dialog asked with nothing queued is
// cancelled and counted as unexpected.
class ScriptedSetupDialog : public SetupDialog {
public:
    void answer(const PrinterChoice &choice) { queue_.push_back({false, choice}); }
    void answerCancel() { queue_.push_back({true, {}}); }
    int asked() const { return asked_; }
    int unexpected() const { return unexpected_; }
    const PrinterChoice &lastShown() const
    {
        return lastShown_;
    } // the choice the dialog opened with
    size_t pendingAnswers() const { return queue_.size(); }

    std::optional<PrinterChoice> ask(const PrinterChoice &current, QWidget *parent) override;

private:
    struct Answer {
        bool cancel;
        PrinterChoice choice;
    };
    std::deque<Answer> queue_;
    int asked_ = 0;
    int unexpected_ = 0;
    PrinterChoice lastShown_;
};

class PrinterSetup {
public:
    static PrinterChoice choice(); // as stored (the default printer when none is)
    static bool setChoice(const PrinterChoice &choice); // false when the store cannot be written

    // Whether a job can go out now: a file choice always can, a named printer
    // when the system knows it, otherwise when there is a default printer.
    static bool canPrint(const PrinterChoice &choice);

    // Shows the set-up dialog with the current choice; an accepted dialog
    // stores its choice. True when the user accepted.
    static bool showDialog(QWidget *parent = nullptr);

    // Installs the dialog (null: QPrintDialog again); returns the previous one.
    static std::unique_ptr<SetupDialog> setDialog(std::unique_ptr<SetupDialog> dialog);
};

} // namespace print

/*
 * Keeps the program's printer choice in the settings store and lets the user change it through a
 * replaceable dialog. choice and setChoice translate between the stored strings and a
 * PrinterChoice. showDialog hands the stored choice to the installed dialog, by default a wrapper
 * of QPrintDialog, and stores the answer unless it was cancelled. The installed dialog is one
 * static object for the whole program, so a replacement stays until it is replaced in turn.
 */
#include "platform/print/ui/PrinterSetup.h"

#include "platform/print/ui/PrinterSink.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

constexpr const char *Section = "Printer";
constexpr const char *DestinationKey = "Destination";
constexpr const char *NameKey = "Name";
constexpr const char *FolderKey = "Folder";
constexpr const char *DefaultValue = "Default";
constexpr const char *PrinterValue = "Printer";
constexpr const char *FileValue = "File";

QString store()
{
    return QCoreApplication::applicationName();
}

QString read(const char *key)
{
    return platform::settings::GetSetting(store(), Section, key);
}

bool write(const char *key, const QString &value)
{
    return platform::settings::SaveSetting(store(), Section, key, value);
}

// QPrintDialog over a printer set up as the current choice.
class QtSetupDialog : public SetupDialog {
public:
    std::optional<PrinterChoice> ask(const PrinterChoice &current, QWidget *parent) override
    {
        QPrinter printer;
        if (current.kind == PrinterChoice::Kind::Named)
            printer.setPrinterName(current.printer);
        if (current.kind == PrinterChoice::Kind::File) {
            // The dialog opens on the file destination with the next job's name filled in; the
            // name is a proposal and reserves nothing.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(
                QDir(current.folder).filePath(nextPrintFileName(current.folder)));
        }
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return chosen(printer, current);
    }

private:
    static PrinterChoice chosen(const QPrinter &printer, const PrinterChoice &current)
    {
        // Tested before the printer's name, so PDF output to a file counts as the file choice
        // whatever name the printer carries.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return PrinterChoice::file(QFileInfo(printer.outputFileName()).absolutePath());
        const QString name = printer.printerName();
        // Accepting an unchanged default keeps following the system's default, even if that
        // changes later. Coming from a named or file choice, picking the same printer stores its
        // name.
        const bool keptDefault = current.kind == PrinterChoice::Kind::SystemDefault &&
                                 name == QPrinterInfo::defaultPrinterName();
        if (name.isEmpty() || keptDefault)
            return PrinterChoice::systemDefault();
        return PrinterChoice::named(name);
    }
};

std::unique_ptr<SetupDialog> &installed()
{
    static std::unique_ptr<SetupDialog> dialog;
    return dialog;
}

} // namespace

std::optional<PrinterChoice> ScriptedSetupDialog::ask(const PrinterChoice &current, QWidget *)
{
    // Counted and remembered before the queue is looked at, so cancelled and unexpected calls show
    // up in asked and lastShown too.
    ++asked_;
    lastShown_ = current;
    if (queue_.empty()) {
        ++unexpected_;
        return std::nullopt;
    }
    // Copied, because pop_front destroys the element.
    const Answer answer = queue_.front();
    queue_.pop_front();
    if (answer.cancel)
        return std::nullopt;
    return answer.choice;
}

PrinterChoice PrinterSetup::choice()
{
    const QString destination = read(DestinationKey);
    // An empty folder is passed on as it is; printToFile refuses it when a job is sent.
    if (destination.compare(QLatin1String(FileValue), Qt::CaseInsensitive) == 0)
        return PrinterChoice::file(read(FolderKey));
    // A printer destination without a stored name falls through to the system default.
    if (destination.compare(QLatin1String(PrinterValue), Qt::CaseInsensitive) == 0 &&
        !read(NameKey).isEmpty())
        return PrinterChoice::named(read(NameKey));
    return PrinterChoice::systemDefault();
}

bool PrinterSetup::setChoice(const PrinterChoice &choice)
{
    // The destination is written last: if the name or the folder fails, the && chain stops before
    // it and the result is false.
    const char *destination = choice.kind == PrinterChoice::Kind::File    ? FileValue
                              : choice.kind == PrinterChoice::Kind::Named ? PrinterValue
                                                                          : DefaultValue;
    // Every key is written, so a later read never mixes two choices.
    return write(NameKey, choice.printer) && write(FolderKey, choice.folder) &&
           write(DestinationKey, QLatin1String(destination));
}

bool PrinterSetup::canPrint(const PrinterChoice &choice)
{
    if (choice.kind == PrinterChoice::Kind::File)
        return true;
    // A named printer the system no longer knows falls through to the default one, the same
    // substitute printOnPrinter takes.
    if (choice.kind == PrinterChoice::Kind::Named &&
        !QPrinterInfo::printerInfo(choice.printer).isNull())
        return true;
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool PrinterSetup::showDialog(QWidget *parent)
{
    // Made on first need, so a dialog installed beforehand is used and no Qt one is created.
    if (!installed())
        installed() = std::make_unique<QtSetupDialog>();
    const std::optional<PrinterChoice> answer = installed()->ask(choice(), parent);
    if (!answer)
        return false;
    setChoice(*answer);
    return true;
}

std::unique_ptr<SetupDialog> PrinterSetup::setDialog(std::unique_ptr<SetupDialog> dialog)
{
    // After the swap the parameter holds the previous dialog, null if there was none, and the
    // caller becomes its owner.
    std::swap(installed(), dialog);
    return dialog;
}

} // namespace print

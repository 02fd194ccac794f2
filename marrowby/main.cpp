// The background service Marrowby: one window, BackFace. Its own settings live in the
// store's application "Marrowby". Started with --setup it opens the mail account
// window at once, as BackFace's Setup button does.
#include "marrowby/Globals.h"
#include "marrowby/ServiceLog.h"
#include "marrowby/ui/BackFace.h"
#include "platform/app/NumericLocale.h"
#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowLook.h"
#include "texts/Texts.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    texts::useTableLanguageForToolkit(); // the message boxes' buttons in the texts' language
    QApplication::setApplicationName(marrowby::SettingsApp);
    ui::installWindowLook(app);
    // One running copy: a second start shows nothing, says why in the log and ends.
    platform::fs::Paths::makeWorkFolder();
    platform::app::SingleInstance instance(QStringLiteral("marrowby"));
    if (!instance.tryLock()) {
        marrowby::serviceLog(instance.refusal(QStringLiteral("Marrowby")));
        return instance.refusalExitCode();
    }
    platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());
    Forms::BackFace().Show();
    if (QApplication::arguments().contains(QStringLiteral("--setup")))
        Forms::BackFace().cmdEmail_Click();
    const int rc = app.exec();
    ui::Forms::unloadAll();
    return rc;
}

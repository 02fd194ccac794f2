/*
 * Shows a small window with one button for backup and one for restore. Each handler asks first,
 * runs the copy on Yes, reports a failure and then unloads the window. The copying itself is done
 * by the functions of DatabaseBackup, which hand back an outcome instead of showing messages.
 */
#include "quillon/startup/KRPBackups.h"

#include "chart/StandardsDb.h"
#include "quillon/startup/DatabaseBackup.h"
#include "texts/Texts.h"

#include "platform/dialogs/Dialogs.h"

#include <QHBoxLayout>
#include <QStyle>

using texts::LoadResString;

void KRPBackups::buildControls()
{
    auto *layout = new QHBoxLayout(this);
    Picture1 = ui::makeControl<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    Command1 = ui::makeControl<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command2 = ui::makeControl<QPushButton>(this, QStringLiteral("Command2"));
    Command2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    for (QPushButton *b : {Command1.data(), Command2.data()})
        b->setIconSize(QSize(32, 32));
    layout->addWidget(Picture1);
    layout->addWidget(Command1);
    layout->addWidget(Command2);
    // The form is passed as the context object, so Qt drops the connection when the form is
    // destroyed and the captured this is not used afterwards.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void KRPBackups::Form_Load()
{
    setCaption(LoadResString(1240));
    // The buttons carry icons without text, so these tooltips are their only wording.
    // buildControls must have run before, as it creates the buttons.
    Command1->setToolTip(LoadResString(1241));
    Command2->setToolTip(LoadResString(1242));
}

namespace {

// A failed copy names its file; both targets are then as they were.
void reportFailure(const startup::BackupOutcome &outcome)
{
    // Both values go into one arg call, which replaces the markers in a single pass; a "%1" inside
    // a file name would not be filled in again.
    platform::dialogs::MsgBox(
        QStringLiteral("%1: %2\n\nNothing was changed.").arg(outcome.failedFile, outcome.reason),
        platform::dialogs::vbCritical, LoadResString(1263));
}

} // namespace

void KRPBackups::Command1_Click()
{
    if (platform::dialogs::MsgBox(LoadResString(1435), platform::dialogs::vbYesNo,
                                  LoadResString(1224)) == platform::dialogs::vbYes) {
        // The backup refuses to start when either source file is missing, so this has to come
        // before backupDatabases.
        chart::ensureStandardsDb(); // a standards database not used yet is made first
        const startup::BackupOutcome outcome = startup::backupDatabases();
        if (!outcome.ok)
            reportFailure(outcome);
    }
    Unload();
}

void KRPBackups::Command2_Click()
{
    if (platform::dialogs::MsgBox(LoadResString(1436), platform::dialogs::vbYesNo,
                                  LoadResString(1224)) == platform::dialogs::vbYes) {
        // No database is created first here: the files that must exist are the two ".sav" copies,
        // and a database that is missing is simply put in place.
        const startup::BackupOutcome outcome = startup::restoreDatabases();
        if (!outcome.ok)
            reportFailure(outcome);
    }
    // Reached after No as well as after a finished or failed copy; a failure message has been
    // answered by then.
    Unload();
}

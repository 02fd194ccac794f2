// KRPMultiUse: file maintenance (Frame1). The marked event files named in
// Text1(0) are copied or moved from the source side's folder to the
// destination side's (FileMaintenance.h decides what happens to each), or a
// folder is created on the destination side.
#include "quillon/printing/KRPMultiUse.h"

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/comms/ui/DestinationPicker.h"
#include "quillon/printing/FileMaintenance.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/FolderLists.h"
#include "texts/Texts.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

using texts::LoadResString;

namespace {
// MoveText is also the caption ChangeLanguage gives the move button; the move question is that
// caption with a question mark added.
constexpr int CopyQuestion = 1472, MoveText = 1470, ConfirmTitle = 1224, ErrorTitle = 1263,
              SuccessTitle = 1347;
constexpr int FolderPrompt = 1341, CreateText = 1342, InvalidRequest = 1340;
const QString ErrorSeparator = QStringLiteral(" : ");
} // namespace

QGroupBox *KRPMultiUse::buildFileFrame()
{
    auto *frame = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    auto *layout = new QVBoxLayout(frame);
    auto *sides = new QGridLayout;
    const int captions[] = {1618, 1619};
    // Side 0 is the source and side 1 the destination. The lists use the side as their index, but
    // the captions sit one higher, so Text2[0] stays null and must not be used.
    for (int side = 0; side < 2; ++side) {
        const auto s = std::size_t(side);
        Text2[s + 1] = ui::makeControl<QLineEdit>(frame, QStringLiteral("Text2"));
        Text2[s + 1]->setProperty("Index", side + 1);
        Text2[s + 1]->setText(LoadResString(captions[side]));
        Text2[s + 1]->setReadOnly(true);
        // These line edits serve as captions: read-only, and without focus so that the Tab key
        // passes over them.
        Text2[s + 1]->setFocusPolicy(Qt::NoFocus);
        lstdrives[s] = ui::makeControl<ui::DriveListBox>(frame, QStringLiteral("lstdrives"));
        lstdrives[s]->setProperty("Index", side);
        lstdrives[s]->setToolTip(browse::drivesToolTip());
        lstfolders[s] = ui::makeControl<ui::FolderListBox>(frame, QStringLiteral("lstfolders"));
        lstfolders[s]->setProperty("Index", side);
        lstfolders[s]->setToolTip(browse::foldersToolTip());
        sides->addWidget(Text2[s + 1], 0, side);
        sides->addWidget(lstdrives[s], 1, side);
        sides->addWidget(lstfolders[s], 2, side);
        connect(lstdrives[s], &ui::DriveListBox::Change, this,
                [this, side] { lstdrives_Change(side); });
        connect(lstfolders[s], &ui::FolderListBox::Change, this,
                [this, side] { lstfolders_Change(side); });
        connect(lstfolders[s], &QListWidget::itemClicked, this,
                [this, side](QListWidgetItem *item) {
                    // The folder comes from the item's user data, not from the text it displays.
                    lstfolders_Click(side, item->data(Qt::UserRole).toString());
                });
    }
    sides->setRowStretch(2, 1);
    layout->addLayout(sides, 3);
    Text1[0] = ui::makeControl<QPlainTextEdit>(frame, QStringLiteral("Text1"));
    Text1[0]->setProperty("Index", 0);
    // The user cannot edit the list of names. Filling it still works, because
    // listForFileMaintenance writes through a cursor on the document.
    Text1[0]->setEnabled(false);
    layout->addWidget(Text1[0], 1);
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The buttons get no caption here; ChangeLanguage sets them by index: 0 copy, 1 move, 2
        // create a folder.
        Command1[std::size_t(i)] = ui::makeControl<QPushButton>(frame, QStringLiteral("Command1"));
        Command1[std::size_t(i)]->setProperty("Index", i);
        buttons->addWidget(Command1[std::size_t(i)]);
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { Command1_Click(i); });
    }
    layout->addLayout(buttons);
    return frame;
}

void KRPMultiUse::listForFileMaintenance(const QStringList &names)
{
    // Must come first: a window shown in another mode unloads here, and text inserted earlier
    // would go with it.
    showInMode(QStringLiteral("FileMaint"), ui::vbModeless);
    QString lines;
    for (const QString &name : names)
        lines += name + QStringLiteral("\r\n");
    // Names are added after those already listed, so calling with "a" and then "b" leaves both.
    // The cursor turns each CR LF into one line break, and toPlainText later gives it back as a
    // single LF.
    QTextCursor end(Text1[0]->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
}

// The source side starts at the VX300 browser's folder, the destination side
// at the current folder as the window opens.
void KRPMultiUse::startFileLists()
{
    const QString current = QDir::currentPath();
    lstfolders[1]->setPath(current);
    comms::followFolder(*lstfolders[1], *lstdrives[1]);
    auto *browser = ui::formIfLoaded<KRPPresentVX300>();
    // The browser's folder is used if the browser is loaded and the list accepts the path;
    // otherwise the current folder is tried. If that is refused too, the source list stays as it
    // is.
    if (browser && lstfolders[0]->setPath(browser->lstfolders->Path()))
        lstfolders_Change(0);
    else if (lstfolders[0]->setPath(current))
        lstfolders_Change(0);
}

void KRPMultiUse::lstdrives_Change(int index)
{
    // The follow-up runs only when the drive change reports success.
    if (comms::changeDrive(*lstdrives[std::size_t(index)], *lstfolders[std::size_t(index)],
                           ErrorSeparator))
        lstfolders_Change(index);
}

void KRPMultiUse::lstfolders_Change(int index)
{
    comms::followFolder(*lstfolders[std::size_t(index)], *lstdrives[std::size_t(index)]);
}

// A single click opens the folder.
void KRPMultiUse::lstfolders_Click(int index, const QString &folder)
{
    // A click on the folder already open does nothing, and neither does one on a folder the list
    // refuses.
    if (folder != lstfolders[std::size_t(index)]->Path() &&
        lstfolders[std::size_t(index)]->setPath(folder))
        lstfolders_Change(index);
}

// ---- The buttons -------------------------------------------------------------

void KRPMultiUse::Command1_Click(int index)
{
    // Creating a folder does not end the window's work: after success, an empty name or a "No" it
    // stays open. Only a failure goes through finishFileJob and closes it.
    if (index == 2) {
        const QString name = platform::dialogs::InputBox(LoadResString(FolderPrompt));
        if (name.isEmpty())
            return;
        // This path is only shown in the question; makeFolderIn works from the folder and the name
        // itself.
        const QString path = printing::pathInFolder(lstfolders[1]->Path(), name);
        if (platform::dialogs::MsgBox(LoadResString(CreateText) + QLatin1Char(' ') + path +
                                          QLatin1Char('?'),
                                      platform::dialogs::vbYesNo,
                                      LoadResString(ConfirmTitle)) != platform::dialogs::vbYes)
            return;
        const QString made = printing::makeFolderIn(lstfolders[1]->Path(), name);
        // An empty result means no folder was made. The new folder is also opened on the
        // destination side, so a copy or move that follows goes into it.
        if (made.isEmpty() || !lstfolders[1]->setPath(made)) {
            finishFileJob(LoadResString(InvalidRequest) + QStringLiteral("\r\n"));
            return;
        }
        lstfolders_Change(1);
        return;
    }
    const printing::FileJob job = index == 0 ? printing::FileJob::Copy : printing::FileJob::Move;
    const QString question = job == printing::FileJob::Copy
                                 ? LoadResString(CopyQuestion)
                                 : LoadResString(MoveText) + QLatin1Char('?');
    // Stays empty when the user answers "No"; finishFileJob then shows no message but still closes
    // the window.
    QString failures;
    if (platform::dialogs::MsgBox(question, platform::dialogs::vbYesNo,
                                  LoadResString(ConfirmTitle)) == platform::dialogs::vbYes) {
        const QStringList names = printing::namesOfList(Text1[0]->toPlainText());
        // Both folders are read at this moment, after the question, so the job uses what the lists
        // show now.
        const auto failed =
            printing::runFileJob(job, names, lstfolders[0]->Path(), lstfolders[1]->Path());
        failures = printing::failureList(failed);
        // Success is reported only if every name went through and there was at least one. With
        // three names and one failure only the error message appears; with an empty list the
        // window closes without a message.
        if (failed.empty() && !names.isEmpty())
            platform::dialogs::MsgBox(
                printing::fileJobDone(job, names.size(), lstfolders[1]->Path()),
                platform::dialogs::vbOKOnly, LoadResString(SuccessTitle));
    }
    finishFileJob(failures);
}

// The failures, if any, in one message; then the window closes.
void KRPMultiUse::finishFileJob(const QString &failures)
{
    if (!failures.isEmpty())
        platform::dialogs::MsgBox(failures, platform::dialogs::vbOKOnly, LoadResString(ErrorTitle));
    // Unloading comes after the job and its message. It leads through Form_Unload to
    // closeFileMaintenance, so the browser is refreshed even when some files failed.
    Unload();
}

// The VX300 browser lists its folder again, so moved files leave its grid.
void KRPMultiUse::closeFileMaintenance()
{
    // Emptied whether or not the browser is loaded; only the refresh below depends on it.
    common::Receive_Buffer.clear();
    auto *browser = ui::formIfLoaded<KRPPresentVX300>();
    // The browser may be closed, which gives null, or another instrument type may be set; in both
    // cases there is nothing to list again.
    if (browser && common::Settings_Cache.VXType == QLatin1String("VX300")) {
        browser->lstfiles->Refresh();
        browser->lstfolders_Change();
    }
}

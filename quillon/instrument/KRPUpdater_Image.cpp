// KRPUpdater: a click on a file picks it as the firmware image. It is read
// once and checked whole; only an accepted image offers the connection
// choice, and the transfer sends exactly the bytes checked here.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/instrument/UpdaterStates.h"

#include "common/LinkBuffers.h"

using common::Abort_Flag;
using Outcome = instrument::ImageCheck::Outcome;

// Turns a click in the file list into a checked image: the path is classified, the file is read
// with a callback that reports progress and lets the abort button stop it, and showImageCheck
// turns the outcome into a window state. image_ is emptied first, so an earlier image does not
// stay accepted while a new one is read. Abort_Flag must be "No" before the reading starts,
// because the callback gives up on any other text.
void KRPUpdater::lstfiles_Click()
{
    const QString path = selectedFile();
    if (path.isEmpty())
        return;
    image_ = {};
    const instrument::ImageKind kind = instrument::classifyImage(path);
    if (kind != instrument::ImageKind::None) {
        VFUAbort->setEnabled(true);
        Abort_Flag = QStringLiteral("No");
        RecordNumber->setText(QStringLiteral("0"));
        RECType->clear();
        Display_Functions(QStringLiteral("CheckIntegrity"));
    }
    const auto progress = [this](double share) {
        ui::DoEvents();
        if (Abort_Flag != QLatin1String("No"))
            return false;
        UpdateStatus(*picProgress, static_cast<float>(share));
        return true;
    };
    if (kind == instrument::ImageKind::Binary)
        UpdateStatus(*picProgress, 0);
    showImageCheck(instrument::checkImageFile(path, progress));
    if (kind == instrument::ImageKind::Binary)
        common::Receive_Buffer.clear();
    stopTimeout();
}

void KRPUpdater::showImageCheck(const instrument::ImageCheck &check)
{
    // Kept whatever the outcome: acceptedType asks image_ itself, so a refused image's type may
    // stand in RECType without counting as accepted.
    image_ = check;
    RECType->setText(check.type);
    if (check.kind == instrument::ImageKind::SRecord)
        RecordNumber->setText(QString::number(check.recordNumber));
    switch (check.outcome) {
    case Outcome::Accepted:
        Display_Functions(QStringLiteral("FirmConf"));
        return;
    case Outcome::Aborted:
        return; // the abort button set the window's state
    case Outcome::InvalidHex:
        Abort_Flag = QStringLiteral("Yes");
        // The state is set once for each bad character counted: three of them set it three times,
        // none leaves it unset.
        for (int i = 0; i < check.nonHexCharacters; ++i)
            Display_Functions(QStringLiteral("InvalidHexFile"));
        return;
    case Outcome::InvalidCrc:
        Abort_Flag = QStringLiteral("Yes");
        for (int i = 0; i < check.nonHexCharacters; ++i)
            Display_Functions(QStringLiteral("InvalidHexFile"));
        Display_Functions(QStringLiteral("InvalidCRCFile"));
        return;
    case Outcome::Invalid:
        Abort_Flag = QStringLiteral("Yes");
        if (check.kind == instrument::ImageKind::None)
            RECType->clear();
        Display_Functions(QString::fromLatin1(instrument::InvalidImageKey));
        return;
    }
}

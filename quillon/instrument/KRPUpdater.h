#pragma once
// KRPUpdater: the firmware updater window. The user picks an image in the
// drive, folder and file lists; it is read once and checked whole at once
// (FirmwareImage), and only an accepted image offers the connection choice.
// One status line, three indicators, two frames and the abort button show
// where an update stands; every state is set through Display_Functions from
// the table of UpdaterStates.
//
// The window's code is split by concern:
//   KRPUpdater.cpp         controls, opening and closing, lists, abort, options, progress, wait
//   KRPUpdater_Image.cpp   the click on a file: the image check
//   KRPUpdater_States.cpp  Display_Functions
//   KRPUpdater_Start.cpp   the roads into the instrument's upload mode
//   KRPUpdater_Transfer.cpp  the transfer, the end report and the time-out

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/FirmwareImage.h"
#include "quillon/instrument/FirmwareUpload.h"
#include "quillon/instrument/UpdaterStates.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/VbTimer.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

class KRPUpdater : public ui::Form {
    Q_OBJECT
public:
    KRPUpdater() : Form(QStringLiteral("KRPUpdater")) {}

    static constexpr int EndOfUploadText = 1387; // the title of the upload's failures

    // Controls ---------------------------------------------------------------
    QPointer<QGroupBox> FrameFirmware;
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;
    QPointer<ui::FileListBox> lstfiles;
    QPointer<QGroupBox> FrameComms;
    QPointer<QRadioButton> OptLocal, OptRemote, optOff, optRun, optDial;
    QPointer<QPushButton> VFUAbort;
    QPointer<QLineEdit> txtStatus, txtFirmware, txtGraph, txtConnected;
    QPointer<ui::PictureBox> picProgress;
    QPointer<QLineEdit> RECType, RecordNumber; // hidden: image type, record counter
    QPointer<QLineEdit> text5; // hidden link status box: its colour is the link's state
    QPointer<QLineEdit> Text1; // title line
    QPointer<ui::PictureBox> Image1;

    // Public operations ---------------------------------------------------------
    // Sets the window's state by its key (case-sensitive); an unknown key is
    // reported as "Did not specify: " and the key.
    void Display_Functions(const QString &key);
    // The progress box: the percentage centred, the bar over the share done.
    void UpdateStatus(ui::PictureBox &box, float fraction);
    // The progress box was cleared: the next UpdateStatus draws.
    void forgetProgress();
    // Waits `seconds` on the platform clock, handling window events; a wait
    // across midnight takes off the part before it.
    void DelayTimer(double &seconds);
    // Asks the unlocked instrument for its upload mode: "DAI00000" CR LF at
    // most once a second until its answer contains "file...", then sends
    // the image. An abort, a time-out or a carrier lost before the answer
    // closes the port and shows "FirmConf"; with the port closed nothing is
    // sent and Abort_Flag is "Yes".
    void InstructULVX300();
    // The same for a VX400: "DAI0000" CR LF, then its menu, then Found_VX400.
    void InstructULVX400();
    // The roads of a switched-off instrument: catch the VX300's boot loader
    // on a port, or the VX400's banner.
    void BeginVX300();
    void BeginVX400();
    // The VX400 boot loader's menu answered: select the upload and send.
    void Found_VX400();
    // The transfers and their end reports.
    void Send_VX300_File();
    void Send_VX400_File();

    // The whole-image CRC test of the binary image read last.
    bool Compare_CRC_BIN() const { return instrument::Compare_CRC_BIN(image_.bytes); }
    bool Compare_CRC_BIN2() const { return instrument::Compare_CRC_BIN2(image_.bytes); }

    // The image as checked: what the transfer sends.
    const instrument::ImageCheck &checkedImage() const { return image_; }

    // Handlers ---------------------------------------------------------------------
    void lstdrives_Change();
    void lstfolders_Change();
    void lstfiles_Click();
    void VFUAbort_Click();
    void OptLocal_Click();
    void OptRemote_Click();
    void optOff_Click();
    void optRun_Click();
    void optDial_Click();
    // The upload ran past its reply deadline: the abort, the box, "FirmConf".
    void uploadTimedOut();
    void Form_MouseMove();

    // The selected file: the folder list's path and the file list's name.
    QString selectedFile() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class StartWindowView; // the VX300 start's view (KRPUpdater_Start.cpp)
    void buildImageFrame();
    void buildCommsFrame();
    void buildStatus();
    void connectHandlers();
    bool moveFolderList(const QString &path); // runs lstfolders_Change when the list moved
    void showImageCheck(const instrument::ImageCheck &check);
    // Upload helpers (KRPUpdater_Start.cpp).
    instrument::upload::Session uploadSession();
    // (Re)starts the link's reply deadline, TDelay seconds, ending in uploadTimedOut.
    void startTimeout();
    void stopTimeout();
    void incompatibleFile(bool vx400Road);
    void portFailure(); // text 1303 titled 1254, the port closed, "FirmConf"
    void closeLinkPort();
    bool windowGone() const;
    // Ends the update after a step that did not reach its mark: its box,
    // the port closed, "FirmConf", Abort_Flag "No".
    void endUpdate(instrument::upload::Step step);
    bool unlockedForImage(comms::UnlockResult unlock, bool vx400Road);
    bool reopenConfigured(KRPDialog &link);
    void showResult(const QString &report, int nakCount);
    QString acceptedType() const;

    bool folderChangeRunning_ = false;
    instrument::ProgressShown progressShown_; // what the progress box shows
    instrument::ImageCheck image_;
};

namespace Forms {
inline KRPUpdater &KRPUpdater()
{
    return ui::form<::KRPUpdater>();
}
} // namespace Forms

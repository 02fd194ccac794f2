#pragma once
// BackFace: the background service's one window, captioned "Marrowby". It
// lives from the start until the program ends; the sweep reaches its controls
// through its one instance and writes the box PDFName and the progress bar
// through ServiceView. Every control is built in its design state.

#include "marrowby/ServiceView.h"
#include "platform/ui/Form.h"

#include <QPointer>

#include <array>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class FileListBox;
class VbTimer;
}

class BackFace : public ui::Form, public marrowby::ServiceView {
    Q_OBJECT
public:
    BackFace() : Form(QStringLiteral("BackFace")) {}

    // The design interval of the countdown timer: one minute.
    static constexpr int CountdownIntervalMs = 60000;

    QPointer<QPushButton> cmdRunServe, cmdEmail;
    QPointer<QComboBox> cmbHours, cmbMinutes;
    std::array<QPointer<QLabel>, 2> Label1;
    QPointer<ui::VbTimer> Timer1;
    QPointer<QLineEdit> txtStatus, PDFName;
    QPointer<QLabel> Label2, lblUrgent, Label4, lblSMSPath, lblEmail;
    QPointer<ui::FileListBox> File1;
    QPointer<QProgressBar> ProgressBar1;
    QPointer<QFrame> Picture1;

    // Setup: the mail account window, modeless, with this window's e-mail indicator colour.
    void cmdEmail_Click();

    // ServiceView.
    void showPdfName(const QString &path) override;
    void showProgress(int value) override;

protected:
    void buildControls() override;

private:
    QHBoxLayout *buildPeriodRow();
    QHBoxLayout *buildIndicatorRow();
};

namespace Forms {
inline BackFace &BackFace() { return ui::form<::BackFace>(); }
} // namespace Forms

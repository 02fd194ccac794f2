#pragma once
// KRPProgressBar: the one progress window, shared by the long jobs of the
// browsers, analysis and chart windows, printing, export and transcription.
//
// A job shows the window (modeless), writes PGText and the value of pb
// (0 to 100), and between its steps lets pending events run and compares the
// caption of Command1 with text 1214 ("Abort"): any other caption means the
// user asked it to stop. Pressing the button only changes its caption and the
// label; the job ends its loop at its next test and hides the window.
// A job that cannot be stopped hides Command1 while it runs.

#include "platform/ui/Form.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

class KRPProgressBar : public ui::Form {
    Q_OBJECT
public:
    KRPProgressBar() : Form(QStringLiteral("KRPProgressBar")) {}

    QPointer<QLabel> PGText;        // progress text
    QPointer<QProgressBar> pb;      // 0 to 100
    QPointer<QPushButton> Command1; // Abort; its caption is the abort state

    void Command1_Click();

    // Writes the progress text and percentage and redraws the window.
    void setProgress(const QString &text, int percent);
    // True once the user pressed Abort: the caption is no longer text 1214.
    bool abortRequested() const;

protected:
    void buildControls() override;
    void showEvent(QShowEvent *e) override;
};

namespace Forms {
inline KRPProgressBar &KRPProgressBar()
{
    return ui::form<::KRPProgressBar>();
}
} // namespace Forms

#pragma once
// KRPSplash: the start-up window and the start sequence of the main program.
//
// Loading the window runs the whole start sequence (single instance, CRC
// table, work folder, configuration database and settings, library log)
// before the window is first shown. The window then counts down for about
// five seconds, or until the pointer moves over it, and on closing opens the
// main window of the configured instrument model.

#include "platform/ui/Form.h"

#include <QPointer>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace platform::app {
class SingleInstance;
}
namespace ui {
class VbTimer;
}

class KRPSplash : public ui::Form {
    Q_OBJECT
public:
    // Where the start sequence stands.
    enum class StartState {
        NotStarted,
        Running,    // inside the start sequence (a language question may be open)
        Ready,      // finished; counting down
        HandedOver, // closed and the main window opened
        SecondCopy, // another copy of the program runs: this one ends at once
        Failed,     // stopped with a message
    };

    KRPSplash();
    ~KRPSplash() override;

    QPointer<QLabel> Label2;    // version text
    QPointer<QGroupBox> Frame1; // "Licensed by:", the maker's name and address
    QPointer<QLineEdit> Text4, Text2, Text3;
    QPointer<QLabel> Label1;         // support contacts
    QPointer<QGroupBox> Frame2;      // "Important!", heading the legal notice
    QPointer<QPlainTextEdit> Text10; // the legal notice
    QPointer<QProgressBar> ProgressBar1;
    QPointer<ui::VbTimer> Timer1;
    QPointer<QLabel> Picture1, Image1, Image2;

    StartState startState() const { return state_; }
    // The message that stopped start-up (state Failed), or why this second
    // copy ends (state SecondCopy: "Another copy of Quillon runs (process n), ...").
    QString failure() const { return failure_; }

    // Public procedures of the start sequence.
    bool Get_Defaults();
    bool Check_DB();

    // Handlers.
    void Timer1_Timer();
    void Form_MouseMove(int button, int shift, float x, float y);

    // Called when the hand-over opens no window (the configured model has
    // none; a message has said so): the program then ends with code 1.
    static std::function<void()> onProgramEnd;
    // Called after the hand-over has shown a main window.
    static std::function<void()> onHandedOver;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void stop(const QString &message);
    void handOver();
    void libraryLogSteps();

    StartState state_ = StartState::NotStarted;
    int unloadMode_ = 0;
    QString failure_;
    std::unique_ptr<platform::app::SingleInstance> instance_;
};

namespace Forms {
inline KRPSplash &KRPSplash()
{
    return ui::form<::KRPSplash>();
}
} // namespace Forms

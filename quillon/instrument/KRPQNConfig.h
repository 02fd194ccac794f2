#pragma once
// KRPQNConfig: the instrument configuration window. It connects to a VX300
// or VX400 (by cable, or through the address book for a modem call), unlocks
// it and shows its configuration on seven pages: status, parameters, alarms,
// timer and automatic functions, printer, modem and flash, profiles. Its
// lists, spins, change marks, the reply time-out and the two clocks live
// here; the field rules themselves are InstrumentFields'.

#include "platform/ui/Form.h"
#include "quillon/instrument/ConfigRecord.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QTextEdit;

namespace ui {
class FileListBox;
class VbTimer;
} // namespace ui

namespace instrument {
enum class AirUnit;
struct BuildResult;
struct ClockTexts;
struct ConfigFields;
struct LevelScale;
struct MainDisplay;
struct MainDisplayContext;
struct MainLevels;
struct ProfileRecords;
struct TimerDisplay;
struct WriteOutcome;
enum class RecordKind;
enum class ReadOutcome;
struct ReadHooks;
} // namespace instrument

namespace instrument::cfg {
struct ChangeMarks;
struct FieldChoices;
} // namespace instrument::cfg

class KRPQNConfig : public ui::Form {
    Q_OBJECT
public:
    KRPQNConfig() : Form(QStringLiteral("KRPQNConfig")) {}

    template <class T> using Array = std::map<int, QPointer<T>>; // a control array by index

    // Outside the pages.
    QPointer<QTabBar> TabStrip1;
    std::array<QPointer<QGroupBox>, 7> MainFrame;
    QPointer<QLineEdit> text5, txtDing, EraseEventsSizeWarning;
    Array<QLineEdit> par; // 1 the PC clock, 2 its caption
    QPointer<QPushButton> Command1, Command4, Picture1;

    // Hidden state boxes.
    QPointer<QLineEdit> txtChanges, txtChangeDT, FormDex, ButtCounter, GraphDateSet, GraphTimeSet;

    // The list fields and their step buttons, by field number.
    Array<QComboBox> cmbFields;
    Array<QPushButton> sub1, add1;   // step by one
    Array<QPushButton> sub10, add10; // step by ten (hidden)
    Array<QPushButton> subhr, addhr; // fields 21 and 22 (hidden)

    // Page 1: status, clock, sensors, channels.
    Array<QLineEdit> sys; // 0-7 and the channel table 101-803
    Array<QLabel> sys1, Label4, Label5;
    QPointer<QLineEdit> GraphTime;
    QPointer<QComboBox> cmbBits;
    Array<QRadioButton> optawayt;
    QPointer<QPushButton> cmdSS, cmdCM, Command2, Command3;

    // Page 2: parameters; the level boxes of every slot (1 trigger, 2 and 3 the alarms).
    Array<QLabel> Label2;
    Array<QLineEdit> txtEST, txtEAT;
    Array<QScrollBar> VScroll1, VScroll2;
    Array<QLabel> lblEST, lblEAT;
    QPointer<QRadioButton> optdBL, optmb;
    Array<QRadioButton> optSAMP, optExtTrig, optRS232, optDRIFT;
    QPointer<QLineEdit> WPDField, DistField, Text2, Text3, Text4;
    QPointer<QTextEdit> Text1;

    // Page 3: alarms.
    Array<QLabel> Label3;

    // Page 4: timer and automatic functions.
    Array<QRadioButton> Option2;
    Array<QLineEdit> autoBox; // auto(3), "Timer active for:"

    // Page 5: printer.
    QPointer<QGroupBox> Frame4, Frame5;
    Array<QLabel> Label1;
    Array<QRadioButton> Option1, Option3, Option4, Option5;

    // Page 6: modem and flash.
    QPointer<QGroupBox> Frame8, Frame9, Frame10, Frame11;
    Array<QRadioButton> ModemOnOff, FlashOnOff;
    QPointer<QLabel> Label6;
    QPointer<QLineEdit> ModemUnlock;
    Array<QLabel> Label7;
    Array<QLineEdit> Text7;

    // Page 7: profiles.
    QPointer<QListWidget> List1;
    QPointer<ui::FileListBox> File1;
    QPointer<QLabel> lblActive;
    QPointer<QLineEdit> txtActive;
    QPointer<QPushButton> cmdLoadConfig, cmdSaveProfile;

    QPointer<ui::VbTimer> TimerTime, ButtTimer;

    // Window values; they survive an unload.
    int Firmware_Major = 0;
    int Firmware_Minor = 0;
    std::array<double, 4> Seismic_Counts{};   // slots 1-3, counts; 0 is off
    std::array<std::int32_t, 4> Air_Counts{}; // slots 1-3, counts; 0 is off
    bool Profile_List_Busy = false;
    int Profile_Row = -1; // the list entry last loaded or read, for a failed load to return to
    QString Saved_Seismic_Text; // the seismic level box that got focus last held this
    QString Saved_Air_Text;     // the same for the air level boxes

    // Connection (KRPQNConfig.cpp).
    void Connect_Graph();
    void MouseMove(); // the pointer moved over the window or a control: hides txtDing

    // Reading (KRPQNConfig_Read.cpp): unlocks the instrument; Abort_Flag
    // "No" afterwards means it can be read.
    void UnlockandConfig();
    // One record each; ok is true when a reply was accepted, and
    // Receive_Buffer then holds it from its header on.
    void Get_Remote_Config(bool &ok);
    void Get_Modem_Config(bool &ok);
    void Get_Flash_Config(bool &ok);

    // Fields and spins (KRPQNConfig_Fields.cpp).
    void Fill_Combo_Fields();
    void GreyFor_Wave_Mode();
    void GreyFor_Bar_Mode();
    void NoGreyFor_Combo_Mode();
    void Check_MonthDay(int index);
    void Set_TimerActive();
    void Set_Unit_Denoters();
    void DelayTimer(double &seconds);
    void Fill_Rate_Time_Lists(bool refillRates);
    void sub1_Click(int index);
    void add1_Click(int index);
    void sub1_MouseDown(int index);
    void add1_MouseDown(int index);
    void StepButton_MouseUp();
    void ButtTimer_Timer();
    void cmbFields_Click(int index);
    void cmbFields_Validate(int index);
    void cmbBits_Click();

    // Handlers (KRPQNConfig_Handlers.cpp).
    void TabStrip1_Click();
    void optdBL_Click();
    void optmb_Click();
    void Option2_Click();
    void ModemUnlock_KeyDown();
    void sys_Change(int index);
    void optSAMP_MouseDown(int index);
    void cmbFields_GotFocus(int index);
    void cmbFields_LostFocus(int index);
    void Text1_Change();
    void txtChanges_Change();
    // A dialogue of the window ran past its reply deadline (the link's, or a
    // write's own bound): the port closes, the box says so and the window
    // goes offline with its commands disabled.
    void goOfflineAtReplyDeadline();
    // The link's reply deadline for one of the window's dialogues, `seconds`
    // from now, ending in goOfflineAtReplyDeadline.
    void armReplyDeadline(double seconds);
    void TimerTime_Timer();
    void Command4_Click();
    void txtEST_GotFocus(int index);
    void txtEST_LostFocus(int index);
    void txtEAT_GotFocus(int index);
    void txtEAT_LostFocus(int index);

    // Levels (KRPQNConfig_Levels.cpp).
    void Set_Trigger_Level(bool seismic, int index, int code, QLineEdit *source);
    void Set_Trigger_Level(bool seismic, int index, int code, double &counts);
    void Set_Trigger_Steps();
    void txtEST_Validate(int index, bool &cancel);
    void txtEAT_Validate(int index, bool &cancel);
    void WPDField_LostFocus();
    void DistField_LostFocus();
    void VScroll1_Change(int index);
    void VScroll2_Change(int index);

    // Record decoding (KRPQNConfig_Decode.cpp).
    void SetFields();
    void SetModemFields();
    void SetFlashFields();

    // Profiles (KRPQNConfig_Profiles.cpp).
    void FillProfiles();
    void List1_Click();
    void cmdLoadConfig_Click();

    // Restart and erase (KRPQNConfig_Commands.cpp).
    void Command2_Click();
    void Command3_Click();

    // The records from the fields (KRPQNConfig_Records.cpp): each fills
    // Record_Text; false when a check refused the fields.
    QString Record_Text;
    bool Build_UCM_Output();
    bool Build_UMM_Output();
    bool Build_GFS_Output();

    // Writing (KRPQNConfig_Write.cpp).
    void Command1_Click();
    void Send_Modem_Config();
    void Report_Any_Errors(const QString &decodedAnswer);

    // Monitoring (KRPQNConfig_Monitor.cpp).
    void cmdCM_Click();
    void cmdSS_Click();
    // The commands that put a request on the port: held disabled while one
    // runs (ui::CommandHold).
    std::vector<QWidget *> requestCommands() const;
    // A run's time-out (goOfflineAtReplyDeadline) took the window offline.
    bool wentOffline() const;

    // Saving a profile (KRPQNConfig_Profiles.cpp): the name checked, all
    // three records built, then the files written whole (ProfileStore).
    void cmdSaveProfile_Click();
    bool buildProfileRecords(instrument::ProfileRecords &records);

    // The control of a name and index (-1 for a single control), or null.
    QWidget *control(const QString &name, int index) const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int &cancel) override;
    void Form_Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (KRPQNConfig_Controls.cpp).
    void buildStatusPage(QGroupBox *page);
    void buildParametersPage(QGroupBox *page);
    void buildAlarmPage(QGroupBox *page);
    void buildTimerPage(QGroupBox *page);
    void buildPrinterPage(QGroupBox *page);
    void buildModemPage(QGroupBox *page);
    void buildProfilesPage(QGroupBox *page);
    QComboBox *listField(QWidget *parent, int field);
    void stepPair(QWidget *parent, int field);
    void levelBox(QWidget *parent, bool seismic, int slot);
    void watch(QWidget *w);
    void appendLists(const std::vector<instrument::cfg::FieldChoices> &lists);

    void Set_Config_Captions(); // KRPQNConfig_Captions.cpp
    // The air captions for the air unit ("dBL" or "mb"), KRPQNConfig_Captions.cpp.
    void showAirUnit(const QString &unit);
    void startSampling(); // KRPQNConfig_Monitor.cpp
    void haltSampling();
    // The status page's state, its start/halt caption and the mode cycle
    // (offered only while the instrument is idle).
    void showMonitoring(bool sampling);
    // The unload's questions while the link is up, and the call ended or
    // kept (KRPQNConfig.cpp).
    void offerWriteAndStart();
    bool unwrittenEditsOnLink() const;
    // Asks to write unwritten edits before the switch to the download window;
    // false keeps this window on show (the write was refused or failed).
    bool offerWriteBeforeLeaving();
    void releaseCall();
    void Mark_Changed();
    void stepField(int field, int direction);
    void stepClick(int field, int direction);
    void stepPress(int field, int direction);
    void applyGreying(bool waveform, bool barGraph);
    void showAlarmRows(int modeField);
    instrument::cfg::ChangeMarks changeMarks() const;
    void setChangeMarks(const instrument::cfg::ChangeMarks &marks);
    bool dispatchEvent(QObject *watched, QEvent *event);
    // The filter's handlers by event (KRPQNConfig_Handlers.cpp).
    bool keyPressed(QObject *target, int key);
    void focusEntered(QObject *target, int index);
    void focusLeft(QObject *target, int index);
    void levelBoxLeft(QWidget *box, bool seismic, int index);

    // Reading (KRPQNConfig_Read.cpp): the read runs over its view.
    class ReadWindowView;
    void readConfigRecord(instrument::RecordKind kind, bool &ok);
    // The link's read of one record: the window's hooks, then how it ended
    // (the status box shows again what it showed before a following record).
    instrument::ReadHooks recordReadHooks();
    void showRecordRead(instrument::RecordKind kind, instrument::ReadOutcome outcome,
                        const QString &shownBefore);
    void showReadEnd(bool read);
    // Decoding (KRPQNConfig_Decode.cpp): a decoded record into the fields.
    // What the main record's display depends on besides the record.
    instrument::MainDisplayContext displayContext() const;
    void showMain(const instrument::MainRecord &r);
    // The parts of the main record's display, in the order showMain applies them.
    void showSensor(const instrument::MainDisplay &d);
    void showModelControls(const instrument::MainDisplay &d);
    void showInstrumentClock(const instrument::MainDisplay &d, std::uint32_t sampleRate);
    void showClockTexts(const instrument::ClockTexts &t, int monthField, int hourField);
    void showFirmware(const instrument::MainRecord &r, const instrument::MainDisplay &d);
    void showSlotLevels(const instrument::MainLevels &l, int slot);
    void showTexts(const instrument::MainRecord &r);
    void showAutomatedAndPrinter(const instrument::MainRecord &r, const instrument::MainDisplay &d);
    void showAlarms(const instrument::MainDisplay &d);
    void showTimer(const instrument::MainRecord &r, const instrument::TimerDisplay &t,
                   const QString &frequency);
    void showModem(const instrument::ModemRecord &r);
    void showFlash(const instrument::FlashRecord &r);
    // A list field's text: an entry is selected (its click handler runs for
    // a list-only field); a text the list lacks is shown as it is.
    void showInField(int field, const QString &text);
    // The records (KRPQNConfig_Records.cpp): what the builders read of the
    // controls, and a build's result back into them.
    instrument::ConfigFields buildFields() const;
    bool applyBuild(const instrument::BuildResult &r, const QString &workFile);
    void showCorrections(const instrument::BuildResult &r);
    // Writing (KRPQNConfig_Write.cpp).
    bool linkReadyForWrite();
    bool sendRecords(); // true when the instrument took every record sent
    bool writeEndedEarly(const instrument::WriteOutcome &o);
    void closeWrite(const QString &modeText, bool built, bool tookEdits);
    // Levels (KRPQNConfig_Levels.cpp).
    instrument::AirUnit airUnit() const; // the mb and dBL buttons' choice
    instrument::LevelScale levelScale() const;
    void restSpins(int slot);
    void applyLevel(bool seismic, int index, int code, const QString &text, double source = 0);

    int lastVx300Bits_ = 0;       // the resolution of the VX300 read last
    bool showingProfile_ = false; // a profile's records are being shown
    // What the connected instrument is, from its last main record read;
    // a profile loaded afterwards keeps it.
    std::optional<instrument::MainRecord> instrument_;
    bool filling_ = false;        // lists are being filled: no selection handling
    bool activating_ = false;     // the activation waits or connects
    bool closing_ = false;        // the unload runs
    bool modemSent_ = false;      // the last write had the modem record to send
    bool modemTook_ = false;      // and the instrument took it
    QPointer<QWidget> keepFocus_; // a level box refused its text: its focus comes back unannounced
};

namespace Forms {
inline KRPQNConfig &KRPQNConfig()
{
    return ui::form<::KRPQNConfig>();
}
} // namespace Forms

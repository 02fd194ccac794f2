#pragma once
// KRPCONFIG: the settings window. Four pages (General, Display, Folders and
// the standards page) over the configuration row of KRPCONFIG.mdb, four
// values of the settings store and Settings_Cache. Loading shows the stored
// values exactly; OK checks and saves them in one transaction; Cancel shows
// the stored values again; losing activation closes the window unsaved.

#include "platform/ui/Form.h"

#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace ui {
class DriveListBox;
class FolderListBox;
} // namespace ui

namespace startup {
struct ConfigRow;
class StandardsPage;

// The serial ports that can be opened, by number, ascending. The settings
// window's port list is filled from it; tests and the link may replace it.
using PortScanner = std::function<std::vector<int>()>;
void setPortScanner(PortScanner scanner); // empty: the built-in scan
std::vector<int> scanCommPorts();
} // namespace startup

class KRPCONFIG : public ui::Form {
    Q_OBJECT
public:
    KRPCONFIG() : Form(QStringLiteral("KRPCONFIG")) {}

    // Outside the pages.
    QPointer<QTabBar> TabStrip1;
    std::array<QPointer<QFrame>, 4> MainFrame;
    QPointer<QPushButton> Command1, cmdCancel, Command9, Command5, Command10;
    QPointer<QLabel> Image1;

    // Page 1, "General".
    QPointer<QGroupBox> Frame4, Frame12, Frame1;
    QPointer<QRadioButton> Portrait, Landscape;
    QPointer<QCheckBox> OptionColor, OptionVS;
    QPointer<QRadioButton> VX200, VX300, VX120, VX150, VX230, VX270, Instantel;
    QPointer<QPushButton> Command2, Command4;
    QPointer<QRadioButton> comSerial, comModem, comAuto;
    QPointer<QComboBox> comport, comspeed, TDelayE, CDelayE, RedialNum, RedialMin;
    QPointer<QLabel> ToutL, DelayL, ComL, BaudL, RedialNumL, RedialMinL;

    // Page 2, "Display".
    QPointer<QGroupBox> Frame3, Frame6, Frame9, Frame10, Frame11;
    QPointer<QCheckBox> Check4, Check5, Check6, Check7, Check9, Check10, Check11;
    QPointer<QCheckBox> Check1, Check2, Check3;
    QPointer<QLabel> Label1, Label2;
    QPointer<QLineEdit> CustName, CustPhone;
    QPointer<QRadioButton> Inches, MM, OptionTON, OptionTOFF;

    // Page 3, "Folders".
    QPointer<QCheckBox> Check8;
    QPointer<QGroupBox> KRPSL, Frame2;
    QPointer<QRadioButton> KRPEnglish, KRPFrench, KRPGerman, KRPSpanish, KRPItalian;
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;
    QPointer<QLabel> Label5;

    // Page 4, the standards page (its grid, chart and buttons).
    QPointer<startup::StandardsPage> StandardsPage;

    // Public procedures.
    void SetFields();
    void FillGrid();
    // The standards page's small chart (KRPCONFIG_Chart.cpp).
    void DrawFRQAMP();
    void DrawSpec(double &index);

    // Handlers.
    void TabStrip1_Click();
    void Command1_Click();
    void cmdCancel_Click();
    void Check10_Click();
    void Check8_Click();
    void Check9_Click();
    void Check4_Click();
    void comModem_Click();
    void comSerial_Click();
    void Inches_Click();
    void MM_Click();
    void VX200_Click();
    void VX300_Click();
    void lstdrives_Change();
    void lstfolders_LostFocus();
    void Command10_Click();
    void Command2_Click();
    void Command4_Click();
    void Command9_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void buildGeneralPage(QFrame *page);
    void buildDisplayPage(QFrame *page);
    void buildFoldersPage(QFrame *page);
    void Set_Captions();
    void fillPortList();
    void showRow(const startup::ConfigRow &row);
    void showTypeOption(const QString &vxType);
    void showLanguageOption(const QString &dlang);
    bool collectRow(startup::ConfigRow &row) const;
    bool checkValues();
    void unitsClicked(const QString &units);

    QButtonGroup *linkGroup_ = nullptr, *typeGroup_ = nullptr, *printGroup_ = nullptr;
    QButtonGroup *unitsGroup_ = nullptr, *terminalGroup_ = nullptr, *languageGroup_ = nullptr;
    bool loading_ = false; // SetFields runs: the option handlers store nothing
    bool closing_ = false; // OK or a launch button is closing the window
};

namespace Forms {
inline KRPCONFIG &KRPCONFIG()
{
    return ui::form<::KRPCONFIG>();
}
} // namespace Forms

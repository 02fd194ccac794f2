// KRPCONFIG: loading the stored values into the controls, the port list and
// the pages.
//
// Loading shows every stored value exactly as it is stored (ticking and
// clearing), so that Cancel really shows the stored settings and OK right
// after opening saves them unchanged. The option handlers that store or cache
// a value do not run while loading: a VX200 user's stored speed stays, and
// the settings store and the browser's rebuild mark are left alone.

#include "quillon/startup/KRPCONFIG.h"

#include "quillon/comms/KRPComms.h"
#include "quillon/startup/ConfigFields.h"
#include "quillon/startup/KRPSLang.h"
#include "quillon/startup/PortChoice.h"
#include "quillon/startup/StandardsPage.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/vb/ShownNumber.h"

#include <QButtonGroup>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <array>

using common::Settings_Cache;
using texts::LoadResString;

namespace startup {

namespace {
PortScanner &portScanner()
{
    static PortScanner scanner;
    return scanner;
}

constexpr int HighestPort = 255;
} // namespace

void setPortScanner(PortScanner scanner)
{
    portScanner() = std::move(scanner);
}

// The link's port scan: every port 1 to 255 that can be opened.
std::vector<int> scanCommPorts()
{
    if (portScanner())
        return portScanner()();
    std::array<bool, 256> open{};
    comms::Find_Comm_Ports(open);
    std::vector<int> ports;
    for (int n = 1; n <= HighestPort; ++n)
        if (open[n])
            ports.push_back(n);
    return ports;
}

} // namespace startup

namespace {

// Sets an exclusive group to exactly one button, or to none.
void selectOnly(QButtonGroup *group, QAbstractButton *button)
{
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(b == button);
    group->setExclusive(true);
}

QChar letter(const QString &text, int position) // 1-based; blank when missing
{
    return position <= text.size() ? text.at(position - 1) : QLatin1Char(' ');
}

} // namespace

void KRPCONFIG::Form_Load()
{
    Set_Captions();
    SetFields();
}

void KRPCONFIG::fillPortList()
{
    comport->clear(); // rebuilt from empty at every load
    for (int n : startup::scanCommPorts())
        startup::addPortChoice(comport, n, serial::CommPort::devicePathFor(n));
}

void KRPCONFIG::showTypeOption(const QString &vxType)
{
    const std::pair<const char *, QRadioButton *> types[] = {
        {"VX120", VX120}, {"VX150", VX150}, {"VX200", VX200},        {"VX230", VX230},
        {"VX270", VX270}, {"VX300", VX300}, {"Instantel", Instantel}};
    QRadioButton *chosen = nullptr;
    for (const auto &[name, button] : types)
        if (vxType == QLatin1String(name))
            chosen = button;
    // A type no option bears selects none, so that OK keeps the stored value.
    selectOnly(typeGroup_, chosen);
    const bool vx300 = chosen == VX300;
    Command2->setVisible(vx300);
    Check6->setEnabled(vx300);
    if (chosen == VX200 || chosen == VX300)
        Command4->setVisible(vx300);
}

void KRPCONFIG::showLanguageOption(const QString &dlang)
{
    const std::pair<const char *, QRadioButton *> languages[] = {{"English", KRPEnglish},
                                                                 {"Spanish", KRPSpanish},
                                                                 {"Italian", KRPItalian},
                                                                 {"German", KRPGerman},
                                                                 {"French", KRPFrench}};
    for (const auto &[name, button] : languages)
        if (dlang == QLatin1String(name))
            selectOnly(languageGroup_, button);
}

void KRPCONFIG::showRow(const startup::ConfigRow &row)
{
    if (row.comType == QLatin1String("Serial"))
        selectOnly(linkGroup_, comSerial);
    else if (row.comType == QLatin1String("Modem"))
        selectOnly(linkGroup_, comModem);
    else if (row.comType == QLatin1String("Auto"))
        selectOnly(linkGroup_, comAuto);
    else
        selectOnly(linkGroup_, nullptr);
    if (row.comType == QLatin1String("Serial") || row.comType == QLatin1String("Modem"))
        Settings_Cache.comType = row.comType;
    // The redial lists serve modem links only (also after Cancel).
    RedialMin->setEnabled(!comSerial->isChecked());
    RedialNum->setEnabled(!comSerial->isChecked());

    fillPortList();
    const QString choose = LoadResString(1408);
    comport->setCurrentText(row.comPort == QLatin1String("255") ? choose : row.comPort);
    comspeed->setCurrentText(row.comSpeed == QLatin1String("255") ? choose : row.comSpeed);

    showTypeOption(row.VXType);
    selectOnly(unitsGroup_, row.Units == QLatin1String("IN") ? Inches.data() : MM.data());
    selectOnly(terminalGroup_,
               row.Terminal == QLatin1String("ON") ? OptionTON.data() : OptionTOFF.data());

    // The timings in the form the user types them ("2,5" under a decimal comma).
    TDelayE->setCurrentText(vb::shownNumberText(row.TDelay));
    CDelayE->setCurrentText(vb::shownNumberText(row.CDelay));
    CustName->setText(row.Customer_Name);
    CustPhone->setText(row.Customer_Phone);
    if (row.Print_Mode == QLatin1String("Landscape"))
        selectOnly(printGroup_, Landscape);
    else if (row.Print_Mode == QLatin1String("Portrait"))
        selectOnly(printGroup_, Portrait);
    OptionColor->setChecked(row.Color == QLatin1String("Y"));
    OptionVS->setChecked(row.Print_VS == QLatin1String("Y"));
    RedialNum->setCurrentText(row.RedialNum);
    RedialMin->setCurrentText(row.RedialMin);

    Settings_Cache.FreqPlot = row.FreqPlot;
    Settings_Cache.Graphs = row.Graphs;
    Check11->setChecked(letter(row.Graphs, 1) == QLatin1Char('S'));
    Check2->setChecked(letter(row.Graphs, 2) == QLatin1Char('S'));
    Check3->setChecked(letter(row.Graphs, 3) == QLatin1Char('S'));

    const bool withName = row.FilePath.startsWith(QLatin1Char('Y'));
    Check4->setChecked(withName);
    Check5->setEnabled(withName);
    Check5->setChecked(row.FilePath.endsWith(QLatin1Char('Y')));
    Check6->setChecked(row.DisplayTime);
}

void KRPCONFIG::SetFields()
{
    loading_ = true;
    startup::ConfigRow row;
    QString error;
    const bool read = startup::readConfigRow(row, &error);

    // The pages: the first tab, every page in the place of page 0.
    TabStrip1->setCurrentIndex(0);
    for (int i = 0; i < 4; ++i)
        MainFrame[i]->setVisible(i == 0);

    if (read)
        showRow(row);
    else
        platform::dialogs::MsgBox(error, platform::dialogs::vbExclamation, LoadResString(1263));

    Check7->setChecked(startup::storedFlag("ReportDA", 0) == 1);
    Check8->setChecked(startup::storedFlag("aWeighting", 0) == 1);
    Check9->setChecked(startup::storedFlag("ReportCD", 1) == 1);
    Check10->setChecked(startup::storedFlag("psimb", 0) == 1);

    if (read) {
        showLanguageOption(row.DLang);
        startup::cacheConfigRow(row);
    }
    KRPSpanish->setText(QString::fromUtf8("Español"));
    KRPGerman->setText(QStringLiteral("Deutsch"));
    KRPItalian->setText(QStringLiteral("Italiano"));
    KRPFrench->setText(QString::fromUtf8("Français"));

    if (read && Settings_Cache.DLang.isEmpty()) {
        Forms::KRPSLang().Show(ui::vbModal);
        showLanguageOption(Settings_Cache.DLang);
    }
    loading_ = false;
}

void KRPCONFIG::TabStrip1_Click()
{
    const int selected = TabStrip1->currentIndex(); // tab i shows page i - 1
    for (int i = 0; i < 4; ++i)
        MainFrame[i]->setVisible(false);
    if (selected >= 0 && selected < 4)
        MainFrame[selected]->setVisible(true);
    if (selected == 3)
        FillGrid();
}

void KRPCONFIG::FillGrid()
{
    StandardsPage->FillGrid();
}

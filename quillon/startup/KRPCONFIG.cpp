// KRPCONFIG: the controls in their design-time state, and their captions.

#include "quillon/startup/KRPCONFIG.h"

#include "platform/ui/FolderLists.h"
#include "quillon/startup/PortChoice.h"
#include "quillon/startup/StandardsPage.h"
#include "texts/Texts.h"

#include "platform/vb/ShownNumber.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

using texts::LoadResString;

namespace {

// Creates the settings window's controls with their starting states and click connections, then
// gives them their resource captions. buildControls lays out the tab bar, four page frames that
// share one grid cell, and the button row; three frames go to the page builders and the fourth to
// a StandardsPage. Set_Captions writes into controls that already exist, so it has to run after
// building; Form_Load calls it before SetFields puts the stored values over the starting states
// chosen here. A few texts are fixed at build time and are not touched by Set_Captions.
template <class T> T *control(QWidget *parent, const char *name, const QString &text = QString())
{
    T *w = ui::makeControl<T>(parent, QString::fromUtf8(name));
    // The test is made at compile time because QComboBox and QGroupBox have no setText, so the
    // call would not compile for them. A text passed for one of the three excluded types is
    // dropped without notice.
    if constexpr (!std::is_same_v<T, QComboBox> && !std::is_same_v<T, QLineEdit> &&
                  !std::is_same_v<T, QGroupBox>)
        w->setText(text);
    return w;
}

QGroupBox *frame(QWidget *parent, const char *name)
{
    return ui::makeControl<QGroupBox>(parent, QString::fromUtf8(name));
}

QComboBox *list(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = ui::makeControl<QComboBox>(parent, QString::fromUtf8(name));
    // Editable, so that setCurrentText can show a stored value that is not among the items, such
    // as a speed outside the offered five; a fixed list would ignore it.
    c->setEditable(true);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is taken back
    // here. Otherwise comspeed would start out showing 9600 as if it had been chosen.
    c->setCurrentIndex(-1);
    return c;
}

// Both ends are included: numbers(0, 20) gives 21 texts. A start above the end gives an empty
// list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

QPushButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = ui::makeControl<QPushButton>(parent, QString::fromUtf8(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    return b;
}

} // namespace

void KRPCONFIG::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    TabStrip1 = ui::makeControl<QTabBar>(this, QStringLiteral("TabStrip1"));
    // The tabs start without text; Set_Captions fills them by index. Adding the first one makes it
    // current and emits currentChanged, so the signal is connected only at the end of this method:
    // TabStrip1_Click goes through MainFrame, whose entries are still null here.
    for (int i = 0; i < 4; ++i)
        TabStrip1->addTab(QString());
    outer->addWidget(TabStrip1);
    auto *pages = new QGridLayout;
    outer->addLayout(pages, 1);
    for (int i = 0; i < 4; ++i) {
        // All four frames carry the same object name, so the Index property, 0 to 3, is what tells
        // them apart by lookup. It equals the tab index that TabStrip1_Click uses.
        MainFrame[i] = ui::makeControl<QFrame>(this, QStringLiteral("MainFrame"));
        MainFrame[i]->setProperty("Index", i);
        pages->addWidget(MainFrame[i], 0, 0); // every page in the same place
        MainFrame[i]->setVisible(i == 0);
    }
    buildGeneralPage(MainFrame[0]);
    buildDisplayPage(MainFrame[1]);
    buildFoldersPage(MainFrame[2]);
    // Inside this class the member StandardsPage hides the type of the same name, hence the
    // startup qualifier. This page makes its own contents, and the frame only needs a layout to
    // hold it.
    StandardsPage = new startup::StandardsPage(MainFrame[3]);
    (new QVBoxLayout(MainFrame[3]))->addWidget(StandardsPage);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    Image1 = control<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Command9 = pictureButton(this, "Command9", QStyle::SP_ArrowDown);
    Command5 = pictureButton(this, "Command5", QStyle::SP_FileDialogDetailedView);
    Command10 = pictureButton(this, "Command10", QStyle::SP_DriveHDIcon);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("OK"));
    cmdCancel = control<QPushButton>(this, "cmdCancel");
    for (QWidget *w : std::initializer_list<QWidget *>{Image1, Command9, Command5, Command10})
        buttons->addWidget(w);
    // The stretch takes up the spare width, which keeps the picture buttons at the left and OK and
    // Cancel at the right.
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(cmdCancel);

    // Any change of tab, by the pointer, the keyboard or the wheel, shows its page.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
}

void KRPCONFIG::buildGeneralPage(QFrame *page)
{
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);

    Frame4 = frame(page, "Frame4");
    auto *printing = new QVBoxLayout(Frame4);
    printGroup_ = new QButtonGroup(this);
    Portrait = control<QRadioButton>(Frame4, "Portrait");
    Landscape = control<QRadioButton>(Frame4, "Landscape");
    OptionColor = control<QCheckBox>(Frame4, "OptionColor");
    OptionVS = control<QCheckBox>(Frame4, "OptionVS");
    // Only the two orientations exclude each other. OptionColor and OptionVS stay out of the group
    // and can be ticked independently.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(Portrait.data()),
                               static_cast<QAbstractButton *>(Landscape.data())})
        printGroup_->addButton(b);
    for (QWidget *w : std::initializer_list<QWidget *>{Portrait, Landscape, OptionColor, OptionVS})
        printing->addWidget(w);
    // showRow leaves this group alone when the stored Print_Mode is neither Landscape nor
    // Portrait, so this choice then remains on the first load.
    Portrait->setChecked(true);
    left->addWidget(Frame4);

    Frame12 = frame(page, "Frame12");
    auto *graph = new QGridLayout(Frame12);
    typeGroup_ = new QButtonGroup(this);
    VX200 = control<QRadioButton>(Frame12, "VX200", QStringLiteral("VX200"));
    // The text on this option differs from its stored type: showTypeOption matches the button to
    // the value VX300, not to its caption.
    VX300 = control<QRadioButton>(Frame12, "VX300", QStringLiteral("Tremlog"));
    VX120 = control<QRadioButton>(Frame12, "VX120", QStringLiteral("VX120"));
    VX150 = control<QRadioButton>(Frame12, "VX150", QStringLiteral("VX150"));
    VX230 = control<QRadioButton>(Frame12, "VX230", QStringLiteral("VX230"));
    VX270 = control<QRadioButton>(Frame12, "VX270", QStringLiteral("VX270"));
    Instantel = control<QRadioButton>(Frame12, "Instantel", QStringLiteral("Instantel"));
    int row = 0;
    // The seven options take rows 0 to 6, but only the first two stay visible, beside Command2 and
    // Command4 in column 1. The hidden ones must exist all the same: showTypeOption checks the
    // matching button for a stored type such as VX120, and then no visible option appears
    // selected.
    for (QRadioButton *b : {VX200.data(), VX300.data(), VX120.data(), VX150.data(), VX230.data(),
                            VX270.data(), Instantel.data()}) {
        typeGroup_->addButton(b);
        graph->addWidget(b, row++, 0);
        if (b != VX200 && b != VX300)
            b->setVisible(false);
    }
    VX300->setChecked(true);
    Command2 = pictureButton(Frame12, "Command2", QStyle::SP_FileDialogContentsView);
    Command4 = pictureButton(Frame12, "Command4", QStyle::SP_BrowserReload);
    graph->addWidget(Command2, 0, 1);
    graph->addWidget(Command4, 1, 1);
    left->addWidget(Frame12);

    Frame1 = frame(page, "Frame1");
    auto *comms = new QGridLayout(Frame1);
    linkGroup_ = new QButtonGroup(this);
    comSerial = control<QRadioButton>(Frame1, "comSerial");
    comModem = control<QRadioButton>(Frame1, "comModem");
    comAuto = control<QRadioButton>(Frame1, "comAuto");
    for (QRadioButton *b : {comSerial.data(), comModem.data(), comAuto.data()})
        linkGroup_->addButton(b);
    comSerial->setChecked(true);
    // The user cannot pick this option, but showRow can still check it, because setChecked works
    // on a disabled button. After another option is clicked, only a new load can bring it back.
    comAuto->setEnabled(false);
    // Left empty on purpose, since fillPortList clears and refills it from a port scan at every
    // successful load.
    comport = list(Frame1, "comport", {});
    comport->setItemDelegate(new startup::PortDeviceDelegate(comport));
    comspeed = list(Frame1, "comspeed", {"9600", "19200", "38400", "57600", "115200"});
    TDelayE = list(Frame1, "TDelayE", {"5", "10", "20", "30", "60"});
    // The two fractions go through shownNumberText, as the stored delay does in showRow, so both
    // appear in the same number format. The list holds 2 + 10 + 4 = 16 entries in ascending order.
    CDelayE = list(Frame1, "CDelayE",
                   QStringList{vb::shownNumberText(".25"), vb::shownNumberText(".50")} +
                       numbers(1, 10) + QStringList{"15", "20", "25", "30"});
    RedialNum = list(Frame1, "RedialNum", numbers(0, 20));
    RedialMin = list(Frame1, "RedialMin", numbers(1, 15));
    ComL = control<QLabel>(Frame1, "ComL", QStringLiteral("COM:"));
    BaudL = control<QLabel>(Frame1, "BaudL", QStringLiteral("Baud:"));
    ToutL = control<QLabel>(Frame1, "ToutL");
    DelayL = control<QLabel>(Frame1, "DelayL");
    // This caption and the next are read from the resources at build time and not in Set_Captions,
    // so running Set_Captions again does not refresh them.
    RedialNumL = control<QLabel>(Frame1, "RedialNumL", LoadResString(1641) + QLatin1Char(':'));
    RedialMinL = control<QLabel>(Frame1, "RedialMinL", LoadResString(1640) + QLatin1Char(':'));
    comms->addWidget(comSerial, 0, 0);
    comms->addWidget(comModem, 0, 1);
    comms->addWidget(comAuto, 0, 2);
    const std::pair<QLabel *, QComboBox *> rows[] = {
        {ComL, comport},   {BaudL, comspeed},       {ToutL, TDelayE},
        {DelayL, CDelayE}, {RedialNumL, RedialNum}, {RedialMinL, RedialMin}};
    // Row 0 already holds the three link options, so the pairs start at 1: comport lands in row 1
    // and RedialMin in row 6. The counter advances only with the box, which keeps each label
    // beside its list.
    row = 1;
    for (const auto &[label, box] : rows) {
        comms->addWidget(label, row, 0);
        comms->addWidget(box, row++, 1, 1, 2);
    }
    layout->addWidget(Frame1);

    // The signal is clicked and not toggled: setChecked does not emit it, so showing stored values
    // does not run these handlers. That is why showRow and showTypeOption set the dependent
    // controls, such as the redial lists and Command2, themselves.
    connect(comModem, &QRadioButton::clicked, this, [this] { comModem_Click(); });
    connect(comSerial, &QRadioButton::clicked, this, [this] { comSerial_Click(); });
    connect(VX200, &QRadioButton::clicked, this, [this] { VX200_Click(); });
    connect(VX300, &QRadioButton::clicked, this, [this] { VX300_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void KRPCONFIG::buildDisplayPage(QFrame *page)
{
    auto *layout = new QHBoxLayout(page);
    Frame3 = frame(page, "Frame3");
    auto *report = new QVBoxLayout(Frame3);
    Check4 = control<QCheckBox>(Frame3, "Check4");
    Check5 = control<QCheckBox>(Frame3, "Check5");
    Check6 = control<QCheckBox>(Frame3, "Check6");
    Check7 = control<QCheckBox>(Frame3, "Check7");
    Check9 = control<QCheckBox>(Frame3, "Check9");
    Check10 = control<QCheckBox>(Frame3, "Check10");
    for (QWidget *w :
         std::initializer_list<QWidget *>{Check4, Check5, Check6, Check7, Check9, Check10})
        report->addWidget(w);
    // These ticks last only until loading. A successful read sets Check4 and Check5 from FilePath
    // and decides whether Check5 is enabled; Check10 is set from its stored flag even when the
    // read fails.
    Check4->setChecked(true);
    Check5->setChecked(true);
    Check10->setChecked(true);
    Check5->setEnabled(false);
    layout->addWidget(Frame3);

    Frame6 = frame(page, "Frame6");
    auto *general = new QGridLayout(Frame6);
    Label1 = control<QLabel>(Frame6, "Label1");
    CustName = ui::makeControl<QLineEdit>(Frame6, QStringLiteral("CustName"));
    Label2 = control<QLabel>(Frame6, "Label2");
    CustPhone = ui::makeControl<QLineEdit>(Frame6, QStringLiteral("CustPhone"));
    general->addWidget(Label1, 0, 0);
    general->addWidget(CustName, 0, 1, 1, 2);
    general->addWidget(Label2, 1, 0);
    general->addWidget(CustPhone, 1, 1, 1, 2);

    Frame10 = frame(Frame6, "Frame10");
    auto *bar = new QVBoxLayout(Frame10);
    Check1 = control<QCheckBox>(Frame10, "Check1");
    Check2 = control<QCheckBox>(Frame10, "Check2");
    Check3 = control<QCheckBox>(Frame10, "Check3");
    for (QWidget *w : std::initializer_list<QWidget *>{Check1, Check2, Check3})
        bar->addWidget(w);
    // Check1 is ticked and locked, and showRow does not touch it. The three letters of Graphs
    // belong to Check11, Check2 and Check3 in that order, where S means ticked: S, blank, S ticks
    // Check11 and Check3 and clears Check2.
    Check1->setChecked(true);
    Check1->setEnabled(false);
    Frame9 = frame(Frame6, "Frame9");
    auto *wave = new QVBoxLayout(Frame9);
    Check11 = control<QCheckBox>(Frame9, "Check11");
    wave->addWidget(Check11);
    Frame11 = frame(Frame6, "Frame11");
    auto *units = new QVBoxLayout(Frame11);
    // Neither unit is checked at build time. showRow checks Inches for a stored IN and MM for any
    // other value, so both stay clear if the first read fails.
    unitsGroup_ = new QButtonGroup(this);
    Inches = control<QRadioButton>(Frame11, "Inches");
    MM = control<QRadioButton>(Frame11, "MM");
    unitsGroup_->addButton(Inches);
    unitsGroup_->addButton(MM);
    units->addWidget(Inches);
    units->addWidget(MM);
    // This pair is hidden but still takes the stored Terminal value in showRow: ON checks
    // OptionTON, anything else OptionTOFF. Neither button is put into the grid, so showing one
    // would also need a place for it.
    terminalGroup_ = new QButtonGroup(this);
    OptionTON = control<QRadioButton>(Frame6, "OptionTON");
    OptionTOFF = control<QRadioButton>(Frame6, "OptionTOFF");
    terminalGroup_->addButton(OptionTON);
    terminalGroup_->addButton(OptionTOFF);
    OptionTON->setChecked(true);
    OptionTON->setEnabled(false);
    OptionTON->setVisible(false);
    OptionTOFF->setVisible(false);
    general->addWidget(Frame10, 2, 0);
    general->addWidget(Frame9, 2, 1);
    general->addWidget(Frame11, 2, 2);
    layout->addWidget(Frame6);

    connect(Check4, &QCheckBox::clicked, this, [this] { Check4_Click(); });
    connect(Check9, &QCheckBox::clicked, this, [this] { Check9_Click(); });
    connect(Check10, &QCheckBox::clicked, this, [this] { Check10_Click(); });
    connect(Inches, &QRadioButton::clicked, this, [this] { Inches_Click(); });
    connect(MM, &QRadioButton::clicked, this, [this] { MM_Click(); });
}

void KRPCONFIG::buildFoldersPage(QFrame *page)
{
    auto *layout = new QGridLayout(page);
    Check8 = control<QCheckBox>(page, "Check8");
    layout->addWidget(Check8, 0, 0);
    KRPSL = frame(page, "KRPSL");
    auto *languages = new QVBoxLayout(KRPSL);
    languageGroup_ = new QButtonGroup(this);
    // Each language is named in that language, so these texts are literals and do not come from
    // the resources.
    KRPEnglish = control<QRadioButton>(KRPSL, "KRPEnglish", QStringLiteral("English"));
    KRPFrench = control<QRadioButton>(KRPSL, "KRPFrench", QString::fromUtf8("Français"));
    KRPGerman = control<QRadioButton>(KRPSL, "KRPGerman", QStringLiteral("Deutsch"));
    KRPSpanish = control<QRadioButton>(KRPSL, "KRPSpanish", QString::fromUtf8("Español"));
    KRPItalian = control<QRadioButton>(KRPSL, "KRPItalian", QStringLiteral("Italiano"));
    for (QRadioButton *b : {KRPEnglish.data(), KRPFrench.data(), KRPGerman.data(),
                            KRPSpanish.data(), KRPItalian.data()}) {
        languageGroup_->addButton(b);
        languages->addWidget(b);
    }
    KRPEnglish->setChecked(true);
    // Disabled options can still be selected by showLanguageOption when the stored language is one
    // of them. A language that matches no option leaves the present choice standing.
    for (QRadioButton *b : {KRPGerman.data(), KRPSpanish.data(), KRPItalian.data()})
        b->setEnabled(false);
    layout->addWidget(KRPSL, 1, 0);

    Frame2 = frame(page, "Frame2");
    auto *folders = new QVBoxLayout(Frame2);
    // The two lists are constructed directly and not through makeControl, so their object names
    // are set by hand.
    lstdrives = new ui::DriveListBox(Frame2);
    lstdrives->setObjectName(QStringLiteral("lstdrives"));
    lstfolders = new ui::FolderListBox(Frame2);
    lstfolders->setObjectName(QStringLiteral("lstfolders"));
    folders->addWidget(lstdrives);
    folders->addWidget(lstfolders);
    layout->addWidget(Frame2, 0, 1, 2, 1);
    Label5 = control<QLabel>(page, "Label5");
    layout->addWidget(Label5, 2, 0, 1, 2);
    // The lists open at the program's current folder.
    lstdrives->setDrive(ui::DriveListBox::driveOf(QDir::currentPath()));
    lstfolders->setPath(QDir::currentPath());

    // Connected after both lists have their first position, so that setting it cannot run
    // lstdrives_Change, which may open a message box.
    connect(Check8, &QCheckBox::clicked, this, [this] { Check8_Click(); });
    connect(lstdrives, &ui::DriveListBox::Change, this, [this] { lstdrives_Change(); });
    connect(lstfolders, &ui::FolderListBox::LostFocus, this, [this] { lstfolders_LostFocus(); });
}

void KRPCONFIG::Set_Captions()
{
    setCaption(LoadResString(1040));
    // The two arrays run in parallel with the tab index: tab 2 gets text 1065 and tooltip 1474. A
    // new tab needs an entry in both and a higher loop limit.
    const int tabs[] = {1063, 1064, 1065, 1066};
    const int tips[] = {1248, 1249, 1474, 1251};
    for (int i = 0; i < 4; ++i) {
        TabStrip1->setTabText(i, LoadResString(tabs[i]));
        TabStrip1->setTabToolTip(i, LoadResString(tips[i]));
    }
    Command10->setToolTip(LoadResString(1067));
    Command5->setToolTip(LoadResString(1068));
    Command9->setToolTip(LoadResString(1069));
    Frame12->setTitle(LoadResString(1070));
    Frame1->setTitle(LoadResString(1071));
    Frame4->setTitle(LoadResString(1074));
    comSerial->setText(LoadResString(1005));
    comModem->setText(LoadResString(1072));
    comAuto->setText(LoadResString(1073));
    Portrait->setText(LoadResString(1075));
    Landscape->setText(LoadResString(1076));
    OptionColor->setText(LoadResString(1077));
    OptionVS->setText(LoadResString(1061) + QStringLiteral("?"));
    cmdCancel->setText(LoadResString(1078));
    ToutL->setText(LoadResString(1079));
    DelayL->setText(LoadResString(1080) + QStringLiteral(": "));
    Frame3->setTitle(LoadResString(1187));
    // Text 1063 is also the caption of the first tab, so changing that resource changes both
    // places.
    Frame6->setTitle(LoadResString(1063));
    Frame9->setTitle(LoadResString(1127));
    Frame10->setTitle(LoadResString(1084));
    Frame11->setTitle(LoadResString(1087));
    OptionTOFF->setText(LoadResString(1082));
    OptionTON->setText(LoadResString(1083));
    Check1->setText(LoadResString(1085));
    Check2->setText(LoadResString(1086));
    Check3->setText(LoadResString(1061));
    Check4->setText(LoadResString(1482));
    Check5->setText(LoadResString(1483));
    Check6->setText(LoadResString(1484));
    Check7->setText(LoadResString(1637));
    Check9->setText(LoadResString(1638));
    Check10->setText(LoadResString(1487));
    // If 1407 reads A and 1086 reads B, the box shows A (B). Text 1086 is also the whole caption
    // of Check2.
    Check11->setText(LoadResString(1407) + QStringLiteral(" (") + LoadResString(1086) +
                     QStringLiteral(")"));
    Inches->setText(LoadResString(1088));
    MM->setText(LoadResString(1089));
    Label1->setText(LoadResString(1136));
    Label2->setText(LoadResString(1091));
    KRPSL->setTitle(LoadResString(1092));
    Frame2->setTitle(LoadResString(1093));
    Label5->setText(LoadResString(1474));
    Check8->setText(LoadResString(1118) + QStringLiteral(" (") + LoadResString(1152) +
                    QStringLiteral(")"));
    StandardsPage->setCaptions(LoadResString(1094), LoadResString(1095), LoadResString(1096),
                               LoadResString(1097));
}

// The configuration window's texts in the user's language, set once per
// load before anything else. Texts not set here keep the design's English.

#include "quillon/instrument/KRPQNConfig.h"

#include "texts/Texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

// Joins the text stored under the number with the suffix exactly as given, so punctuation and
// spacing come from the caller: captionText(1113, ": ") ends in a colon and a space. The suffix is
// read as Latin-1, so it cannot hold other characters.
QString captionText(int number, const char *suffix = "")
{
    return texts::LoadResString(number) + QString::fromLatin1(suffix);
}

// One row of a caption table: which element of the control array, which text number, and what to
// append. The suffix pointer is not copied, so it has to outlive the call, as string literals do.
struct Caption {
    int index;
    int number;
    const char *suffix;
};

// Writes a table of captions into one control array. Each listed index must already have its
// control from buildControls, since the pointer is used without a check. T can be a label or an
// option button, as both have setText.
template <class T>
void setCaptions(KRPQNConfig::Array<T> &array, std::initializer_list<Caption> captions)
{
    for (const Caption &c : captions) {
        const QString shown = captionText(c.number, c.suffix);
        array[c.index]->setText(shown);
        // The unit captions are rebuilt from this form on every read.
        array[c.index]->setProperty("loadCaption", shown);
    }
}

} // namespace

void KRPQNConfig::Set_Config_Captions()
{
    // Inside the class, Caption() is the window's own getter, not the struct above. The text is
    // appended to the "Quillon - " that buildControls set, so a second call would append it twice.
    setCaption(Caption() + captionText(1166));
    // Listed in tab order, 0 to 6, to match the tabs that buildControls added. Tab 5 alone gets a
    // suffix: text 1072 followed by "/Flash".
    const int tabTexts[] = {1070, 1101, 1102, 1103, 1104, 1072, 1486};
    for (int tab = 0; tab < 7; ++tab)
        TabStrip1->setTabText(tab, captionText(tabTexts[tab], tab == 5 ? "/Flash" : ""));
    Command4->setToolTip(captionText(1181));
    Command1->setText(captionText(1111));
    // This change of text also widens the box, through the textChanged connection made in
    // buildControls.
    par[2]->setText(captionText(1112));

    // Page 1.
    cmdCM->setText(captionText(1105));
    cmdSS->setText(captionText(1106) + QLatin1Char('/') + captionText(1107));
    Command3->setText(captionText(1108));
    Command2->setText(captionText(1252));
    Command2->setToolTip(captionText(1109));
    // Label4 is spread over several pages: index 1 is on page 1, index 7 on page 5, the others on
    // page 4.
    setCaptions(Label4, {{1, 1113, ": "}});
    // The two transducer groups share texts pairwise: 9 and 14, 10 and 13, 11 and 12. Their
    // headings 7 and 8 share text 1120 and differ just in the suffix.
    setCaptions(sys1, {{0, 1237, ": "},
                       {1, 1238, ": "},
                       {2, 1115, ": "},
                       {3, 1116, ": "},
                       {4, 1117, ": "},
                       {5, 1219, ": "},
                       {6, 1119, ": "},
                       {7, 1120, " A"},
                       {8, 1120, " B"},
                       {9, 1122, ": "},
                       {14, 1122, ": "},
                       {10, 1121, ": "},
                       {13, 1121, ": "},
                       {11, 1123, ": "},
                       {12, 1123, ": "},
                       {15, 1114, ": "}});
    // Set directly because of its prefix, which a Caption row cannot express; it therefore gets no
    // loadCaption property.
    sys1[16]->setText(QStringLiteral("Pre-") + captionText(1220, ": "));
    optawayt[1]->setText(captionText(1118));

    // Page 2.
    MainFrame[1]->setTitle(captionText(1126));
    setCaptions(Label2, {{0, 1127, ": "},
                         {1, 1128, ": "},
                         {11, 1051, ": "},
                         {10, 1052, ": "},
                         {9, 1059, ": "},
                         {7, 1129, ""},
                         {6, 1130, ": "},
                         {5, 1131, ": "},
                         {8, 1133, ": "},
                         {16, 1050, ": "},
                         {17, 1056, ""},
                         {12, 1136, ": "},
                         {13, 1137, ": "},
                         {14, 1138, ": "},
                         {15, 1139, ": "}});
    setCaptions(optSAMP, {{0, 1134, ""}, {1, 1135, ""}});
    setCaptions(Label2, {{2, 1132, ""}});
    for (Array<QRadioButton> *onOff : {&optExtTrig, &optRS232})
        setCaptions(*onOff, {{0, 1156, ""}, {1, 1157, ""}});
    setCaptions(optDRIFT, {{0, 1662, ""}, {1, 1165, ""}});
    setCaptions(Label2, {{20, 1622, ":"}, {19, 1623, ":"}, {18, 1624, ":"}});

    // Page 3.
    MainFrame[2]->setTitle(captionText(1149));
    // The second alarm's labels sit six below the first's and take the same text, for example 13
    // and 7 for the mode, 8 and 2 for the time.
    setCaptions(Label3, {{0, 1140, ": "},
                         {1, 1141, ": "},
                         {13, 1142, ": "},
                         {7, 1142, ": "},
                         {12, 1143, ": "},
                         {6, 1143, ": "},
                         {10, 1144, ": "},
                         {4, 1144, ": "},
                         {8, 1145, ": "},
                         {2, 1145, ": "}});
    setCaptions(Label3, {{14, 1651, ":"}, {15, 1651, ":"}, {16, 1652, ":"}, {17, 1652, ":"}});

    // Page 4.
    MainFrame[3]->setTitle(captionText(1148));
    setCaptions(Label4, {{0, 1146, ": "},
                         {8, 1147, ": "},
                         {5, 1150, ": "},
                         {6, 1151, ": "},
                         {3, 1154, ": "},
                         {2, 1155, ": "},
                         {4, 1663, ":"}});
    setCaptions(Option2, {{0, 1152, ""}, {1, 1153, ""}});

    // Page 5.
    MainFrame[4]->setTitle(captionText(1239));
    Frame5->setTitle(captionText(1159));
    Frame4->setTitle(captionText(1084));
    setCaptions(Label4, {{7, 1104, ":"}});
    setCaptions(Option1, {{0, 1156, ": "}, {1, 1157, ": "}});
    setCaptions(Label1, {{0, 1158, ": "},
                         {3, 1087, ":"},
                         {1, 1160, ": "},
                         {2, 1161, "?"},
                         {4, 1061, "?"},
                         {5, 1162, ": "}});
    setCaptions(Option3, {{0, 1088, ""}, {1, 1089, ""}});
    setCaptions(Option4, {{0, 1164, ""}, {1, 1165, ""}});
    // Options 0 and 1 belong to the waveform frame, 2 to 4 to the bar graph frame, though they
    // share one array.
    setCaptions(Option5,
                {{0, 1164, ""}, {1, 1165, ""}, {2, 1163, ""}, {3, 1085, ""}, {4, 1086, ""}});

    // Page 6.
    MainFrame[5]->setTitle(captionText(1072, " ") + captionText(1238));
    Frame8->setTitle(captionText(1461));
    setCaptions(ModemOnOff, {{0, 1152, ""}, {1, 1153, ""}});
    Label6->setText(captionText(1419, ": "));
    setCaptions(Label7, {{0, 1462, ":"}, {1, 1463, ":"}, {2, 1464, ":"}, {3, 1460, ""}});
    setCaptions(FlashOnOff, {{0, 1164, ""}, {1, 1165, ""}});
    Frame9->setTitle(captionText(1639));
    Frame11->setTitle(captionText(1647));
    Frame10->setTitle(captionText(1646, ":"));
    setCaptions(Label7, {{17, 1645, ""},
                         {5, 1655, ":"},
                         {6, 1656, ":"},
                         {7, 1657, ":"},
                         {8, 1658, ":"},
                         {9, 1659, ":"}});

    // Page 7.
    MainFrame[6]->setTitle(captionText(1486));
    cmdLoadConfig->setText(captionText(1110));
    lblActive->setText(captionText(1650, ":"));
    cmdSaveProfile->setText(captionText(1649));
}

// Puts the unit into the trigger label and both alarms' air level labels; "mb" gives "Air
// Level(mb):". It leaves the loadCaption property alone, and has to run after Set_Config_Captions,
// which would overwrite these texts.
void KRPQNConfig::showAirUnit(const QString &unit)
{
    Label2[10]->setText(captionText(1052) + QStringLiteral("(%1):").arg(unit));
    for (int i : {10, 4})
        Label3[i]->setText(QStringLiteral("Air Level(%1):").arg(unit));
}

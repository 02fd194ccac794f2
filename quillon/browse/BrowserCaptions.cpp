/*
 * Turns tables of text numbers into ordered lists of caption assignments. A builder walks its
 * constant tables, asks the lookup it was given for the text of each number and appends one record
 * per control; it touches no control itself, so applying the list is left to the caller. The
 * lookup decides the language, and the overload without arguments passes the table in use. The
 * functions that return a single text skip the lookup and load from the table in use directly.
 * toolbarCaptionText goes the other way, from a caption to its number.
 */
#include "quillon/browse/BrowserCaptions.h"

#include "texts/Texts.h"

namespace browse {

namespace {

// Only browserCaptions reads `second`; the other two builders use this type too but take `first`
// alone, so a second number in their tables would have no effect.
struct Menu {
    const char *control;
    int first;
    int second; // 0: the text of `first` alone; else "first / second"
};

// Menu captions, in the order they are set.
constexpr Menu MenuCaptions[] = {
    {"PDEdit", 1006, 0},     {"PDView", 1007, 0},     {"PDP", 1074, 0},
    {"PDPrint", 1008, 0},    {"PDHelp", 1009, 0},     {"PDSelect", 1010, 0},
    {"PDClear", 1011, 0},    {"PDCD", 1012, 0},       {"mnuAMP", 1013, 0},
    {"PDMod", 1014, 0},      {"MTE", 1320, 0},        {"mnurename", 1468, 0},
    {"mnucopy", 1469, 1470}, {"PDAnal", 1019, 0},     {"PDBOM", 1020, 0},
    {"PDFFT", 1021, 0},      {"PDFILT", 1022, 0},     {"PDVC", 1023, 0},
    {"PDDISP", 1459, 0},     {"PDACCEL", 1481, 0},    {"PDTSE", 1024, 1026},
    {"PDPreview", 1025, 0},  {"PDPRTSE", 1024, 1026}, {"PDPAE", 1027, 0},
    {"PDSP", 1028, 0},       {"AQLN", 1029, 0},       {"QLNMAN", 1030, 0},
    {"CTC", 1031, 0},        {"OPTEDE", 1068, 0},     {"OPT", 1123, 0},
    {"OPTCS", 1236, 0},      {"OPTSCRIBE", 1485, 0},  {"PDPRAll", 1027, 0},
    {"PDFTSE", 1024, 1026},  {"PDFAll", 1027, 0},     {"mnuModDetails", 1015, 0},
    {"mnuDelFile", 1017, 0},
};

// The caption is the search key of toolbarCaptionText and must match the button's text exactly,
// including case.
struct ToolbarCaption {
    const char *caption;
    int text;
};
constexpr ToolbarCaption ToolbarCaptions[] = {
    {"Analyze", 1606}, {"Frequency", 1199},  {"Filters", 1607},     {"Details", 1023},
    {"Preview", 1608}, {"Print", 1008},      {"Sensitivity", 1013}, {"Gain", 1310},
    {"Contact", 1031}, {"Export", 1609},     {"Summary", 1610},     {"Configuration", 1611},
    {"Combo", 1268},   {"Regression", 1612}, {"Filter", 1720},
};

// Texts of toolbar buttons 1 to 13 that are one table text; 6 and 7 are built.
constexpr int PlainButtonTexts[14] = {0, 1032, 1033, 1034, 1035, 1036, 0,
                                      0, 1037, 1038, 1039, 1068, 1236, 1040};
// Part of the built tooltips of buttons 6 and 7, and the same number as the plain tooltip of
// button 8.
constexpr int PrintText = 1037;
constexpr int PreviewText = 1025;

// The text is stored without its colon; the builders append it, so a table entry that already had
// one would show two.
struct Label {
    const char *control;
    int text;
};
// The windows' sample rate label: a short form of the pages' 1050, which
// would not fit the panels in every language.
constexpr int SampleRateLabel = 1687;
constexpr Label DetailLabels[] = {
    {"Label7", SampleRateLabel}, {"Label6", 1051}, {"Label8", 1052}, {"Label12", 1053}};

// Tooltips of the regression grid's buttons RegrFuncs 0 to 5.
constexpr int RegressionToolTips[6] = {1665, 1666, 1667, 1668, 1669, 1670};
constexpr int ExitText = 1478;
// Buttons 14 and 15 lie beyond the last index, 13, of PlainButtonTexts, so browserCaptions appends
// them by themselves.
constexpr int ComboButton = 14, ComboToolTip = 1664;
constexpr int RegressionButton = 15, RegressionToolTip = 1613;
constexpr int FrequencyAxis = 1653;
constexpr int DrivesToolTip = 1630, FoldersToolTip = 1631, FilesToolTip = 1632, EventFrame = 1634;

// Takes a button from 1 to 13 and does not check the range. Entries 0, 6 and 7 of the table are
// fillers, so 6 and 7 must be handled before the table is read. Button 6 becomes text 1025
// followed by text 1037 in brackets, and button 3 is simply text 1034.
QString buttonToolTip(int button, const TextLookup &text)
{
    if (button == 6)
        return text(PreviewText) + QStringLiteral(" (") + text(PrintText) + QStringLiteral(")");
    if (button == 7)
        return QStringLiteral("PDF (") + text(PrintText) + QStringLiteral(")");
    return text(PlainButtonTexts[button]);
}

} // namespace

std::vector<CaptionAssignment> browserCaptions(const TextLookup &text)
{
    std::vector<CaptionAssignment> list;
    for (const Menu &m : MenuCaptions) {
        QString caption = text(m.first);
        // For "mnucopy" this joins texts 1469 and 1470 with " / "; for "PDEdit" the second number
        // is 0, so text 1006 stands alone.
        if (m.second != 0)
            caption += QStringLiteral(" / ") + text(m.second);
        list.push_back({QString::fromLatin1(m.control), -1, CaptionProperty::MenuCaption, caption});
    }
    for (int button = 1; button <= 13; ++button)
        list.push_back({QStringLiteral("Toolbar1"), button, CaptionProperty::ButtonToolTip,
                        buttonToolTip(button, text)});
    list.push_back({QStringLiteral("Toolbar1"), ComboButton, CaptionProperty::ButtonToolTip,
                    text(ComboToolTip)});
    list.push_back({QStringLiteral("Toolbar1"), RegressionButton, CaptionProperty::ButtonToolTip,
                    text(RegressionToolTip)});
    // These labels end in a colon and a space, while the other two builders add the colon only.
    for (const Label &l : DetailLabels)
        list.push_back({QString::fromLatin1(l.control), -1, CaptionProperty::LabelCaption,
                        text(l.text) + QStringLiteral(": ")});
    for (int i = 0; i < 6; ++i)
        list.push_back({QStringLiteral("RegrFuncs"), i, CaptionProperty::CommandButtonToolTip,
                        text(RegressionToolTips[i])});
    list.push_back(
        {QStringLiteral("BOMIcon"), -1, CaptionProperty::PictureToolTip, text(ExitText)});
    return list;
}

// One list serves windows with different controls, so it can name controls that a given window
// lacks. "PDDISP" and "PDDisp" are separate entries with the same text, one for each spelling.
std::vector<CaptionAssignment> analysisCaptions(const TextLookup &text)
{
    constexpr Menu Menus[] = {{"AV", 1007, 0},     {"AVB", 1020, 0},    {"AVFFT", 1021, 0},
                              {"AVF", 1022, 0},    {"AVPR", 1025, 0},   {"AVP", 1008, 0},
                              {"PDDISP", 1459, 0}, {"PDDisp", 1459, 0}, {"PDACCEL", 1481, 0}};
    constexpr Label Captions[] = {
        {"Label2", 1055}, {"Frame2", 1054}, {"ZoomPrint", 1247}, {"FDetail", EventFrame}};
    // Kept apart from Captions because these texts get a colon appended and those are used as they
    // stand.
    constexpr Label Colon[] = {{"Label19", SampleRateLabel},
                               {"Label18", 1051},
                               {"Label17", 1052},
                               {"Label16", 1053},
                               {"Label11", 1058},
                               {"Label10", 1626},
                               {"Label1", 1625}};
    // Tooltips of the toolbar buttons 1 to 4; the VX300 window's 5 and 6 have none.
    constexpr int ButtonTips[] = {1033, 1034, 1627, 1633};
    std::vector<CaptionAssignment> list;
    for (const Menu &m : Menus)
        list.push_back(
            {QString::fromLatin1(m.control), -1, CaptionProperty::MenuCaption, text(m.first)});
    for (const Label &l : Captions)
        list.push_back(
            {QString::fromLatin1(l.control), -1, CaptionProperty::LabelCaption, text(l.text)});
    for (const Label &l : Colon)
        list.push_back({QString::fromLatin1(l.control), -1, CaptionProperty::LabelCaption,
                        text(l.text) + QLatin1Char(':')});
    // Here the button number is part of the control name as well as the index, unlike
    // browserCaptions, where the buttons share the name "Toolbar1". The tips count from 0, hence
    // the minus one: button 3 takes entry 2, text 1627.
    for (int button = 1; button <= 4; ++button)
        list.push_back({QStringLiteral("Toolbar1_Button%1").arg(button), button,
                        CaptionProperty::ButtonToolTip, text(ButtonTips[button - 1])});
    return list;
}

// Has its own menu table because the same control name can need another text: "mnuAMP" is 1629
// here and 1013 in browserCaptions, "PDP" is 1008 here and 1074 there.
std::vector<CaptionAssignment> vx200BrowserCaptions(const TextLookup &text)
{
    constexpr Menu Menus[] = {
        {"PDEdit", 1006, 0},  {"PDSelect", 1010, 0}, {"PDClear", 1011, 0}, {"PDCD", 1012, 0},
        {"mnuAMP", 1629, 0},  {"PDView", 1007, 0},   {"PDAnal", 1019, 0},  {"PDBOM", 1020, 0},
        {"PDFFT", 1021, 0},   {"PDFILT", 1022, 0},   {"PDVC", 1023, 0},    {"PDDISP", 1459, 0},
        {"PDACCEL", 1481, 0}, {"PDP", 1008, 0},      {"PDPTE", 1024, 0},   {"PDPPP", 1025, 0},
        {"PDPSE", 1026, 0},   {"PDPAE", 1027, 0},    {"PDSP", 1028, 0},    {"mnuopt", 1123, 0},
        {"optsum", 1236, 0},  {"optEDE", 1068, 0},   {"KRPHelp", 1009, 0}, {"ASPG", 1029, 0},
        {"CTC", 1031, 0},     {"MTE", 1320, 0},
    };
    // Tooltips of the toolbar buttons 1 to 11.
    constexpr int ButtonTips[] = {1032, 1033, 1034, 1627, 1036, 1037, 1628, 1039, 1068, 1236, 1040};
    constexpr Label Colon[] = {
        {"Label7", SampleRateLabel}, {"Label6", 1051}, {"Label8", 1052}, {"Label12", 1053}};
    std::vector<CaptionAssignment> list;
    for (const Menu &m : Menus)
        list.push_back(
            {QString::fromLatin1(m.control), -1, CaptionProperty::MenuCaption, text(m.first)});
    // The upper bound must stay equal to the number of entries in ButtonTips, as the index is not
    // checked.
    for (int button = 1; button <= 11; ++button)
        list.push_back({QStringLiteral("Toolbar1_Button%1").arg(button), button,
                        CaptionProperty::ButtonToolTip, text(ButtonTips[button - 1])});
    for (const Label &l : Colon)
        list.push_back({QString::fromLatin1(l.control), -1, CaptionProperty::LabelCaption,
                        text(l.text) + QLatin1Char(':')});
    // Set apart from the labels above because the frame's caption takes no colon.
    list.push_back(
        {QStringLiteral("FDetail"), -1, CaptionProperty::LabelCaption, text(EventFrame)});
    return list;
}

// The text is loaded at each call, so it follows the table in use at that moment; a copy kept by a
// window has to be fetched again after a change of language.
QString drivesToolTip()
{
    return texts::LoadResString(DrivesToolTip);
}
QString foldersToolTip()
{
    return texts::LoadResString(FoldersToolTip);
}
QString filesToolTip()
{
    return texts::LoadResString(FilesToolTip);
}
// Uses the same number as the "FDetail" entries of the lists, so both ways give the same caption.
QString eventFrameCaption()
{
    return texts::LoadResString(EventFrame);
}
QString frequencyAxisCaption()
{
    return texts::LoadResString(FrequencyAxis);
}

// No entry has the number 0, so 0 can mean "not found", and captionToolbar then leaves the button
// alone. "Details" gives 1023, "FFT" gives 0.
int toolbarCaptionText(const QString &caption)
{
    for (const ToolbarCaption &c : ToolbarCaptions)
        if (caption == QLatin1String(c.caption))
            return c.text;
    return 0;
}

// The texts are fetched while the list is built, so a change of language needs a new list.
std::vector<CaptionAssignment> browserCaptions()
{
    return browserCaptions([](int n) { return texts::LoadResString(n); });
}

} // namespace browse

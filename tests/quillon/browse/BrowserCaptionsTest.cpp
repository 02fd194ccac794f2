// The browser's caption list with the English and the German tables.
#include "quillon/browse/BrowserCaptions.h"

#include "texts/Texts.h"

#include <gtest/gtest.h>

using namespace browse;
using texts::Language;

namespace {

// The language is bound into the lookup passed to browserCaptions, so one test can hold the
// English and the German list side by side.
std::vector<CaptionAssignment> captionsIn(Language language)
{
    return browserCaptions([language](int n) { return texts::tableText(language, n); });
}

// The text given to a control (and index), which must be given exactly once.
QString textOf(const std::vector<CaptionAssignment> &list, const QString &control, int index = -1)
{
    // With no match the result stays empty, with several the last text wins. In both cases the
    // count check below has already failed the test.
    QString found;
    int count = 0;
    for (const CaptionAssignment &a : list)
        if (a.control == control && a.index == index) {
            found = a.text;
            ++count;
        }
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function returning QString. The control and index are printed, since the line number is the
    // same for all callers.
    EXPECT_EQ(count, 1) << control.toStdString() << " " << index;
    return found;
}

} // namespace

TEST(BrowserCaptions, EnglishTable)
{
    const auto list = captionsIn(Language::English);
    // One expected caption. An index of -1 stands for a control without an index, the same value
    // textOf takes by default.
    struct Case {
        const char *control;
        int index;
        const char *text;
    };
    const Case cases[] = {
        {"PDEdit", -1, "Edit"},
        {"MTE", -1, "Email"},
        {"mnucopy", -1, "Copy / Move"},
        {"PDTSE", -1, "This Event / Selected Events"},
        {"PDPRTSE", -1, "This Event / Selected Events"},
        {"PDFTSE", -1, "This Event / Selected Events"},
        {"PDPRAll", -1, "All Events"},
        {"PDFAll", -1, "All Events"},
        {"PDDISP", -1, "Displacement"},
        {"OPTCS", -1, "Display Summary List"},
        {"OPTSCRIBE", -1, "Transcribe"},
        {"Toolbar1", 1, "Analyze this waveform"},
        {"Toolbar1", 6, "Print Preview (Print this or selected Events)"},
        {"Toolbar1", 7, "PDF (Print this or selected Events)"},
        {"Toolbar1", 8, "Print this or selected Events"},
        {"Toolbar1", 13, "Quillon Configuration"},
        {"Toolbar1", 14, "Combo mode Bar"},
        {"Label7", -1, "Sample Rate: "},
        {"Label8", -1, "Air Trigger: "},
        {"Label12", -1, "Last Calibration: "},
        {"RegrFuncs", 4, "View Graph/Grid"},
        {"BOMIcon", -1, "Exit"},
    };
    // The texts are compared whole, so the blank after "Sample Rate: " counts too.
    for (const Case &c : cases)
        EXPECT_EQ(textOf(list, QString::fromLatin1(c.control), c.index),
                  QString::fromLatin1(c.text))
            << c.control;

    // 37 menu captions in the order of the menu table, then buttons 1..15,
    // the four labels and the seven tooltips of the grid and the icon
    ASSERT_EQ(list.size(), 37u + 15u + 4u + 7u);
    // The size check above is an ASSERT, so the fixed positions read from here on lie inside the
    // list.
    EXPECT_EQ(list.front().control, QLatin1String("PDEdit"));
    EXPECT_EQ(list[36].control, QLatin1String("mnuDelFile"));
    // The buttons follow menu positions 0 to 36: button 1 is at position 37 and button 15 at
    // position 51.
    for (int b = 1; b <= 15; ++b) {
        EXPECT_EQ(list[std::size_t(36 + b)].index, b);
        EXPECT_EQ(list[std::size_t(36 + b)].property, CaptionProperty::ButtonToolTip);
    }
    EXPECT_EQ(textOf(list, QStringLiteral("Toolbar1"), 15), QStringLiteral("Regression Database"));
    // The last of the 63 entries, at position 62.
    EXPECT_EQ(list.back().control, QLatin1String("BOMIcon"));
    EXPECT_EQ(list.back().property, CaptionProperty::PictureToolTip);
}

TEST(BrowserCaptions, GermanTableKeepsTheFixedTexts)
{
    const auto de = captionsIn(Language::German);
    const auto en = captionsIn(Language::English);
    // QStringLiteral keeps the umlaut of the UTF-8 source. QString::fromLatin1, enough for the
    // English texts, would turn it into two wrong characters.
    EXPECT_EQ(textOf(de, QStringLiteral("Toolbar1"), 6),
              QStringLiteral("Druckvorschau (Drucke diesen oder ausgewählte Ereignisse)"));
    EXPECT_EQ(textOf(de, QStringLiteral("Toolbar1"), 7),
              QStringLiteral("PDF (Drucke diesen oder ausgewählte Ereignisse)"));
    EXPECT_EQ(textOf(de, QStringLiteral("mnucopy")), QStringLiteral("Kopieren / Verschieben"));
    EXPECT_EQ(textOf(de, QStringLiteral("Label7")), QStringLiteral("Abtastrate: "));
    EXPECT_EQ(textOf(de, QStringLiteral("BOMIcon")), QStringLiteral("Beenden"));
    // the same assignments in the same order
    ASSERT_EQ(de.size(), en.size());
    // Equal sizes were asserted first, so en[i] exists for each i. The texts are left out of the
    // comparison because they differ by language.
    for (std::size_t i = 0; i < de.size(); ++i) {
        EXPECT_EQ(de[i].control, en[i].control);
        EXPECT_EQ(de[i].index, en[i].index);
    }
    // Index 0 is a real index here, distinct from the -1 of a control without one.
    EXPECT_EQ(textOf(de, QStringLiteral("RegrFuncs"), 0),
              QStringLiteral("Gewählte Ereignisse in die Tabelle übernehmen"));
    EXPECT_EQ(textOf(de, QStringLiteral("Toolbar1"), 14),
              QStringLiteral("Kombinierter Modus BarGraph"));
    EXPECT_EQ(textOf(de, QStringLiteral("Toolbar1"), 15), QStringLiteral("Regressionsdatenbank"));
    // the lists' tooltips are never in the list
    for (const CaptionAssignment &a : de)
        EXPECT_FALSE(a.control.startsWith(QLatin1String("lst")));
}

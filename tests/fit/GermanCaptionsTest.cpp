// Quillon's windows opened in each language of the text tables as a user
// meets them: no caption, menu entry, tool tip or label shows an English text
// whose text in that language differs, and no shown caption is wider than its
// control.

#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/KRPModDetails.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/KRPDeCompress.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/comms/KRPTerm.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/KRPBackups.h"
#include "quillon/startup/KRPCONFIG.h"
#include "quillon/startup/KRPChangeAmp.h"
#include "quillon/startup/KRPFilter.h"

#include "platform/ui/PopupMenu.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/Vx200Files.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

#include <functional>
#include <map>

using namespace browsetest;

namespace {

// A caption as compared: no accelerator marks, no program name before it
// ("Quillon - "), no closing colon or blanks.
QString bare(QString text)
{
    // The marks go first so that they cannot hide the program name or the ending. "Quillon -
    // &Setup:" becomes "Setup": the prefix is 10 characters long, and the loop takes off closing
    // colons and equals signs. Blanks left before them are trimmed at the end.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.startsWith(QLatin1String("Quillon - ")))
        text = text.mid(10);
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('=')))
        text.chop(1);
    return text.trimmed();
}

// English text -> its number, for every number whose text in the table
// language differs.
std::map<QString, int> translatedEnglishIn(texts::Language language)
{
    // An unreadable table leaves the map empty. expectTranslated asserts that it is not, because
    // with nothing to look up each window would seem translated.
    std::map<QString, int> t;
    QFile english(QStringLiteral(":/texts/lang/en.txt"));
    if (!english.open(QIODevice::ReadOnly))
        return t;
    // The English file supplies the numbers, and both texts are then fetched by number and
    // compared in their bare form.
    for (int n : texts::parseTable(QString::fromUtf8(english.readAll())).keys()) {
        // Texts of a single character are left out of the map below. If two numbers share one
        // English text, the first one met is kept for the message; one differing translation is
        // enough to list the text.
        const QString en = bare(texts::tableText(texts::Language::English, n));
        const QString translated = bare(texts::tableText(language, n));
        // Text 1000 is each table's own language name, which the
        // settings window lists as it is.
        if (n != 1000 && en.size() > 1 && en != translated)
            t.emplace(en, n);
    }
    return t;
}

const std::map<QString, int> &translatedEnglish()
{
    // Kept for the whole run, one map per language, because collect asks for it with each text and
    // parsing the table each time would be slow. The returned reference stays valid when another
    // language is added, since std::map does not move its entries.
    static std::map<texts::Language, std::map<QString, int>> texts;
    const texts::Language language = texts::tableLanguage();
    auto known = texts.find(language);
    if (known == texts.end())
        known = texts.emplace(language, translatedEnglishIn(language)).first;
    return known->second;
}

// English text found -> where it was first seen.
using Found = std::map<QString, QString>;

// Looks up one text and notes it if it is English that should have been translated. An empty text
// finds nothing, since the map holds only texts longer than one character, so callers need not
// test for it.
void collect(const QString &text, const QString &where, Found &found)
{
    const auto hit = translatedEnglish().find(bare(text));
    // The text is kept as shown, with its marks, and emplace ignores a key that is already there.
    // A caption met in several places is therefore reported once, with the first place.
    if (hit != translatedEnglish().end())
        found.emplace(QStringLiteral("\"") + text + QStringLiteral("\" (text ") +
                          QString::number(hit->second) + QStringLiteral(")"),
                      where);
}

void collectActions(const QList<QAction *> &actions, const QString &where, Found &found)
{
    // Descends into submenus, so an entry at any depth is checked under the name of the widget
    // that offers it.
    for (QAction *a : actions) {
        collect(a->text(), where + QStringLiteral(" menu"), found);
        // QAction answers with its own text when no tip is set. A tip equal to the text is passed
        // as empty, so that it is not looked up twice.
        collect(a->toolTip() == a->text() ? QString() : a->toolTip(),
                where + QStringLiteral(" tip"), found);
        if (a->menu())
            collectActions(a->menu()->actions(), where, found);
    }
}

// Every English text the window shows or offers (captions, menus, tips).
Found englishIn(QWidget &window)
{
    Found found;
    // The title and the window's own actions are read here because findChildren returns only
    // descendants, not the window itself.
    collect(window.windowTitle(), QStringLiteral("title"), found);
    collectActions(window.actions(), window.objectName(), found);
    // Hidden widgets are included, since a caption may become visible later in use. Only the edit
    // boxes below must be visible to count.
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Widgets without a name are reported by their class, so a failure still tells where to
        // look.
        const QString where = w->objectName().isEmpty()
                                  ? QString::fromLatin1(w->metaObject()->className())
                                  : w->objectName();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            collect(b->text(), where, found);
        if (auto *l = qobject_cast<QLabel *>(w))
            collect(l->text(), where, found);
        if (auto *g = qobject_cast<QGroupBox *>(w))
            collect(g->title(), where, found);
        // A read-only box shows a caption ("From", "To"), not the user's data.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly() && e->isVisible())
            collect(e->text(), where, found);
        collect(w->toolTip(), where + QStringLiteral(" tip"), found);
        collectActions(w->actions(), where, found);
    }
    return found;
}

// Every text of the table in use, as compared.
QSet<QString> tableTextsInUse()
{
    // Takes the numbers from the English file but the texts from the language in use, which makes
    // it the counterpart of the map above: that one finds known English, this one tells whether a
    // caption is known at all.
    QSet<QString> texts;
    QFile english(QStringLiteral(":/texts/lang/en.txt"));
    if (!english.open(QIODevice::ReadOnly))
        return texts;
    for (int n : texts::parseTable(QString::fromUtf8(english.readAll())).keys())
        texts.insert(bare(texts::tableText(texts::tableLanguage(), n)));
    return texts;
}

// Every toolbar caption that is no text of the table in use: only an
// abbreviation ("FFT", "PDF") reads alike in every language and may stay
// outside the tables.
QStringList untabledToolbarCaptions(QWidget &window)
{
    // Catches what the English lookup cannot: a caption written straight into the code, which has
    // no number and so no translation to compare.
    QStringList found;
    const QSet<QString> texts = tableTextsInUse();
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        for (QAction *a : bar->actions()) {
            const QString caption = bare(a->text());
            // A caption equal to its own upper case passes as an abbreviation. "FFT" is accepted
            // without a table entry, while "Print" must be found among the texts.
            if (!caption.isEmpty() && caption != caption.toUpper() && !texts.contains(caption))
                found << bar->objectName() + QStringLiteral(" \"") + caption + QStringLiteral("\"");
        }
    return found;
}

// Every shown caption of a window whose text is wider than its control
// (buttons keep a few pixels for their frame, check and option boxes room
// for their mark; toolbar buttons and word-wrapped labels are left out).
QStringList cutCaptions(QWidget &window)
{
    QStringList cut;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Hidden controls and those of zero width are passed over, because their size says nothing
        // about what a user sees.
        if (!w->isVisible() || w->width() == 0 || w->inherits("QToolButton"))
            continue;
        QString text;
        int room = w->width();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            text = b->text();
            // A push button 80 pixels wide has 74 for its text, and a check or option box of the
            // same width has 58.
            room -= qobject_cast<QPushButton *>(w) ? 6 : 22;
        } else if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap()) {
            text = l->text();
        }
        // The mark is not drawn as a character, so counting it would make the text seem wider than
        // it is.
        text.remove(QLatin1Char('&'));
        // Controls of other kinds arrive here with an empty text and drop out. A text with line
        // breaks is skipped too, because its width as a single line is not what it needs.
        if (text.isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        // Measured in the widget's own font, which can differ from that of the window. A text
        // exactly as wide as the room still fits.
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            cut << w->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" needs ") +
                       QString::number(needed) + QStringLiteral(" px of ") + QString::number(room);
    }
    return cut;
}

// Every heading of a shown grid that its column or the grid's visible width
// cuts, with the grid scrolled to its left end: the headings read whole
// without scrolling.
QStringList cutHeadings(QWidget &window)
{
    QStringList cut;
    for (QTableWidget *grid : window.findChildren<QTableWidget *>()) {
        QHeaderView *header = grid->horizontalHeader();
        if (!grid->isVisible() || !header->isVisible())
            continue;
        // The style leaves this margin on both sides of a heading, so it is added twice to the
        // width of the text.
        const int margin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
        // The right edge of the current column, counted from the left end of the grid. Hidden
        // columns add nothing.
        int right = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            // Added before the test for an empty heading, since a column without one still pushes
            // the later columns to the right.
            right += grid->columnWidth(c);
            const QTableWidgetItem *item = grid->horizontalHeaderItem(c);
            const QString text = item ? item->text() : QString();
            if (text.isEmpty())
                continue;
            const int needed = QFontMetrics(header->font()).horizontalAdvance(text) + 2 * margin;
            // The smaller of the column's width and the part of it inside the viewport. With
            // columns of 60 and 80 pixels in a viewport of 120, the second begins at 60 and has
            // room for 60, not 80. A column wholly outside gets zero or less, so its heading is
            // reported.
            const int room = std::min(grid->columnWidth(c),
                                      grid->viewport()->width() - (right - grid->columnWidth(c)));
            if (needed > room)
                cut << grid->objectName() + QStringLiteral(" \"") + text +
                           QStringLiteral("\" needs ") + QString::number(needed) +
                           QStringLiteral(" px of ") + QString::number(room);
        }
    }
    return cut;
}

// One test parameter. The name ends up in the test's name, and the locale is set together with the
// texts so that numbers are shown in the manner of the same language.
struct TableLanguage {
    const char *name;
    texts::Language language;
    QLocale locale;
};

// Every language of the text tables but English, whose cuts the text fit
// walk finds.
const TableLanguage tableLanguages[] = {
    {"German", texts::Language::German, QLocale(QLocale::German, QLocale::Germany)},
    {"French", texts::Language::French, QLocale(QLocale::French, QLocale::France)},
    {"Italian", texts::Language::Italian, QLocale(QLocale::Italian, QLocale::Italy)},
    {"Spanish", texts::Language::Spanish, QLocale(QLocale::Spanish, QLocale::Spain)},
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the parameter as raw bytes.
void PrintTo(const TableLanguage &l, std::ostream *os)
{
    *os << l.name;
}

class Captions : public BrowserTest, public ::testing::WithParamInterface<TableLanguage> {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A skip in the base class returns only from the base SetUp, so it has to be asked for
        // here before the rest is prepared.
        if (IsSkipped())
            return;
        // A fatal failure inside a called function does not stop its caller by itself; this macro
        // ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startuptest::configured("VX300"));
        // Language and number locale are shared by the whole process. They are set before the test
        // body opens a window, and TearDown puts them back so that later tests start in English.
        texts::setTableLanguage(GetParam().language);
        vb::setShownNumberLocale(GetParam().locale);
        // The event of 2 March 2026, 10:00, which the browser test selects in row 1.
        put(QStringLiteral("20260302.VXZ"), fx::makeWaveform(waveform(12, {26, 3, 2, 10, 0, 0})));
    }
    void TearDown() override
    {
        vb::resetShownNumberLocale();
        texts::setTableLanguage(texts::Language::English);
        BrowserTest::TearDown();
    }
    static void expectTranslated(ui::Form &w)
    {
        // A fatal failure leaves only this function. The callers continue, so the window is still
        // unloaded and the next one still checked.
        ASSERT_FALSE(translatedEnglish().empty()) << "no English text table";
        w.Show();
        // Lets pending events run first, so that visibility and sizes are those of the window on
        // screen when the three checks read them.
        ui::DoEvents();
        const Found english = englishIn(w);
        QStringList lines;
        for (const auto &[text, where] : english)
            lines << where + QLatin1Char(' ') + text;
        EXPECT_TRUE(english.empty()) << english.size() << " English texts:\n"
                                     << lines.join('\n').toStdString();
        // The three checks do not stop each other: one run lists English texts, toolbar captions
        // and cuts of the same window together.
        const QStringList untabled = untabledToolbarCaptions(w);
        EXPECT_TRUE(untabled.isEmpty()) << "toolbar captions outside the tables:\n"
                                        << untabled.join('\n').toStdString();
        const QStringList cut = cutCaptions(w);
        EXPECT_TRUE(cut.isEmpty()) << "cut captions:\n" << cut.join('\n').toStdString();
    }
    using Opener = std::function<ui::Form &()>;
    // Each window opened, checked and closed in turn.
    static void expectEachTranslated(std::initializer_list<std::pair<const char *, Opener>> windows)
    {
        // Unloading before the next entry keeps the windows apart, and the trace puts the window's
        // name into each failure.
        for (const auto &[name, open] : windows) {
            SCOPED_TRACE(name);
            ui::Form &w = open();
            expectTranslated(w);
            w.Unload();
        }
    }
};

TEST_P(Captions, BrowserAndAnalysisWindow)
{
    // The smallest size the browser allows, where captions and headings have the least room.
    KRPPresentVX300 &browser =
        open(ui::toPixelsX(browse::MinimumWindowWidth), ui::toPixelsY(browse::MinimumWindowHeight));
    // An event must be selected before the analysis window and the windows after it are opened.
    ASSERT_TRUE(click(browser, 1, 1));
    {
        SCOPED_TRACE("browser");
        expectTranslated(browser);
        // At its smallest size the event grid's headings read whole.
        const QStringList headings = cutHeadings(browser);
        EXPECT_TRUE(headings.isEmpty()) << "cut grid headings:\n"
                                        << headings.join('\n').toStdString();
    }
    {
        SCOPED_TRACE("analysis");
        expectTranslated(Forms::KRPAnalyzeVX300());
    }
    // Opened while the browser and the analysis window are still there, with the event selected.
    expectEachTranslated({
        {"TestGraphics", []() -> ui::Form & { return ui::form<TestGraphics>(); }},
        {"KRPFFT", []() -> ui::Form & { return ui::form<KRPFFT>(); }},
        {"KRPFilter", []() -> ui::Form & { return ui::form<KRPFilter>(); }},
        {"KRPModDetails", []() -> ui::Form & { return ui::form<KRPModDetails>(); }},
    });
}

TEST_P(Captions, Vx200AnalysisAndDownloadWindows)
{
    // SetUp configured a VX300. The type is changed both in the cached settings and in the
    // Configuration table, so that the two agree whichever is read.
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    startuptest::sql(QStringLiteral("UPDATE Configuration SET VXType = 'VX200'"));
    ASSERT_TRUE(vx200files::writeBytes(path(QStringLiteral("E12.VXB")),
                                       fx::vx200Record(fx::numberedVx200Event(12))));
    // Points the browser at the folder that received E12.VXB; its row 1 is clicked next.
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    ASSERT_TRUE(testsupport::clickCell(*w.KRPDataDetail, 1, 1));
    {
        SCOPED_TRACE("browser");
        expectTranslated(w);
    }
    {
        SCOPED_TRACE("analysis");
        expectTranslated(Forms::KRPAnalyzeVX200());
    }
    SCOPED_TRACE("download");
    ui::Form &download = ui::form<KRPPresentVX200Data>();
    expectTranslated(download);
    // The answer has to be ready before Unload, because the question comes up while the window
    // closes.
    testsupport::answerButton(platform::dialogs::vbOK); // the unit may be turned off now
    download.Unload();
    testsupport::clearMessages();
}

TEST_P(Captions, TheOtherWindows)
{
    // These windows need no selected event. KRPPresentVX200Data is missing from the list because
    // it asks a question on closing, which this loop does not answer; the VX200 test above covers
    // it.
    expectEachTranslated({
        {"KRPCONFIG", []() -> ui::Form & { return ui::form<KRPCONFIG>(); }},
        {"KRPPresentVX300Data", []() -> ui::Form & { return ui::form<KRPPresentVX300Data>(); }},
        {"KRPQNConfig", []() -> ui::Form & { return ui::form<KRPQNConfig>(); }},
        {"KRPExportSL", []() -> ui::Form & { return ui::form<KRPExportSL>(); }},
        {"KRPMultiUse", []() -> ui::Form & { return ui::form<KRPMultiUse>(); }},
        {"KRPUpdater", []() -> ui::Form & { return ui::form<KRPUpdater>(); }},
        {"KRPDeCompress", []() -> ui::Form & { return ui::form<KRPDeCompress>(); }},
        {"KRPTerm", []() -> ui::Form & { return ui::form<KRPTerm>(); }},
        {"KRPAddressBook", []() -> ui::Form & { return ui::form<KRPAddressBook>(); }},
        {"KRPChangeAmp", []() -> ui::Form & { return ui::form<KRPChangeAmp>(); }},
        {"KRPBackups", []() -> ui::Form & { return ui::form<KRPBackups>(); }},
        {"KRPPopupMenu", []() -> ui::Form & { return ui::form<KRPPopupMenu>(); }},
    });
}

TEST_P(Captions, DownloadWindowsClockBoxBeforeAnyReading)
{
    auto &w = ui::form<KRPPresentVX300Data>();
    w.Show();
    ui::DoEvents();
    Found english;
    // Looked up directly, because englishIn reads an edit box only when it is read-only and
    // visible.
    collect(w.Text2->text(), QStringLiteral("Text2"), english);
    // The message is built only when the check fails, so begin() is not read on an empty map.
    EXPECT_TRUE(english.empty()) << english.begin()->first.toStdString();
    w.Unload();
}

// With the empty prefix the tests are called Captions.TheOtherWindows/German and so on, and a
// single language can be picked by filter.
INSTANTIATE_TEST_SUITE_P(, Captions, ::testing::ValuesIn(tableLanguages),
                         [](const ::testing::TestParamInfo<TableLanguage> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, which a new language in the table has to
                             // respect.
                             return info.param.name;
                         });

} // namespace

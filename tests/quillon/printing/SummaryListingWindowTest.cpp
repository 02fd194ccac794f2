// The summary listing window on the offscreen platform with the scripted
// dialogs: its controls, the three modes in two languages, the focus, the
// log file's path and Save to Disk, and when it unloads itself.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/printing/KRPExportSL.h"
#include "quillon/startup/KRPProgressBar.h"

#include "platform/draw/TextMetrics.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Screen.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TextFit.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

using namespace browsetest;
using testsupport::answerButton;
using testsupport::messages;

// Takes left, top, width and height in the window's design units and scales each number by itself,
// so a control's right edge is its rounded left plus its rounded width.
QRect placed(double left, double top, double width, double height)
{
    return {ui::toPixelsX(left), ui::toPixelsY(top), ui::toPixelsX(width), ui::toPixelsY(height)};
}

// The tests share one listing window at a time. Take the reference anew from each call of shown(),
// because the next call unloads the window behind it. Where the log path matters, download() has
// to run before shown("L"), since the tests read Text3 straight after loading.
class SummaryListingWindow : public BrowserWithoutCommandLine {
protected:
    // The window freshly loaded in `mode` and shown.
    static KRPExportSL &shown(const char *mode)
    {
        // Unloading first drops texts, sizes and hidden controls left by an earlier mode, so each
        // call starts from the design.
        ui::unload<KRPExportSL>();
        KRPExportSL &w = Forms::KRPExportSL();
        w.setMode(QString::fromLatin1(mode));
        w.Show();
        return w;
    }
    // The download window with a destination folder and an instrument name.
    static void download(const QString &destination, const QString &instrument)
    {
        KRPPresentVX300Data &d = Forms::KRPPresentVX300Data();
        // A fatal assertion returns only from this helper: the test that called it goes on, with
        // the instrument name not set.
        ASSERT_TRUE(d.OutFolders->setPath(destination)) << destination.toStdString();
        d.VXText->setText(instrument);
    }
    // The mode text is used for the file name and the failure message only; callers may pass a
    // longer tag, such as the mode with a language number. A repeated tag overwrites the earlier
    // picture.
    static void savePicture(KRPExportSL &w, const char *mode)
    {
        // Lets pending layout and paint events run, so the picture shows the window in its settled
        // state.
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        shot.save(QStringLiteral("%1/summary-listing-%2.png")
                      .arg(qEnvironmentVariable("QUILLON_TEST_SANDBOX"), QLatin1String(mode)));
        // Not blank: the listing box's frame, the buttons' pictures.
        QSet<QRgb> colours;
        // One pixel in sixteen is enough to tell a drawn window from an empty one and keeps the
        // check quick. At least four different colours must turn up.
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << mode;
    }
};

TEST_F(SummaryListingWindow, ControlsAtTheirPlacesInTheirFontsAndTabOrder)
{
    KRPExportSL &w = shown("S");
    EXPECT_EQ(w.ScaleWidth(), 8955);
    EXPECT_EQ(w.ScaleHeight(), 9015);
    // Command2 and Label3 overlap by design: the button spans 1320 to 1815 downwards, the label
    // 1440 to 1695 and is narrower, so the label vanishes behind the button whenever that is
    // visible.
    const struct {
        QWidget *control;
        QRect place;
    } table[] = {
        {w.Label1, placed(240, 240, 2535, 255)},    {w.Text1, placed(3000, 120, 5535, 375)},
        {w.Label2, placed(240, 840, 2535, 255)},    {w.Text2, placed(3000, 720, 5535, 375)},
        {w.Label3, placed(240, 1440, 2535, 255)},   {w.Text3, placed(3000, 1320, 5535, 375)},
        {w.Command2, placed(240, 1320, 2655, 495)}, {w.SLText, placed(240, 1920, 8415, 6375)},
        {w.cmdExcel, placed(3480, 8400, 495, 495)}, {w.cmdPreviewSL, placed(3960, 8400, 495, 495)},
        {w.Command1, placed(4440, 8400, 495, 495)},
    };
    for (const auto &c : table)
        EXPECT_EQ(c.control->geometry(), c.place) << c.control->objectName().toStdString();
    for (QWidget *c : std::initializer_list<QWidget *>{w.Label1, w.Text1, w.Text3, w.Command2}) {
        // QFontInfo gives the family really in use, not the one asked for, so this also fails
        // where the font is not installed and another is substituted.
        EXPECT_EQ(QFontInfo(c->font()).family(), QStringLiteral("Liberation Serif"))
            << c->objectName().toStdString();
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 11.25);
        EXPECT_TRUE(c->font().bold());
    }
    EXPECT_FALSE(w.SLText->font().bold());
    EXPECT_EQ(w.SLText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The print button holds the focus at opening; the tab order follows it.
    EXPECT_EQ(w.focusWidget(), w.Command1.data());
    QWidget *expected[] = {w.SLText, w.Text1, w.Text2, w.Text3};
    QWidget *at = w.Command1;
    // Walks Qt's focus chain from the print button. The chain also holds hidden widgets and those
    // that take no focus; the inner loop steps over the latter, so only controls reachable by
    // focus are compared with the list.
    for (QWidget *next : expected) {
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        EXPECT_EQ(at, next) << next->objectName().toStdString();
    }
}

TEST_F(SummaryListingWindow,
       TheCompanyAndLocationBoxesHoldThirtyCharactersAndAMouseMoveFocusesTheNotes)
{
    KRPExportSL &w = shown("S");
    ui::Screen::setActiveForm(&w);
    w.Text1->setFocus();
    // The typed text is 31 characters long, so the limit of 30 must refuse exactly the final "s".
    QTest::keyClicks(w.Text1, QStringLiteral("A company name of 31 characters"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("A company name of 31 character"));
    EXPECT_EQ(w.Text2->maxLength(), 30);
    EXPECT_EQ(w.Text3->maxLength(), 32767); // no limit of its own
    // A plain move with no button pressed. Text1 still has the focus at this point, and sendEvent
    // delivers at once, so the check below can only pass through the move itself.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w.Text3->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Text3, &move);
    EXPECT_EQ(w.focusWidget(), w.Text3.data());
}

TEST_F(SummaryListingWindow, CaptionsAndLayoutOfEachModeInEnglishAndGerman)
{
    // The English row spells out the captions, which pins both wording and resource. The German
    // row is null throughout, so text() falls back to the string table and checks only that the
    // window uses the right number in the current language.
    const struct {
        texts::Language language;
        const char *summary, *company, *location, *notes, *log, *save;
    } languages[] = {
        {texts::Language::English, "Display Summary List", "Company Name", "Location", "Notes",
         "Log/Journal", "Save to Disk"},
        {texts::Language::German, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto &l : languages) {
        // The language has to be set before shown(), which loads the window again and so lets it
        // take its captions from the new table.
        texts::setTableLanguage(l.language);
        SCOPED_TRACE(int(l.language));
        auto text = [](const char *english, int number) {
            return english ? QString::fromUtf8(english) : texts::LoadResString(number);
        };
        KRPExportSL &s = shown("S");
        EXPECT_EQ(s.Caption(), text(l.summary, 1236));
        EXPECT_EQ(s.Label1->text(), text(l.company, 1136));
        EXPECT_EQ(s.Label2->text(), text(l.location, 1137));
        EXPECT_EQ(s.Label3->text(), text(l.notes, 1139));
        EXPECT_TRUE(s.cmdExcel->isVisible());
        EXPECT_FALSE(s.Command2->isVisible());

        download(folder, QStringLiteral("VX300"));
        // This unloads the "S" window, so s must not be used from here on.
        KRPExportSL &g = shown("L");
        EXPECT_EQ(g.Caption(), text(l.log, 1458));
        EXPECT_EQ(g.Command2->text(), text(l.save, 1185));
        EXPECT_TRUE(g.Command2->isVisible());
        for (QWidget *hidden :
             std::initializer_list<QWidget *>{g.Label1, g.Label2, g.Text1, g.Text2, g.cmdExcel})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(g.Label3->text(),
                  texts::LoadResString(1139) + QLatin1Char(':')); // covered by the button
        EXPECT_EQ(g.SLText->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        // The two picture buttons side by side about the middle.
        const int middle = ui::toPixelsX(g.ScaleWidth() / 2);
        // QRect::right() is the last pixel inside the button, hence the + 1 below: the preview
        // button's outer edge and the print button's left edge both meet the middle, with one
        // pixel allowed for rounding.
        EXPECT_NEAR(g.Command1->x(), middle, 1);
        EXPECT_NEAR(g.cmdPreviewSL->geometry().right() + 1, middle, 1);
        EXPECT_EQ(g.Text3->text(),
                  platform::fs::Paths::join(folder, QStringLiteral("VX300LOG.TXT")));
        // The picture's name carries only the mode, so a German one would overwrite the English
        // one.
        if (l.language == texts::Language::English)
            savePicture(g, "L");
    }
    // The table language outlives the loop, and the literal English captions below depend on it.
    texts::setTableLanguage(texts::Language::English);
    KRPExportSL &s = shown("S");
    EXPECT_TRUE(s.cmdExcel->isVisible());
    EXPECT_EQ(s.Caption(), QStringLiteral("Display Summary List"));
    savePicture(s, "S");
    // Any other mode keeps the design.
    KRPExportSL &o = shown("ID");
    // The design's own label ends in a colon while mode "S" shows "Company Name" without one, so
    // these texts tell an untouched window from one laid out as "S".
    EXPECT_EQ(o.Caption(), QStringLiteral("Quillon - Export Summary List"));
    EXPECT_EQ(o.Label1->text(), QStringLiteral("Company Name:"));
    EXPECT_TRUE(o.cmdExcel->isVisible());
    EXPECT_FALSE(o.Command2->isVisible());
    EXPECT_TRUE(o.Text3->text().isEmpty());
    savePicture(o, "other");
}

TEST_F(SummaryListingWindow, EveryCaptionFitsInEveryLanguage)
{
    download(folder, QStringLiteral("VX"));
    for (texts::Language language :
         {texts::Language::English, texts::Language::German, texts::Language::French,
          texts::Language::Italian, texts::Language::Spanish}) {
        texts::setTableLanguage(language);
        // Both modes are needed in each language because they show different captions and
        // controls.
        for (const char *mode : {"S", "L"}) {
            KRPExportSL &w = shown(mode);
            w.Text3->clear(); // the log file's path is the user's to scroll
            const auto cuts = testsupport::textCuts(w);
            EXPECT_TRUE(cuts.empty()) << mode << " " << int(language) << "\n"
                                      << testsupport::describe(cuts).toStdString();
            // Mode and language number together give each of the ten pictures its own file. The
            // temporary string lives until the call returns, so passing its c_str() is valid.
            savePicture(w, (std::string(mode) + "-" + std::to_string(int(language))).c_str());
        }
    }
}

TEST_F(SummaryListingWindow, TheLogFileIsNamedAfterTheInstrumentInTheDestination)
{
    const QString root = platform::fs::Paths::root();
    const QString program = platform::fs::Paths::programFolder();
    // The drive root case expects the log in the program folder, so that folder has to exist
    // first.
    QDir().mkpath(program);
    // The expected names show how the instrument is reduced to a bare file name: slashes go, and
    // so do the dots in front, while a dot inside stays. "../../etc/x" becomes "etcx", "../"
    // becomes empty and leaves plain "LOG.TXT", and "VX-4 unit_2.b" is kept whole.
    const struct {
        QString destination;
        const char *instrument;
        QString path;
    } cases[] = {
        {folder, "VX300", platform::fs::Paths::join(folder, QStringLiteral("VX300LOG.TXT"))},
        {root, "VX300",
         platform::fs::Paths::join(program, QStringLiteral("VX300LOG.TXT"))}, // a drive root
        {folder, "", platform::fs::Paths::join(folder, QStringLiteral("LOG.TXT"))},
        {folder, "../", platform::fs::Paths::join(folder, QStringLiteral("LOG.TXT"))},
        {folder, "../../etc/x", platform::fs::Paths::join(folder, QStringLiteral("etcxLOG.TXT"))},
        {folder, "VX-4 unit_2.b",
         platform::fs::Paths::join(folder, QStringLiteral("VX-4 unit_2.bLOG.TXT"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instrument);
        download(c.destination, QString::fromLatin1(c.instrument));
        // The window is loaded again for each case, after download(), so that the path is worked
        // out from the new folder and name.
        EXPECT_EQ(shown("L").Text3->text(), c.path);
    }
}

TEST_F(SummaryListingWindow, SaveToDiskReplacesTheFileAndAFailureChangesNothing)
{
    download(folder, QStringLiteral("VX300"));
    KRPExportSL &w = shown("L");
    const QString file = platform::fs::Paths::join(folder, QStringLiteral("VX300LOG.TXT"));
    // The second listing is shorter on purpose: 45 bytes on disk against 73. If saving wrote over
    // the old file without cutting it, 28 bytes of the first listing would remain and the
    // comparison would fail.
    for (const char *listing :
         {"** Log/Journal ** first\r\nID = 1, a much longer first listing\r\n** End **",
          "** Log/Journal ** second\r\nID = 2\r\n** End **"}) {
        w.SLText->setPlainText(QString::fromLatin1(listing));
        // The answer must be waiting before the click, because the message box opens inside it.
        answerButton(platform::dialogs::vbOK);
        w.Command2->click();
        // The text box hands its lines back separated by a bare line feed, so saving has to
        // restore the CR LF pairs, and it also ends the last line with one.
        EXPECT_EQ(testbytes::fileBytes(file), QByteArray(listing) + "\r\n");
        EXPECT_EQ(messages().back().text, QStringLiteral("Saved"));
        EXPECT_EQ(messages().back().title, QStringLiteral("Success"));
    }
    // Two saves leave a single file: no backup or temporary copy stays in the destination.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"VX300LOG.TXT"});

    // The folder "missing" is never created, so the file cannot be opened. It also shows that
    // saving uses the path as it stands in Text3, edited or not.
    const QString missing =
        platform::fs::Paths::join(folder, QStringLiteral("missing/VX300LOG.TXT"));
    w.Text3->setText(missing);
    answerButton(platform::dialogs::vbOK);
    w.Command2->click();
    EXPECT_EQ(messages().back().text, QStringLiteral("Invalid file!"));
    EXPECT_EQ(messages().back().title, QStringLiteral("Error"));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // After the failure the window, the typed path and the listing are all still there, so the
    // path can be corrected and the save repeated.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text3->text(), missing);
    EXPECT_TRUE(w.SLText->toPlainText().endsWith(QStringLiteral("** End **")));
}

TEST_F(SummaryListingWindow, OnlyAnotherWindowOfTheProgramUnloadsIt)
{
    // Opened before the listing, so that it is already loaded when it is activated at the end.
    KRPPresentVX300 &browser = open();
    KRPExportSL &w = shown("S");
    ui::Screen::setActiveForm(&w);
    w.SLText->setPlainText(QStringLiteral("listing"));
    // Its own message box: the question of the CSV export, answered No.
    answerButton(platform::dialogs::vbNo);
    w.cmdExcel->click();
    // Runs the event loop briefly, so an unload that was only queued would have happened before
    // the check.
    QTest::qWait(1);
    ASSERT_TRUE(ui::formIfLoaded<KRPExportSL>());
    // The progress window its print shows.
    ui::Screen::setActiveForm(&Forms::KRPProgressBar());
    QTest::qWait(1);
    // Has to be fatal: w would refer to an unloaded window in the next line.
    ASSERT_TRUE(ui::formIfLoaded<KRPExportSL>());
    EXPECT_EQ(w.SLText->toPlainText(), QStringLiteral("listing"));
    // Makes the listing active again, so that the last step goes straight from it to the browser
    // and the unload can be put down to the browser alone.
    Forms::KRPProgressBar().Hide();
    ui::Screen::setActiveForm(&w);
    // The browser.
    ui::Screen::setActiveForm(&browser);
    QTest::qWait(1);
    EXPECT_FALSE(ui::formIfLoaded<KRPExportSL>());
}

} // namespace

// The texts of the pages, files and messages that once stayed English, in the
// user's language: the table the locale chooses (LC_ALL), as a user starts
// the program. Run under C, where they are English, and again under de_DE
// and fr_FR, where no English one is left.

#include "tests/quillon/printing/MarkedEventsBrowser.h"

#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/browse/ToolbarCommands.h"
#include "quillon/instrument/ConfigRecord.h"
#include "quillon/instrument/MainDisplay.h"
#include "quillon/printing/CheckPrinter.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/KRPExportSL.h"

#include "common/EventRecord.h"
#include "common/Vx300Reader.h"
#include "platform/app/UserDates.h"
#include "tests/platform/print/PdfReadBack.h"
#include "texts/Texts.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>

namespace {

using texts::LoadResString;

class UserLanguageTexts : public reporttest::MarkedEventsBrowser {
protected:
    void SetUp() override
    {
        MarkedEventsBrowser::SetUp();
        texts::setTableLanguage(texts::userLanguage());
    }
    void TearDown() override
    {
        texts::setTableLanguage(texts::Language::English);
        MarkedEventsBrowser::TearDown();
    }

    // The text holds each of the table's texts; an English phrase it holds
    // only for an English user.
    static void expectUserLanguage(const QString &text, std::initializer_list<QString> tableTexts,
                                   std::initializer_list<const char *> english)
    {
        const bool englishUser = texts::tableLanguage() == texts::Language::English;
        for (const QString &t : tableTexts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in " << text.toStdString();
        for (const char *phrase : english)
            EXPECT_EQ(text.contains(QString::fromUtf8(phrase)), englishUser)
                << phrase << " in " << text.toStdString();
    }

    // The event in memory read from a file put in the browsed folder.
    void readEvent(const QString &name, fx::Event event)
    {
        put(name, std::move(event));
        common::Current_File = path(name);
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk);
    }
};

// The summary report's title, date and page numbers, read back from its PDF:
// the date in the user's words and order ("Freitag, 25. Dezember 2026").
TEST_F(UserLanguageTexts, SummaryReportTitleAndPageNumber)
{
    putMarked(1);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    KRPExportSL &sl = Forms::KRPExportSL();
    sl.setMode(QStringLiteral("S"));
    sl.Show();
    sl.Command1->click();
    ASSERT_EQ(jobFiles(), QStringList({"Print-001.pdf"}));
    const QString raw = pdfcheck::rawText(QDir(jobs).filePath(QStringLiteral("Print-001.pdf")));
    const QDate today = QDate::currentDate();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    expectUserLanguage(
        raw, {LoadResString(1566), LoadResString(1567).arg(1), platform::app::longDateText(today)},
        {"Events Summary", "Page: 1"});
    if (texts::tableLanguage() != texts::Language::English) {
        EXPECT_FALSE(raw.contains(english.toString(today, QLocale::LongFormat)))
            << raw.toStdString();
    }
}

// The summary listing's trigger and battery lines, and the bar CSV's counts.
TEST_F(UserLanguageTexts, ListingLabelsAndBarCsvCount)
{
    readEvent(QStringLiteral("W1.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    QString listing;
    printing::Build_Event_Text_Report(listing);
    expectUserLanguage(listing, {LoadResString(1051), LoadResString(1052), LoadResString(1221)},
                       {"Seismic Trigger :", "Air Trigger :", "Battery Level :"});

    readEvent(QStringLiteral("B1.VXZ"), fx::makeBarGraph({}));
    for (const char *choice : {"Summary", "Detail"}) {
        QBuffer csv;
        csv.open(QIODevice::WriteOnly);
        ASSERT_TRUE(printing::Write_Bar_CSV(csv, QString::fromLatin1(choice)));
        expectUserLanguage(QString::fromUtf8(csv.data()), {LoadResString(1569) + ": "}, {"Count:"});
    }
}

// The messages and titles of the browser, the preview and the configuration window.
TEST_F(UserLanguageTexts, MessagesAndTitles)
{
    const browse::CommandMessage empty = browse::toolbarCommand(1, true, false, "0A").message;
    expectUserLanguage(empty.title + '\n' + empty.text, {LoadResString(1563), LoadResString(1564)},
                       {"Empty Data", "Please re-select"});

    testsupport::answerCancel();
    testsupport::answerButton(platform::dialogs::vbOK); // no file chosen
    open().Get_PDF_Name();
    ASSERT_FALSE(testsupport::messages().empty());
    expectUserLanguage(testsupport::messages().front().title, {LoadResString(1562)},
                       {"Create PDF"});

    expectUserLanguage(printing::printFailureReason(print::Result::failedForNoPrinter()),
                       {LoadResString(1565)}, {"There is no printer"});

    instrument::MainRecord record;
    record.firmwareMajor = 1;
    record.firmwareMinor = 70;
    const QString title = instrument::mainDisplay(record, {}).firmwareTitle;
    expectUserLanguage(title, {LoadResString(1568).arg("1.70")}, {"Firmware Version"});
}

} // namespace

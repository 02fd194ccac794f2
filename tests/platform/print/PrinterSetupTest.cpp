// The printer choice: chosen in the (scripted) set-up dialog, kept in the
// settings store across runs.
#include "tests/platform/print/PrintUiFixture.h"

#include "platform/settings/Settings.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

using print::PrinterChoice;
using print::PrinterSetup;

class PrinterSetupTest : public printtest::PrintUiTest {
protected:
    void SetUp() override
    {
        PrintUiTest::SetUp();
        auto scripted = std::make_unique<print::ScriptedSetupDialog>();
        dialog = scripted.get();
        PrinterSetup::setDialog(std::move(scripted));
    }
    void TearDown() override
    {
        EXPECT_EQ(dialog->unexpected(), 0);
        EXPECT_EQ(dialog->pendingAnswers(), 0u);
        PrinterSetup::setDialog(nullptr);
    }
    print::ScriptedSetupDialog *dialog = nullptr;
};

TEST_F(PrinterSetupTest, TheChosenPrinterIsStoredAndShownNextTime)
{
    EXPECT_EQ(PrinterSetup::choice(), PrinterChoice::systemDefault()); // nothing stored yet

    const PrinterChoice steps[] = {PrinterChoice::file(folder()),
                                   PrinterChoice::named("Office Laser"),
                                   PrinterChoice::systemDefault()};
    PrinterChoice before = PrinterSetup::choice();
    for (const PrinterChoice &chosen : steps) {
        dialog->answer(chosen);
        EXPECT_TRUE(PrinterSetup::showDialog());
        EXPECT_EQ(dialog->lastShown(), before); // the dialog opens on the stored choice
        EXPECT_EQ(PrinterSetup::choice(), chosen);
        before = chosen;
    }

    dialog->answer(PrinterChoice::file(folder()));
    ASSERT_TRUE(PrinterSetup::showDialog());
    dialog->answerCancel();
    EXPECT_FALSE(PrinterSetup::showDialog());
    EXPECT_EQ(PrinterSetup::choice(), PrinterChoice::file(folder())); // cancel keeps it
    // In the program's own store, where the next run reads it.
    EXPECT_EQ(platform::settings::GetSetting("Quillon", "Printer", "Destination"), "File");
    EXPECT_EQ(platform::settings::GetSetting("Quillon", "Printer", "Folder"), folder());
}

TEST_F(PrinterSetupTest, AFileChoiceCanAlwaysPrintAMissingPrinterFallsBackToTheDefault)
{
    EXPECT_TRUE(PrinterSetup::canPrint(PrinterChoice::file(folder())));
    EXPECT_EQ(PrinterSetup::canPrint(PrinterChoice::named("No such printer here")),
              PrinterSetup::canPrint(PrinterChoice::systemDefault()));
}

// The toolkit's own set-up dialog opens whether or not a printer exists (the
// test machine has none): with no printer it offers the print to a PDF file,
// already chosen.
TEST(PrinterSetupDialog, OpensWithPrintToFileEvenWithoutAPrinter)
{
    PrinterSetup::setDialog(nullptr); // the toolkit's dialog
    bool shown = false, toFile = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        shown = true;
        toFile = d->printer()->outputFormat() == QPrinter::PdfFormat ||
                 !QPrinterInfo::availablePrinters().isEmpty();
        d->reject();
    });
    poll.start();
    QTimer::singleShot(5000, [] {
        if (auto *w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_FALSE(PrinterSetup::showDialog(nullptr)); // cancelled
    EXPECT_TRUE(shown);
    EXPECT_TRUE(toFile);
}

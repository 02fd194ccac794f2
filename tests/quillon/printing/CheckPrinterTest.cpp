// The printer question: "On" when the printer choice can print (a file
// choice always), otherwise the printer message in the user's language and
// "Off".
#include <gtest/gtest.h>

#include "platform/print/ui/PrinterSetup.h"
#include "platform/ui/Printers.h"
#include "quillon/printing/CheckPrinter.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

TEST(CheckPrinter, CheckPrinterAnswersInBothFormsFromTheSystemsPrinters)
{
    // Both languages run through one body whether or not the machine has a printer: with one the
    // answer is "On" and no message may appear, without one the rest of the loop checks the
    // recorded message.
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        texts::setTableLanguage(language);
        testsupport::clearMessages();
        const bool printer = ui::hasDefaultPrinter();
        if (!printer) {
            // Two OK answers are queued because Check_Printer is called twice below, once in each
            // form, and each call without a printer shows a message. The count of 2 asserted
            // further down rests on the same two calls.
            testsupport::answerButton(platform::dialogs::vbOK);
            testsupport::answerButton(platform::dialogs::vbOK);
        }
        QString answer;
        printing::Check_Printer(answer);
        EXPECT_EQ(answer, printer ? QLatin1String("On") : QLatin1String("Off"));
        EXPECT_EQ(printing::Check_Printer(), answer);
        if (printer) {
            EXPECT_TRUE(testsupport::messages().empty());
            continue;
        }
        ASSERT_EQ(testsupport::messages().size(), 2u);
        const platform::dialogs::DialogRecord &m = testsupport::messages()[0];
        EXPECT_EQ(m.text, texts::tableText(language, 1322));
        EXPECT_EQ(m.title, texts::tableText(language, 1324));
        EXPECT_EQ(m.style, platform::dialogs::vbOKOnly);
    }
    // The table language is shared by the tests in the process, so English is put back.
    texts::setTableLanguage(texts::Language::English);
}

TEST(CheckPrinter, APrintToFileChoiceAnswersOnWithoutAnyPrinter)
{
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(QStringLiteral("/tmp"))));
    testsupport::clearMessages();
    EXPECT_EQ(printing::Check_Printer(), QLatin1String("On"));
    EXPECT_TRUE(testsupport::messages().empty());
}

// The transcription window on a real display under a window manager, at the
// size the program opens it with, in every language of the text tables: its
// header boxes are wide enough for a company name typed into them.

#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"
#include "tests/quillon/startup/StartupFixture.h"

#include "support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class TranscriptionOnWindowManager : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        QString error;
        ASSERT_TRUE(startup::createConfigDatabase(startup::configDatabasePath(), &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        ui::unload<KRPMultiUse>();
        texts::setTableLanguage(texts::Language::English);
        StartupTest::TearDown();
    }
};

TEST_F(TranscriptionOnWindowManager, TheHeaderBoxesShowATypedCompanyWholeInEveryLanguage)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const QString company = QStringLiteral("North Quarry Co");
    for (texts::Language language :
         {texts::Language::English, texts::Language::German, texts::Language::French,
          texts::Language::Italian, texts::Language::Spanish}) {
        SCOPED_TRACE(int(language));
        texts::setTableLanguage(language);
        KRPMultiUse &w = Forms::KRPMultiUse();
        w.showInMode(QStringLiteral("Transcribe"));
        ASSERT_TRUE(testsupport::waitForExposed(w));
        // Framed, the window shrinks its inner area by the frame, so its
        // height with the frame is the mode's again (to the pixel).
        ASSERT_TRUE(testsupport::waitFor(
            "the transcription window framed and at the mode's height of 5400 twips, frame "
            "included",
            [&w] { return !w.frameMargins().isNull() && std::abs(w.Height() - 5400) <= 15; },
            testsupport::windowSystemDeadlineMs,
            [&w] { return "height " + std::to_string(w.Height()) + " twips"; }));
        for (int box : {7, 8, 9}) { // company, location, operator
            auto *edit = qobject_cast<QLineEdit *>(w.txtNewHead[std::size_t(box)].data());
            ASSERT_NE(edit, nullptr);
            edit->setText(company);
            // The text's width plus the box's frame and inner margins.
            const int needed = QFontMetrics(edit->font()).horizontalAdvance(company) + 12;
            EXPECT_GE(edit->width(), needed)
                << "box " << box << " is " << edit->width() << " px wide";
        }
        ui::unload<KRPMultiUse>();
    }
}

} // namespace

// The transcription window on a real display under a window manager, at the
// size the program opens it with, in every language of the text tables: its
// header boxes are wide enough for a company name typed into them.

#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/ConfigDatabase.h"
#include "tests/quillon/startup/StartupFixture.h"

#include "common/Texts.h"
#include "support/QtTestSupport.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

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
        common::setTableLanguage(common::Language::English);
        StartupTest::TearDown();
    }
};

TEST_F(TranscriptionOnWindowManager, TheHeaderBoxesShowATypedCompanyWholeInEveryLanguage)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const QString company = QStringLiteral("North Quarry Co");
    for (common::Language language :
         {common::Language::English, common::Language::German, common::Language::French,
          common::Language::Italian, common::Language::Spanish}) {
        SCOPED_TRACE(int(language));
        common::setTableLanguage(language);
        KRPMultiUse &w = Forms::KRPMultiUse();
        w.showInMode(QStringLiteral("Transcribe"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.frameMargins().isNull(); }, 3000));
        QTest::qWait(200);
        EXPECT_NEAR(w.Height(), 5400, 15); // the mode's height, frame included
        for (int box : {7, 8, 9}) {        // company, location, operator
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

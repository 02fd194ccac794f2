// The transcription from the multi-use window's output buttons over the
// VX300 browser's marked rows, through the print layer's real sinks: the
// printer with "Print to File" (one job a page), the PDF prompt and its
// answers, the preview window, and cancel pressed during a waveform strip.

#include "tests/quillon/printing/MarkedEventsBrowser.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/printing/KRPMultiUse.h"

#include "platform/print/ui/PreviewWindow.h"
#include "platform/print/ui/PrinterSetup.h"
#include "tests/platform/print/PdfReadBack.h"
#include "tests/quillon/printing/ShownPreviews.h"
#include "tests/support/DialogCheck.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace browsetest;

class TranscriptionWindow : public reporttest::MarkedEventsBrowser {
protected:
    static QString marks()
    {
        QString all;
        for (int r = 1; r <= common::Event_List_Count; ++r)
            all += Forms::KRPPresentVX300().KRPDataDetail->TextMatrix(r, browse::ColMark);
        return all;
    }
    static KRPMultiUse &transcription()
    {
        KRPMultiUse &m = Forms::KRPMultiUse();
        m.showInMode(QStringLiteral("Transcribe"));
        m.setHeadText(7, QStringLiteral("Quarry Co"));
        return m;
    }
};

TEST_F(TranscriptionWindow, PrinterRouteSendsEachFullPageAsAJobOfItsOwn)
{
    putMarked(25);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    transcription().Command3[2]->click();
    ASSERT_EQ(jobFiles(), QStringList({"Print-001.pdf", "Print-002.pdf", "Print-003.pdf"}));
    for (const QString &job : jobFiles()) {
        const QString pdf = QDir(jobs).filePath(job);
        EXPECT_EQ(pdfcheck::info(pdf).pages, 1);
        EXPECT_TRUE(pdfcheck::rawText(pdf).contains("Page 1"));
    }
    EXPECT_TRUE(
        pdfcheck::rawText(QDir(jobs).filePath("Print-001.pdf")).contains("Company: Quarry Co"));
    EXPECT_EQ(marks(), QString());
    EXPECT_FALSE(Forms::KRPMultiUse().isVisible());
    EXPECT_TRUE(testsupport::messages().empty());
}

// The header typed for one run is there for the next: the window closes
// after every run and opens again with the company, location, operator and
// notes as they were.
TEST_F(TranscriptionWindow, TheTypedHeaderStaysAfterAPreview)
{
    putMarked(2);
    KRPMultiUse &w = transcription();
    const QStringList typed{"Quarry Co", "North pit", "J. Smith", "Shot 14"};
    for (int i = 0; i < 4; ++i)
        w.setHeadText(7 + i, typed[i]);
    w.Command3[1]->click();
    ASSERT_EQ(reporttest::shownPreviews().size(), 1u);
    reporttest::closePreviews();
    EXPECT_FALSE(Forms::KRPMultiUse().isVisible());
    Forms::KRPMultiUse().showInMode(QStringLiteral("Transcribe"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Forms::KRPMultiUse().headText(7 + i), typed[i]) << i;
}

// The PDF answers: a plain name writes <folder>/<name>.PDF and shows no
// preview; a name that leaves the folder is refused and previews; a preview
// after a PDF run writes nothing.
TEST_F(TranscriptionWindow, PdfPromptAnswersAndTheRunsAfterThem)
{
    putMarked(3);
    testsupport::answerText(QStringLiteral("blast"));
    transcription().Command3[3]->click();
    const QString pdf = path(QStringLiteral("blast.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfcheck::info(pdf).pages, 1);
    EXPECT_TRUE(reporttest::shownPreviews().empty());
    ASSERT_FALSE(testsupport::messages().empty());
    EXPECT_TRUE(testsupport::messages().front().text.startsWith(texts::LoadResString(1409) + ": "));
    EXPECT_EQ(testsupport::messages().front().title, texts::LoadResString(1041) + "?");
    EXPECT_TRUE(Forms::KRPMultiUse().Scribe_PDF_Name.isEmpty());
    const QDateTime written = QFileInfo(pdf).lastModified();

    markAll(Forms::KRPPresentVX300());
    transcription().Command3[1]->click();
    ASSERT_EQ(reporttest::shownPreviews().size(), 1u);
    EXPECT_EQ(reporttest::shownPreviews()[0]->document().preview.Caption,
              QStringLiteral("Previewing Transcribed Event(s)"));
    EXPECT_TRUE(reporttest::shownPreviews()[0]->isMaximized());
    EXPECT_EQ(QFileInfo(pdf).lastModified(), written);
    EXPECT_EQ(QDir(folder).entryList({"*.PDF"}), QStringList({"blast.PDF"}));
    reporttest::closePreviews();

    testsupport::clearMessages();
    markAll(Forms::KRPPresentVX300());
    testsupport::answerText(QStringLiteral("../x"));
    testsupport::answerButton(platform::dialogs::vbOK);
    transcription().Command3[3]->click();
    ASSERT_EQ(testsupport::messages().size(), 2u);
    EXPECT_EQ(testsupport::messages().back().text, texts::LoadResString(1285));
    EXPECT_EQ(reporttest::shownPreviews().size(), 1u);
    EXPECT_FALSE(QFile::exists(platform::fs::Paths::join(platform::fs::Paths::root(), "x.PDF")));
    reporttest::closePreviews();

    markAll(Forms::KRPPresentVX300());
    testsupport::answerCancel();
    transcription().Command3[3]->click();
    EXPECT_EQ(reporttest::shownPreviews().size(), 1u);
}

// Cancel pressed once the third channel is being drawn: nothing is output,
// every mark is gone, the bar stays at 60 and the window closes. Five
// seconds a channel put a pump (every 4096 samples) in the third channel.
TEST_F(TranscriptionWindow, CancelDuringAWaveformStripOutputsNothing)
{
    putMarked(2, 5);
    ASSERT_TRUE(print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs)));
    KRPMultiUse &m = transcription();
    int last = 0;
    QObject::connect(m.MUPB, &QProgressBar::valueChanged, &m, [&m, &last](int v) {
        last = v;
        if (v == 60)
            m.Command3[0]->click();
    });
    m.Command3[2]->click();
    EXPECT_EQ(last, 60);
    EXPECT_TRUE(m.Scribe_Abort);
    EXPECT_TRUE(jobFiles().isEmpty());
    EXPECT_TRUE(reporttest::shownPreviews().empty());
    EXPECT_EQ(marks(), QString());
    EXPECT_FALSE(m.isVisible());
}

// Cancel pressed while the PDF is written (queued when the progress bar is
// hidden, so the writing's first yield runs it): no new file, the old one
// whole, no message, every mark gone, the window closed.
TEST_F(TranscriptionWindow, CancelWhileThePdfIsWrittenKeepsTheOldFile)
{
    putMarked(13);
    const QString pdf = path(QStringLiteral("blast.PDF"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    KRPMultiUse &m = transcription();
    struct CancelWhenHidden : QObject {
        KRPMultiUse *window;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide)
                QMetaObject::invokeMethod(window->Command3[0], &QPushButton::click,
                                          Qt::QueuedConnection);
            return false;
        }
    } cancel;
    cancel.window = &m;
    const QPointer<QProgressBar> bar = m.MUPB;
    bar->installEventFilter(&cancel);
    testsupport::answerText(QStringLiteral("blast"));
    m.Command3[3]->click();
    if (bar)
        bar->removeEventFilter(&cancel);
    EXPECT_TRUE(m.Scribe_Abort);
    EXPECT_EQ(QDir(folder).entryList({"*.PDF", ".*"}, QDir::Files | QDir::Hidden),
              QStringList({"blast.PDF"}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old report"));
    EXPECT_EQ(testsupport::messages().size(), 1u); // the prompt alone
    EXPECT_TRUE(reporttest::shownPreviews().empty());
    EXPECT_EQ(marks(), QString());
    EXPECT_FALSE(m.isVisible());
}

} // namespace

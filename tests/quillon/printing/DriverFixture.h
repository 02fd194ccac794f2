#pragma once
// The print driver on the VX300 browser over a folder of generated events:
// the real grid, folder list, PDFName and progress window, a report module
// whose printer and preview window are recorded, and a log that puts every
// page drawn and every job handed on in one order.

#include "quillon/browse/EventGrid.h"
#include "quillon/printing/PrintDriver.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/Vx300Reader.h"
#include "platform/print/PrintPreview5.h"

#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/quillon/printing/ProgramStandards.h"

#include <QProcess>
#include <QPushButton>

#include <memory>
#include <optional>

namespace drivertest {

namespace fx = vxfile::fixture;

// The printer and the preview window, recorded: how many pages each job had.
class RecordingDestinations : public print::Destinations {
public:
    struct Job {
        bool preview = false;
        int pages = 0;
    };
    std::vector<Job> jobs;
    QStringList *log = nullptr;
    print::Result answer = print::Result::success();

    print::Result print(const print::Pages &d) override { return take(false, d); }
    print::Result preview(const print::Pages &d) override { return take(true, d); }

private:
    print::Result take(bool preview, const print::Pages &d)
    {
        jobs.push_back({preview, int(d.pages.size())});
        if (log)
            *log << QStringLiteral("%1 %2").arg(preview ? "preview" : "print").arg(d.pages.size());
        return answer;
    }
};

// pdfinfo's page count of a file; -1 when it cannot be read.
inline int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString pdfText(const QString &path, bool raw = true)
{
    QProcess p;
    QStringList args;
    if (raw)
        args << QStringLiteral("-raw");
    p.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class DriverTest : public browsetest::BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped())
            return;
        common::Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        common::Settings_Cache.Color = QStringLiteral("N");
        destinations.log = &log;
    }

    // Waveform events 1..n, named EV001.VXZ ...
    void putWaveforms(int n, int firstNumber = 1)
    {
        for (int i = 0; i < n; ++i) {
            fx::WaveformSpec s = browsetest::waveform(std::uint16_t(firstNumber + i),
                                                      {21, 3, 10, 14, std::uint8_t(30 + i), 5});
            put(name(firstNumber + i), fx::makeWaveform(s));
        }
    }
    static QString name(int n)
    {
        return QStringLiteral("EV%1.VXZ").arg(n, 3, 10, QLatin1Char('0'));
    }

    // The browser on the folder, and the driver over it. `pages` empty: the
    // report pages.
    KRPPresentVX300 &openDriver(std::optional<printing::PageRoutines> pages = std::nullopt)
    {
        KRPPresentVX300 &w = open();
        reports::PageInputs in;
        in.analysis = &analysis;
        in.progress = &progress;
        in.program = printing::programLines();
        in.text = [](int n) { return texts::LoadResString(n); };
        module =
            std::make_unique<reports::ReportModule>(in, printing::documentFactory(&destinations));
        driver = std::make_unique<printing::PrintDriver>(
            *module, events, pages ? *pages : printing::PageRoutines::reportPages());
        return w;
    }

    // A fresh folder of its own for one case of a table, which the browser
    // shows once filled (rebrowse).
    void useFolder(const QString &sub)
    {
        folder = platform::fs::Paths::join(
            platform::fs::Paths::join(platform::fs::Paths::root(), "Cases"), sub);
        QDir().mkpath(folder);
    }
    void rebrowse(KRPPresentVX300 &w)
    {
        ASSERT_TRUE(w.moveListsTo(folder));
        w.lstfolders_Change();
    }

    void mark(KRPPresentVX300 &w, std::initializer_list<int> rows)
    {
        for (int r : rows)
            w.KRPDataDetail->setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
    }

    // Presses Abort from inside the page of the n-th event (1-based) drawn.
    void abortDuringEvent(int n)
    {
        progress.onPump = [this, n] {
            if (pagesStarted == n && !pressed) {
                pressed = true;
                Forms::KRPProgressBar().Command1->click();
            }
        };
    }

    // Expects one message of text `number` (queued OK) and returns its text.
    void expectMessage() { testsupport::answerButton(platform::dialogs::vbOK); }

    QStringList log;
    RecordingDestinations destinations;
    reports::StoredAnalysisView analysis;
    printing::ProgressWindow progress;
    printing::BrowserEvents events;
    std::unique_ptr<reports::ReportModule> module;
    printingtest::ProgramStandards programStandards; // the program's module, for its pages
    std::unique_ptr<printing::PrintDriver> driver;
    int pagesStarted = 0;
    bool pressed = false;
};

} // namespace drivertest

#pragma once
// A VX300 browser over marked waveform events and a folder for the printer's
// "Print to File" jobs: the start of the tests that print from the marked rows.

#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/quillon/printing/ShownPreviews.h"

#include "platform/print/ui/PrinterSetup.h"
#include "quillon/browse/EventGrid.h"
#include "tests/support/DialogCheck.h"

#include <QDir>

namespace reporttest {

class MarkedEventsBrowser : public browsetest::BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        BrowserWithoutCommandLine::SetUp();
        if (IsSkipped())
            return;
        jobs = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("jobs"));
        QDir().mkpath(jobs);
        closePreviews();
        testsupport::clearMessages();
    }
    void TearDown() override
    {
        closePreviews();
        print::PrinterSetup::setChoice(print::PrinterChoice::systemDefault());
        BrowserWithoutCommandLine::TearDown();
    }
    // `count` waveform events, newest first in the grid, all marked.
    void putMarked(int count, std::uint32_t recordSeconds = 2)
    {
        for (int i = 1; i <= count; ++i) {
            fx::WaveformSpec s =
                waveform(std::uint16_t(i), {21, 3, 10, 14, 30, std::uint8_t(59 - i)});
            s.recordSeconds = recordSeconds;
            put(QStringLiteral("EV%1.VXZ").arg(i, 3, 10, QLatin1Char('0')), fx::makeWaveform(s));
        }
        markAll(open());
    }
    static void markAll(KRPPresentVX300 &w)
    {
        for (int r = 1; r <= common::Event_List_Count; ++r)
            w.KRPDataDetail->setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
    }
    QStringList jobFiles() const { return QDir(jobs).entryList(QDir::Files); }

    QString jobs;
};

} // namespace reporttest

// The configuration round trip through the window, against a VX400 in hex
// form over a pseudo-terminal paced at 38400 baud on the system clock: the
// window opens (its 2 s activation wait, the unlock, the main, modem and
// flash reads), four fields change (a trigger, an alarm level, a text, the
// clock), and Command1 writes the main and the modem record until the
// success message. It prints the measured time against what the line and
// the fixed pauses need (the activation's 2 s, the 2 s after the halt and
// one 3 s collection pause per record written), each wait for an answer
// allowed its 0.5 s poll, and the time outside those pauses. The unlock
// tries the binary form first: a hex-form instrument leaves those tries
// unanswered, and each ends after the line was silent for CDelay (2 s).
// A benchmark, run by hand: build/bin/config_write_bench

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/ConfigRecord.h"
#include "quillon/instrument/ConfigWrite.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "sim/PtyServer.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Baud = 38400;
constexpr double ActivationSeconds = 2, PollSeconds = 0.5, SilenceSeconds = 2;
constexpr int AnswerWaits = 6; // the unlock, three reads, two records

// The edits of a user: a trigger, an alarm level, a text and the clock.
void editFourFields(KRPQNConfig &w)
{
    namespace f = instrument::cfg::field;
    w.txtEST_GotFocus(1);
    w.txtEST[1]->setText(QStringLiteral("0.05"));
    w.txtEST_LostFocus(1);
    w.txtEAT_GotFocus(2);
    w.txtEAT[2]->setText(QStringLiteral("0.7"));
    w.txtEAT_LostFocus(2);
    w.Text4->setText(QStringLiteral("Bench Site"));
    w.cmbFields_GotFocus(f::ClockMinute);
    w.cmbFields[f::ClockMinute]->setEditText(QStringLiteral("45"));
    w.cmbFields_LostFocus(f::ClockMinute);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("QUILLON_ROOT", root.path().toLocal8Bit());
    QApplication app(argc, argv);
    comms::ProgramLink link; // as the program's run builds it; the windows go first
    platform::app::keepCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ui::Forms::setFollowSystemActivation(false);
    QDir().mkpath(platform::fs::Paths::workFolder());
    QDir().mkpath(platform::fs::Paths::programFolder());

    // The cable message, the confirmation, the verdict.
    auto dialogs = std::make_unique<platform::dialogs::ScriptedDialogs>();
    platform::dialogs::ScriptedDialogs &answers = *dialogs;
    for (int answer : {platform::dialogs::vbOK, platform::dialogs::vbYes, platform::dialogs::vbOK})
        answers.answerButton(answer);
    platform::dialogs::setDialogs(std::move(dialogs));

    vxsim::PtyServer server(nullptr, Baud);
    server.with([](vxsim::Instrument &in) {
        in.config.model = vxsim::Model::VX400;
        in.config.form = vxsim::Form::Hex;
        in.config.modelName = "VX400";
        in.config.monitoring = false;
        in.configuration().setBytes(instrument::Field::TimerStop, {22, 4, 30, 0, 0, 18, 0, 0, 0});
        return 0;
    });
    if (!server.start())
        return 1;
    const QString device = QString::fromStdString(server.slavePath());
    serial::CommPort::setDeviceResolver([device](int) { return device; });
    auto &settings = common::Settings_Cache;
    settings.comType = QStringLiteral("Serial");
    settings.comPort = QStringLiteral("1");
    settings.comSpeed = QStringLiteral("38400");
    settings.CDelay = QString::number(SilenceSeconds);
    settings.TDelay = QStringLiteral("10");
    settings.Units = QStringLiteral("IN");
    common::Abort_Flag = QStringLiteral("No");

    const auto outBase = serial::CommPort::processBytesOut(),
               inBase = serial::CommPort::processBytesIn();
    QElapsedTimer t;
    t.start();
    KRPQNConfig &w = Forms::KRPQNConfig();
    ui::setBackColor(w.text5, ui::vbYellow);
    w.Show();
    if (w.text5->text() != texts::LoadResString(1125)) {
        std::fprintf(stderr, "the read failed\n");
        return 1;
    }
    const double readSeconds = t.nsecsElapsed() / 1e9;
    editFourFields(w);
    w.Command1->click();
    const double measured = t.nsecsElapsed() / 1e9;
    const auto &shown = answers.records();
    if (shown.empty() || shown.back().text != texts::LoadResString(1287)) {
        std::fprintf(stderr, "the write failed: %s\n",
                     shown.empty() ? "" : qPrintable(shown.back().text));
        return 1;
    }

    const double bytes = double(serial::CommPort::processBytesOut() - outBase +
                                serial::CommPort::processBytesIn() - inBase);
    const double lineSeconds = bytes * 10 / Baud;
    const int unanswered = server.with([](vxsim::Instrument &in) {
        int n = 0;
        for (const auto &r : in.requests())
            n += r.mnemonic == "UNL";
        return n - 1;
    });
    const double silences = unanswered * SilenceSeconds;
    const double pauses = ActivationSeconds + instrument::HaltPauseSeconds +
                          2 * instrument::AnswerPauseSeconds + silences;
    const double polls = AnswerWaits * PollSeconds;
    const double need = lineSeconds + pauses + polls;
    std::printf("bytes both ways %.0f: line %.2f s; fixed pauses %.2f s (of which %d unanswered "
                "binary unlock tries"
                " %.2f s); polls (%d waits) up to %.2f s\n",
                bytes, lineSeconds, pauses, unanswered, silences, AnswerWaits, polls);
    std::printf("measured %.2f s (opening and reading %.2f s, writing %.2f s); need %.2f s; need / "
                "measured %.3f"
                " (aim 0.9); outside the pauses %.2f s\n",
                measured, readSeconds, measured - readSeconds, need, need / measured,
                measured - pauses);
    ui::Forms::destroyAll();
    server.stop();
    return 0;
}

// Fuzz target of the configuration record builders: the input's lines are
// the window's field texts in a fixed order (then one line of option flags
// as "0"/"1" and the reply's numbers), and each builder must give a record
// or a refusal. The work files are not written.
#include "quillon/instrument/ConfigBuild.h"

#include "platform/vb/Convert.h"

#include <QString>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace instrument;
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size))
            .split(QLatin1Char('\n'));
    qsizetype k = 0;
    auto next = [&] { return k < lines.size() ? lines[k++] : QString(); };
    ConfigFields f;
    f.instrumentCode = next();
    for (QString &c : f.combo)
        c = next();
    for (QString *s :
         {&f.mode, &f.status, &f.channels, &f.bitsShown, &f.bits, &f.changeDT, &f.distance,
          &f.weight, &f.company, &f.operatorName, &f.location, &f.notes, &f.timerActive,
          &f.firmwareMajor, &f.firmwareMinor, &f.replyCopy, &f.modemUnlock})
        *s = next();
    for (QString &s : f.seismic)
        s = next();
    for (QString &s : f.air)
        s = next();
    for (QString &s : f.modemStrings)
        s = next();
    for (QString &s : f.flashCaptions)
        s = next();
    const QString flags = next();
    bool *options[] = {&f.aWeighting,      &f.sensitivityHigh, &f.temperatureDrift,
                       &f.externalTrigger, &f.rs232Power,      &f.printer,
                       &f.vectorSum,       &f.imperial,        &f.frequencyPlot,
                       &f.timerEnabled,    &f.timerDisabled,   &f.flashWrapping,
                       &f.modemOn};
    for (std::size_t i = 0; i < std::size(options); ++i)
        *options[i] = qsizetype(i) < flags.size() && flags[qsizetype(i)] == QLatin1Char('1');
    f.barChannels = int(flags.count(QLatin1Char('b')) % 3);
    f.airUnit = flags.contains(QLatin1Char('m')) ? AirUnit::Millibar : AirUnit::Decibel;
    for (double *v : {&f.sampleKind, &f.gainSetting, &f.velFactor, &f.weightFactor, &f.distFactor})
        *v = vb::Val(next());
    (void)buildMainRecord(f);
    (void)buildModemRecord(f);
    (void)buildFlashRecord(f);
    return 0;
}

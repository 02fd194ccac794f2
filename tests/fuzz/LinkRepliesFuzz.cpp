// Fuzz target of the link's reply readers: any bytes (as Latin-1 text) as
// a summary, log or clock reply held as hex text. Pure functions: nothing
// to reset between inputs.
#include "quillon/link/VxFrames.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString hex = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)vxlink::parseSummary(hex, QStringLiteral("current"), QStringLiteral("record"));
    (void)vxlink::parseClock(hex);
    vxlink::LogOptions options;
    for (const char *code : {"VX3", "VX4"})
        for (bool inches : {true, false}) {
            options.instrumentCode = QLatin1String(code);
            options.inches = inches;
            options.psiMb = !inches;
            (void)vxlink::formatLogEntries(hex, options);
        }
    return 0;
}

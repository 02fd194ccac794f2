// Fuzz target of the link's reply readers: any bytes (as Latin-1 text) as
// a summary, log or clock reply held as hex text, and as the pieces of a
// reply arriving for each kind of request. Pure functions: nothing to reset
// between inputs.
#include "link/ReplyCollector.h"
#include "link/VxFrames.h"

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
    // The first byte cuts the input into pieces of 1 to 16 characters.
    const qsizetype piece = size ? qsizetype(data[0] % 16) + 1 : 1;
    for (const char *request :
         {"UNL0000B", "DQMx0000000016FF", "DEMx0000000048", "VMLx0000000012FF"}) {
        vxlink::ReplyCollector reply(QString::fromLatin1(request));
        for (qsizetype at = 0; at < hex.size() && reply.state() == vxlink::Collected::NeedMore;
             at += piece)
            reply.feed(hex.mid(at, piece));
        (void)reply.demStart();
    }
    return 0;
}

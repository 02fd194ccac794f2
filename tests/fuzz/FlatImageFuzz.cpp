// Fuzz target of the flat-file parser: any bytes as the flat temporary
// file, read as a summary and as a whole event. The event in memory is
// cleared before each read, as the readers do.
#include "common/EventRecord.h"
#include "common/Vx300Reader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray image =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool summaryOnly : {true, false}) {
        common::Clear_Event_Data();
        const int result = common::parseFlatImage(image, summaryOnly);
        if (result != common::ReadOk && result != common::ReadNoSummary)
            std::abort();
    }
    return 0;
}

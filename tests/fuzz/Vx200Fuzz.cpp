// Fuzz target of the VX200 readers: any bytes as event text, as a packed
// record (whole and summary-sized unpacking) and as a binary record file.
// The event in memory is cleared before each read.
#include "common/EventRecord.h"
#include "common/Vx200Reader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// A binary record file of this process, for the file reader.
const QString &etcPath()
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/vx200-fuzz.%1.ETC").arg(getpid());
    return path;
}

void writeEtc(const QByteArray &bytes)
{
    QFile f(etcPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool summaryOnly : {true, false}) {
        common::Clear_Event_Data();
        common::parseVx200Text(input, summaryOnly);
    }
    const QByteArray text = common::unpackVxbRecord(input);
    if (!text.endsWith(QByteArray("\xFF\xAA\x1A", 3)))
        std::abort();
    if (common::unpackVxbRecord(input, 460).size() > 460)
        std::abort();
    common::Clear_Event_Data();
    common::parseVx200Text(text, false);

    writeEtc(input);
    common::Current_File = etcPath();
    for (const char *summary : {"Yes", "No"}) {
        common::Summary_Only = QLatin1String(summary);
        const int result = common::Read_VX200_Event();
        if (result != 0 && result != 9)
            std::abort();
    }
    QFile::remove(etcPath());
    return 0;
}

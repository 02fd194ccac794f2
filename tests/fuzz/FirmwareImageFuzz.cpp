// Fuzz target of the firmware image check: any bytes as S-record text and as
// a binary image. An accepted S-record image sends exactly its non-empty
// lines; nothing is read past the bytes given.
#include "quillon/instrument/FirmwareImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const instrument::ImageCheck text = instrument::checkSRecordImage(bytes);
    if (text.accepted()) {
        qsizetype lines = 0;
        for (const QByteArray &line : instrument::imageLines(bytes))
            lines += line.isEmpty() ? 0 : 1;
        if (lines != text.lines.size() || text.type.isEmpty())
            std::abort();
    }
    const instrument::ImageCheck binary = instrument::checkBinaryImage(bytes);
    if (binary.accepted() != instrument::Compare_CRC_BIN2(bytes))
        std::abort();
    return 0;
}

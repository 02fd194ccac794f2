// Fuzz target of the configuration records' hex-text decoders: any bytes
// (as Latin-1 text) as a main record of each model, a modem and a flash
// record. Pure functions: nothing to reset between inputs.
#include "quillon/instrument/ConfigRecord.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString hex = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (instrument::Model model :
         {instrument::Model::Vx300, instrument::Model::Vx400, instrument::Model::Other})
        (void)instrument::decodeMain(hex, model);
    (void)instrument::decodeModem(hex);
    (void)instrument::decodeFlash(hex);
    return 0;
}

#pragma once
// The configuration a simulated VX300 or VX400 holds: the bodies of its main
// record (424 bytes), modem record (120) and flash record (20), with every
// field placed by the configuration window's own layout table. The
// instrument answers DCM, DMM and GFS with these bodies in their frames.

#include "quillon/instrument/ConfigRecord.h"
#include "sim/Device.h"

#include <cstdint>
#include <string>

namespace vxsim {

struct InstrumentConfig {
    instrument::Model model = instrument::Model::Vx300;
    Bytes main =
        Bytes(instrument::MainFrameBytes - instrument::HeaderBytes - instrument::CrcBytes, 0);
    Bytes modem =
        Bytes(instrument::ModemFrameBytes - instrument::HeaderBytes - instrument::CrcBytes, 0);
    Bytes flash =
        Bytes(instrument::FlashFrameBytes - instrument::HeaderBytes - instrument::CrcBytes, 0);

    // A number into its field, most significant byte first (a field the
    // model lacks is left alone).
    void set(instrument::Field field, std::uint64_t value);
    // A text into its field, zero bytes after it; cut at the field's size.
    void setText(instrument::Field field, const std::string &text);
    // Bytes into a field from its start (a clock group, the channel table).
    void setBytes(instrument::Field field, const Bytes &bytes);
    std::uint64_t get(instrument::Field field) const;

    void setFirmware(int major, int minor);
    // The flash figures of an empty event memory.
    void eraseEvents();
};

// The two example configurations of the tests and of vxsim-pty --config.
InstrumentConfig exampleConfig(instrument::Model model);

} // namespace vxsim

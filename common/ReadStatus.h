#pragma once
// The outcome of every event-file reader, and the numbers each family of
// readers has always given its callers.

namespace common {

enum class ReadStatus {
    Ok,
    Truncated, // the data ends before a part that must be there
    BadCrc,    // a check value differs
    BadKind,   // not of the kind its name says
    BadValue,  // a field holds a value the reader cannot use
    Io,        // the file could not be opened or read
};

enum class ReaderFamily {
    Vx300, // Read_VX300_Event, Read_VX400_Event, parseFlatImage: ReadOk 0 / ReadNoSummary 100
    Vx200, // Read_VX200_Event: 0, 7 (cannot open or read), 9 (not of its kind)
};

// The number a reader of `family` returns for `status`.
int readResultCode(ReaderFamily family, ReadStatus status);

} // namespace common

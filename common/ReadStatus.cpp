/*
 * Maps a reader's outcome to its family's number: Ok is 0 for both families, any Vx300 failure
 * 100.
 */
#include "common/ReadStatus.h"

namespace common {

int readResultCode(ReaderFamily family, ReadStatus status)
{
    if (status == ReadStatus::Ok)
        return 0;
    if (family == ReaderFamily::Vx300)
        return 100;
    return status == ReadStatus::Io ? 7 : 9;
}

} // namespace common

/*
 * Checks the number that readResultCode gives for a read status, by running each row of a table
 * through both reader families.
 */
#include "common/ReadStatus.h"

#include <gtest/gtest.h>

namespace {

using common::ReaderFamily;
using common::ReadStatus;

// The numbers every caller of the readers has always been given.
TEST(ReadStatus, MapsToTheNumbersOfEachReaderFamily)
{
    struct Case {
        ReadStatus status;
        int vx300;
        int vx200;
    };
    // Vx300 answers 100 to every failure listed, while Vx200 tells an Io failure (7) from the four
    // kinds of bad content (9).
    const Case cases[] = {
        {ReadStatus::Ok, 0, 0},         {ReadStatus::Truncated, 100, 9},
        {ReadStatus::BadCrc, 100, 9},   {ReadStatus::BadKind, 100, 9},
        {ReadStatus::BadValue, 100, 9}, {ReadStatus::Io, 100, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(common::readResultCode(ReaderFamily::Vx300, c.status), c.vx300);
        EXPECT_EQ(common::readResultCode(ReaderFamily::Vx200, c.status), c.vx200);
    }
}

} // namespace

#pragma once
// The background service's event reader. The sweep sets Current_File, Summary_Only and
// Units (Globals.h), calls Read_VX300_Event, and the alarm tests, the CSV writers and the
// report pages then take everything from Event_Record (BackgroundRecord.h). A file that
// was not read leaves Event_Type empty.

#include "marrowby/BackgroundRecord.h"

#include "common/Vx300Decode.h"

#include <QString>

namespace marrowby {

// Reads Current_File into the record: .VXZ through the VX300 file library
// into the service's own temporary file, .VXC by its first 734 bytes, .VXH
// by its first line. Unless Summary_Only is "Yes", the event block is
// decoded into the arrays too (Read_VXC_VXZ), from the one read of the
// file (or of the temporary file). Shows no message, raises no error: an
// unread file leaves Event_Type "". Returns whether the bytes of the file
// as read were whole (common/Vx300Decode.h): the record of a file that was
// not is only what those bytes gave.
common::vx300::Wholeness Read_VX300_Event(const Progress &progress = {});

// The service's temporary file: the work folder's "vantaMWfile.tmp".
QString backgroundTempPath();

} // namespace marrowby

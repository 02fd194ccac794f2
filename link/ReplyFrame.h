#pragma once
// The instrument's framed reply, read in one place. A frame is a header of 16 bytes (the
// six characters of link/ReplyHeaders.h: mnemonic, "x", model digit or record kind,
// direction; the frame's length in bytes as 8 decimal digits, counting the whole frame;
// two more bytes), the body, and the CRC-32 of every byte before it in 4 bytes, most
// significant first (common/Crc.h's arithmetic).
//
// The programs hold a frame as hex text, two upper-case digits a byte: a reply in hex
// form as it came, a binary reply turned into hex text. Only the length is also read from
// a binary reply as received, to know when it is whole. The automatic caller's instruments
// may close a hex-form frame with the CRC as its 4 raw bytes (older firmware sends all 8
// digits): that is `CrcForm::HexDigitsOrRawBytes`, asked for by the caller in reply mode "H".

#include "link/ReplyHeaders.h"
#include "vxfile/FrameLayout.h"

#include <QString>
#include <QStringView>

namespace vxlink {

// The reply frame's parts, in bytes (vxfile/FrameLayout.h has the byte layouts).
inline constexpr qsizetype FrameHeaderBytes = qsizetype(vxfile::reply::HeaderBytes);
inline constexpr qsizetype FrameCrcBytes = qsizetype(vxfile::CrcSize);
inline constexpr qsizetype FrameLengthAt = qsizetype(vxfile::reply::LengthAt);
inline constexpr qsizetype FrameLengthDigits = qsizetype(vxfile::FrameLengthDigits);

// The frame length the header starting at `at` names, in bytes: from the frame's own
// characters (a binary reply as received) or from its hex text. -1 while the 8 length
// characters are not all in, or when one is not a decimal digit.
long long frameLengthOfText(const QString &text, qsizetype at);
long long frameLengthOfHex(const QString &hex, qsizetype at);

enum class CrcForm {
    HexDigits,           // the CRC as 8 hex digits
    HexDigitsOrRawBytes, // or as its 4 bytes themselves
};

struct FrameCheck {
    bool passed = false;
    // The CRC of the frame's bytes before its CRC that the text holds, as 8 hex digits
    // (common::crcText); empty when the header names no length of a frame.
    QString computed;
};

// The check of the frame whose hex text starts at `at` of hex: a readable length of at
// least header and CRC, the whole frame in the text, and its closing CRC in the form asked
// equal to the CRC of every byte before it.
FrameCheck checkFrame(const QString &hex, qsizetype at, CrcForm form);

// The header a reply to `mnemonic` starts with when the workbench checks its CRC ("DCM",
// "DQS", "DSM", "VML", "VM5" as "VMLx05", "UCM", "DMM", "UMM", "GFS"); nullptr otherwise.
const ReplyHeader *checkedReplyHeader(const QString &mnemonic);

// The workbench's check of the reply to `mnemonic` in hex text:
// - "DEM": the CRC of the whole text, never passed (the event converter checks events);
// - a mnemonic of checkedReplyHeader at its header: "VML", the basic log, ends in a record
//   of 32 CC bytes and the CRC follows it; every other frame by its length (checkFrame,
//   hex digits);
// - any other mnemonic, or no header: not passed, nothing computed.
FrameCheck checkReply(const QString &hex, const QString &mnemonic);

} // namespace vxlink

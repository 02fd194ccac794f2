#pragma once
// The headers of the instrument's replies, in the two forms a reply comes
// in: the binary form (the header's own characters) and the hex form (two
// upper-case hex digits per character). The windows and the exchange find
// replies by these names only.

namespace vxlink {

struct ReplyHeader {
    const char *binary;
    const char *hex;
};

// Framed replies: mnemonic, "x", model digit or record kind, direction "1".
inline constexpr ReplyHeader DqsReply{"DQSx01", "445153783031"}; // short summary
inline constexpr ReplyHeader DsmReply{"DSMx01", "44534D783031"}; // full summary
inline constexpr ReplyHeader DcmReply{"DCMx01",
                                      "44434D783031"}; // clock and main configuration record
inline constexpr ReplyHeader DmmReply{"DMMx01", "444D4D783031"}; // modem configuration record
inline constexpr ReplyHeader GfsReply{"GFSx01", "474653783031"}; // flash figures record
// The records the workbench builds to write back, direction "0".
inline constexpr ReplyHeader UcmRecord{"UCMx00", "55434D783030"}; // configuration record
inline constexpr ReplyHeader UmmRecord{"UMMx00", "554D4D783030"}; // modem configuration record
inline constexpr ReplyHeader VmlReply{"VMLx01", "564D4C783031"};  // log, 32-byte entries
inline constexpr ReplyHeader Vm5Reply{"VMLx05", "564D4C783035"};  // log, 48-byte entries
inline constexpr ReplyHeader DemReply{"DEMx01", "44454D783031"};  // one event
inline constexpr ReplyHeader GadReply{"GADx01",
                                      "474144783031"}; // identification (automatic caller)
// The identification frame's mnemonic and "x", whatever its direction.
inline constexpr ReplyHeader GadMnemonic{"GADx", "47414478"};
// The event reply's mnemonic alone: where the event converter starts reading.
inline constexpr ReplyHeader DemMnemonic{"DEM", "44454D"};

// The unlock and monitoring replies come as hex text in either reply form.
inline constexpr ReplyHeader UnlockedVx300{"UNLx010", "554E4C78303130"};
inline constexpr ReplyHeader UnlockedVx400{"UNLx810", "554E4C78383130"};
inline constexpr ReplyHeader LockedReply{"UNLx011", "554E4C78303131"};
inline constexpr ReplyHeader GmnReply{"GMNx0100000020FF", "474D4E78303130303030303032304646"};
inline constexpr ReplyHeader HltReply{"HLTx0100000020FF", "484C5478303130303030303032304646"};
inline constexpr ReplyHeader EemReply{"EEMx0100000020FF",
                                      "45454D78303130303030303032304646"}; // events erased

} // namespace vxlink

#pragma once
// The service's procedure module: the Base64 coding of the stored mail logon
// under the names its callers use.

#include "platform/codec/Base64.h"

namespace marrowby::MWFunctions {

using platform::codec::Base64Decode;
using platform::codec::Base64Encode;

} // namespace marrowby::MWFunctions

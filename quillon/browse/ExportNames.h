#pragma once
// The CSV export's rules that need no window: the file name of each
// event's CSV, made unique within one export, and the closing lines.

namespace browse {

}  // namespace browse

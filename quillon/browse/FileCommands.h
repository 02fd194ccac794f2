#pragma once
// The event file commands' rules that need no window: the file name rule
// of rename and new folder, the rename target, and the reports of a delete.

namespace browse {

}  // namespace browse

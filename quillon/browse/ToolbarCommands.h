#pragma once
// The toolbar's and the View menu's rules that need no window: which
// button does what on which event, and the messages they give.

namespace browse {

}  // namespace browse

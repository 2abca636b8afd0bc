#pragma once

namespace remnant {

// Shows everything printed afterwards as yellow text on green on a cleared terminal, with the
// cursor at the top-left. It writes to the controlling terminal, never to standard output,
// and does nothing without a terminal, when NO_COLOR is set or when TERM is "dumb".
void set_up_console();

}  // namespace remnant

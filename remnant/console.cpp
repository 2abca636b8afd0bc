/*
 * Colours the terminal before anything is printed by writing escape sequences to /dev/tty, so
 * redirected standard output carries no escape codes.
 */
#include "console.h"

#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace remnant {

void set_up_console() {
    const char* no_color = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    if ((no_color != nullptr && *no_color != '\0') || (term != nullptr && std::string_view(term) == "dumb")) {
        return;
    }
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Without a controlling terminal this open fails, and nothing is written.
    if (tty < 0) return;
    if (::isatty(tty)) {
        // Bright yellow on green, whole screen cleared in those colours, cursor home.
        constexpr std::string_view setup = "\x1b[0;93;42m\x1b[2J\x1b[H";
        [[maybe_unused]] const auto written = ::write(tty, setup.data(), setup.size());
    }
    ::close(tty);
}

}  // namespace remnant

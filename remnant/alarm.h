#pragma once

#include <cstdint>

namespace remnant {

// Sounds a tone and returns once the duration has passed: the console's own tone on a Linux
// virtual console, otherwise the terminal's bell; silent, but as long, without a terminal.
void alarm_tone(std::uint16_t frequency_hz, std::uint32_t duration_ms);

// Sounds alarm_tone(440, 100) the given number of times after flushing what was printed,
// then ends the process with exit status 1.
[[noreturn]] void fatal_stop(int tones);

}  // namespace remnant

/*
 * Sounds an alarm for a set time through /dev/tty. On a virtual console it uses the speaker tone
 * ioctl. On any other terminal it writes a bell character. Without a terminal it stays silent.
 * Each call waits until the end time taken on entry, so it lasts about `duration_ms` in every
 * case. `fatal_stop` flushes output, sounds the alarm and exits with status 1.
 */
#include "alarm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace remnant {

namespace {

// Dividing this clock by the frequency gives the tone's timer period; 440 Hz gives 1193180 / 440 =
// 2711.
constexpr unsigned long timer_clock_hz = 1193180;

bool is_virtual_console(int fd) {
    char type = 0;
    // The keyboard-type query succeeding is taken as the sign of a virtual console.
    return ::ioctl(fd, KDGKBTYPE, &type) == 0;
}

}  // namespace

void alarm_tone(std::uint16_t frequency_hz, std::uint32_t duration_ms) {
    // The end time is fixed before opening and ioctl calls, so their cost counts toward the
    // duration.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(duration_ms);
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
        if (frequency_hz != 0 && is_virtual_console(tty)) {
            // KDMKTONE: the timer period in the low 16 bits, the length in ms in the high ones.
            const unsigned long period = timer_clock_hz / frequency_hz;
            // The length field holds only 16 bits, so longer durations are clamped.
            const unsigned long length = duration_ms > 0xFFFF ? 0xFFFF : duration_ms;
            ::ioctl(tty, KDMKTONE, (length << 16) | (period & 0xFFFF));
        } else if (::isatty(tty)) {
            [[maybe_unused]] const auto written = ::write(tty, "\a", 1);
        }
        ::close(tty);
    }
    std::this_thread::sleep_until(until);
}

void fatal_stop(int tones) {
    std::cout.flush();
    std::fflush(stdout);
    // Each tone lasts 100 ms, so the process exits after about `tones` × 100 ms.
    for (int i = 0; i < tones; ++i) alarm_tone(440, 100);
    std::exit(1);
}

}  // namespace remnant

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cutopt {

// The length of the UTF-8 sequence at the start of the text, or 0 when none is there; overlong
// forms, surrogates and code points past U+10FFFF are not UTF-8.
std::size_t utf8_sequence(std::string_view text);

// Whether the sequence at the start of the text is a control character, C0 (below U+0020,
// U+007F) or C1 (U+0080 to U+009F).
bool is_control(std::string_view text);

// Whether the sequence at the start of the text is U+FFFE or U+FFFF, which XML does not allow.
bool is_noncharacter(std::string_view text);

// Whether the sequence at the start of the text is a bidirectional embedding, override or
// isolate (U+202A to U+202E, U+2066 to U+2069), which reorders the text around it unseen.
bool is_bidi_control(std::string_view text);

// The text with every byte that starts no UTF-8 sequence replaced by U+FFFD, for formats that
// must hold valid UTF-8 whatever names the file system hands us.
std::string valid_utf8(std::string_view text);

// The text for a terminal: valid UTF-8, with every control character and bidirectional control
// shown as '?', so that nothing from a data file or its name can move the cursor or reorder what
// is shown.
std::string printable(std::string_view text);

}  // namespace cutopt

#pragma once

#include <string>

namespace cutopt {

// Text as SVG and HTML hold it: the markup characters escaped, control characters left out, and
// bytes that are not UTF-8 replaced, whatever names a file or the file system hands us.
std::string markup(const std::string& text);

}  // namespace cutopt

// The developer trace: with VELL02_TRACE=FILE, each line is appended to FILE; without it nothing
// happens. Any thread; lines never interleave.
#pragma once

#include <string_view>

namespace pf {

// Appends line and a line feed.
void AppendTrace(std::string_view line);

}  // namespace pf

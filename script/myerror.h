// The script error reports: one function per message, each shown at once in an error box; the
// caller then goes on.
#pragma once

#include <cstdint>

namespace myerror {

// The line list or the token records of the script text are full; n tells how far.
void TextLineTable(int32_t n);
// The script files do not fit the text buffer; name2 may be absent.
void TextCharTable(const char* name1, const char* name2);
// A script file cannot be opened or read.
void FileNotFound(const char* name);

}  // namespace myerror
